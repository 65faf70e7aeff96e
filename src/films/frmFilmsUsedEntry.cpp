/*
 * A modal dialog that records how many films the open result window's request used and which
 * technologist did the exam. On its first show it checks for a current result window and either
 * queues a message and closes, or loads. Loading lists every film size from the film table, copies
 * four values from the result window's properties, and fills the first size's stored count and the
 * stored technologist for that request. The count is edited in the list's third column; Enter in
 * the technologist code opens frmSearchRadTech. Save checks the first count, then runs the films
 * procedure and the technologist update in one transaction, and closes only if both succeed.
 */
#include "src/films/frmFilmsUsedEntry.h"

#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/SessionValues.h"
#include "src/films/ColumnEditor.h"
#include "src/films/FilmCount.h"
#include "src/films/frmSearchRadTech.h"
#include "src/results/CurrentResultWindow.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Desktop.h"
#include "src/ui/Guard.h"
#include "src/ui/HeaderBand.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace films {

// Shown by closeWithoutResultWindow, after which the dialog closes without loading anything.
const QString frmFilmsUsedEntry::kNoResultWindow =
    "There is no result window open. Open the result of the request first.";
// Built once, during static initialisation, from kMostFilms. save shows it whenever filmCount
// rejects the typed count.
const QString frmFilmsUsedEntry::kCountOutOfRange =
    QString("The number of films must be a whole number from 0 to %1.").arg(kMostFilms);

namespace {

// The list: film code, film size and the count typed for it. The code and the
// size are shaded as headings and never take the current cell; they stay
// columns of the list so that their headings show above them.
constexpr int kCodeColumn = 0;
constexpr int kSizeColumn = 1;
constexpr int kCountColumn = 2;
// Indexed by column number, so its order must match kCodeColumn, kSizeColumn and kCountColumn.
// layOutList applies all three, and the size column's entry is also the width passed to
// widenToFit.
constexpr int kWidths[] = {900, 2600, 1100};
// Row 0 is the single fixed heading row set by layOutList. Loading and saving touch the count of
// this row only.
constexpr int kFirstFilmRow = 1;
// The procedure takes seven counts; only the first film size's is filled.
constexpr int kFilmCounts = 7;
// Caps what can be typed in the technologist code box.
constexpr int kTechCodeLength = 10;

// Every query and the save use the session's connection, looked up afresh on each call rather than
// kept in the dialog.
data::Connection& connection() {
    return data::currentSession().sessionConnection();
}

// Read-only and unfocusable, so Tab passes over the four request values, which only load() fills.
QLineEdit* valueBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// A property the window lacks gives an invalid QVariant, which turns into an empty string rather
// than failing.
QString resultProperty(const QWidget* window, const char* name) {
    return window->property(name).toString();
}

} // namespace

