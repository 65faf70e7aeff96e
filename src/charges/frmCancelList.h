#pragma once

#include "src/controls/PatientPicker.h"

#include <functional>

namespace charges {

// "Search Request to Cancel": finds a saved exam line of the section and
// decides whether the user may cancel it. A line of an open account may be
// cancelled at once; once the account has been billed, only after Billing has
// reopened it and the user has given the section password and holds the
// right "A". Run modally; the opener reads Valid and ResultCode (the request
// number) after it closes.
class frmCancelList final : public controls::PatientPicker {
    Q_OBJECT

public:
    // Shows the section password window modally over PARENT; true when the
    // password typed was the section's.
    using PasswordPrompt = std::function<bool(QWidget* parent)>;

    explicit frmCancelList(QWidget* parent = nullptr);

    // The password window asked for a billed account that Billing reopened.
    // Without one, every password is taken as wrong.
    void setPasswordPrompt(PasswordPrompt prompt) { m_passwordPrompt = std::move(prompt); }

protected:
    // The list stays empty until the first search.
    void load() override {}
    void search() override;
    void select() override;

private:
    // What becomes of a chosen line: cancelled; refused, closing the window
    // (a billed account Billing has not reopened); or left for another try
    // (a wrong password or a missing right).
    enum class Decision { Cancel, Refuse, Stay };

    void resetList();
    // The decision for a line of the patient ID; the user has been told why
    // a line may not be cancelled.
    Decision decide(const QString& patientId);
    Decision passwordAndRight();

    PasswordPrompt m_passwordPrompt;
};

} // namespace charges
