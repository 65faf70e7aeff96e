#pragma once

#include "bench/scale/ScaleContext.h"

#include <vector>

namespace scale {

// A family of tables filled together: the tables of one kind of record and
// those that only exist beside it (an admission's type and discharge notice,
// a request's charge, receipt and result). Families run in the order of
// scaleFamilies(), each after those it draws from.
struct ScaleFamily {
    const char* name; // also names the family's random stream
    void (*fill)(ScaleContext& context);
};

const std::vector<ScaleFamily>& scaleFamilies();

// One function per file of this folder.
void fillReferenceData(ScaleContext& context);
void fillPatients(ScaleContext& context);
void fillAdmissions(ScaleContext& context);
void fillVisits(ScaleContext& context);
void fillWalkIns(ScaleContext& context);
void fillRequests(ScaleContext& context);
void fillUserLog(ScaleContext& context);
void fillCounters(ScaleContext& context);

} // namespace scale
