#pragma once

#include "bench/scale/RequestParts.h"

namespace scale {

// The radiologists' readings of the section's exams (RADIOLOGY.tbMammoResult)
// with the versions of each (RADIOLOGY.tbMammoResultHistory: the first
// reading, and for a few a revised one), the release of the films and result
// to the patient for a third of them (RADIOLOGY.tbMammoFilmRelease), and the
// file numbers their holders get with the first
// result of an item filed apart (RADIOLOGY.tbMammoFileNum).
class ReadingResults {
public:
    ReadingResults(ScaleContext& context, ScaleRandom& random);

    // The reading of request REQUESTNUM, saved at T.
    void add(qint64 t, const PayerRows& payer, std::string_view requestNum, const Exam& exam);

private:
    void addFileNumber(const PayerRows& payer, qint64 when);

    ScaleContext& m_context;
    ScaleRandom& m_random;
    WeightedPick m_reading;
    server::BulkTable& m_results;
    server::BulkTable& m_history;
    server::BulkTable& m_releases;
    server::BulkTable& m_fileNumbers;
    std::vector<bool> m_patientFiled;
    std::vector<bool> m_walkInFiled;
};

} // namespace scale
