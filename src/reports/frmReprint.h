#pragma once

#include "src/reports/SlipReprint.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace controls {
class FlexGrid;
}

namespace reports {

class PatientLookup;

// "Reprint Charge Slip": the user finds an admission or an outpatient visit,
// picks one of its charges, and "&Print" (or a double click) shows that
// charge's slip again in the viewer "Charge Slip Printing". Opened once,
// inside the main window, from "Maintenance" → "Charges Slip Reprinting" (F8)
// and "Cost Center Slip Duplicate":
//   main.openOnce("frmReprint", [] { return new reports::frmReprint; }, true);
class frmReprint final : public QDialog {
    Q_OBJECT

public:
    explicit frmReprint(QWidget* parent = nullptr);

    const ReprintPatient& Patient() const { return m_patient; }

protected:
    // Escape closes the window as "&Close" does, frame and all (a dialog's
    // own Escape only hides it).
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void loadCharges();
    void layOutList();
    void currentRowChanged();
    void print();

    QLabel* lblHeader;
    PatientLookup* m_lookup;
    controls::FlexGrid* grdCharges;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;
    ReprintPatient m_patient;
    bool m_placed = false;
};

} // namespace reports
