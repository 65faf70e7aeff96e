#pragma once

#include "server/Result.h"

#include <QString>

// The section's request lines as the lists that lead to one show them.

namespace server {

class ProcedureContext;

// The request lines matching CONDITION (over the lines' alias "r") of the
// patients, of the master file and the walk-ins, whose last name begins with
// NAME_TEXT: RequestNum, RefNum, LastName, FirstName, MiddleName (never
// null), Exam (the item's name, else its code), RequestDate, HospNum. At most
// kSearchLimit lines, in the patients' name order, newest request first.
Result requestLinesByPatientName(ProcedureContext& ctx, const QString& nameText,
                                 const QString& condition);

// "LAST, FIRST MIDDLE" as the lists show a patient, from the three name
// columns of ROW starting at LAST_NAME.
QString listedPatientName(const Row& row, int lastName);

} // namespace server
