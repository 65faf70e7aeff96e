/*
 * Tests logging in to department 27's session component against a test database. They cover
 * password checks and the user log rows each attempt writes, the lock after five wrong passwords
 * in a row, renewal of older-cost hashes, rights per department, keeping the server password out
 * of shown names and stored settings, the log-in dialog, the demonstration database and the
 * component factory. Most tests build a fresh TestDatabase, load the fixture users, and install a
 * MsgBoxRecorder so message boxes are captured rather than shown. Session supplies a clock the
 * test sets, so lock times are computed from a fixed noon without waiting.
 */
#include "his/Authenticator.h"
#include "his/Components.h"
#include "his/DemoDatabase.h"
#include "his/PasswordHasher.h"
#include "his/clsCodeSearch.h"
#include "his/clsCurrentUser.h"
#include "his/clsPatientSearch.h"
#include "his/frmLogIn.h"
#include "server/Backend.h"
#include "server/PostgresAddress.h"
#include "src/data/Connection.h"
#include "src/ui/MsgBox.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The lock tests derive their times from this: 15 * 60 = 900 seconds after it gives 12:15, which
// the locked message must contain.
const QDateTime kNoon(QDate(2025, 3, 10), QTime(12, 0, 0));

// Users of the fixture: an active clerk with right "E", a supervisor with
// "A" for the section's department 27, a user holding "A" only for
// department 15, one who has left, and one who has no password yet.
void loadUsers(const testsupport::TestDatabase& db) {
    // The hashes are computed at run time and spliced into the SQL by arg, %1 to %4 in order. The
    // inactive row is marked 'N', and the row with a NULL hash is the no-password case.
    const his::PasswordHasher hasher;
    db.load(QString("INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, "
                    "MiddleName, Position, PasswordHash, FailedAttempts, Active) VALUES "
                    "('E100', 'DELA CRUZ', 'ANA', 'M', 'CLERK', '%1', 0, 'Y'), "
                    "('E200', 'REYES', 'BEN', NULL, 'SUPERVISOR', '%2', 0, 'Y'), "
                    "('E300', 'LIM', 'CORA', NULL, 'BILLING CLERK', '%3', 0, 'Y'), "
                    "('E400', 'TAN', 'DINO', NULL, 'SUPERVISOR', '%4', 0, 'N'), "
                    "('E500', 'GO', 'EVA', NULL, 'CLERK', NULL, 0, 'Y');\n"
                    "INSERT INTO PASSWORD.tbPasswordRights (EmployeeID, DeptCode, RightCode) "
                    "VALUES ('E100', '27', 'E'), ('E200', '27', 'A'), ('E200', '27', 'E'), "
                    "('E300', '15', 'A'), ('E400', '27', 'A')")
                .arg(hasher.hash("ana-pass"), hasher.hash("ben-pass"), hasher.hash("cora-pass"),
                     hasher.hash("dino-pass")));
}

struct LogEntry {
    QString activity;
    QString remarks;
};

// Rows come back ordered by LogID, so in the order they were written, which lets tests compare
// whole sequences of entries.
QList<LogEntry> userLog(const testsupport::TestDatabase& db, const QString& employee) {
    // A separate session on the same database, so reading the log does not go through the user
    // under test.
    auto session = db.open();
    const server::Result r =
        session->backend().query("SELECT Activity, Remarks FROM BUILD_FILE.tbUserLog WHERE "
                                 "EmployeeID = :id ORDER BY LogID",
                                 {{"id", employee}});
    QList<LogEntry> out;
    for (const server::Row& row : r.rows)
        out << LogEntry{row[0].toString(), row[1].toString()};
    return out;
}

// Reads the stored hash directly so a test can see whether logging in rewrote it.
QString storedHash(const testsupport::TestDatabase& db, const QString& employee) {
    auto session = db.open();
    return session->backend()
        .scalar("SELECT PasswordHash FROM PASSWORD.tbPasswordMain WHERE EmployeeID = :id",
                {{"id", employee}})
        .toString();
}

