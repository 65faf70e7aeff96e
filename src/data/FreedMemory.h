#pragma once

namespace data {

// Hands the pages of freed memory back to the system. The rows of a long
// list are many small blocks; once the list is closed the C library keeps
// their pages for later use unless asked, and the program would go on
// holding the memory of the longest list it ever read.
void returnFreedMemory();

// A result of at least this many rows is worth handing back once closed.
constexpr int kLongResultRows = 10000;

} // namespace data
