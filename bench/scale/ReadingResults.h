#pragma once

#include "bench/scale/RequestParts.h"

namespace scale {

// The radiologists' readings of the section's exams (RADIOLOGY.tbMammoResult)
// with the versions of each (RADIOLOGY.tbMammoResultHistory: the first
// reading, for a few a revised one, and for a handful kOftenRevised
// versions, the most a result viewing window loads), the release of the films and result
// to the patient for a third of them (RADIOLOGY.tbMammoFilmRelease), when
// each exam read was performed (RADIOLOGY.tbRadioDateofProcedureDone), and the
// file numbers their holders get with the first
// result of an item filed apart (RADIOLOGY.tbMammoFileNum).
class ReadingResults {
public:
    ReadingResults(ScaleContext& context, ScaleRandom& random);

    // The reading of request REQUESTNUM, saved at T.
    void add(qint64 t, const PayerRows& payer, std::string_view requestNum, const Exam& exam);

    // The versions of a result revised over and over: the 1 000th reading
    // and every 100 000th after it, so that a small fill has one too.
    static constexpr qint64 kOftenRevised = 50;
    static constexpr qint64 kFirstOftenRevised = 1000;
    static constexpr qint64 kOftenRevisedEvery = 100000;

private:
    void addFileNumber(const PayerRows& payer, qint64 when);

    ScaleContext& m_context;
    ScaleRandom& m_random;
    WeightedPick m_reading;
    server::BulkTable& m_results;
    server::BulkTable& m_history;
    server::BulkTable& m_releases;
    server::BulkTable& m_performed;
    server::BulkTable& m_fileNumbers;
    std::vector<bool> m_patientFiled;
    std::vector<bool> m_walkInFiled;
    qint64 m_readings = 0;
};

} // namespace scale
