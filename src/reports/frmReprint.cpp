/*
 * Lets the user find a patient, lists that patient's charges and reprints the slip of the chosen
 * charge. A found inpatient or outpatient fills m_patient, and loadCharges lists the rows
 * spMammo_ChargesbyPatient returns for the admission. currentRowChanged enables Print only on a
 * data row that has a reference number. Print and double-click both call print(), which hands the
 * row's reference, date and encoder to ReprintChargeSlip and shows any error without closing the
 * window. When the dialog sits in an MDI subwindow, it moves to the work area's corner each time
 * that subwindow is about to activate.
 */
#include "src/reports/frmReprint.h"

#include "src/controls/FlexGrid.h"
#include "src/controls/clsOutpatientSearch.h"
#include "src/data/Connection.h"
#include "src/data/SessionValues.h"
#include "src/data/SharedComponents.h"
#include "src/reports/PatientLookup.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Desktop.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"
#include "src/ui/WaitCursor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// The list's columns after the narrow fixed one, as spMammo_ChargesbyPatient
// answers them.
enum Column { RefNum = 1, ChargeDate = 2, Encoder = 7 };

// A heading and a minimum width, in twips, for each list column, indexed as the Column enum is.
struct ListColumn {
    const char* heading;
    int width; // twips
};
const ListColumn kColumns[] = {
    {"", 200},     {"REF. #", 1000}, {"DATE", 2000},    {"CODE", 1000}, {"DESCRIPTION", 3000},
    {"QTY", 1000}, {"AMOUNT", 1000}, {"ENCODER", 1000},
};
// Eight columns: the fixed one plus the seven from REF. # through ENCODER, so Encoder = 7 is the
// last.
constexpr int kColumnCount = int(std::size(kColumns));

} // namespace

frmReprint::frmReprint(QWidget* parent)
    : QDialog(parent)
    , lblHeader(new QLabel("Reprint Charge Slip       ", this))
    , m_lookup(new PatientLookup(this))
    , grdCharges(new controls::FlexGrid(this))
    , cmdPrint(ui::commandButton(this, "cmdPrint", "&Print"))
    , cmdClose(ui::commandButton(this, "cmdClose", "&Close")) {
    setObjectName("frmReprint");
    setWindowTitle("Reprint Charge Slip");

    lblHeader->setObjectName("lblHeader");
    QFont band = lblHeader->font();
    band.setBold(true);
    // The header text is bold and 1.4 times the default point size.
    band.setPointSizeF(band.pointSizeF() * 1.4);
    lblHeader->setFont(band);
    lblHeader->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblHeader->setStyleSheet("QLabel#lblHeader { background: #000080; color: white; "
                             "padding: 4px 8px; }");

    grdCharges->setObjectName("grdCharges");
    grdCharges->setShowsAllColumns(true);
    grdCharges->setMinimumHeight(ui::twips(2400));
    // The list is emptied and given its headings at once, so it shows them before any search.
    grdCharges->clearRows(2);
    layOutList();
    // Print stays disabled until the current row is a charge with a reference.
    cmdPrint->setEnabled(false);

    auto* patient = new QGroupBox("Patient", this);
    auto* fields = new QHBoxLayout(patient);
    fields->addWidget(m_lookup);
    fields->addStretch(1);
    auto* charges = new QGroupBox("Charges", this);
    auto* list = new QVBoxLayout(charges);
    list->addWidget(grdCharges);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addWidget(patient);
    layout->addWidget(charges, 1);
    layout->addLayout(buttons);

    connect(m_lookup, &PatientLookup::inpatientFound, this,
            [this](const data::AdmissionInfo& admission) {
                const data::PatientInfo& p = admission.Patient;
                // An inpatient's name includes the middle name; an outpatient's, below, does not.
                m_patient = {p.LastName + ", " + p.FirstName + " " + p.MiddleName,
                             admission.Account.Company, admission.Idnumber};
                cmdPrint->setEnabled(true);
                loadCharges();
            });
    connect(m_lookup, &PatientLookup::inpatientNotFound, this,
            [this] { cmdPrint->setEnabled(false); });
    connect(m_lookup, &PatientLookup::outpatientFound, this,
            [this](const controls::clsOutpatientSearch& visit) {
                m_patient = {visit.LastName() + ", " + visit.FirstName(), visit.Company(),
                             visit.Idnumber()};
                loadCharges();
            });
    connect(grdCharges, &controls::FlexGrid::currentCellChanged, this,
            [this] { currentRowChanged(); });
    connect(grdCharges, &controls::FlexGrid::cellDoubleClicked, this, [this](int row) {
        // A double-click prints only on a data row, and only when Print is enabled, that is, when
        // the row has a reference.
        if (row >= grdCharges->fixedRows() && cmdPrint->isEnabled())
            print();
    });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    m_lookup->patientCodeList()->setFocus();
}

