/*
 * Drives the file-number box of result entry: prepare fills it with the patient's stored number
 * for section-H exams, New draws the next number from the section counter, Save registers the
 * number and then advances the counter, and Enter in the box checks a typed number against other
 * patients. The class holds pointers to widgets it does not own, plus the item ID and section flag
 * that prepare records and section() reads, so prepare must run before Save for the section to be
 * right.
 */
#include "src/results/FileNumberBox.h"

#include "src/data/Connection.h"
#include "src/data/DbError.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/data/SharedComponents.h"
#include "src/data/StoredProcs.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace results {

namespace {

data::Connection& connection() {
    return data::currentSession().sessionConnection();
}

// A number in the box: anything but nothing or a single blank.
bool holdsNumber(const QString& text) {
    return !text.isEmpty() && text != " ";
}

} // namespace

FileNumberBox::FileNumberBox(QLineEdit* box, QPushButton* newButton, QPushButton* saveButton,
                             const Patient& patient, QWidget* next, QObject* parent)
    : QObject(parent)
    , m_box(box)
    , m_new(newButton)
    , m_save(saveButton)
    , m_patient(patient)
    , m_next(next) {
    // The filter catches Enter in the box so that checkTyped runs instead of the line edit's own
    // handling.
    m_box->installEventFilter(this);
    // Both buttons run under ui::guard, so an error thrown in either is shown and stops that step
    // where it arose.
    connect(m_new, &QPushButton::clicked, this, [this] { ui::guard([this] { newNumber(); }); });
    connect(m_save, &QPushButton::clicked, this,
            [this] { ui::guard([this] { registerNumber(); }); });
}

QString FileNumberBox::nextNumber(const QString& prefix, qint64 counter) {
    // Example: prefix "P" and counter 41 give "P42".
    return prefix + QString::number(counter + 1);
}

void FileNumberBox::prepare(const QString& itemId) {
    m_itemId = itemId;
    m_box->clear();
    try {
        m_sectionH = data::StoredProcs::CheckSectionID(itemId);
        // Only section-H exams look up a stored number; other exams leave the box empty.
        if (m_sectionH) {
            const data::Recordset numbers = connection().open(
                "Radiology..spRadio_GetMammoGram " + data::quoted(m_patient.hospNum->text()),
                data::adOpenDynamic, data::adLockOptimistic, data::adUseClient);
            if (!numbers.eof())
                m_box->setText(numbers["MammoNum"].text());
        }
    } catch (...) {
        // On any failure the box is emptied, so the lines below enable both buttons.
        m_box->clear();
        ui::MsgBox(ui::describeCurrentError());
    }
    // The buttons are enabled only with an empty box: a patient whose number is shown cannot draw
    // or save another here.
    const bool empty = m_box->text().isEmpty();
    m_new->setEnabled(empty);
    m_save->setEnabled(empty);
}

// The counter is the last number given; it is read as a whole number of 64
// bits, so a section that has given more than 32767 numbers goes on counting.
void FileNumberBox::drawNumber() {
    const data::Recordset settings =
        connection().open("Radiology..Sp_RadioFileNoSetup 'MM'", data::adOpenDynamic,
                          data::adLockOptimistic, data::adUseClient);
    if (settings.eof()) {
        m_box->clear();
        return;
    }
    // Text that is not a number reads as 0, so the first number drawn is the prefix and "1".
    const qint64 counter = settings["FileNumber"].text().trimmed().toLongLong();
    // Nothing is reserved here: the counter stays as it is until registerNumber advances it.
    m_box->setText(nextNumber(settings["FileNoPrefix"].text(), counter));
}

// "New" asks again for as long as no number comes and the user wants one;
// the buttons then follow the last outcome.
void FileNumberBox::newNumber() {
    bool askedAgain = false;
    for (;;) {
        // The "generated" message shows on each pass, even when no number came.
        drawNumber();
        ui::MsgBox("New File Number Generated!");
        if (holdsNumber(m_box->text()))
            break;
        if (ui::MsgBox("Do you want to generate a new File Number?",
                       ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2,
                       "Confirmation") != ui::vbYes) {
            ui::MsgBox("User cancelled the transaction!");
            // After a cancel both buttons are enabled, so the user may type a number or try New
            // again.
            m_new->setEnabled(true);
            m_save->setEnabled(true);
            return;
        }
        askedAgain = true;
    }
    m_new->setEnabled(false);
    m_save->setEnabled(true);
    // Focus goes to the box only when the user had to ask more than once.
    if (askedAgain) {
        m_box->show();
        m_box->setFocus();
    }
}

// A typed number: free, or this patient's own, passes; one that another
// patient holds asks first.
void FileNumberBox::checkTyped() {
    if (m_box->text().isEmpty())
        return;
    try {
        data::ICodeSearch* search = data::currentSession().codeSearch;
        // Without the search component the error is shown and focus stays in the box.
        if (!search)
            throw data::DbError("The code search component is not loaded.");
        if (search->FileNumFound(m_box->text())) {
            const data::FileNumInfo& holder = search->FileNum();
            // The patient's own number, or a Yes, lets it through; a No returns with focus still
            // in the box.
            if (m_patient.hospNum->text().trimmed() != holder.HospNum &&
                ui::MsgBox("The File Num. " + holder.FileNum + " is assigned to " +
                               holder.LastName + ", " + holder.FirstName + " " + holder.MiddleName +
                               ". " + "Do you want to continue to use this number?",
                           ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
                return;
        }
        if (m_next && m_next->isVisible())
            m_next->setFocus();
    } catch (...) {
        ui::MsgBox(ui::describeCurrentError());
    }
}

QString FileNumberBox::section() const {
    // Section-H exams register under "XM", the rest under "MM".
    return m_sectionH ? "XM" : "MM";
}

// The number is registered first; the counter moves on only after it is.
void FileNumberBox::registerNumber() {
    if (m_box->text().isEmpty()) {
        ui::MsgBox("No file number found!");
        return;
    }
    // If this call throws, the message and the counter step below never run.
    connection().execute("RADIOLOGY..spRadio_FileNumUpdate " + data::quoted(section()) + "," +
                         data::quoted(m_box->text().trimmed()) + "," +
                         data::quoted(m_patient.hospNum->text().trimmed()) + "," +
                         data::quoted(m_patient.lastName->text().trimmed()) + "," +
                         data::quoted(m_patient.firstName->text().trimmed()) + "," +
                         data::quoted(m_patient.middleName->text().trimmed()));
    ui::MsgBox("File Number Saved!");
    connection().execute("Radiology..Sp_RadioFileNoSetup 'MM','1'");
}

bool FileNumberBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            checkTyped();
            // Consumed, so the line edit never sees this Enter.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace results