// A session component logged in to the fixture at the given time.
class Session {
public:
    // The TestDatabase is held by reference, so it must outlive the Session. In every test it is
    // declared first and so is destroyed last.
    explicit Session(const testsupport::TestDatabase& db)
        : m_db(db) {
        // Rights are checked against this department, and a test may change it before logging in.
        m_user.setPasswordDeptCode("27");
        // The clock reads this object's m_now, so setNow moves time for the component without
        // waiting. A copy of the Session would still read the original's value.
        m_user.setClock([this] { return m_now; });
    }
    bool logIn(const QString& id, const QString& password) {
        return m_user.logIn(m_db.target(), id, password);
    }
    his::clsCurrentUser& user() { return m_user; }
    void setNow(const QDateTime& now) { m_now = now; }

private:
    const testsupport::TestDatabase& m_db;
    his::clsCurrentUser m_user;
    QDateTime m_now = kNoon;
};

// Filled inside the modal callback and checked after ShowMain returns, since the dialog runs
// modally and the callback is the only code that sees it open.
struct DialogSeen {
    bool found = false;
    bool stayedOpen = false;
    QString passwordAfter;
    bool enterMovedToPassword = false;
};

} // namespace

class tst_Login : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void logInAnswers_data();
    void logInAnswers();
    void fiveWrongPasswordsLockForFifteenMinutes();
    void onlyWrongPasswordsInARowCount();
    void oldCostHashIsRenewedAtLogIn();
    void rightsByDepartment_data();
    void rightsByDepartment();
    void serverCredentialsNeverCarryTheUsersPassword();
    void serverPasswordIsNeverStoredOrShown_data();
    void serverPasswordIsNeverStoredOrShown();
    void dialogLogsInAndKeepsTheServer();
    void dialogStaysOpenAfterRefusalAndCancelDisconnects();
    void dialogShowsDatabaseErrorAndStaysUsable();
    void defaultServerIsTheDemoDatabaseCreatedOnFirstUse();
    void dialogPicture();
    void factoryMakesTheComponentsAndTakesStandIns();
};

// Test mode points QStandardPaths at test locations, so cleared settings and the demonstration
// folder are never the user's own. Qt-made dialogs are the kind the modal hook can drive, and the
// minimum hash cost keeps the many hashes these tests make cheap.
void tst_Login::initTestCase() {
    MAMMO_REQUIRE_TEST_BACKEND();
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    his::PasswordHasher::setDefaultCost(his::PasswordHasher::Cost::Minimum);
}

void tst_Login::init() {
    // Clears the stored last server before each test, so offeredServer starts from its default and
    // earlier tests leave nothing behind.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "mammo", "session").clear();
}

void tst_Login::logInAnswers_data() {
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("loggedAs");
    QTest::addColumn<QString>("logged");

    const QString refused = his::Authenticator::refusedMessage();
    // The logged column holds the activity, then optionally '|' and the remarks, which are
    // compared only when present.
    QTest::newRow("right password") << "E100"
                                    << "ana-pass" << true << "E100"
                                    << "LOG IN";
    QTest::newRow("blanks around the id") << " E100 "
                                          << "ana-pass" << true << "E100"
                                          << "LOG IN";
    QTest::newRow("wrong password") << "E100"
                                    << "ana-pas" << false << "E100"
                                    << "LOG IN REFUSED|WRONG PASSWORD 1 OF 5";
    // Passwords are compared with case, so an all-capitals copy counts as wrong.
    QTest::newRow("password differs in case") << "E100"
                                              << "ANA-PASS" << false << "E100"
                                              << "LOG IN REFUSED|WRONG PASSWORD 1 OF 5";
    QTest::newRow("unknown user") << "E999"
                                  << "ana-pass" << false << "E999"
                                  << "LOG IN REFUSED|NO SUCH USER";
    QTest::newRow("user who has left") << "E400"
                                       << "dino-pass" << false << "E400"
                                       << "LOG IN REFUSED|INACTIVE";
    QTest::newRow("user without a password") << "E500"
                                             << "" << false << "E500"
                                             << "LOG IN REFUSED|NO PASSWORD";
    // A quote in the id is plain text that matches no user. It does not break the lookup.
    QTest::newRow("quote in the id") << "E1'00"
                                     << "x" << false << "E1'00"
                                     << "LOG IN REFUSED|NO SUCH USER";
}

