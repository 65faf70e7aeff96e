#include "his/clsCurrentUser.h"
#include "server/Backend.h"
#include "server/Error.h"
#include "server/PostgresAddress.h"
#include "tests/support/ToolRun.h"

#include <QtTest>

// A server address may carry the database's password; it is used to connect
// and never shown, logged or stored. Every password in these tables holds
// "hush", so that any piece of one left in a text shows.

namespace {

const char* const kSecret = "hush";

// No connection can be made here, and the attempt fails at once.
const QString kUnreachable = "?host=/nonexistent/mammo-socket-folder";

} // namespace

class tst_ServerAddress : public QObject {
    Q_OBJECT

private slots:
    void addressesLoseTheirPassword_data();
    void addressesLoseTheirPassword();
    void refusedAddressesDoNotShowThePassword_data();
    void refusedAddressesDoNotShowThePassword();
    void logInRefusesAMistypedAddress();
    void databaseToolDoesNotRepeatThePassword_data();
    void databaseToolDoesNotRepeatThePassword();
};

void tst_ServerAddress::addressesLoseTheirPassword_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("password"); // what the connection uses, when usable

    QTest::newRow("folder") << "/var/lib/mammo/data"
                            << "/var/lib/mammo/data" << false << "";
    QTest::newRow("no password") << "postgresql://mammo@db.hospital:5433/mammo"
                                 << "postgresql://mammo@db.hospital:5433/mammo" << true << "";
    QTest::newRow("password in the user part")
        << "postgresql://mammo:hush@db.hospital/mammo"
        << "postgresql://mammo@db.hospital/mammo" << true << "hush";
    QTest::newRow("postgres:// and capitals")
        << "POSTGRES://mammo:hush@db.hospital/mammo"
        << "postgres://mammo@db.hospital/mammo" << true << "hush";
    QTest::newRow("blanks around") << "  postgresql://mammo:hush@db.hospital/mammo "
                                   << "postgresql://mammo@db.hospital/mammo" << true << "hush";
    QTest::newRow("percent-encoded @ / ? # in the password")
        << "postgresql://mammo:h%40u%2Fs%3Fh%23@db.hospital/mammo"
        << "postgresql://mammo@db.hospital/mammo" << true << "h@u/s?h#";
    QTest::newRow("password without a user name")
        << "postgresql://:hush@db.hospital/mammo"
        << "postgresql://@db.hospital/mammo" << true << "hush";
    QTest::newRow("password item") << "postgresql://mammo@db.hospital/mammo?password=hush"
                                   << "postgresql://mammo@db.hospital/mammo" << true << "hush";
    QTest::newRow("password item between others")
        << "postgresql://mammo@/mammo?host=/run/pg&password=hu%26sh&sslpassword=hush2&x=1"
        << "postgresql://mammo@/mammo?host=/run/pg&x=1" << true << "hu&sh";
    QTest::newRow("password item in capitals")
        << "postgresql://mammo@db.hospital/mammo?PASSWORD=hush"
        << "postgresql://mammo@db.hospital/mammo" << true << "";
    QTest::newRow("both: the item wins, as libpq has it")
        << "postgresql://mammo:hush1@db.hospital/mammo?password=hush2"
        << "postgresql://mammo@db.hospital/mammo" << true << "hush2";
    QTest::newRow("unencoded @ in the password")
        << "postgresql://mammo:hu@sh@db.hospital/mammo"
        << "postgresql://mammo@db.hospital/mammo" << false << "";
    QTest::newRow("unencoded / in the password, looking like a port")
        << "postgresql://mammo:5432/hush@db.hospital/mammo"
        << "postgresql://mammo@db.hospital/mammo" << false << "";
    QTest::newRow("unencoded ? in the password")
        << "postgresql://mammo:h?ush@db.hospital/mammo"
        << "postgresql://mammo@db.hospital/mammo" << false << "";
    QTest::newRow("unencoded # in the password")
        << "postgresql://mammo:h#ush@db.hospital/mammo"
        << "postgresql://mammo@db.hospital/mammo" << false << "";
    QTest::newRow("port not a number")
        << "postgresql://mammo:hush@db.hospital:54x/mammo?password=hush"
        << "postgresql://mammo@db.hospital:54x/mammo?password=" << false << "";
    QTest::newRow("blank in the host") << "postgresql://mammo:hush@db hospital/mammo"
                                       << "postgresql://mammo@db hospital/mammo" << false << "";
    QTest::newRow("no database") << "postgresql://mammo:hush@db.hospital"
                                 << "postgresql://mammo@db.hospital" << false << "";
    QTest::newRow("mistyped scheme")
        << "postgressql://mammo:hush@db.hospital/mammo?password=hush"
        << "postgressql://mammo@db.hospital/mammo?password=" << false << "";
    QTest::newRow("two database names")
        << "postgresql://mammo:hush@db.hospital/mammo/other"
        << "postgresql://mammo@db.hospital/mammo/other" << false << "";
}

