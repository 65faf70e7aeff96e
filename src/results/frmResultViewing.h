#pragma once

#include "src/results/ResultWindow.h"

namespace results {

// "Result Viewing": a stored result, revised and printed again. A revision
// that changes the text or the category keeps the earlier wording as a
// version first; the versions can be listed and one of them taken back into
// the text.
class frmResultViewing final : public ResultWindow {
    Q_OBJECT

public:
    explicit frmResultViewing(QWidget* parent = nullptr);

protected:
    void load() override;
    void save(bool print) override;

private:
    void loadResult();
    void showVersionsButton();
    void openVersions();
    void writeRevision();
};

} // namespace results
