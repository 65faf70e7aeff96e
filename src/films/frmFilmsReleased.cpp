/*
 * A dialog whose widgets are all built in the constructor. On its first show it loads the release
 * row for section "MM" and the request number, or shows the server's time and the logged-in user
 * when there is no row. save() formats the chosen date and time with releaseTimeText and sends one
 * update procedure. That call carries the user's code, the receiver and three "1"/"0" flags, and
 * closes the dialog only when the call succeeds. Both database steps run inside ui::guard.
 */
#include "src/films/frmFilmsReleased.h"

#include "src/data/Connection.h"
#include "src/data/SessionValues.h"
#include "src/films/ReleaseTime.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Guard.h"
#include "src/ui/HeaderBand.h"
#include "src/ui/Units.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace films {

namespace {

// The most characters the receiver box takes.
constexpr int kReceiverLength = 1000;
constexpr int kReleaserCodeLength = 10;
const char* const kSection = "MM";

data::Connection& connection() {
    return data::currentSession().sessionConnection();
}

QString employeeName() {
    const data::CurrentUser* user = data::currentSession().user;
    // With no user set, the name is empty instead of throwing.
    return user ? user->EmployeeName() : QString();
}

QLabel* valueLabel(QWidget* parent, const char* name, const QString& designText) {
    auto* label = new QLabel(designText, parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(ui::twips(1800));
    // The values can be selected and copied but not edited.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& title) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    return box;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QString flag(const QCheckBox* box) {
    // These are the same strings the load compares the stored flags against.
    return box->isChecked() ? "1" : "0";
}

} // namespace

frmFilmsReleased::frmFilmsReleased(QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmFilmsReleased");
    setWindowTitle("Film Inventory ");
    setModal(true);

    auto* patient = frame(this, "fraPatientInfo", "Patient Info");
    m_lastName = valueLabel(patient, "lblLastName", "LAST NAME");
    m_firstName = valueLabel(patient, "lblFirstName", "FIRST NAME");
    m_middleName = valueLabel(patient, "lblMiddleName", "MIDDLE NAME");
    auto* patientLayout = new QFormLayout(patient);
    patientLayout->addRow("Last Name", m_lastName);
    patientLayout->addRow("First Name", m_firstName);
    patientLayout->addRow("Middle Name", m_middleName);

    auto* file = frame(this, "fraFileInfo", "File Info");
    m_request = valueLabel(file, "lblRequestNum", "99999");
    m_hospitalNumber = valueLabel(file, "lblHospNum", "99999");
    m_admission = valueLabel(file, "lblIdNum", "99999");
    auto* fileLayout = new QFormLayout(file);
    fileLayout->addRow("Request #", m_request);
    fileLayout->addRow("Hospital #", m_hospitalNumber);
    fileLayout->addRow("Admission #", m_admission);

    auto* received = frame(this, "fraReceivedBy", "Received by");
    m_receivedBy = new QLineEdit(received);
    m_receivedBy->setObjectName("txtReceivedBy");
    m_receivedBy->setMaxLength(kReceiverLength);
    (new QVBoxLayout(received))->addWidget(m_receivedBy);

    // The pickers show the month first and a 12-hour time with AM or PM,
    // whatever the workstation's own forms.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    auto* released = frame(this, "fraFilmsReleased", "Films Released");
    m_date = new QDateEdit(released);
    m_date->setObjectName("dtpDate");
    m_date->setLocale(english);
    // The picker shows its date and time in this fixed English form. What is sent is formatted
    // again by releaseTimeText in the workstation's regional form.
    m_date->setDisplayFormat("MM/dd/yyyy");
    m_date->setCalendarPopup(true);
    m_time = new QTimeEdit(released);
    m_time->setObjectName("dtpTime");
    m_time->setLocale(english);
    m_time->setDisplayFormat("hh:mm:ss AP");
    auto* releasedLayout = new QHBoxLayout(released);
    releasedLayout->addWidget(m_date, 1);
    releasedLayout->addWidget(m_time, 1);

    auto* kind = frame(this, "fraProcedureType", "Procedure Type");
    m_resultOnly = checkBox(kind, "chkResultOnly", "Result Only");
    m_filmOnly = checkBox(kind, "chkFilmOnly", "Film Only");
    m_filmAndResult = checkBox(kind, "chkFilmResult", "Film and Result");
    auto* kindLayout = new QVBoxLayout(kind);
    for (QCheckBox* box : {m_resultOnly, m_filmOnly, m_filmAndResult})
        kindLayout->addWidget(box);

    // The code shows who released a recorded release; the save records the
    // user logged in, so the box is not for typing.
    auto* releaser = frame(this, "fraReleasedBy", "Released by");
    m_releaserCode = new QLineEdit(releaser);
    m_releaserCode->setObjectName("txtReleasedBy");
    m_releaserCode->setMaxLength(kReleaserCodeLength);
    m_releaserCode->setReadOnly(true);
    m_releaserCode->setFixedWidth(ui::twips(1300));
    m_releaserName = valueLabel(releaser, "lblReleasedByName", QString());
    m_slip = valueLabel(releaser, "lblRefNum", QString());
    auto* releaserLayout = new QGridLayout(releaser);
    releaserLayout->addWidget(m_releaserCode, 0, 0);
    releaserLayout->addWidget(m_releaserName, 0, 1);
    releaserLayout->addWidget(new QLabel("Slip No.", releaser), 1, 0);
    releaserLayout->addWidget(m_slip, 1, 1);

    auto* saveButton = ui::commandButton(this, "cmdSave", "&Save");
    auto* closeButton = ui::commandButton(this, "cmdClose", "&Close");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto* columns = new QGridLayout;
    columns->addWidget(patient, 0, 0);
    columns->addWidget(file, 0, 1);
    // Received-by spans both columns, and the procedure-type frame spans rows 2 and 3 beside the
    // release time and the releaser.
    columns->addWidget(received, 1, 0, 1, 2);
    columns->addWidget(released, 2, 0);
    columns->addWidget(kind, 2, 1, 2, 1);
    columns->addWidget(releaser, 3, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::headerBand(this, "Films Released"));
    layout->addLayout(columns);
    layout->addLayout(buttons);

    connect(saveButton, &QPushButton::clicked, this, &frmFilmsReleased::save);
    // Close leaves without saving anything.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void frmFilmsReleased::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show; the flag makes the load happen once, so showing the dialog
    // again does not overwrite what was typed.
    if (m_opened)
        return;
    m_opened = true;
    ui::guard([this] { load(); });
}

void frmFilmsReleased::load() {
    // m_requestNum must be set by setRequestNum before the first show, because it is read here.
    data::Recordset release =
        connection().open(QString("RADIOLOGY..spRadio_LoadRequest_Waste ") +
                              data::quoted(kSection) + "," + data::quoted(m_requestNum),
                          data::adOpenDynamic, data::adLockOptimistic, data::adUseClient);
    // Without a release row, the dialog shows the server's time and the logged-in user; the
    // receiver stays empty, so the pickers stay enabled.
    if (release.eof()) {
        showReleaseTime(data::ServerDate(connection()));
        showReleaser(QString(), QString());
    } else {
        fillFromRelease(release);
    }
    // A recorded release keeps its date and time.
    const bool recorded = !m_receivedBy->text().isEmpty();
    m_date->setEnabled(!recorded);
    m_time->setEnabled(!recorded);
}

// A request whose release is not recorded yet opens at the server's date
// and time.
void frmFilmsReleased::fillFromRelease(const data::Recordset& release) {
    m_hospitalNumber->setText(release.field("HospNum").text());
    m_request->setText(release.field("RequestNum").text());
    m_admission->setText(release.field("IdNum").text());
    m_lastName->setText(release.field("LastName").text());
    m_firstName->setText(release.field("FirstName").text());
    m_middleName->setText(release.field("MiddleName").text());
    // A null or unreadable release time falls back to the server's current time.
    const QDateTime when = release.field("FilmsReleased").dateTime();
    showReleaseTime(when.isValid() ? when : data::ServerDate(connection()));
    showReleaser(release.field("filmsusercode").text(), release.field("filmsuser").text());
    m_receivedBy->setText(release.field("FilmsReceivedBy").text());
    m_filmOnly->setChecked(release.field("FilmOnly").text() == "1");
    m_resultOnly->setChecked(release.field("ResultOnly").text() == "1");
    m_filmAndResult->setChecked(release.field("FilmResult").text() == "1");
    m_slip->setText(release.field("RefNum").text());
}

void frmFilmsReleased::showReleaseTime(const QDateTime& when) {
    m_date->setDate(when.date());
    m_time->setTime(when.time());
}

// A release recorded without a releaser shows the user logged in.
void frmFilmsReleased::showReleaser(const QString& code, const QString& name) {
    // An empty code takes the session user's code, which throws DbError when nobody is logged in.
    m_releaserCode->setText(code.isEmpty() ? data::currentSession().employeeCode() : code);
    m_releaserName->setText(name.isEmpty() ? employeeName() : name);
}

void frmFilmsReleased::save() {
    // The picker values are joined and written in the workstation's regional form, or the fixed
    // form when that form would not read back.
    const QString when = releaseTimeText(QDateTime(m_date->date(), m_time->time()));
    QString receiver = m_receivedBy->text();
    // Apostrophes become backquotes before quoting, so the stored receiver has ` wherever ' was
    // typed.
    receiver.replace('\'', '`');
    // The dialog closes only if ui::guard reports the call completed; otherwise it stays open with
    // the entries kept.
    const bool saved = ui::guard([&] {
        connection().execute(
            QString("RADIOLOGY..spRadio_UpdateFilmsReleased ") + data::quoted(kSection) + "," +
            data::quoted(m_requestNum) + "," + data::quoted(when) + "," +
            data::quoted(data::currentSession().employeeCode()) + "," + data::quoted(receiver) +
            "," + data::quoted(flag(m_filmOnly)) + "," + data::quoted(flag(m_resultOnly)) + "," +
            data::quoted(flag(m_filmAndResult)));
    });
    if (saved)
        accept();
}

} // namespace films
