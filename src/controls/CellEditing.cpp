/*
 * Key filtering, placement and number handling for the grids' floating cell editors. filterKey
 * takes the text the editor keeps once the selection is replaced and asks filterTyped whether the
 * key passes and in what form. placeOverCell maps the grid's cell rectangle into the editor's
 * parent. regionalNumber and readNumber write and read a cell's number.
 */
#include "src/controls/CellEditing.h"

#include "src/controls/FlexGrid.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

namespace controls {

std::optional<QString> filterTyped(const KeyRule& rule, const QString& typed,
                                   const QString& keptText) {
    // An empty text, or one whose first character has code 32 or less, passes unchanged.
    if (typed.isEmpty() || typed.at(0).unicode() <= 32)
        return typed;
    QString text = rule.upperCase ? typed.toUpper() : typed;
    // A point already in the kept text counts, as does one earlier in the same typed text; e.g.
    // with "1.5" kept a "." is dropped, but with "1.5" all selected it passes.
    bool hasPoint = keptText.contains('.');
    for (QChar c : text) {
        if (!rule.accepted.isEmpty() && !rule.accepted.contains(c))
            return std::nullopt;
        if (c == '.' && rule.onePoint) {
            if (hasPoint)
                return std::nullopt;
            hasPoint = true;
        }
    }
    return text;
}

bool filterKey(const KeyRule& rule, QLineEdit& editor, const QKeyEvent& key) {
    if (key.text().isEmpty())
        return false;
    QString kept = editor.text();
    if (editor.hasSelectedText())
        kept.remove(editor.selectionStart(), editor.selectedText().size());
    const std::optional<QString> passed = filterTyped(rule, key.text(), kept);
    if (!passed)
        return true;
    // A changed text, e.g. "a" turned to "A", is inserted here and the original key is swallowed.
    if (*passed != key.text()) {
        editor.insert(*passed);
        return true;
    }
    return false;
}

bool placeOverCell(const FlexGrid& grid, int row, int col, QWidget& editor, QWidget* button) {
    const QRect cell = grid.cellRect(row, col);
    if (cell.isEmpty())
        return false;
    QWidget* parent = editor.parentWidget();
    const QPoint topLeft = parent ? grid.mapTo(parent, cell.topLeft()) : cell.topLeft();
    QRect area(topLeft, cell.size());
    if (button) {
        // The button keeps its own width up to half the cell, e.g. a 30-pixel button over a
        // 40-pixel cell is given 20.
        const int buttonWidth = std::min(button->width(), cell.width() / 2);
        area.setWidth(cell.width() - buttonWidth);
        button->setGeometry(area.right() + 1, area.top(), buttonWidth, cell.height());
    }
    editor.setGeometry(area);
    return true;
}

QString regionalNumber(double value, const QLocale& regional) {
    return regional.toString(value, 'f', 2);
}

std::optional<double> readNumber(const QString& text, const QLocale& regional) {
    const QString t = text.trimmed();
    // As typed first: the editor's keys give "." as the point whatever the
    // region, so "1.5" is one and a half where the region writes "1,5".
    QLocale typed = QLocale::c();
    // Group separators are refused, so "1,234" fails here and is read in the regional format
    // instead.
    typed.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = typed.toDouble(t, &ok);
    if (!ok)
        value = regional.toDouble(t, &ok);
    // Texts that read as infinity or NaN are refused like texts that are no number.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace controls