void frmReprint::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmReprint::layOutList() {
    grdCharges->setCols(kColumnCount);
    for (int c = 0; c < kColumnCount; ++c) {
        grdCharges->setTextMatrix(0, c, kColumns[c].heading);
        // Shown columns widen where their texts need it, so that no
        // reference, date or exam is cut short.
        if (c > 0)
            grdCharges->widenToFit(c, kColumns[c].width);
        else
            grdCharges->setColWidth(c, kColumns[c].width);
        grdCharges->setCellBold(0, c, true);
    }
}

void frmReprint::loadCharges() {
    ui::guard([this] {
        ui::WaitCursor wait;
        grdCharges->setRedraw(false);
        // Old rows are cleared before the query, so a patient with no charges shows an empty list.
        grdCharges->clearRows(2);
        data::Recordset charges = data::currentSession().sessionConnection().open(
            chargesByPatientCommand(m_patient.admission), data::adOpenDynamic,
            data::adLockOptimistic, data::adUseClient);
        if (!charges.eof())
            grdCharges->bind(charges);
        charges.close();
        // Headings and widths are set again after bind, over whatever columns the recordset
        // brought, and widenToFit then sizes them to the bound text.
        layOutList();
        grdCharges->setRedraw(true);
        // Row 1 is the first data row, below the heading row.
        grdCharges->setRow(1);
    });
    // This runs outside the guard, so Print follows the current row even after the query fails.
    currentRowChanged();
    grdCharges->setFocus();
}

// A charge can be printed again only when it names its slip.
void frmReprint::currentRowChanged() {
    const int row = grdCharges->row();
    // The row must lie between the fixed rows and the last row, and its reference cell must not be
    // blank.
    const bool onCharge = row >= grdCharges->fixedRows() && row < grdCharges->rows();
    cmdPrint->setEnabled(onCharge && !grdCharges->textMatrix(row, RefNum).trimmed().isEmpty());
}

// The current charge's slip; an error while it is prepared or opened is
// shown as it stands, and the window stays.
void frmReprint::print() {
    const int row = grdCharges->row();
    // The row and the button are checked again because print() can also be reached from the
    // double-click and the button.
    if (!cmdPrint->isEnabled() || row < grdCharges->fixedRows() || row >= grdCharges->rows())
        return;
    // The date is passed untrimmed; reprintChargeDate trims it.
    const ReprintCharge charge{grdCharges->textMatrix(row, RefNum).trimmed(),
                               grdCharges->textMatrix(row, ChargeDate),
                               grdCharges->textMatrix(row, Encoder).trimmed()};
    try {
        ReprintChargeSlip(m_patient, charge);
    } catch (...) {
        // Any exception is shown as describeCurrentError gives it, and the window stays open for
        // another try.
        ui::MsgBox(ui::describeCurrentError());
    }
}

// Inside the main window, the window goes to the top left corner of its work
// area each time it is activated.
void frmReprint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Outside an MDI subwindow nothing is connected, and m_placed makes sure the connection is
    // made only once, however often the dialog is shown.
    if (!frame || m_placed)
        return;
    m_placed = true;
    connect(frame, &QMdiSubWindow::aboutToActivate, this,
            [this] { ui::moveToWorkAreaCorner(*this); });
}

} // namespace reports
