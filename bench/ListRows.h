#pragma once

#include "src/data/Recordset.h"

namespace bench {

// The size of the long list the goals name.
constexpr int kLongListRows = 100000;

// ROWS patients as a list window receives them: the master file's first
// rows, read through the program's connection, repeated where the file
// holds fewer.
data::Recordset patientRows(data::Connection& connection, int rows);

} // namespace bench
