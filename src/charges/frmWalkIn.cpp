/*
 * Modal dialog that registers a walk-in patient: name, birth date with the age worked out from it,
 * address picked through the code search component, civil status and sex. The age is filled from
 * the birth date on Enter or when editing finishes, and again at save if still empty. Saving
 * checks the date. Then, in one transaction on the session component's connection, it draws a
 * walk-in number, adds the patient with spRadio_AddCashPatient and writes the log entry. Only
 * after the commit does it store the number, emit walkInRegistered and accept; Close rejects and
 * clears m_newEntry.
 */
#include "src/charges/frmWalkIn.h"

#include "src/charges/WalkInBirthDate.h"
#include "src/charges/WalkInNumber.h"
#include "src/data/Connection.h"
#include "src/data/SharedComponents.h"
#include "src/ui/Guard.h"
#include "src/ui/KeyHelpers.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"
#include "src/ui/WaitCursor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace charges {

namespace {

// Civil status options in the order of their codes "0" to "5".
const QStringList kCivilStatus{"Child", "Single", "Married", "Widow/er", "Separated", "Divorced"};
// Index of "Single" in kCivilStatus, the civil status checked when the dialog opens.
constexpr int kSingle = 1;
// Sex options and the codes they are saved as.
const QStringList kSex{"Male", "Female"};
// Parallel to kSex: a sex button's id indexes both lists, so id 1 saves "F".
const QStringList kSexCodes{"M", "F"};

// The registration goes through the session component's connection.
data::Connection& sessionConnection() {
    return data::currentSession().componentConnection();
}

// The employee code written to the user log: the session component's when there is one, otherwise
// the session's own.
QString employeeCode() {
    data::SessionValues& session = data::currentSession();
    if (session.sessionComponent)
        return session.sessionComponent->EmployeeCode();
    return session.employeeCode();
}

// Builds a titled frame of exclusive radio buttons, one per caption, each with its caption's index
// as id, so checkedId() is the code that is saved. The frame is named "fra" plus the name after
// its first three letters, e.g. "optSex" gives "fraSex".
QGroupBox* optionFrame(QWidget* parent, const QString& title, const QString& name,
                       const QStringList& captions, int columns, QButtonGroup*& group) {
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName("fra" + name.mid(3));
    auto* layout = new QGridLayout(frame);
    group = new QButtonGroup(frame);
    group->setExclusive(true);
    // Buttons fill column by column: perColumn is the count rounded up over the columns, e.g. 6
    // civil statuses in 2 columns give 3 per column, so "Widow/er" (index 3) sits in row 0 of
    // column 1.
    const int perColumn = (int(captions.size()) + columns - 1) / columns;
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions[i], frame);
        option->setObjectName(QString("%1%2").arg(name).arg(i));
        // Enter moves the focus on from an option, as it does from the text boxes.
        ui::enterMovesFocus(option);
        group->addButton(option, i);
        layout->addWidget(option, i % perColumn, i / perColumn);
    }
    return frame;
}

} // namespace

