#pragma once

#include "src/controls/PatientPicker.h"

namespace results {

// "Result Inquiry": finds the patients who have results, by admission
// number ("Adm #") or by the start of the last name ("Last Name"). Run
// modally; the opener reads Valid, ResultCode (the hospital number) and
// RecordName ("LAST, FIRST MIDDLE") after it closes.
class frmResultMaster final : public controls::PatientPicker {
    Q_OBJECT

public:
    explicit frmResultMaster(QWidget* parent = nullptr);

    QString RecordName() const { return m_recordName; }

protected:
    // The list stays empty until the first search.
    void load() override {}
    void search() override;
    void select() override;
    void showEvent(QShowEvent* event) override;

private:
    void layOutList();

    QString m_recordName;
};

} // namespace results
