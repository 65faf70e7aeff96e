#pragma once

#include "bench/scale/ScaleContext.h"

#include <vector>

namespace scale {

// What the section was asked for over the years, in time order: the exams
// ordered by the nursing stations for admitted patients, by the clinics for
// outpatients, and those paid at the cashier by walk-ins and registered
// patients paying cash. Most became request lines of the section; some wait
// today (a pending nurse request, a clinic's unprinted line, a receipt not
// yet used), some never will (a revoked nurse request, an assessment never
// paid); and the clinics' lines for other departments stand beside them.
struct Order {
    enum class Outcome : quint8 { Saved, Waiting, Dropped, OtherDepartment };

    qint64 time = 0; // when the request was saved, or the order was made
    qint32 payer = 0;
    RequestRecord::Payer payerKind = RequestRecord::Payer::Admission;
    quint8 exams = 1;
    bool fee = false;         // a line for the reading radiologist's fee
    bool fromStation = false; // came as a nurse request or a clinic's line
    Outcome outcome = Outcome::Saved;
};

// The orders of the whole span, sorted by time, no two at the same second
// and none later than the data's now; the saved ones hold exactly the
// request lines the sizes ask for.
std::vector<Order> planOrders(const ScaleContext& context);

} // namespace scale
