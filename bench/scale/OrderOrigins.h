#pragma once

#include "bench/scale/RequestParts.h"

namespace scale {

// Where orders come from: the nursing stations' requests for admitted
// patients (RADIOLOGY.tbNurseRequest) and the clinics' lines for outpatients
// (PATIENT_DATA.tbOPDCommunicationFile), of this section and of others.
class OrderOrigins {
public:
    OrderOrigins(ScaleContext& context, ScaleRandom& random);

    // The station's request for each exam of ORDER: taken ("D") when the
    // order was saved, pending ("P") while it waits, revoked ("R") if dropped.
    void addNurseRequests(const Order& order, const PayerRows& payer,
                          const std::vector<qint16>& items);

    // The clinic's lines of one request made at T, at the outpatient rate;
    // printed once the section (or the other department) has taken them.
    void addClinicLines(qint64 t, const PayerRows& payer, const std::vector<qint16>& items,
                        bool printed);

private:
    ScaleContext& m_context;
    ScaleRandom& m_random;
    server::BulkTable& m_nurseRequests;
    server::BulkTable& m_clinicLines;
    qint64 m_lastClinicRequest = 0;
};

} // namespace scale
