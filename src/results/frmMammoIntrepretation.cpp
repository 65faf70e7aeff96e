/*
 * Lists interpretation templates that match a search, lets the user add, modify and delete them,
 * and inserts one into the current result window's interpretation. fillList fills the grid from a
 * stored procedure when the search box is typed in, on the first show, and after each completed
 * save or delete. The grid's current row feeds insertCurrent, modify and remove through
 * currentCell. The editing frame shows only at the expanded height: add and modify expand the
 * window, Hide collapses it, and the first show collapses it once. On a database error, save and
 * remove show the error's description and return without refreshing the list.
 */
#include "src/results/frmMammoIntrepretation.h"

#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/DbError.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/results/CurrentResultWindow.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace results {

namespace {

// The list's three columns: code, description, and the text, kept hidden.
constexpr int kWidths[] = {1000, 5000, 0};
// The hidden third column holds each template's full text, which insertCurrent and modify read;
// users see only the code and the description.
constexpr int kCodeColumn = 0;
constexpr int kDescriptionColumn = 1;
constexpr int kTextColumn = 2;

// Every query and command in this dialog goes through the session's own connection.
data::Connection& connection() {
    return data::currentSession().sessionConnection();
}

} // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the system close button,
// so the dialog is closed with Close, by inserting, or by Escape.
frmMammoIntrepretation::frmMammoIntrepretation(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmMammoIntrepretation");
    setWindowTitle("Mammo Interpretation");
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(64, 64, 64));
    shade.setColor(QPalette::WindowText, Qt::white);
    setPalette(shade);

    m_search = new QLineEdit(this);
    m_search->setObjectName("txtSearch");
    m_search->setMinimumWidth(ui::twips(3000));
    auto* notice =
        new QLabel("Double Click or press Enter key to Insert selected interpretation", this);
    notice->setObjectName("lblNotice");
    QPalette red = notice->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    notice->setPalette(red);

    // The widths are set here, so the text column is already zero wide before any search runs.
    m_list = new controls::FlexGrid(this);
    m_list->setObjectName("grdList");
    m_list->setCols(3);
    for (int c = 0; c < 3; ++c)
        m_list->setColWidth(c, kWidths[c]);
    // With no fixed column, the code column can be selected like the others.
    m_list->setFixedCols(0);

    auto* modifyButton = ui::commandButton(this, "cmdModify", "&Modify");
    auto* addButton = ui::commandButton(this, "cmdAdd", "&Add");
    auto* removeButton = ui::commandButton(this, "cmdDelete", "&Delete");
    auto* close = ui::commandButton(this, "cmdClose", "&Close");

    m_editFrame = new QGroupBox("Add / Edit Interpretation", this);
    m_editFrame->setObjectName("fraEdit");
    m_description = new QLineEdit(m_editFrame);
    m_description->setObjectName("txtDescription");
    m_interpretation = new QPlainTextEdit(m_editFrame);
    m_interpretation->setObjectName("txtInterpretation");
    m_interpretation->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_interpretation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_interpretation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_code = new QLabel(m_editFrame);
    m_code->setObjectName("lblCode");
    auto* saveButton = ui::commandButton(m_editFrame, "cmdSave", "Save");
    auto* editLayout = new QGridLayout(m_editFrame);
    editLayout->addWidget(new QLabel("Description", m_editFrame), 0, 0);
    editLayout->addWidget(m_description, 0, 1);
    editLayout->addWidget(m_code, 0, 2);
    editLayout->addWidget(new QLabel("Interpretation", m_editFrame), 1, 0, Qt::AlignTop);
    editLayout->addWidget(m_interpretation, 1, 1, 1, 2);
    editLayout->addWidget(saveButton, 2, 2, Qt::AlignRight);
    // Hide sits outside the frame, but setExpanded shows and hides it together with the frame.
    m_hide = ui::commandButton(this, "cmdHide", "Hide");

    auto* top = new QHBoxLayout;
    top->addWidget(m_search, 1);
    top->addWidget(notice);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {modifyButton, addButton, removeButton, close})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(m_editFrame, 1);
    layout->addWidget(m_hide, 0, Qt::AlignLeft);
    setMinimumWidth(ui::twips(8500));

    // textEdited fires only on the user's typing, so a search runs for each keystroke but never
    // for text set by code; the search runs inside ui::guard, like every fillList call here.
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { ui::guard([&] { fillList(text); }); });
    // A double click and Enter do the same thing: insert the current template and close.
    connect(m_list, &controls::FlexGrid::cellDoubleClicked, this, [this] { insertCurrent(); });
    connect(m_list, &controls::FlexGrid::enterPressed, this, [this] { insertCurrent(); });
    connect(addButton, &QPushButton::clicked, this, [this] { add(); });
    connect(modifyButton, &QPushButton::clicked, this, [this] { modify(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { remove(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    // Hide acts only while the window is expanded; when collapsed, the button is hidden anyway.
    connect(m_hide, &QPushButton::clicked, this, [this] {
        if (m_expanded)
            setExpanded(false);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Only the first show fills the list and collapses the window; later shows keep the search text
// and the list as they were.
void frmMammoIntrepretation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    m_search->setFocus();
    ui::guard([this] { fillList(m_search->text()); });
    setExpanded(false);
}

// setFixedHeight pins both the minimum and the maximum, so the user cannot resize the height in
// either state; for example, collapsed is 4365 twips and expanded is 9705.
void frmMammoIntrepretation::setExpanded(bool expanded) {
    m_expanded = expanded;
    m_editFrame->setVisible(expanded);
    m_hide->setVisible(expanded);
    const int height = ui::twips(expanded ? kExpandedTwips : kCollapsedTwips);
    setMinimumHeight(0);
    setFixedHeight(height);
}

// Rows come back: they replace the list, headed by the procedure's field
// names. None: the list keeps what it showed.
void frmMammoIntrepretation::fillList(const QString& searchText) {
    // The client-side cursor makes recordCount available before the rows are read, so the grid can
    // be sized in one step.
    data::Recordset rs =
        connection().open("Radiology..Mammo_GetInterpretation " + data::quoted(searchText),
                          data::adOpenDynamic, data::adLockOptimistic, data::adUseClient);
    if (rs.eof())
        return;
    m_list->setRedraw(false);
    // One row more than the records, for the field names: 4 templates give 5 rows, with data in
    // rows 1 to 4.
    m_list->clearRows(rs.recordCount() + 1);
    // The column count and widths are set again after clearing, which keeps the text column at
    // zero width.
    m_list->setCols(3);
    for (int c = 0; c < 3; ++c) {
        m_list->setTextMatrix(0, c, rs.fieldNames().value(c));
        m_list->setColWidth(c, kWidths[c]);
    }
    int row = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row)
        for (int c = 0; c < 3; ++c)
            m_list->setTextMatrix(row, c, rs.field(c).text());
    // Only the code column goes through widenToFit, starting from its 1000 twips; the description
    // keeps its 5000.
    m_list->widenToFit(kCodeColumn, kWidths[kCodeColumn]);
    m_list->setRedraw(true);
    // Row 1 becomes current, so Enter or Modify act on the first match straight away.
    m_list->setRow(1);
}

// Returns empty for the heading row or a row past the end, so callers never act on the heading's
// field names.
QString frmMammoIntrepretation::currentCell(int col) const {
    const int row = m_list->row();
    if (row < 1 || row >= m_list->rows())
        return QString();
    return m_list->textMatrix(row, col);
}

// Without a current result window nothing is inserted; the window closes
// all the same.
void frmMammoIntrepretation::insertCurrent() {
    // A row with an empty code, such as the heading, appends nothing.
    const QString text = currentCell(kTextColumn);
    if (!currentCell(kCodeColumn).isEmpty())
        appendToCurrentInterpretation(text);
    // accept closes the dialog as accepted whether or not any text was appended.
    accept();
}

// The emptied code label is what save then sends as the code argument.
void frmMammoIntrepretation::add() {
    setExpanded(true);
    m_code->clear();
    m_description->clear();
    m_interpretation->clear();
}

// The code goes into a label the user cannot edit, and save sends it back with the edited
// description and text.
void frmMammoIntrepretation::modify() {
    setExpanded(true);
    m_interpretation->setPlainText(currentCell(kTextColumn));
    m_description->setText(currentCell(kDescriptionColumn));
    m_code->setText(currentCell(kCodeColumn));
}

// The texts go as typed, their quotes doubled so that they arrive so.
void frmMammoIntrepretation::save() {
    // The code, description and text are passed as three quoted arguments, in that order.
    try {
        connection().execute("radiology..Mammo_SaveInterpretation" + data::quoted(m_code->text()) +
                             "," + data::quoted(m_description->text()) + "," +
                             data::quoted(m_interpretation->toPlainText()));
    } catch (const data::DbError& error) {
        // After an error the frame keeps what was typed, and the list is not refreshed.
        ui::MsgBox(error.description());
        return;
    }
    ui::MsgBox("Successfully saved.", ui::vbInformation);
    // The list refills with an empty search, even though the search box still shows its old text.
    ui::guard([this] { fillList(QString()); });
}

void frmMammoIntrepretation::remove() {
    // Answering No skips the delete, but the list is still refilled with an empty search.
    if (ui::MsgBox("Are you sure you want to delete?", ui::vbInformation | ui::vbYesNo) ==
        ui::vbYes) {
        try {
            // Deletes by the current row's code; with no data row current, currentCell gives an
            // empty code.
            connection().execute("delete from radiology..tbmminterpretation where code=" +
                                 data::quoted(currentCell(kCodeColumn)));
        } catch (const data::DbError& error) {
            ui::MsgBox(error.description());
            return;
        }
        ui::MsgBox("Successfully deleted.", ui::vbInformation);
    }
    ui::guard([this] { fillList(QString()); });
}

} // namespace results
