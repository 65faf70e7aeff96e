#pragma once

namespace server {

// Names the system's time zone for the C library once, before the program
// makes its first local date and time. Without TZ the library looks at the
// zone file again, with a system call, for every local date and time it
// converts; a list or a report of thousands of dates spent most of its time
// there. TZ=":/etc/localtime" is that same zone, read once per run. A TZ the
// user set is kept. Call it first thing in main(), before any thread starts.
void settleLocalTimeZone();

} // namespace server
