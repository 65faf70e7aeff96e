#pragma once

#include "server/Migrations.h"

#include <QList>

namespace server {

// Every schema change of the section's databases, oldest first, numbered from 1
// without gaps. A change that has reached a deployed database is never edited:
// the next change is a new migration appended at the end.
QList<Migration> schemaMigrations();

namespace schema {

// One function per migration, each in its own file MigrationNNNNName.cpp.
Migration migration0001MasterData();
Migration migration0002ChargeSlip();      // the charge slip dump's further columns
Migration migration0003UsersAndLog();     // log-in, rights and the user log
Migration migration0004SectionMonitors(); // nurse requests, discharge notices, section set-up
Migration migration0005Charges();         // request numbers and posted charges
Migration migration0006SearchIndexes();   // search keys and the indexes of every search
Migration migration0007AccountFlags();    // patients flagged by their accounts
Migration migration0008WaitingRequests(); // the exam lines waiting for a result, by patient
Migration migration0009ResultHistory();   // the versions of each result
Migration migration0010FilmRelease();     // the release of each request's films and result
Migration migration0011AssessmentState(); // the revocation of assessments, their lines by date
Migration migration0012NurseRequestLink(); // the nurse request a saved request served
Migration migration0013ProcedureDone();    // when each requested exam was performed
// the OPD request lines by department, printed mark and date
Migration migration0014OpdLinesByDate();
Migration migration0015ReportIndexes();    // the paid items by the day they were paid
Migration migration0016RevisedResults();   // requests flagged as having a revised result

} // namespace schema

} // namespace server
