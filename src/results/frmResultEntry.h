#pragma once

#include "src/results/ResultWindow.h"

namespace results {

class FileNumberBox;

// "Result Entry": the first reading of a requested exam. Saving stores the
// result, its first version and the slip item's billing mark together;
// "Save/&Print" prints the result after. The patient's file number is
// registered from here too, on its own.
class frmResultEntry final : public ResultWindow {
    Q_OBJECT

public:
    explicit frmResultEntry(QWidget* parent = nullptr);

protected:
    void load() override;
    void save(bool print) override;
    void firstActivation() override;

private:
    void loadRequest();
    void loadParticulars(QString patientType);
    bool readyToSave();
    void writeResult();

    FileNumberBox* m_fileNumber;
};

} // namespace results
