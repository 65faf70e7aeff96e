#include "his/Authenticator.h"

#include "server/Backend.h"
#include "src/data/Connection.h"

#include <QSysInfo>

namespace his {

namespace {

QString call(const QString& procedure, const QStringList& values) {
    QStringList quotedValues;
    for (const QString& v : values)
        quotedValues << data::quoted(v);
    return procedure + " " + quotedValues.join(',');
}

QString workstation() {
    return QSysInfo::machineHostName();
}

// A hash no password matches, made once per cost (several threads may log in
// at once, and each static is initialised once).
const QString& decoyHash(PasswordHasher::Cost cost) {
    const char* const text = "no user has this password";
    if (cost == PasswordHasher::Cost::Minimum) {
        static const QString minimum = PasswordHasher(cost).hash(text);
        return minimum;
    }
    static const QString interactive = PasswordHasher(cost).hash(text);
    return interactive;
}

} // namespace

Authenticator::Authenticator(data::Connection& connection, const PasswordHasher& hasher,
                             Clock clock)
    : m_connection(connection)
    , m_hasher(hasher)
    , m_clock(std::move(clock)) {}

QString Authenticator::refusedMessage() {
    return "The user ID or the password is not correct.";
}

QString Authenticator::lockedMessage(const QDateTime& until) {
    return "Five wrong passwords in a row have locked this account for fifteen minutes. "
           "Try again after " +
           until.toString("hh:mm") + ".";
}

// The lock read here only spares a locked account the hashing; whether the
// outcome counts is decided again where it is recorded, since other
// workstations may record theirs while this one hashes.
Authenticator::Answer Authenticator::logIn(const QString& userId, const QString& password) {
    const QString id = userId.trimmed();
    data::Recordset user = m_connection.open(call("PASSWORD..spPassword_LogInUser", {id}));
    if (user.eof()) {
        spendVerification(password);
        return refuse(id, "NO SUCH USER");
    }
    const QDateTime lockedUntil = user["LockedUntil"].dateTime();
    if (lockedUntil.isValid() && lockedUntil > m_clock())
        return refuse(id, "LOCKED");
    const QString hash = user["PasswordHash"].text();
    if (user["Active"].text() != "Y" || hash.isEmpty()) {
        spendVerification(password);
        return refuse(id, hash.isEmpty() ? "NO PASSWORD" : "INACTIVE");
    }
    const bool right = m_hasher.verify(hash, password);
    if (m_afterVerification)
        m_afterVerification();
    if (!right)
        return refuse(id, "WRONG PASSWORD");

    const QString newHash = m_hasher.needsRehash(hash) ? m_hasher.hash(password) : QString();
    const data::Recordset accepted = m_connection.open(
        call("PASSWORD..spPassword_LogInAccepted",
             {id, newHash, server::Backend::timestampText(m_clock()), workstation()}));
    if (accepted["Accepted"].number() == 0)
        return refuse(id, "LOCKED");
    Answer answer;
    answer.outcome = Outcome::Accepted;
    answer.user = {user["EmployeeID"].text(), user["LastName"].text(), user["FirstName"].text(),
                   user["MiddleName"].text(), user["Position"].text()};
    return answer;
}

Authenticator::Answer Authenticator::refuse(const QString& userId, const QString& reason) {
    const QDateTime now = m_clock();
    data::Recordset state = m_connection.open(
        call("PASSWORD..spPassword_LogInRefused",
             {userId, reason, server::Backend::timestampText(now), workstation()}));
    const QDateTime lockedUntil = state.eof() ? QDateTime() : state["LockedUntil"].dateTime();
    if (lockedUntil.isValid() && lockedUntil > now)
        return {Outcome::Locked, lockedMessage(lockedUntil), {}};
    return {Outcome::Refused, refusedMessage(), {}};
}

// An unknown or unusable user costs the same time as a wrong password, so the
// time of the answer does not tell either.
void Authenticator::spendVerification(const QString& password) {
    m_hasher.verify(decoyHash(m_hasher.cost()), password);
}

} // namespace his
