/*
 * Shows one discharge notice for section "MM" and lets the user clear the patient for discharge.
 * The opener sets the admission number. On its first show, the window fills the clearing part with
 * the acting employee, loads the notice, and pauses the notice monitors until done resumes them.
 * Saving runs the pending-request test, the clearance and its log line in one transaction. A
 * notice that is already cleared is shown read-only.
 */
#include "src/tracking/frmClearPatient.h"

#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/data/SharedComponents.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"
#include "src/ui/WaitCursor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tracking {

namespace {

// The clearing remarks hold at most this many characters.
constexpr int kClearRemarksLength = 200;

// Display-only box: it is read-only and takes focus only by clicking, so tabbing skips it.
QLineEdit* shownBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

// A titled frame whose fields stand one under the other, each after its caption.
QGroupBox* fieldFrame(QWidget* parent, const QString& title,
                      const QList<std::pair<QString, QLineEdit*>>& fields) {
    auto* frame = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(frame);
    int row = 0;
    // Each box is moved into the frame, so boxes made with the dialog as parent end up owned by
    // the frame. The caption goes in column 0 and the box in column 1, which takes the spare
    // width.
    for (const auto& [caption, box] : fields) {
        box->setParent(frame);
        grid->addWidget(new QLabel(caption, frame), row, 0);
        grid->addWidget(box, row++, 1);
    }
    grid->setColumnStretch(1, 1);
    return frame;
}

// The session component's code is preferred; without a component, the session's own employee code
// is used.
QString employeeCode() {
    const data::SessionValues& session = data::currentSession();
    return session.sessionComponent ? session.sessionComponent->EmployeeCode()
                                    : session.employeeCode();
}

// Uses the same preference as employeeCode. With neither a component nor a user, the name is
// empty.
QString employeeName() {
    const data::SessionValues& session = data::currentSession();
    if (session.sessionComponent)
        return session.sessionComponent->EmployeeName();
    return session.user ? session.user->EmployeeName() : QString();
}

QString shownTime(const data::Field& field) {
    // A null field shows as an empty box rather than going through noticeTimeText.
    return field.isNull() ? QString() : noticeTimeText(field.dateTime());
}

} // namespace

frmClearPatient::frmClearPatient(QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmClearPatient");
    setWindowTitle("Clear Patient");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* header = new QLabel("Clear Patient for Discharge", this);
    header->setObjectName("lblHeader");
    QFont large = header->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.4);
    header->setFont(large);

    txtLastName = shownBox(this, "txtLastName");
    txtFirstName = shownBox(this, "txtFirstName");
    txtMiddleName = shownBox(this, "txtMiddleName");
    auto* name = new QGroupBox("Patient's Name", this);
    auto* nameRow = new QHBoxLayout(name);
    for (QLineEdit* part : {txtLastName, txtFirstName, txtMiddleName}) {
        part->setParent(name);
        nameRow->addWidget(part);
    }

    txtHospNum = shownBox(this, "txtHospNum");
    txtIdNum = shownBox(this, "txtIdNum");
    txtAdmDate = shownBox(this, "txtAdmDate");
    txtRoomID = shownBox(this, "txtRoomID");
    txtDoctor = shownBox(this, "txtDoctor");
    QGroupBox* hospital = fieldFrame(this, "Hospital Information",
                                     {{"Hospital No.", txtHospNum},
                                      {"Admission No.", txtIdNum},
                                      {"Admission Date", txtAdmDate},
                                      {"Room No.", txtRoomID},
                                      {"Attending Doctor", txtDoctor}});

    txtNoticeDate = shownBox(this, "txtNoticeDate");
    txtOrderedDate = shownBox(this, "txtOrderedDate");
    txtDischargeNurse = shownBox(this, "txtDischargeNurse");
    txtRemarks = shownBox(this, "txtRemarks");
    QGroupBox* notice = fieldFrame(this, "Notice Information",
                                   {{"Notice Date/Time ", txtNoticeDate},
                                    {"Order Date/Time ", txtOrderedDate},
                                    {"Discharge Nurse", txtDischargeNurse},
                                    {"Remarks", txtRemarks}});

    txtClearedBy = shownBox(this, "txtClearedBy");
    txtClearedDate = shownBox(this, "txtClearedDate");
    // The clearing remarks are the only editable box; all the others are made by shownBox.
    txtClearRemarks = new QLineEdit(this);
    txtClearRemarks->setObjectName("txtClearRemarks");
    txtClearRemarks->setMaxLength(kClearRemarksLength);
    QGroupBox* clearing = fieldFrame(this, "Clearing Information",
                                     {{"Cleared by:", txtClearedBy},
                                      {"Cleared Date:", txtClearedDate},
                                      {"Remarks", txtClearRemarks}});

    cmdSave = ui::commandButton(this, "cmdSave", "&Save");
    cmdIgnore = ui::commandButton(this, "cmdIgnore", "&Ignore");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {cmdSave, cmdIgnore}) {
        button->setMinimumWidth(ui::twips(1200));
        buttons->addWidget(button);
    }

    auto* sides = new QHBoxLayout;
    sides->addWidget(hospital);
    sides->addWidget(notice);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(name);
    layout->addLayout(sides);
    layout->addWidget(clearing);
    layout->addLayout(buttons);
    for (QLineEdit* wide : {txtDoctor, txtRemarks, txtClearRemarks})
        wide->setMinimumWidth(ui::twips(3600));

    connect(cmdSave, &QPushButton::clicked, this, &frmClearPatient::save);
    connect(cmdIgnore, &QPushButton::clicked, this, &frmClearPatient::reject);
}