frmWalkIn::frmWalkIn(QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmWalkIn");
    setWindowTitle("Walk-in Patient Entry");
    setModal(true);

    m_lastName = textBox("txtSname", 30);
    m_firstName = textBox("txtFname", 30);
    m_middleName = textBox("txtMname", 30);
    m_birthDate = textBox("txtBirth", 10);
    m_birthDate->setFixedWidth(ui::twips(1300));
    m_birthDate->setPlaceholderText("mm/dd/yyyy");
    m_age = textBox("txtAge", 3);
    m_age->setFixedWidth(ui::twips(600));
    // At most three digits can be typed into the age.
    m_age->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), m_age));
    m_house = textBox("txtHouse", 30);
    m_barangay = textBox("txtBarangay", 30);
    // A length of 0 leaves the box without a limit of its own; the town is only ever filled by
    // pickAddress.
    m_town = textBox("txtTown", 0);
    m_town->setReadOnly(true);
    m_town->setFocusPolicy(Qt::ClickFocus); // filled by the "..." button, so Enter passes it by

    // After Enter's move to the next field has been set up, so that the age
    // is filled first (the filter installed last runs first).
    m_birthDate->installEventFilter(this);
    // Also fills the age when the date box loses focus, e.g. when the user clicks elsewhere
    // instead of pressing Enter.
    connect(m_birthDate, &QLineEdit::editingFinished, this, &frmWalkIn::fillAge);

    auto* address = new QPushButton("...", this);
    address->setObjectName("cmdAddress");
    address->setToolTip("Pick the province and town");
    address->setFixedWidth(ui::twips(450));
    connect(address, &QPushButton::clicked, this, &frmWalkIn::pickAddress);

    auto* fields = new QGridLayout;
    int row = 0;
    // Puts a caption and its box on the next row of the field grid, with the label as the box's
    // buddy; with extra, the box and extra share the row's second cell.
    auto addRow = [&](const QString& caption, QWidget* box, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        fields->addWidget(label, row, 0);
        if (extra) {
            auto* line = new QHBoxLayout;
            line->addWidget(box);
            line->addWidget(extra);
            fields->addLayout(line, row, 1);
        } else {
            fields->addWidget(box, row, 1);
        }
        ++row;
    };
    addRow("Last Name ", m_lastName);
    addRow("First Name  ", m_firstName);
    addRow("Middle Name ", m_middleName);

    auto* ageCaption = new QLabel("Age", this);
    ageCaption->setBuddy(m_age);
    // Birth date and age share one row: the date, a gap, the age caption and its box, held to the
    // left by the stretch.
    auto* birthLine = new QWidget(this);
    auto* birthLayout = new QHBoxLayout(birthLine);
    birthLayout->setContentsMargins(0, 0, 0, 0);
    birthLayout->addWidget(m_birthDate);
    birthLayout->addSpacing(ui::twips(300));
    birthLayout->addWidget(ageCaption);
    birthLayout->addWidget(m_age);
    birthLayout->addStretch();
    auto* birthCaption = new QLabel("Birth Date", this);
    birthCaption->setBuddy(m_birthDate);
    fields->addWidget(birthCaption, row, 0);
    fields->addWidget(birthLine, row, 1);
    ++row;

    addRow("House No./Street", m_house);
    addRow("Barangay", m_barangay);
    addRow("Province/Town", m_town, address);

    auto* options = new QHBoxLayout;
    options->addWidget(
        optionFrame(this, "Civil Status", "optCivilStatus", kCivilStatus, 2, m_civilStatus), 2);
    options->addWidget(optionFrame(this, "Sex", "optSex", kSex, 1, m_sex), 1);
    // Single and Male start checked, so each exclusive group has a checked button for checkedId()
    // when saving.
    m_civilStatus->button(kSingle)->setChecked(true);
    m_sex->button(0)->setChecked(true);

    auto* save = new QPushButton("&Save", this);
    save->setObjectName("cmdSave");
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("cmdClose");
    connect(save, &QPushButton::clicked, this, &frmWalkIn::save);
    connect(close, &QPushButton::clicked, this, &frmWalkIn::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(options);
    layout->addLayout(buttons);

    // Tab goes from the top of the form down; m_town is left out because it is read-only and takes
    // focus only on a click, so Tab goes from the barangay straight to the "..." button.
    const QList<QWidget*> order{m_lastName, m_firstName, m_middleName, m_birthDate,
                                m_age,      m_house,     m_barangay,   address};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_lastName->setFocus();
}

// Creates a named line edit in the dialog; a maxLength of 0 or less keeps Qt's default limit.
// Enter moves the focus on from it.
QLineEdit* frmWalkIn::textBox(const QString& name, int maxLength) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->setMinimumWidth(ui::twips(3000));
    ui::enterMovesFocus(box);
    return box;
}

// Fills the age, then returns the base result, so Enter is not swallowed here and still moves the
// focus on.
bool frmWalkIn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_birthDate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            fillAge(); // then Enter moves on as in every other box
    }
    return QDialog::eventFilter(watched, event);
}

