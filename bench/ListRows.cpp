/*
 * Builds a recordset of exactly ROWS patient rows. It reads up to ROWS rows from the master table
 * through the program's connection and repeats them when the table holds fewer.
 */
#include "bench/ListRows.h"

#include "src/data/Connection.h"

#include <stdexcept>

namespace bench {

data::Recordset patientRows(data::Connection& connection, int rows) {
    server::Result read = connection.run(
        QString("SELECT TOP %1 HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
                "CivilStatus, HouseStreet, Barangay, ZipCode FROM PATIENT_DATA..tbMaster")
            .arg(rows));
    // Also keeps the modulo below from dividing by zero.
    if (read.rows.isEmpty())
        throw std::runtime_error("The database has no patients to list.");
    server::Result list;
    list.columns = read.columns;
    list.rows.reserve(rows);
    // Cycles through the rows that were read: with 3 rows read and ROWS = 5, the list takes rows
    // 0, 1, 2, 0, 1.
    for (int i = 0; i < rows; ++i)
        list.rows << read.rows[i % read.rows.size()];
    return data::Recordset(&connection, std::move(list), data::adOpenDynamic,
                           data::adLockOptimistic);
}

} // namespace bench
