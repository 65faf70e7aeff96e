/*
 * Keeps one user's session. The log-in dialog calls back into logIn, which opens the chosen server
 * or reuses the open one, lets an Authenticator check the user ID and password, and on success
 * keeps the user and stores the server, without its password, in the user's settings. Connected,
 * HAVE_RIGHTS and SQLConnection then work on the kept connection. logIn clears m_loggedIn and
 * m_user first, so a refused attempt leaves nobody logged in.
 */
#include "his/clsCurrentUser.h"

#include "his/DemoDatabase.h"
#include "his/frmLogIn.h"

#include "server/Backend.h"
#include "server/EmbeddedSession.h"
#include "server/PostgresAddress.h"
#include "src/data/Connection.h"
#include "src/ui/MsgBox.h"

#include <QDir>
#include <QSettings>

namespace his {

namespace {

const char* const kLastServerKey = "LogIn/LastServer";

// Each call makes a new QSettings object on the same INI file in the user's scope.
QSettings settings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "mammo", "session");
}

// Paths are compared after separators are converted and the paths cleaned, so "C:/demo/" and
// "C:/demo/." count as the same folder.
bool sameFolder(const QString& a, const QString& b) {
    return QDir::cleanPath(QDir::fromNativeSeparators(a)) ==
           QDir::cleanPath(QDir::fromNativeSeparators(b));
}

} // namespace

// Every Authenticator made by logIn gets this clock, which reads the local time.
clsCurrentUser::clsCurrentUser()
    : m_clock([] { return QDateTime::currentDateTime(); }) {}

clsCurrentUser::~clsCurrentUser() = default;

// A password that an earlier version kept with the last server is taken out
// of the settings file the first time the server is offered again.
QString clsCurrentUser::offeredServer() {
    QSettings stored = settings();
    const QString last = stored.value(kLastServerKey).toString();
    const QString shown = server::addressWithoutPassword(last);
    if (shown != last)
        stored.setValue(kLastServerKey, shown);
    // With no server stored, the demo folder is offered.
    return shown.isEmpty() ? defaultDemoFolder() : shown;
}

void clsCurrentUser::ShowMain() {
    frmLogIn dialog(m_owner, defaultDemoFolder(),
                    [this](const QString& server, const QString& userId, const QString& password) {
                        return logIn(server, userId, password);
                    });
    dialog.setServer(offeredServer());
    // On a cancel the connection is dropped. An accepted dialog has already set the user through
    // the logIn callback.
    if (dialog.exec() != QDialog::Accepted) {
        m_loggedIn = false;
        m_connection.reset();
    }
}

bool clsCurrentUser::logIn(const QString& server, const QString& userId, const QString& password) {
    m_loggedIn = false;
    m_user = {};
    // A blank user ID is refused before any server is opened, so no refusal reaches the user log.
    if (userId.trimmed().isEmpty()) {
        ui::MsgBox("Type your user ID and password.", ui::vbExclamation);
        return false;
    }
    // The server is opened before authenticating, since the Authenticator works on this
    // connection.
    openServer(server);
    Authenticator authenticator(*m_connection, m_hasher, m_clock);
    const Authenticator::Answer answer = authenticator.logIn(userId, password);
    if (answer.outcome != Authenticator::Outcome::Accepted) {
        // A locked account is shown as critical, and any other refusal as a warning.
        ui::MsgBox(answer.message, answer.outcome == Authenticator::Outcome::Locked
                                       ? ui::vbCritical
                                       : ui::vbExclamation);
        return false;
    }
    m_user = answer.user;
    m_loggedIn = true;
    // m_server holds the target that was actually opened: trimmed, or the demo folder when the
    // field was blank.
    settings().setValue(kLastServerKey, server::addressWithoutPassword(m_server));
    return true;
}

void clsCurrentUser::openServer(const QString& server) {
    const QString target = server.trimmed().isEmpty() ? defaultDemoFolder() : server.trimmed();
    // A retry against the same open server, such as after a wrong password, keeps the existing
    // connection.
    if (m_connection && m_connection->isOpen() && target == m_server)
        return;
    server::requireFolderOrPostgresAddress(target);
    // The old connection and server are cleared before the new one opens, so if a later step
    // throws, no stale server is left behind.
    m_connection.reset();
    m_server.clear();
    // The demo database is prepared only when the target is the demo folder.
    if (sameFolder(target, defaultDemoFolder()))
        prepareDemoDatabase(defaultDemoFolder());
    m_connection = std::make_unique<data::Connection>(server::EmbeddedSession::open(target));
    m_server = target;
}

bool clsCurrentUser::Connected() const {
    return m_loggedIn && m_connection && m_connection->isOpen();
}

data::Connection& clsCurrentUser::SQLConnection() {
    if (!m_connection)
        throw data::DbError("The session is not connected to a database.");
    return *m_connection;
}

bool clsCurrentUser::HAVE_RIGHTS(const QString& rightCode) {
    if (!Connected())
        return false;
    // Rights are read on every call for the user and m_deptCode, and any matching row grants the
    // right.
    const data::Recordset rights = m_connection->open(
        "SELECT RightCode FROM PASSWORD..tbPasswordRights WHERE EmployeeID = " +
        data::quoted(m_user.employeeId) + " AND DeptCode = " + data::quoted(m_deptCode) +
        " AND RightCode = " + data::quoted(rightCode));
    return rights.recordCount() > 0;
}

QString clsCurrentUser::ServerName() const {
    return server::addressWithoutPassword(m_server);
}

QString clsCurrentUser::UserID() const {
    return m_user.employeeId;
}

// The database's own credential; the embedded server has none, and a user's
// log-in password is never kept.
QString clsCurrentUser::ServerPassword() const {
    // Only a Postgres target carries a password; any other target gives an empty string.
    if (!server::Backend::isPostgresTarget(m_server))
        return {};
    return server::parsePostgresAddress(m_server).password;
}

QString clsCurrentUser::EmployeeName() const {
    if (m_user.employeeId.isEmpty())
        return {};
    // The middle name is left out, as in "Cruz, Ana".
    return m_user.lastName + ", " + m_user.firstName;
}

} // namespace his
