#pragma once

#include "src/controls/PatientPicker.h"

namespace results {

// "Results File": the exams of one patient that have a result. The opener
// sets HospNum and PatientName before showing it modally and reads Valid
// and ResultCode (the request number) after it closes.
class frmResultsFile final : public controls::PatientPicker {
    Q_OBJECT

public:
    explicit frmResultsFile(QWidget* parent = nullptr);

    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString& hospNum) { m_hospNum = hospNum; }
    QString PatientName() const;
    void setPatientName(const QString& name);

protected:
    void load() override;
    void search() override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_patientName;
    QString m_hospNum;
};

} // namespace results
