#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace controls {
class FlexGrid;
}
namespace data {
class Recordset;
}

namespace tracking {

// "Printing of Request": the request lines the outpatient department sent the
// section. It lists the lines not yet printed (the printed ones too, in light
// orange, when "Show Printed Request" is ticked), finds a patient's lines by
// last name, admission or hospital number, and prints the request form of the
// chosen line, which marks it printed.
class frmRequestPrinting final : public QDialog {
    Q_OBJECT

public:
    // The list's columns; column 0 is the grid's fixed column.
    enum Column {
        HospNum = 1,
        AdmNum,
        PatientName,
        RevenueId,
        ItemCode,
        ExamName,
        Quantity,
        Amount,
        Printed,
        RequestNum,
        ColumnCount
    };

    explicit frmRequestPrinting(QWidget* parent = nullptr);

private:
    QWidget* buildSearch();
    QWidget* buildLegend();
    void resetList();
    // Every line of the section; the category goes back to "1 - Last Name"
    // and the search box is emptied.
    void loadFullList();
    void search();
    // Shows the lines; with MARK_PRINTED the printed ones are coloured, and
    // hidden unless "Show Printed Request" is ticked.
    void fill(data::Recordset lines, bool markPrinted);
    void printCurrentLine();

    QComboBox* cmbCategory;
    QLineEdit* txtSearch;
    QPushButton* cmdBrowse;
    controls::FlexGrid* grdList;
    QCheckBox* chkShowPrinted;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;
};

} // namespace tracking