// Only builds the widgets. Nothing is read from the database until the first showEvent.
frmFilmsUsedEntry::frmFilmsUsedEntry(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmFilmsUsedEntry");
    setWindowTitle("Films Used Editing");
    setModal(true);

    auto* values = new QGridLayout;
    m_admission = valueBox(this, "txtAdmission");
    m_chargeSlip = valueBox(this, "txtChargeSlip");
    m_hospitalNumber = valueBox(this, "txtHospitalNumber");
    m_request = valueBox(this, "txtRequestNum");
    values->addWidget(new QLabel("Admission No.", this), 0, 0);
    values->addWidget(m_admission, 0, 1);
    values->addWidget(new QLabel("ChargeSlip No.", this), 0, 2);
    values->addWidget(m_chargeSlip, 0, 3);
    values->addWidget(new QLabel("Hospital No.", this), 1, 0);
    values->addWidget(m_hospitalNumber, 1, 1);
    values->addWidget(new QLabel("Trans No.", this), 1, 2);
    values->addWidget(m_request, 1, 3);

    auto* filmsFrame = new QGroupBox("Films", this);
    filmsFrame->setObjectName("fraFilms");
    m_films = new controls::FlexGrid(filmsFrame);
    m_films->setObjectName("grdFilms");
    m_films->setMinimumHeight(ui::twips(2200));
    // Bound to kCountColumn, so the count is the only cell of a film row that can be edited.
    m_countEditor = new ColumnEditor(m_films, kCountColumn);
    m_countEditor->setObjectName("txtCount");
    auto* filmsLayout = new QVBoxLayout(filmsFrame);
    filmsLayout->addWidget(m_films);

    auto* techFrame = new QGroupBox("Rad. Tech.", this);
    techFrame->setObjectName("fraRadTech");
    m_techCode = new QLineEdit(techFrame);
    m_techCode->setObjectName("txtRadTech");
    m_techCode->setMaxLength(kTechCodeLength);
    m_techCode->setFixedWidth(ui::twips(1300));
    // Lets eventFilter take Enter in this box and open the technologist search.
    m_techCode->installEventFilter(this);
    m_techName = new QLabel("Rad. Tech", techFrame);
    m_techName->setObjectName("lblRadTechName");
    m_techName->setFrameShape(QFrame::StyledPanel);
    m_techName->setFrameShadow(QFrame::Sunken);
    auto* techLayout = new QHBoxLayout(techFrame);
    techLayout->addWidget(m_techCode);
    techLayout->addWidget(m_techName, 1);

    auto* saveButton = ui::commandButton(this, "cmdSave", "&Save");
    auto* closeButton = ui::commandButton(this, "cmdClose", "&Close");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::headerBand(this, "Films Used Editing"));
    layout->addLayout(values);
    layout->addWidget(filmsFrame, 1);
    layout->addWidget(techFrame);
    layout->addLayout(buttons);

    connect(saveButton, &QPushButton::clicked, this, &frmFilmsUsedEntry::save);
    // Closing rejects and sends nothing; only save() accepts.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Lays out the headings before any data arrives, so the list shows them even if loading fails.
    layOutList();
}

void frmFilmsUsedEntry::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // m_opened limits the check and the load to the first show, so hiding and showing again keeps
    // what was typed.
    if (m_opened)
        return;
    m_opened = true;
    ui::centreOnScreen(*this);
    if (!results::currentResultWindow()) {
        // Told once the window is up, so that it closes whether it was
        // shown or run with exec().
        QMetaObject::invokeMethod(this, &frmFilmsUsedEntry::closeWithoutResultWindow,
                                  Qt::QueuedConnection);
        return;
    }
    // The count editor opens on the first film row only when the guard reports that load()
    // finished. After a failure the list is left as far as it got.
    if (ui::guard([this] { load(); }))
        m_countEditor->editRow(kFirstFilmRow);
}

// Runs from the queue after showEvent has returned, so reject() ends the dialog whether it was
// shown or run with exec().
void frmFilmsUsedEntry::closeWithoutResultWindow() {
    ui::MsgBox(kNoResultWindow, ui::vbExclamation);
    reject();
}

// The list is filled first so that loadStoredFilms can write into its first row. The request
// number is set before the two stored look-ups because both queries use it.
void frmFilmsUsedEntry::load() {
    fillFilmSizes();
    const QWidget* result = results::currentResultWindow();
    m_admission->setText(resultProperty(result, "strAddmission"));
    m_chargeSlip->setText(resultProperty(result, "strCharSlip"));
    m_hospitalNumber->setText(resultProperty(result, "strHospitalNumber"));
    m_request->setText(resultProperty(result, "strRequestnumber"));
    loadStoredFilms();
    loadTechnologist();
}

// The heading row over three columns.
void frmFilmsUsedEntry::layOutList() {
    m_films->setFixedRows(1);
    m_films->setFixedCols(0);
    // Sets the three heading texts; the loop then gives each of the three columns its width from
    // kWidths.
    m_films->setFormatString("ItemID | Film Sizes | Film Used");
    for (int c = 0; c < 3; ++c)
        m_films->setColWidth(c, kWidths[c]);
}

// One row per film size, in the order of their codes, with empty counts.
void frmFilmsUsedEntry::fillFilmSizes() {
    // Opened client-side so that recordCount is known before the loop; it sizes the list.
    data::Recordset rs =
        connection().open("Select code,description from radiology..tbmammofilm order by code asc",
                          data::adOpenDynamic, data::adLockOptimistic, data::adUseClient);
    m_films->setRedraw(false);
    // One row per size plus the heading row: five sizes give six rows. The headings and widths are
    // set again right after.
    m_films->clearRows(rs.recordCount() + 1);
    layOutList();
    // The code and size cells take the palette's button colour, so they read as headings.
    const QColor shade = palette().color(QPalette::Button);
    int row = kFirstFilmRow;
    // row and the recordset advance together, so the Nth size lands in row N.
    for (; !rs.eof(); rs.moveNext(), ++row) {
        m_films->setTextMatrix(row, kCodeColumn, rs.field("code").text());
        m_films->setTextMatrix(row, kSizeColumn, rs.field("description").text());
        m_films->setCellBackColor(row, kCodeColumn, shade);
        m_films->setCellBackColor(row, kSizeColumn, shade);
    }
    m_films->widenToFit(kSizeColumn, kWidths[kSizeColumn]);
    m_films->setRedraw(true);
}

