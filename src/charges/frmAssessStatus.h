#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace controls {
class FlexGrid;
}

namespace charges {

// "Assessment Status": the section's cash-basis assessment lines as
// spMammo_AssessmentStatus lists them. An assessment that is still open
// (its row has a date in column 7) can be revoked; any row's slip can be
// printed again, each into an "AUDIT REPORT" viewer of its own.
//
// The main window opens it once, inside itself ("Assessment &Status"):
//   main.openOnce("frmAssessStatus", charges::frmAssessStatus::create, true);
class frmAssessStatus final : public QDialog {
    Q_OBJECT

public:
    explicit frmAssessStatus(QWidget* parent = nullptr);

    // A new window, for the main window to open.
    static QWidget* create();

    // Deletes the acting user's rows of the charge slip dump.
    void ClearChargeSlip();

protected:
    bool event(QEvent* event) override;
    // Escape closes the window as "&Close" does, frame and all (a dialog's
    // own Escape only hides it).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    void currentRowChanged();
    void revokeIfAllowed();
    void revoke();
    void reprint();
    bool hasCurrentRow() const;
    QString current(int column) const;

    QLabel* lblHeader;
    controls::FlexGrid* grdTable;
    QLabel* lblNote;
    QPushButton* cmdReprint;
    QPushButton* cmdRevoke;
    QPushButton* cmdClose;
    bool m_placing = false;
};

} // namespace charges
