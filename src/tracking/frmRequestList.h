#pragma once

#include "src/controls/PatientPicker.h"

namespace tracking {

// "List of Requests": finds an exam line of the section waiting for its
// result, by the patient's last name, the way into result entry. Run
// modally; the opener reads Valid and ResultCode (the request number) after
// it closes. HospNum stays empty.
class frmRequestList final : public controls::PatientPicker {
    Q_OBJECT

public:
    explicit frmRequestList(QWidget* parent = nullptr);

    QString HospNum() const { return {}; }

protected:
    // The list stays empty until the first search.
    void load() override {}
    void search() override;

private:
    void resetList();
    void layOutList();
};

} // namespace tracking
