/*
 * Shows the saved versions of one request's result in a grid, filled once by the constructor from
 * a stored procedure, with a read-only box below for the text of the clicked version. A double
 * click on a data row appends that version's text to the current result window's interpretation,
 * and any double click closes the dialog as accepted. versionText keeps both the click and the
 * double click off the heading row.
 */
#include "src/results/frmPrevious.h"

#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/results/CurrentResultWindow.h"
#include "src/ui/Guard.h"
#include "src/ui/Units.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace results {

namespace {

// Version number, its text, and a third column not shown.
constexpr int kWidths[] = {1000, 5000, 0};
// Column 1 holds the version's text, the column the click and the double click read.
constexpr int kTextColumn = 1;

} // namespace

frmPrevious::frmPrevious(const QString& requestNum, QWidget* parent)
    : QDialog(parent)
    , m_requestNum(requestNum) {
    setObjectName("frmPrevious");
    setWindowTitle("Previous Versions");
    m_list = new controls::FlexGrid(this);
    m_list->setObjectName("grdVersions");
    m_list->setMinimumHeight(ui::twips(2400));
    m_list->setFixedCols(0);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("txtVersion");
    m_text->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_text, 1);
    resize(ui::twips(7000, 6000));

    // A click on the heading shows an empty text.
    connect(m_list, &controls::FlexGrid::cellClicked, this,
            [this](int row, int) { m_text->setPlainText(versionText(row)); });
    connect(m_list, &controls::FlexGrid::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 1 && row < m_list->rows())
            appendToCurrentInterpretation(versionText(row));
        accept();
    });
    // The list is filled before the dialog shows; if there are no versions, the grid stays as it
    // was built.
    ui::guard([this] { fillList(); });
}

void frmPrevious::fillList() {
    data::Recordset versions = data::currentSession().sessionConnection().open(
        "Radiology..ViewingVersions " + data::quoted(m_requestNum), data::adOpenDynamic,
        data::adLockOptimistic, data::adUseClient);
    if (versions.eof())
        return;
    m_list->setRedraw(false);
    // One row more than the versions, because row 0 holds the field names.
    m_list->clearRows(versions.recordCount() + 1);
    m_list->setCols(3);
    for (int c = 0; c < 3; ++c) {
        m_list->setTextMatrix(0, c, versions.fieldNames().value(c));
        m_list->setColWidth(c, kWidths[c]);
    }
    int row = 1;
    for (versions.moveFirst(); !versions.eof(); versions.moveNext(), ++row)
        for (int c = 0; c < 3; ++c)
            m_list->setTextMatrix(row, c, versions.field(c).text());
    m_list->setRedraw(true);
}

QString frmPrevious::versionText(int row) const {
    return row >= 1 && row < m_list->rows() ? m_list->textMatrix(row, kTextColumn) : QString();
}

} // namespace results
