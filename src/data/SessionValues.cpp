/*
 * Wraps the session's pieces in accessors that throw DbError when a piece is not set, and provides
 * the one SessionValues of the process, built on the first call to currentSession().
 */
#include "src/data/SessionValues.h"

#include "src/data/DbError.h"
#include "src/data/SharedComponents.h"

namespace data {

Connection& SessionValues::sessionConnection() const {
    if (!connection)
        throw DbError("The session connection is not open.");
    return *connection;
}

Connection& SessionValues::componentConnection() const {
    // Without a session component this falls back to the session connection, which throws if that
    // is not set either.
    return sessionComponent ? sessionComponent->SQLConnection() : sessionConnection();
}

QString SessionValues::employeeCode() const {
    if (!user)
        throw DbError("No user is logged in.");
    return user->EmployeeCode();
}

SessionValues& currentSession() {
    static SessionValues values;
    return values;
}

} // namespace data
