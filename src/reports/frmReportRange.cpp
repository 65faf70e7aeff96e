/*
 * Lets the user choose a start and end date and prints the section report of the kind set by
 * setReportType over that range. View refuses a start after the end. It builds a ReportRange from
 * the dates, the patient type and the session's hospital and user values, and asks sectionReport
 * for the report. When there is one, print prepares it through PrepareSectionReport and shows it
 * either modally or without waiting, as report.modal says. The hourglass covers only this window,
 * and each time the window is activated it moves to the corner of the work area.
 */
#include "src/reports/frmReportRange.h"

#include "src/data/ReportPrinting.h"
#include "src/data/SessionValues.h"
#include "src/reports/SectionReports.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Desktop.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

namespace {

QDateEdit* datePicker(QWidget* parent, const char* name) {
    // Both pickers start at today's date, so View can run at once: equal dates pass the check.
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat("MM/dd/yyyy");
    return picker;
}

// The hourglass over this window alone while a report is prepared and
// shown; a report window opened meanwhile keeps its own pointer.
class WindowWaitCursor {
public:
    explicit WindowWaitCursor(QWidget& window)
        : m_window(window) {
        // The cursor is set on this widget only; unsetCursor in the destructor returns it to what
        // it inherits.
        m_window.setCursor(Qt::WaitCursor);
    }
    ~WindowWaitCursor() { m_window.unsetCursor(); }
    // Copying is deleted so that exactly one destructor unsets the cursor.
    WindowWaitCursor(const WindowWaitCursor&) = delete;
    WindowWaitCursor& operator=(const WindowWaitCursor&) = delete;

private:
    QWidget& m_window;
};

ReportRange rangeOf(const QDate& start, const QDate& end, const QString& patientType) {
    const data::SessionValues& session = data::currentSession();
    ReportRange range;
    range.start = start;
    range.end = end;
    range.patientType = patientType;
    range.hospitalName = session.hospitalName;
    range.hospitalAddress = session.hospitalAddress;
    // With no user logged in, the employee code and name stay empty.
    if (session.user) {
        range.employeeCode = session.user->EmployeeCode();
        range.employeeName = session.user->EmployeeName();
    }
    return range;
}

} // namespace

frmReportRange::frmReportRange(QWidget* parent)
    : QDialog(parent)
    , fraRange(new QGroupBox("Select Range", this))
    , dtpStart(datePicker(fraRange, "dtpStart"))
    , dtpEnd(datePicker(fraRange, "dtpEnd"))
    , cmdView(ui::commandButton(this, "cmdView", "&View"))
    , cmdClose(ui::commandButton(this, "cmdClose", "&Close")) {
    setObjectName("frmReportRange");
    setWindowTitle("Range");
    fraRange->setObjectName("fraRange");

    auto* lblStart = new QLabel("Start Date", fraRange);
    lblStart->setObjectName("lblStart");
    auto* lblEnd = new QLabel("End Date", fraRange);
    lblEnd->setObjectName("lblEnd");
    auto* dates = new QGridLayout(fraRange);
    dates->addWidget(lblStart, 0, 0);
    dates->addWidget(dtpStart, 0, 1);
    dates->addWidget(lblEnd, 1, 0);
    dates->addWidget(dtpEnd, 1, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdView);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(fraRange);
    layout->addLayout(buttons);
    // SetFixedSize keeps the window at its layout's size hint; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdView, &QPushButton::clicked, this, [this] { View(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

QWidget* frmReportRange::create() {
    return new frmReportRange;
}

void frmReportRange::View() {
    // Only a start later than the end is refused; equal dates go on.
    if (dtpStart->date() > dtpEnd->date()) {
        ui::MsgBox("End date must be greater than start date.", ui::vbExclamation);
        return;
    }
    // The cursor is set before the report is looked up and lasts until View returns, which also
    // covers a modal viewer's lifetime.
    WindowWaitCursor wait(*this);
    const std::optional<SectionReport> report =
        sectionReport(m_reportType, rangeOf(dtpStart->date(), dtpEnd->date(), m_patientType));
    // A kind with no report of its own does nothing, with no message.
    if (report)
        ui::guard([this, &report] { print(*report); });
}

void frmReportRange::print(const SectionReport& report) {
    // False means a missing file was already reported and nothing is open.
    if (!PrepareSectionReport(report))
        return;
    if (report.modal)
        data::ShowReport(report.caption);
    else
        data::ShowReportWithoutWaiting(report.caption);
}

void frmReportRange::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmReportRange::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !m_placing) {
        // Each time it is activated the window goes to the top left corner
        // of the main window's work area.
        m_placing = true;
        ui::moveToWorkAreaCorner(*this);
        m_placing = false;
    }
    return QDialog::event(event);
}

} // namespace reports
