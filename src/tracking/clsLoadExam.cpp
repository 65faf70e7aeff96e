/*
 * Reads one exam of the radiology catalogue, through the session component's connection, into the
 * fields of clsLoadExam.
 */
#include "src/tracking/clsLoadExam.h"

#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"

namespace tracking {

clsLoadExam::clsLoadExam()
    : m_connection(data::currentSession().componentConnection()) {}

void clsLoadExam::LoadExam(const QString& examId) {
    data::Recordset exam =
        m_connection.open("RADIOLOGY..spMRI_LoadExamEntry " + data::quoted(examId),
                          data::adOpenDynamic, data::adLockOptimistic);
    m_found = !exam.eof();
    if (!m_found)
        return;
    m_examId = exam["ExamID"].text();
    m_exam = exam["Exam"].text();
    // The five rate fields go into m_rates in order, so RateA() reads index 0 and RateE() reads
    // index 4.
    const char* const rates[] = {"RateA", "RateB", "RateC", "RateD", "RateE"};
    for (int i = 0; i < 5; ++i)
        m_rates[i] = exam[rates[i]].number();
    m_status = exam["Status"].text();
}

} // namespace tracking
