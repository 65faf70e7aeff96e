#include "bench/scale/ScaleFamilies.h"

namespace scale {

const std::vector<ScaleFamily>& scaleFamilies() {
    // Append a family after those it draws from; a family's rows do not
    // change when another is added, since each draws from its own stream.
    static const std::vector<ScaleFamily> families{
        {"reference", fillReferenceData}, {"patients", fillPatients},
        {"admissions", fillAdmissions},   {"visits", fillVisits},
        {"walk-ins", fillWalkIns},        {"requests", fillRequests},
        {"user log", fillUserLog},        {"counters", fillCounters},
    };
    return families;
}

} // namespace scale