// A valid m_today replaces the current date in both the age and the later-than-today check.
QDate frmWalkIn::today() const {
    return m_today.isValid() ? m_today : QDate::currentDate();
}

void frmWalkIn::fillAge() {
    const QDate birth = walkInBirthDate(m_birthDate->text());
    // A text that gives no valid date, or a date after today, leaves the age as it was.
    if (birth.isValid() && birth <= today())
        m_age->setText(QString::number(walkInAge(birth, today())));
}

// With no code search component an exception is thrown for ui::guard to handle. Cancelling the
// listing changes nothing. The box shows "Town, Province", while m_townCode keeps the result code
// that is sent on save.
void frmWalkIn::pickAddress() {
    ui::guard([this] {
        data::ICodeSearch* codeSearch = data::currentSession().codeSearch;
        if (!codeSearch)
            throw std::runtime_error("The code search component is not available.");
        QString text;
        if (!codeSearch->SearchListing(text, data::ICodeSearch::Address))
            return;
        const data::AddressInfo& picked = codeSearch->AddressRecord();
        m_town->setText(picked.Town + ", " + picked.Province);
        m_townCode = picked.ResultCode;
    });
}

// Builds the procedure call from eleven quoted values in this order: number, last, first and
// middle name, house, barangay, town code, birth date as typed, civil status id (0 to 5), age and
// sex code. kSexCodes.value gives an empty code for an id outside the list.
QString frmWalkIn::addCommand(const QString& number) const {
    const QStringList values{number,
                             m_lastName->text(),
                             m_firstName->text(),
                             m_middleName->text(),
                             m_house->text(),
                             m_barangay->text(),
                             m_townCode,
                             m_birthDate->text(),
                             QString::number(m_civilStatus->checkedId()),
                             m_age->text(),
                             kSexCodes.value(m_sex->checkedId())};
    QStringList quoted;
    for (const QString& v : values)
        quoted << data::quoted(v);
    return "RADIOLOGY..spRadio_AddCashPatient " + quoted.join(',');
}

void frmWalkIn::save() {
    const QDate birth = walkInBirthDate(m_birthDate->text());
    if (!birth.isValid()) {
        ui::MsgBox("Pls enter a valid date to proceed..", ui::vbInformation, "Message");
        m_birthDate->setFocus();
        return;
    }
    // A date later than today is refused, and the age is cleared along with it.
    if (birth > today()) {
        ui::MsgBox("The birth date " + m_birthDate->text().trimmed() +
                       " is later than today. Enter the patient's birth date.",
                   ui::vbInformation, "Message");
        m_age->clear();
        m_birthDate->setFocus();
        return;
    }
    // A date typed without Enter has not filled the age yet.
    if (m_age->text().isEmpty())
        fillAge();

    QString number;
    // ui::guard's result tells whether the body ran through to the commit; on false, the
    // transaction guard leaves scope uncommitted.
    const bool saved = ui::guard([&] {
        ui::WaitCursor wait;
        data::Connection& connection = sessionConnection();
        // The number, the patient and the log entry are one registration:
        // all of it or none, so a failure leaves no half-registered patient
        // and no used-up number.
        data::TransactionGuard transaction(connection);
        number = WalkInNumber::draw(connection).text();
        connection.execute(addCommand(number));
        // The log entry records the employee, the action "ADD WALKIN" and the new walk-in number.
        connection.execute("BUILD_FILE..spBuild_LogUserUpdate " + data::quoted(employeeCode()) +
                           ",'ADD WALKIN'," +
                           data::quoted("SAVE WALK-IN MASTERFILE; WALKINNUM:" + number));
        transaction.commit();
    });
    if (!saved)
        return; // what was typed stays on screen, to be saved again

    // These are set only after a committed registration and before the signal and accept(), so
    // listeners can read them.
    m_newEntry = true;
    m_walkInNumber = number;
    emit walkInRegistered(number);
    accept();
}

// Close comes here, as does QDialog's Escape; m_newEntry false tells the caller that nothing was
// registered.
void frmWalkIn::reject() {
    m_newEntry = false;
    QDialog::reject();
}

} // namespace charges
