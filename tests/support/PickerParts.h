#pragma once

#include "src/controls/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace testsupport {

// The parts every picker window has, found by their object names.
struct PickerParts {
    controls::FlexGrid* list;
    QLineEdit* search;
    QComboBox* searchBy;
    QPushButton* select;
    QPushButton* close;
};

inline PickerParts pickerParts(QWidget& window) {
    return {window.findChild<controls::FlexGrid*>("grdList"),
            window.findChild<QLineEdit*>("txtSearch"), window.findChild<QComboBox*>("cmbSearchBy"),
            window.findChild<QPushButton*>("cmdSelect"),
            window.findChild<QPushButton*>("cmdClose")};
}

// The list's data rows, each as its columns 1 to LAST joined by "|".
inline QStringList listedRows(const controls::FlexGrid& grid, int last) {
    QStringList out;
    for (int r = 1; r < grid.rows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= last; ++c)
            cells << grid.textMatrix(r, c);
        out << cells.join('|');
    }
    return out;
}

} // namespace testsupport
