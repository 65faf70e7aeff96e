#pragma once

#include <QString>

namespace data {
class Connection;
}

namespace tracking {

// One exam of the radiology exam catalogue, loaded by its exam id: its
// name, its five class rates and its status. It keeps the session
// component's connection, taken when it is made.
class clsLoadExam {
public:
    clsLoadExam();

    // Loads the exam. Found tells whether it was; an exam that is not found
    // leaves the values of the one loaded before.
    void LoadExam(const QString& examId);

    bool Found() const { return m_found; }
    const QString& ExamID() const { return m_examId; }
    const QString& Exam() const { return m_exam; }
    double RateA() const { return m_rates[0]; }
    double RateB() const { return m_rates[1]; }
    double RateC() const { return m_rates[2]; }
    double RateD() const { return m_rates[3]; }
    double RateE() const { return m_rates[4]; }
    const QString& Status() const { return m_status; }

    void setRevenueID(const QString& revenue) { m_revenueId = revenue; } // kept, not used
    // Never filled by the look-up.
    QString SectionID() const { return {}; }
    QString Section() const { return {}; }
    QString ReportGroup() const { return {}; }
    QString ReportGroupName() const { return {}; }
    QString Classification() const { return {}; }

private:
    data::Connection& m_connection;
    bool m_found = false;
    QString m_examId;
    QString m_exam;
    double m_rates[5] = {0, 0, 0, 0, 0};
    QString m_status;
    QString m_revenueId;
};

} // namespace tracking
