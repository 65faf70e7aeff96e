#pragma once

#include "src/controls/CellEditing.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace controls {

// What a column of the editable grid holds; the numbers are the ones a host
// passes to ctlGrid::SetColumnFilter.
enum class GridColumnKind {
    Text = 0,           // every key; stored as typed
    UpperCase = 1,      // every key, letters as capitals; stored as typed
    Number = 2,         // "1234567890.+-", one point; a number in the regional format
    UnsignedNumber = 3, // "1234567890.+", one point; a number in the regional format
    Date = 4,           // "1234567890/"; a date as "MM/dd/yyyy"
};

// The kind a host's number stands for; any other number is Text.
GridColumnKind gridColumnKind(int number);

KeyRule keyRule(GridColumnKind kind);

// What the cell keeps of a text entered in a column of this kind: a number
// (kinds 2 and 3) in the regional format, a date (kind 4) as "MM/dd/yyyy",
// anything else as typed ("+" stays "+").
QString storedText(GridColumnKind kind, const QString& typed, const QLocale& regional = QLocale());

// The date a text holds, month first: "3/7/2012", "03/07/2012", or a
// two-digit year, "3/7/12" (00 to 29 in this century, 30 to 99 in the last).
QDate readDate(const QString& text);

} // namespace controls