void tst_Login::logInAnswers() {
    QFETCH(QString, userId);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(QString, loggedAs);
    QFETCH(QString, logged);
    testsupport::TestDatabase db;
    loadUsers(db);
    ui::MsgBoxRecorder messages;
    Session session(db);

    QCOMPARE(session.logIn(userId, password), accepted);
    QCOMPARE(session.user().Connected(), accepted);
    if (accepted) {
        QVERIFY(messages.shown().isEmpty());
        // The blanks around the id are trimmed, so both accepted rows log in as E100.
        QCOMPARE(session.user().EmployeeCode(), QString("E100"));
        QCOMPARE(session.user().EmployeeName(), QString("DELA CRUZ, ANA"));
    } else {
        // The same words whether the user exists or not.
        QCOMPARE(messages.texts(), QStringList{his::Authenticator::refusedMessage()});
        QCOMPARE(session.user().EmployeeCode(), QString());
    }
    // Every attempt writes exactly one log row, filed under the trimmed id, even for an id with no
    // user such as E999.
    const QList<LogEntry> log = userLog(db, loggedAs);
    QCOMPARE(log.size(), 1);
    const QStringList expected = logged.split('|');
    QCOMPARE(log[0].activity, expected[0]);
    if (expected.size() > 1)
        QCOMPARE(log[0].remarks, expected[1]);
}

// Four wrong passwords give the refused message. The fifth locks until 12:15. One second before
// that even the right password gets the locked message. At exactly 12:15 the count restarts from
// 1.
void tst_Login::fiveWrongPasswordsLockForFifteenMinutes() {
    testsupport::TestDatabase db;
    loadUsers(db);
    ui::MsgBoxRecorder messages;
    Session session(db);

    for (int i = 1; i <= 4; ++i)
        QVERIFY(!session.logIn("E100", "wrong"));
    QCOMPARE(messages.texts(), QStringList(4, his::Authenticator::refusedMessage()));
    messages.clear();

    QVERIFY(!session.logIn("E100", "wrong"));
    const QDateTime until = kNoon.addSecs(15 * 60);
    QCOMPARE(messages.texts(), QStringList{his::Authenticator::lockedMessage(until)});
    QVERIFY(messages.texts()[0].contains("fifteen minutes"));
    QVERIFY(messages.texts()[0].contains("12:15"));
    messages.clear();

    // The right password does not open a locked account.
    session.setNow(until.addSecs(-1));
    QVERIFY(!session.logIn("E100", "ana-pass"));
    QCOMPARE(messages.texts(), QStringList{his::Authenticator::lockedMessage(until)});
    QVERIFY(!session.user().Connected());
    messages.clear();

    // Fifteen minutes later the count starts again: one wrong password does
    // not lock, the right one logs in.
    session.setNow(until);
    QVERIFY(!session.logIn("E100", "wrong"));
    QCOMPARE(messages.texts(), QStringList{his::Authenticator::refusedMessage()});
    QVERIFY(session.logIn("E100", "ana-pass"));
    QVERIFY(session.user().Connected());

    QStringList activities;
    for (const LogEntry& e : userLog(db, "E100"))
        activities << e.activity + ": " + e.remarks;
    // The fifth entry carries the end time in the backend's own timestamp form. The attempt made
    // while locked is logged as LOCKED without a count, and the successful log-in has empty
    // remarks.
    QCOMPARE(activities, (QStringList{
                             "LOG IN REFUSED: WRONG PASSWORD 1 OF 5",
                             "LOG IN REFUSED: WRONG PASSWORD 2 OF 5",
                             "LOG IN REFUSED: WRONG PASSWORD 3 OF 5",
                             "LOG IN REFUSED: WRONG PASSWORD 4 OF 5",
                             "LOG IN REFUSED: WRONG PASSWORD 5 OF 5; LOCKED UNTIL " +
                                 server::Backend::timestampText(until),
                             "LOG IN REFUSED: LOCKED",
                             "LOG IN REFUSED: WRONG PASSWORD 1 OF 5",
                             "LOG IN: ",
                         }));
}

// Counting restarts after a success, so four wrong passwords, a success and four more never lock
// E100. E200's five lock only E200. Since the clock never moves, E200's right password still meets
// the lock ending at 12:15.
void tst_Login::onlyWrongPasswordsInARowCount() {
    testsupport::TestDatabase db;
    loadUsers(db);
    ui::MsgBoxRecorder messages;
    Session session(db);

    for (int i = 0; i < 4; ++i)
        QVERIFY(!session.logIn("E100", "wrong"));
    QVERIFY(session.logIn("E100", "ana-pass"));
    for (int i = 0; i < 4; ++i)
        QVERIFY(!session.logIn("E100", "wrong"));
    // Another user's failures lock only that user.
    for (int i = 0; i < 5; ++i)
        QVERIFY(!session.logIn("E200", "wrong"));
    QVERIFY(session.logIn("E100", "ana-pass"));
    QVERIFY(!session.logIn("E200", "ben-pass"));
    QCOMPARE(messages.texts().last(), his::Authenticator::lockedMessage(kNoon.addSecs(15 * 60)));
}

