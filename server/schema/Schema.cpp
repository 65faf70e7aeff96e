/*
 * Collects the sixteen migration functions declared in Schema.h into the single list the server
 * applies, ordered by their numbers from 1 to 16.
 */
#include "server/schema/Schema.h"

namespace server {

// A migration's position here matches its number, so a new one is appended with the next number,
// keeping the count from 1 without gaps that Schema.h requires.
QList<Migration> schemaMigrations() {
    // Append new migrations here; never reorder or remove one.
    return {
        schema::migration0001MasterData(),    schema::migration0002ChargeSlip(),
        schema::migration0003UsersAndLog(),   schema::migration0004SectionMonitors(),
        schema::migration0005Charges(),       schema::migration0006SearchIndexes(),
        schema::migration0007AccountFlags(),  schema::migration0008WaitingRequests(),
        schema::migration0009ResultHistory(), schema::migration0010FilmRelease(),
        schema::migration0011AssessmentState(), schema::migration0012NurseRequestLink(),
        schema::migration0013ProcedureDone(),
        schema::migration0014OpdLinesByDate(),
        schema::migration0015ReportIndexes(),
        schema::migration0016RevisedResults(),
    };
}

} // namespace server
