#pragma once

#include <QLocale>
#include <QString>

#include <optional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace controls {

class FlexGrid;

// What the grids' floating cell editors share: where the editor goes, what
// the keyboard may type into it, and how numbers are written in a cell.

// The keys a column lets into its editor. Keys whose character code is 32
// or less (control keys, Backspace, blank) always pass; other rejected keys
// are dropped silently.
struct KeyRule {
    QString accepted;       // the characters accepted; empty: every character
    bool upperCase = false; // letters typed become capitals
    bool onePoint = false;  // a "." only while the editor's text has none
};

// The characters of an unsigned number, as a quantity is typed.
inline const QString kUnsignedNumberKeys = QStringLiteral("1234567890.+");

// The text a typed key puts into the editor (changed to capitals where the
// rule says so), or nullopt when the key is dropped. `keptText` is what the
// editor keeps of its text once the key is typed: its text without the
// selected part the key replaces.
std::optional<QString> filterTyped(const KeyRule& rule, const QString& typed,
                                   const QString& keptText);

// Applies the rule to a key pressed in the editor. True when the key is dealt
// with here (dropped, or typed changed); false when it goes on to the editor.
bool filterKey(const KeyRule& rule, QLineEdit& editor, const QKeyEvent& key);

// Lays the editor exactly over the grid's cell, in the coordinates of the
// editor's parent. With a button, the editor leaves the button's own width
// (at most half the cell) free at the cell's right, and the button stands
// there, as high as the cell.
// False (nothing moved) when the cell is not in view.
bool placeOverCell(const FlexGrid& grid, int row, int col, QWidget& editor,
                   QWidget* button = nullptr);

// A number written in the workstation's regional number format: its decimal
// point, its digit grouping and two decimals (1234.5 -> "1,234.50" in the
// United States).
QString regionalNumber(double value, const QLocale& regional = QLocale());

// The number a cell's text holds: as typed ("12.5", "+3", ".5", "-2") or as
// written in the regional format ("1,234.50"). nullopt when the text is no
// number ("", "+", "1.2.3").
std::optional<double> readNumber(const QString& text, const QLocale& regional = QLocale());

} // namespace controls