// A hash made at the Interactive cost is replaced at log-in by an argon2id hash of the same
// password that the default hasher no longer wants renewed, and the log records PASSWORD REHASHED.
void tst_Login::oldCostHashIsRenewedAtLogIn() {
    testsupport::TestDatabase db;
    loadUsers(db);
    const QString old = his::PasswordHasher(his::PasswordHasher::Cost::Interactive).hash("new-pw");
    db.load("UPDATE PASSWORD.tbPasswordMain SET PasswordHash = '" + old +
            "' WHERE EmployeeID = 'E100'");
    ui::MsgBoxRecorder messages;
    Session session(db);

    QVERIFY(session.logIn("E100", "new-pw"));
    const QString renewed = storedHash(db, "E100");
    QVERIFY(renewed != old);
    QVERIFY(renewed.startsWith("$argon2id$"));
    const his::PasswordHasher hasher;
    QVERIFY(hasher.verify(renewed, "new-pw"));
    QVERIFY(!hasher.needsRehash(renewed));
    QCOMPARE(userLog(db, "E100").last().remarks, QString("PASSWORD REHASHED"));

    // A hash already at today's cost stays as it is.
    QVERIFY(session.logIn("E100", "new-pw"));
    QCOMPARE(storedHash(db, "E100"), renewed);
}

// The fixture grants E200 both A and E for 27, E100 only E for 27, and E300 only A for 15. A right
// code containing a quote matches nothing.
void tst_Login::rightsByDepartment_data() {
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("holds");

    QTest::newRow("supervisor, A of 27") << "E200"
                                         << "ben-pass"
                                         << "27"
                                         << "A" << true;
    QTest::newRow("supervisor, E of 27") << "E200"
                                         << "ben-pass"
                                         << "27"
                                         << "E" << true;
    QTest::newRow("supervisor, A of 15") << "E200"
                                         << "ben-pass"
                                         << "15"
                                         << "A" << false;
    QTest::newRow("clerk, A of 27") << "E100"
                                    << "ana-pass"
                                    << "27"
                                    << "A" << false;
    QTest::newRow("clerk, E of 27") << "E100"
                                    << "ana-pass"
                                    << "27"
                                    << "E" << true;
    QTest::newRow("A of 15 only, asked for 27") << "E300"
                                                << "cora-pass"
                                                << "27"
                                                << "A" << false;
    QTest::newRow("A of 15 only, asked for 15") << "E300"
                                                << "cora-pass"
                                                << "15"
                                                << "A" << true;
    QTest::newRow("right code with a quote") << "E200"
                                             << "ben-pass"
                                             << "27"
                                             << "A'" << false;
}

void tst_Login::rightsByDepartment() {
    QFETCH(QString, userId);
    QFETCH(QString, password);
    QFETCH(QString, department);
    QFETCH(QString, right);
    QFETCH(bool, holds);
    testsupport::TestDatabase db;
    loadUsers(db);
    ui::MsgBoxRecorder messages;
    Session session(db);
    // Overrides the 27 the Session constructor sets, before logging in, so rights are looked up
    // for this department.
    session.user().setPasswordDeptCode(department);

    // With no one logged in, every right is refused.
    QVERIFY(!session.user().HAVE_RIGHTS(right)); // nobody logged in yet
    QVERIFY(session.logIn(userId, password));
    QCOMPARE(session.user().HAVE_RIGHTS(right), holds);
}

