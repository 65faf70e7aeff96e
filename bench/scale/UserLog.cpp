#include "bench/scale/ScaleCatalogue.h"
#include "bench/scale/ScaleFamilies.h"

// The user log: the staff's log-ins day after day, now and then a refused
// one, up to this morning.

namespace scale {

void fillUserLog(ScaleContext& context) {
    ScaleRandom random = context.random("user log");
    const ScaleClock& clock = context.clock();
    server::BulkTable& log = context.table(
        "BUILD_FILE.tbUserLog", {"LogDate", "EmployeeID", "Activity", "Remarks", "Workstation"});
    // Who left stopped logging in half way through the span.
    const int leftOn = clock.days() / 2;
    for (int day = 0; day < clock.days(); ++day) {
        for (const User& user : users()) {
            if (user.otherDepartment || (!user.active && day > leftOn) || !random.percent(80))
                continue;
            const qint64 at = clock.officeTime(random, day);
            const std::string_view workstation = random.pick(workstations());
            if (random.percent(2))
                log.add({clock.stamp(at - 60), user.id, std::string_view("LOG IN REFUSED"),
                         std::string_view("WRONG PASSWORD (1 OF 5)"), workstation});
            log.add({clock.stamp(at), user.id, std::string_view("LOG IN"), server::kBulkNull,
                     workstation});
        }
    }
}

} // namespace scale