void tst_ServerAddress::addressesLoseTheirPassword() {
    QFETCH(QString, address);
    QFETCH(QString, shown);
    QFETCH(bool, usable);
    QFETCH(QString, password);

    QCOMPARE(server::addressWithoutPassword(address), shown);
    QVERIFY(!server::addressWithoutPassword(address).contains(kSecret));
    if (!server::Backend::isPostgresTarget(address.trimmed()))
        return;
    if (!usable) {
        QVERIFY_THROWS_EXCEPTION(server::Error, server::parsePostgresAddress(address));
        return;
    }
    const server::PostgresAddress parsed = server::parsePostgresAddress(address);
    QCOMPARE(parsed.password, password);
    // What is stored still reaches the same database; only the password is gone.
    const server::PostgresAddress kept = server::parsePostgresAddress(shown);
    QCOMPARE(kept.host, parsed.host);
    QCOMPARE(kept.port, parsed.port);
    QCOMPARE(kept.database, parsed.database);
    QCOMPARE(kept.user, parsed.user);
    QCOMPARE(kept.password, QString());
    QCOMPARE(server::addressWithoutPassword(shown), shown);
}

void tst_ServerAddress::refusedAddressesDoNotShowThePassword_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("error");

    QTest::newRow("port not a number") << "postgresql://mammo:hush@db.hospital:54x/mammo"
                                       << "is not a valid postgresql://";
    QTest::newRow("unencoded / in the password") << "postgresql://mammo:5432/hush@db.hospital/mammo"
                                                 << "percent signs";
    QTest::newRow("no database") << "postgresql://mammo:hush@db.hospital?password=hush"
                                 << "names no database";
    QTest::newRow("unreachable, password in the user part")
        << "postgresql://mammo:hush@localhost/mammo" + kUnreachable << "could not be reached";
    QTest::newRow("unreachable, password item")
        << "postgresql://mammo@localhost/mammo" + kUnreachable + "&password=hush"
        << "could not be reached";
}

void tst_ServerAddress::refusedAddressesDoNotShowThePassword() {
    QFETCH(QString, address);
    QFETCH(QString, error);
    try {
        server::Backend::open(address, server::Backend::Mode::OpenExisting);
        QFAIL("the address was taken");
    } catch (const server::Error& e) {
        QVERIFY2(e.description().contains(error), qPrintable(e.description()));
        QVERIFY2(!e.description().contains(kSecret), qPrintable(e.description()));
        QVERIFY2(!e.command().contains(kSecret), qPrintable(e.command()));
        QVERIFY(!QString::fromUtf8(e.what()).contains(kSecret));
    }
}

// Taken for a folder, it would be repeated in the error, password and all.
void tst_ServerAddress::logInRefusesAMistypedAddress() {
    his::clsCurrentUser user;
    try {
        user.logIn("postgressql://mammo:hush@db.hospital/mammo", "E100", "ana-pass");
        QFAIL("the address was taken");
    } catch (const server::Error& e) {
        QVERIFY2(e.description().contains("neither a database folder"),
                 qPrintable(e.description()));
        QVERIFY2(!e.description().contains(kSecret), qPrintable(e.description()));
    }
    QVERIFY(!user.Connected());
    QCOMPARE(user.ServerName(), QString());
}

void tst_ServerAddress::databaseToolDoesNotRepeatThePassword_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    const QString address = "postgresql://mammo:hush@localhost/mammo" + kUnreachable;
    QTest::newRow("unknown command") << QStringList{"bogus", address} << "unknown command";
    QTest::newRow("address in place of the command") << QStringList{address} << "needs a TARGET";
    QTest::newRow("malformed address")
        << QStringList{"version", "postgresql://mammo:hu@sh@db.hospital/mammo"}
        << "is not a valid postgresql://";
    QTest::newRow("mistyped scheme")
        << QStringList{"version", "postgressql://mammo:hush@db.hospital/mammo"}
        << "neither a database folder nor a postgresql:// address";
    QTest::newRow("unreachable server")
        << QStringList{"version", address} << "could not be reached";
    QTest::newRow("user command on an unreachable server")
        << QStringList{"user", "passwd", address, "E1", "--password", "hush"}
        << "could not be reached";
    QTest::newRow("wrong arguments with a password")
        << QStringList{"sql", address, "select 1", "--password", "hush"} << "wrong arguments";
}

void tst_ServerAddress::databaseToolDoesNotRepeatThePassword() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const testsupport::ToolRun run = testsupport::runTool(arguments);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    QVERIFY2(!run.err.contains(kSecret), qPrintable(run.err));
    QVERIFY(!run.out.contains(kSecret));
}

QTEST_GUILESS_MAIN(tst_ServerAddress)
#include "tst_serveraddress.moc"