// On PostgreSQL the server password is the one in the test address, and the shown name keeps the
// same database path without it. On SQLite the shown name is the target itself and there is no
// server password. In no case does the user's own password appear.
void tst_Login::serverCredentialsNeverCarryTheUsersPassword() {
    testsupport::TestDatabase db;
    loadUsers(db);
    ui::MsgBoxRecorder messages;
    Session session(db);
    QVERIFY(session.logIn("E200", "ben-pass"));

    his::clsCurrentUser& user = session.user();
    QCOMPARE(user.UserID(), QString("E200"));
    const QUrl url(db.target());
    if (server::Backend::isPostgresTarget(db.target())) {
        QCOMPARE(user.ServerPassword(), url.password());
        // Without the emptiness guard the check would fail for a password-free address, since
        // contains with an empty string is always true.
        QVERIFY(url.password().isEmpty() || !user.ServerName().contains(url.password()));
        QCOMPARE(QUrl(user.ServerName()).path(), url.path());
    } else {
        QCOMPARE(user.ServerName(), db.target());
        QCOMPARE(user.ServerPassword(), QString());
    }
    for (const QString& shown : {user.ServerName(), user.UserID(), user.ServerPassword()})
        QVERIFY(!shown.contains("ben-pass"));
}

// The test server takes any password, so the address can carry one.
void tst_Login::serverPasswordIsNeverStoredOrShown_data() {
    // userPart is a percent-encoded password put into the address's user part, item is a
    // percent-encoded password query item, and used is the decoded password expected to reach the
    // server. When both are present the item is used.
    QTest::addColumn<QString>("userPart");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("used");

    QTest::newRow("in the user part") << "hush%3A%40%2F1"
                                      << ""
                                      << "hush:@/1";
    QTest::newRow("as a password item") << ""
                                        << "hush%262"
                                        << "hush&2";
    QTest::newRow("in both: the item wins") << "hush3"
                                            << "hush4"
                                            << "hush4";
}

void tst_Login::serverPasswordIsNeverStoredOrShown() {
    QFETCH(QString, userPart);
    QFETCH(QString, item);
    QFETCH(QString, used);
    testsupport::TestDatabase db;
    loadUsers(db);
    ui::MsgBoxRecorder messages;
    // Without a PostgreSQL test server a fixed PostgreSQL address is used, so the settings half of
    // the test still runs.
    const QString target = server::Backend::isPostgresTarget(db.target())
                               ? db.target()
                               : "postgresql://mammo@db.hospital/mammo?host=/run/pg";
    QString address = target;
    // Puts ":" plus the user part between the user name and "@".
    if (!userPart.isEmpty())
        address.replace(QRegularExpression("^postgresql://([^@/?]*)@"),
                        "postgresql://\\1:" + userPart + "@");
    // Appends the item with "&" when the address already has a query, or with "?" when it does
    // not.
    if (!item.isEmpty())
        address += (address.contains('?') ? "&password=" : "?password=") + item;
    QVERIFY(address.contains("hush"));
    QSettings stored(QSettings::IniFormat, QSettings::UserScope, "mammo", "session");
    // Reads the ini file itself after sync, so the checks see what was written to disk and not
    // only what QSettings holds in memory.
    const auto storedText = [&stored] {
        stored.sync();
        QFile file(stored.fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    // A password an earlier version kept goes when the server is offered.
    stored.setValue("LogIn/LastServer", address);
    QVERIFY(storedText().contains("hush"));
    QCOMPARE(his::clsCurrentUser::offeredServer(), server::addressWithoutPassword(address));
    QVERIFY(!his::clsCurrentUser::offeredServer().contains("hush"));
    QVERIFY(!storedText().contains("hush"));

    // The rest logs in with the password-carrying address, which only a real PostgreSQL server
    // accepts.
    if (!server::Backend::isPostgresTarget(db.target()))
        QSKIP("Logging in to an address with a password needs the PostgreSQL server.");
    Session session(db);
    // This overload takes the address explicitly instead of the test database's target.
    QVERIFY(session.user().logIn(address, "E100", "ana-pass"));
    QCOMPARE(session.user().ServerPassword(), used);
    QCOMPARE(session.user().ServerName(), server::addressWithoutPassword(address));
    QVERIFY(!session.user().ServerName().contains("hush"));
    // After logging in, the address stored for next time is the shown one, without a password.
    QCOMPARE(his::clsCurrentUser::offeredServer(), session.user().ServerName());
    QVERIFY(!storedText().contains("hush"));
    QVERIFY(messages.shown().isEmpty());
}

// The hook drives the log-in dialog while ShowMain blocks. It types the id and presses Enter,
// which must move focus to the password field. If it does not, the field is looked up directly, so
// only that one check fails. Enter in the password field then logs in and closes the dialog.
void tst_Login::dialogLogsInAndKeepsTheServer() {
    testsupport::TestDatabase db;
    loadUsers(db);
    ui::MsgBoxRecorder messages;
    his::clsCurrentUser user;
    DialogSeen seen;
    testsupport::whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<his::frmLogIn*>(modal);
        // The hook may see other modal windows, and only the log-in dialog is driven.
        if (!dialog)
            return;
        seen.found = dialog->windowTitle().contains("Log In");
        dialog->findChild<QLineEdit*>("txtServer")->setText(db.target());
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtUserID"), "E100");
        QTest::keyClick(dialog->findChild<QLineEdit*>("txtUserID"), Qt::Key_Return);
        // Enter moved on to the password; Enter there logs in.
        QWidget* next = dialog->focusWidget();
        seen.enterMovedToPassword = next && next->objectName() == "txtPassword";
        if (!seen.enterMovedToPassword)
            next = dialog->findChild<QLineEdit*>("txtPassword");
        QTest::keyClicks(next, "ana-pass");
        QTest::keyClick(next, Qt::Key_Return);
    });
    user.ShowMain();
    QVERIFY(seen.found);
    QVERIFY(seen.enterMovedToPassword);
    QVERIFY(user.Connected());
    QCOMPARE(user.EmployeeCode(), QString("E100"));
    QVERIFY(messages.shown().isEmpty());
    // The connection accepts the two-dot database..table form, and the count of 5 is the five
    // fixture users.
    QCOMPARE(user.SQLConnection()
                 .open("SELECT COUNT(*) AS N FROM PASSWORD..tbPasswordMain")["N"]
                 .number(),
             5.0);
    // The next log-in offers the server used last.
    QCOMPARE(his::clsCurrentUser::offeredServer(), user.ServerName());
}