// The stored count of the first film size; without a stored row the list is
// laid out afresh.
void frmFilmsUsedEntry::loadStoredFilms() {
    data::Recordset rs =
        connection().open("select * from radiology..tbmammoresult where requestnum=" +
                              data::quoted(m_request->text()),
                          data::adOpenDynamic, data::adLockOptimistic, data::adUseClient);
    // With nothing stored for the request, the list is filled again, which leaves every count
    // empty.
    if (rs.eof()) {
        fillFilmSizes();
        return;
    }
    // Skipped when the film table had no sizes. Only the stored Film1 value is shown, in the first
    // size's row.
    if (m_films->rows() > kFirstFilmRow)
        m_films->setTextMatrix(kFirstFilmRow, kCountColumn, rs.field("Film1").text());
}

void frmFilmsUsedEntry::loadTechnologist() {
    // IsNull turns a missing technologist or name into an empty string, so the fields are never
    // null.
    data::Recordset rs = connection().open(
        "Select Top 1 IsNull(RadTech,'') RadCode, IsNull(Radiology.dbo.fn_GetEmployeeName("
        "RadTech),'') RadTechName From Radiology..tbMammoMaster Where RequestNum = " +
            data::quoted(m_request->text()),
        data::adOpenDynamic, data::adLockOptimistic, data::adUseClient);
    // Unless exactly one row comes back, the code box and the name label keep what they showed.
    if (rs.recordCount() != 1)
        return;
    m_techCode->setText(rs.field("RadCode").text());
    m_techName->setText(rs.field("RadTechName").text());
}

// The search starts from the trimmed code already typed. Code and name change only when the search
// ends with a valid choice.
void frmFilmsUsedEntry::searchTechnologist() {
    frmSearchRadTech search(this);
    search.setSearchText(m_techCode->text().trimmed());
    search.exec();
    if (!search.Valid())
        return;
    m_techCode->setText(search.Code());
    m_techName->setText(search.Name());
}

// The films and the technologist are saved together or not at all.
void frmFilmsUsedEntry::save() {
    // The first film row's typed count, or an empty string when the list has no film rows.
    const QString typed = m_films->rows() > kFirstFilmRow
                              ? m_films->textMatrix(kFirstFilmRow, kCountColumn)
                              : QString();
    const std::optional<int> first = filmCount(typed);
    // A rejected count saves nothing: the message is shown and editing returns to the first row.
    if (!first) {
        ui::MsgBox(kCountOutOfRange, ui::vbExclamation);
        m_countEditor->editRow(kFirstFilmRow);
        return;
    }
    // The procedure takes seven counts: the checked count first, then six made from zero, each
    // quoted. A first count of 3 is followed by six zero entries.
    QStringList counts{data::quoted(countText(*first))};
    while (counts.size() < kFilmCounts)
        counts << data::quoted(countText(0));
    const QString request = data::quoted(m_request->text());
    // Both statements run under one TransactionGuard. If either throws, commit() is never reached,
    // the guard reports failure and the dialog stays open.
    const bool saved = ui::guard([&] {
        data::Connection& session = connection();
        data::TransactionGuard transaction(session);
        session.execute("RADIOLOGY..spRadio_UpdateFilmsUsed '3'," + request + "," +
                        counts.join(','));
        session.execute("Update Radiology..tbMammoMaster Set RadTech = " +
                        data::quoted(m_techCode->text().trimmed()) +
                        " Where RequestNum = " + request);
        transaction.commit();
    });
    // Accepts only once the transaction has committed.
    if (saved)
        accept();
}

// Return or Enter in the technologist code box is consumed and opens the search. Every other key
// and every other widget goes on to QDialog.
bool frmFilmsUsedEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_techCode && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ui::guard([this] { searchTechnologist(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace films