void frmClearPatient::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog loads only on its first show, so hiding and showing it again keeps what was
    // typed.
    if (m_loaded)
        return;
    m_loaded = true;
    // The not-cleared state is set before loading, showing the acting employee and "For clearing".
    // If load finds the notice already cleared, it replaces this state.
    showClearance("(" + employeeCode() + ") " + employeeName(), "For clearing", false);
    // A failing load is handled by ui::guard, and the window stays open with whatever was filled.
    ui::guard([this] { load(); });
    // While the window is up, the character is hidden and both timers are paused; done starts the
    // timers again.
    if (m_monitors.hideCharacter)
        m_monitors.hideCharacter();
    if (m_monitors.characterTimer)
        m_monitors.characterTimer(false);
    if (m_monitors.noticeTimer)
        m_monitors.noticeTimer(false);
}

void frmClearPatient::load() {
    const data::Recordset rs = data::currentSession().componentConnection().open(
        "Radiology..spRadio_LoadDischargeNoticePatient " + data::quoted(m_idNum) + ", " +
        data::quoted("MM"));
    // When no row comes back, every box stays empty and the clearing stays open. Save can still be
    // pressed, and it then checks only that the admission number is set.
    if (rs.eof())
        return;
    const auto text = [&rs](const char* field) { return rs[field].text(); };
    txtLastName->setText(text("LastName"));
    txtFirstName->setText(text("FirstName"));
    txtMiddleName->setText(text("MiddleName"));
    txtHospNum->setText(text("HospNum"));
    txtIdNum->setText(text("IdNum"));
    txtAdmDate->setText(shownTime(rs["AdmDate"]));
    txtRoomID->setText(text("RoomID"));
    txtDoctor->setText(text("Doctor"));
    txtNoticeDate->setText(shownTime(rs["NoticeDate"]));
    txtOrderedDate->setText(shownTime(rs["OrderedDate"]));
    txtDischargeNurse->setText(text("DischargeNurse"));
    txtRemarks->setText(text("Remarks"));
    // A blank UserID keeps the acting employee that showEvent put there.
    const QString clearedBy = text("UserID").trimmed();
    if (!clearedBy.isEmpty())
        txtClearedBy->setText(clearedBy);
    // Without a clearing date, the notice counts as not cleared and stays editable, whatever
    // UserID held.
    if (rs["ClearDate"].isNull())
        return;
    txtClearRemarks->setText(text("ClearRemarks"));
    // Reads txtClearedBy after the UserID step, so it shows the stored user or, when that was
    // blank, the acting employee.
    showClearance(txtClearedBy->text(), shownTime(rs["ClearDate"]), true);
}

// Not cleared: the remarks open for typing and "&Save" at hand. Cleared:
// only shown, and the window can only be closed.
void frmClearPatient::showClearance(const QString& clearedBy, const QString& clearedDate,
                                    bool cleared) {
    txtClearedBy->setText(clearedBy);
    txtClearedDate->setText(clearedDate);
    txtClearRemarks->setReadOnly(cleared);
    cmdSave->setEnabled(!cleared);
    cmdIgnore->setText(cleared ? "&Close" : "&Ignore");
}

void frmClearPatient::save() {
    // Without an admission number there is no notice to clear (it was not found).
    if (m_idNum.trimmed().isEmpty()) {
        ui::MsgBox("There is no discharge notice to clear: the notice has no admission number.",
                   ui::vbExclamation, "Clear Patient");
        return;
    }
    bool cleared = false;
    // Refused by the server (cleared meanwhile elsewhere, say): the window
    // shows the notice as it now stands.
    if (!ui::guard([this, &cleared] { cleared = clear(); }))
        ui::guard([this] { load(); });
    // Both a refusal and pending requests end here, with the window left open for another try or
    // Ignore.
    if (!cleared)
        return;
    ui::MsgBox("Patient has been cleared for discharge.", ui::vbInformation);
    accept();
}

// A request saved for the patient after the list's pending test is found
// here, and the clearance is written only with no request pending. A
// refusal by the server (a notice cleared meanwhile elsewhere) writes nothing.
bool frmClearPatient::clear() {
    ui::WaitCursor busy;
    data::Connection& connection = data::currentSession().componentConnection();
    // Nothing is committed unless both statements run. The early return for pending requests
    // leaves before commit is reached.
    data::TransactionGuard transaction(connection);
    if (refusedWithPending(m_idNum))
        return false;
    QString remarks = txtClearRemarks->text();
    // Apostrophes in the remarks become backticks before quoting; for example, "patient's" is
    // stored as "patient`s".
    remarks.replace('\'', '`');
    connection.execute("Radiology..spRadio_ClearPatientForDischarge " + data::quoted(m_idNum) +
                       "," + data::quoted("MM") + "," + data::quoted(employeeCode()) + ", " +
                       data::quoted(remarks));
    // The log line records the employee code, the action label and the admission number of the
    // cleared notice.
    connection.execute("BUILD_FILE..spBuild_LogUserUpdate " + data::quoted(employeeCode()) + "," +
                       data::quoted("MAMMOGRAM CLEAR PATIENT") + "," +
                       data::quoted("SAVE CLEARANCE OF PATIENT; IDNUM:" + m_idNum));
    transaction.commit();
    return true;
}

// Whenever the window goes, both notice monitors run again.
void frmClearPatient::done(int result) {
    // done is reached from Save's accept, from Ignore or Close, and from the window's close button
    // through reject. The timers are therefore resumed however the window ends.
    if (m_monitors.characterTimer)
        m_monitors.characterTimer(true);
    if (m_monitors.noticeTimer)
        m_monitors.noticeTimer(true);
    QDialog::done(result);
}

} // namespace tracking
