#pragma once

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QPushButton;

namespace reports {

struct SectionReport;

// "Range": the start and end of a period, and the section report of the
// kind the "Re&ports" entry chose, printed over it. There is one window,
// inside the main window; another entry chosen while it is open retargets
// it with its kind, patient type and caption.
//
//   auto* range = static_cast<reports::frmReportRange*>(
//       main.openOnce("frmReportRange", reports::frmReportRange::create, true));
//   range->setReportType(14);
//   range->setWindowTitle("Census Report");
class frmReportRange final : public QDialog {
    Q_OBJECT

public:
    explicit frmReportRange(QWidget* parent = nullptr);

    // A new window, for the main window to open.
    static QWidget* create();

    void setReportType(int type) { m_reportType = type; }
    int reportType() const { return m_reportType; }
    // "I" or "O": the logbook's patients.
    void setPatientType(const QString& type) { m_patientType = type; }
    const QString& patientType() const { return m_patientType; }

    // "&View": the report of the kind over the chosen dates.
    void View();

protected:
    bool event(QEvent* event) override;
    // Escape closes the window as "&Close" does, frame and all.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void print(const SectionReport& report);

    QGroupBox* fraRange;
    QDateEdit* dtpStart;
    QDateEdit* dtpEnd;
    QPushButton* cmdView;
    QPushButton* cmdClose;
    int m_reportType = 0;
    QString m_patientType;
    bool m_placing = false;
};

} // namespace reports
