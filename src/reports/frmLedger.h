#pragma once

#include "src/reports/LedgerParticulars.h"

#include <QDialog>

#include <optional>

class QPushButton;

namespace reports {

class PatientLookup;

// "Patient's Ledger": the user finds an admission or an outpatient visit,
// and "&View" shows the patient's mammogram ledger (RadioLedger.rpt) in a
// report window of its own, then this window closes. Opened once, as a
// window of its own, from "Maintenance" → "Patient's Ledger":
//   main.openOnce("frmLedger", [] { return new reports::frmLedger; }, false);
class frmLedger final : public QDialog {
    Q_OBJECT

public:
    explicit frmLedger(QWidget* parent = nullptr);

    // The particulars of the patient last found, for the report.
    const std::optional<LedgerParticulars>& Particulars() const { return m_particulars; }

protected:
    // Escape closes the window as "&Close" does (a dialog's own Escape only hides it).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void view();

    PatientLookup* m_lookup;
    QPushButton* cmdView;
    QPushButton* cmdClose;
    std::optional<LedgerParticulars> m_particulars;
};

} // namespace reports