// After a wrong password the dialog stays open with its password field emptied and one refused
// message shown. Cancel then leaves the user disconnected, with no rights, and asking for a
// connection throws DbError.
void tst_Login::dialogStaysOpenAfterRefusalAndCancelDisconnects() {
    testsupport::TestDatabase db;
    loadUsers(db);
    ui::MsgBoxRecorder messages;
    his::clsCurrentUser user;
    DialogSeen seen;
    testsupport::whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<his::frmLogIn*>(modal);
        if (!dialog)
            return;
        seen.found = true;
        dialog->findChild<QLineEdit*>("txtServer")->setText(db.target());
        dialog->findChild<QLineEdit*>("txtUserID")->setText("E100");
        dialog->findChild<QLineEdit*>("txtPassword")->setText("wrong");
        dialog->findChild<QPushButton*>("cmdLogIn")->click();
        seen.stayedOpen = dialog->isVisible();
        seen.passwordAfter = dialog->findChild<QLineEdit*>("txtPassword")->text();
        dialog->findChild<QPushButton*>("cmdCancel")->click();
    });
    user.ShowMain();
    QVERIFY(seen.found);
    QVERIFY(seen.stayedOpen);
    QCOMPARE(seen.passwordAfter, QString());
    QCOMPARE(messages.texts(), QStringList{his::Authenticator::refusedMessage()});
    QVERIFY(!user.Connected());
    QVERIFY(!user.HAVE_RIGHTS("E"));
    QVERIFY_THROWS_EXCEPTION(data::DbError, user.SQLConnection());
}

// A path in an empty temporary folder names no database, so the first attempt fails with a
// critical message. The dialog stays open, and the corrected server then logs in.
void tst_Login::dialogShowsDatabaseErrorAndStaysUsable() {
    testsupport::TestDatabase db;
    loadUsers(db);
    QTemporaryDir empty;
    const QString missing = empty.filePath("no-database-here");
    ui::MsgBoxRecorder messages;
    his::clsCurrentUser user;
    DialogSeen seen;
    testsupport::whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<his::frmLogIn*>(modal);
        if (!dialog)
            return;
        seen.found = true;
        dialog->findChild<QLineEdit*>("txtServer")->setText(missing);
        dialog->findChild<QLineEdit*>("txtUserID")->setText("E100");
        dialog->findChild<QLineEdit*>("txtPassword")->setText("ana-pass");
        dialog->findChild<QPushButton*>("cmdLogIn")->click();
        seen.stayedOpen = dialog->isVisible();
        // The user corrects the server and logs in.
        dialog->findChild<QLineEdit*>("txtServer")->setText(db.target());
        // Set again so the second attempt does not depend on whether the failed one kept the
        // field.
        dialog->findChild<QLineEdit*>("txtPassword")->setText("ana-pass");
        dialog->findChild<QPushButton*>("cmdLogIn")->click();
    });
    user.ShowMain();
    QVERIFY(seen.found);
    QVERIFY(seen.stayedOpen);
    // Only the error is shown. The successful second attempt adds no message.
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown()[0].icon(), int(ui::vbCritical));
    QVERIFY2(!messages.shown()[0].text.isEmpty(), "the error's description is shown");
    QVERIFY(user.Connected());
}

