/*
 * Lets the user find an inpatient or outpatient through PatientLookup and prints that patient's
 * ledger. A found patient becomes m_particulars, through inpatientLedger or outpatientLedger, and
 * enables View; an inpatient not found clears it again. view() first checks that the report file
 * exists. It then runs ledgerCommand for the acting user, opens the report, logs its tables on to
 * the default database and sets its named parameters, including the hospital heading. The report
 * is shown without waiting, and the dialog closes only when ui::guard reports that every step
 * succeeded.
 */
#include "src/reports/frmLedger.h"

#include "src/controls/clsOutpatientSearch.h"
#include "src/data/Connection.h"
#include "src/data/Module1.h"
#include "src/data/ReportPrinting.h"
#include "src/data/SessionValues.h"
#include "src/data/SharedComponents.h"
#include "src/reports/PatientLookup.h"
#include "src/ui/CaptionWidth.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Guard.h"
#include "src/ui/WaitCursor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// The hospital's name and address as read at log-in, and its tax number.
LedgerHeading hospitalHeading(data::Connection& connection) {
    const data::SessionValues& session = data::currentSession();
    // Only TIN is read, from the first row, and trimmed; with no row the tax number is "", while
    // the name and address still come from the session.
    data::Recordset row = connection.open("SELECT TIN FROM PATIENT_DATA..tbHospitalInfo");
    return {session.hospitalName, session.hospitalAddress,
            row.eof() ? QString() : row.field("TIN").text().trimmed()};
}

} // namespace

frmLedger::frmLedger(QWidget* parent)
    : QDialog(parent)
    , m_lookup(new PatientLookup(this))
    , cmdView(ui::commandButton(this, "cmdView", "&View"))
    , cmdClose(ui::commandButton(this, "cmdClose", "&Close")) {
    setObjectName("frmLedger");
    setWindowTitle("Patient's Ledger");
    // View stays disabled until a patient has been found.
    cmdView->setEnabled(false);

    auto* patient = new QGroupBox("Patient", this);
    auto* fields = new QHBoxLayout(patient);
    fields->addWidget(m_lookup);
    fields->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdView);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(patient);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // The width is the larger of the layout's hint and captionWidth, and the height is the hint's.
    resize(std::max(sizeHint().width(), ui::captionWidth(*this)), sizeHint().height());

    connect(m_lookup, &PatientLookup::inpatientFound, this,
            [this](const data::AdmissionInfo& admission) {
                // If building the inpatient's particulars throws, the assignment does not happen:
                // m_particulars and View keep their earlier state.
                ui::guard([&] {
                    m_particulars = inpatientLedger(
                        admission, data::Module1::MedicareTypeName(admission.Idnumber));
                    cmdView->setEnabled(true);
                    cmdView->setFocus();
                });
            });
    connect(m_lookup, &PatientLookup::inpatientNotFound, this, [this] {
        // Clearing the particulars makes view() return at once even if it is reached another way.
        m_particulars.reset();
        cmdView->setEnabled(false);
    });
    connect(m_lookup, &PatientLookup::outpatientFound, this,
            [this](const controls::clsOutpatientSearch& visit) {
                m_particulars = outpatientLedger(visit);
                cmdView->setEnabled(true);
                cmdView->setFocus();
            });
    connect(cmdView, &QPushButton::clicked, this, [this] { view(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    m_lookup->patientCodeList()->setFocus();
}

void frmLedger::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape closes the window; with modifiers the key goes to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The report file is looked for first: a missing one is said so, and
// nothing is sent. The ledger is then made for the patient found, its report
// shown in a window of its own that keeps its pages, and this window closes.
void frmLedger::view() {
    if (!m_particulars)
        return;
    const QString path = ledgerReportPath();
    if (!data::ReportFileExists(path))
        return;
    const bool shown = ui::guard([&] {
        ui::WaitCursor wait;
        data::Connection& connection = data::currentSession().sessionConnection();
        const QString user = data::currentSession().employeeCode();
        // The procedure runs before the report is opened, for this user's employee code.
        connection.execute(ledgerCommand(*m_particulars, user));
        reportengine::Report& report = data::OpenReport(path);
        try {
            // An empty database name logs the tables on to the default database.
            data::LogOnTables(report, QString());
            data::SetParametersByName(
                report, ledgerParameters(*m_particulars, hospitalHeading(connection), user));
        } catch (...) {
            data::ReleaseReport();
            throw;
        }
        // The call returns without waiting for the report window, so close() below runs while that
        // window stays open.
        data::ShowReportWithoutWaiting("PATIENT'S LEDGER");
    });
    if (shown)
        close();
}

} // namespace reports