// The folder is removed first so the log-in below has to create it. With settings cleared, the
// offered server is that folder. An empty server logs in there with a demonstration account
// holding A for 27. The second account is refused with the first account's password and accepted
// with its own, which holds no A. The folder is removed again afterwards so later runs start
// fresh.
void tst_Login::defaultServerIsTheDemoDatabaseCreatedOnFirstUse() {
    if (testsupport::testBackend() != "sqlite")
        QSKIP("The demonstration database is embedded; the SQLite run covers it.");
    const QString folder = his::defaultDemoFolder();
    QVERIFY(folder.contains(".qttest")); // test mode keeps the user's own one untouched
    QDir(folder).removeRecursively();
    QCOMPARE(his::clsCurrentUser::offeredServer(), folder);

    ui::MsgBoxRecorder messages;
    his::clsCurrentUser user;
    user.setPasswordDeptCode("27");
    QVERIFY(user.logIn("", "10031", "super31"));
    QCOMPARE(user.ServerName(), folder);
    QVERIFY(user.HAVE_RIGHTS("A"));
    QVERIFY(QFileInfo::exists(folder));
    QVERIFY(!user.logIn(folder, "10021", "super31"));
    QVERIFY(user.logIn(folder, "10021", "clerk21"));
    QVERIFY(!user.HAVE_RIGHTS("A"));
    QDir(folder).removeRecursively();
}

// The log-in callback always refuses, and the dialog is only shown, never submitted. Its
// demonstration note follows setServer: visible for the demonstration folder and hidden for any
// other server.
void tst_Login::dialogPicture() {
    his::frmLogIn dialog(nullptr, his::defaultDemoFolder(),
                         [](const QString&, const QString&, const QString&) { return false; });
    dialog.setServer(his::defaultDemoFolder());
    dialog.show();
    auto* note = dialog.findChild<QLabel*>("lblDemoNote");
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains("demonstration database"));
    QVERIFY(dialog.findChild<QLineEdit*>("txtPassword")->echoMode() == QLineEdit::Password);
    QVERIFY(QFileInfo::exists(testsupport::savePicture(&dialog, "his_login")));

    // Another server hides the note.
    dialog.setServer("postgresql://mammo@db.hospital/mammo");
    QVERIFY(!note->isVisible());
}

// Registering StandIn under the patient-search id replaces the real class. After that, asking for
// it as IPatientSearch yields nothing, since StandIn is not one, while asking for it as StandIn
// succeeds. registerComponents runs again at the end so the real classes are back for later tests.
void tst_Login::factoryMakesTheComponentsAndTakesStandIns() {
    his::registerComponents();
    QVERIFY(data::ComponentFactory::createAs<his::clsCurrentUser>("HALCYRA_User.clsCurrentUser"));
    QVERIFY(data::ComponentFactory::createAs<his::clsCodeSearch>("codesearchform.clscodesearch"));
    QVERIFY(
        data::ComponentFactory::createAs<his::clsPatientSearch>("MasterSearch.clsPatientSearch"));

    class StandIn final : public data::Component {};
    data::ComponentFactory::registerClass(data::kPatientSearchClassId,
                                          [] { return std::make_unique<StandIn>(); });
    QVERIFY(!data::ComponentFactory::createAs<data::IPatientSearch>(data::kPatientSearchClassId));
    QVERIFY(data::ComponentFactory::createAs<StandIn>(data::kPatientSearchClassId));
    his::registerComponents();
}

// QTEST_MAIN creates a QApplication here, which the dialogs need, unlike the GUI-less main of
// plain value tests.
QTEST_MAIN(tst_Login)
#include "tst_login.moc"
