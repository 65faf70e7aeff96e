#include "his/Authenticator.h"
#include "his/PasswordHasher.h"
#include "server/Backend.h"
#include "server/EmbeddedSession.h"
#include "src/data/Connection.h"
#include "tests/support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>
#include <QtTest>

#include <list>
#include <thread>

// Workstations guessing one user's password at the same time, each on its own
// connection through the real log-in. Every log-in is held after its password
// check until all of them have checked, so all of them read the account
// unlocked; the right password is held further, until every wrong one is
// recorded. What is left to chance is only the order in which the database
// takes the records, and the outcome must not depend on it.

namespace {

const QDateTime kNoon(QDate(2025, 3, 10), QTime(12, 0, 0));
const QString kRightPassword = "ana-pass";

// Where the racing log-ins meet: open once the expected number has arrived.
// A wait gives up after a minute, so a broken race fails instead of hanging.
class Gate {
public:
    explicit Gate(int expected)
        : m_expected(expected) {}

    void arrive() {
        QMutexLocker lock(&m_mutex);
        ++m_arrived;
        m_changed.wakeAll();
    }

    bool waitOpen() {
        QMutexLocker lock(&m_mutex);
        QDeadlineTimer deadline(60000);
        while (m_arrived < m_expected)
            if (!m_changed.wait(&m_mutex, deadline))
                return false;
        return true;
    }

private:
    QMutex m_mutex;
    QWaitCondition m_changed;
    int m_arrived = 0;
    const int m_expected;
};

struct Attempt {
    QString password;
    his::Authenticator::Answer answer;
    QString error;
    bool gateTimedOut = false;

    bool isRight() const { return password == kRightPassword; }
};

struct Race {
    explicit Race(int attempts, int wrongOnes)
        : checked(attempts)
        , wrongRecorded(wrongOnes) {}

    Gate checked;       // every log-in has checked its password
    Gate wrongRecorded; // every wrong password has been recorded
    QMutex opening;     // connections open one at a time; the race is the log-in
};

void logIn(const QString& target, Attempt& attempt, Race& race) {
    try {
        std::unique_ptr<data::Connection> connection;
        {
            QMutexLocker lock(&race.opening);
            connection = std::make_unique<data::Connection>(server::EmbeddedSession::open(target));
        }
        const his::PasswordHasher hasher;
        his::Authenticator authenticator(*connection, hasher, [] { return kNoon; });
        authenticator.setAfterVerification([&] {
            race.checked.arrive();
            bool passed = race.checked.waitOpen();
            if (attempt.isRight())
                passed = race.wrongRecorded.waitOpen() && passed;
            attempt.gateTimedOut = !passed;
        });
        attempt.answer = authenticator.logIn("E100", attempt.password);
    } catch (const std::exception& e) {
        attempt.error = QString::fromUtf8(e.what());
    }
    if (!attempt.isRight())
        race.wrongRecorded.arrive();
}

QStringList userLog(const testsupport::TestDatabase& db) {
    auto session = db.open();
    const server::Result r = session->backend().query(
        "SELECT Activity, Remarks FROM BUILD_FILE.tbUserLog WHERE EmployeeID = 'E100'");
    QStringList out;
    for (const server::Row& row : r.rows)
        out << row[0].toString() + ": " + row[1].toString();
    out.sort();
    return out;
}

QStringList repeated(int times, const QString& text) {
    return QStringList(times, text);
}

} // namespace

class tst_LoginRace : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        his::PasswordHasher::setDefaultCost(his::PasswordHasher::Cost::Minimum);
    }
    void racingGuessesAreEachCountedOnce_data();
    void racingGuessesAreEachCountedOnce();
};

void tst_LoginRace::racingGuessesAreEachCountedOnce_data() {
    QTest::addColumn<int>("wrongGuesses");
    QTest::addColumn<int>("toldRefused");
    QTest::addColumn<int>("toldLocked");
    QTest::addColumn<bool>("rightAccepted");
    QTest::addColumn<int>("failuresStored");
    QTest::addColumn<bool>("lockStored");
    QTest::addColumn<QStringList>("log");

    const QString until = "2025-03-10 12:15:00";
    QStringList locked{"LOG IN REFUSED: LOCKED",
                       "LOG IN REFUSED: WRONG PASSWORD 1 OF 5",
                       "LOG IN REFUSED: WRONG PASSWORD 2 OF 5",
                       "LOG IN REFUSED: WRONG PASSWORD 3 OF 5",
                       "LOG IN REFUSED: WRONG PASSWORD 4 OF 5",
                       "LOG IN REFUSED: WRONG PASSWORD 5 OF 5; LOCKED UNTIL " + until};
    // Checked before the lock and recorded after it: refused, not counted.
    locked += repeated(11, "LOG IN REFUSED: WRONG PASSWORD");
    QTest::newRow("sixteen wrong guesses lock; the right password racing them is refused")
        << 16 << 4 << 12 << false << 5 << true << locked;

    // Fewer than five failures recorded while the right password was checked
    // do not stop it: it logs in and starts the count again.
    QTest::newRow("four wrong guesses do not stop the right password racing them")
        << 4 << 4 << 0 << true << 0 << false
        << QStringList{"LOG IN: ", "LOG IN REFUSED: WRONG PASSWORD 1 OF 5",
                       "LOG IN REFUSED: WRONG PASSWORD 2 OF 5",
                       "LOG IN REFUSED: WRONG PASSWORD 3 OF 5",
                       "LOG IN REFUSED: WRONG PASSWORD 4 OF 5"};
}

void tst_LoginRace::racingGuessesAreEachCountedOnce() {
    QFETCH(int, wrongGuesses);
    QFETCH(int, toldRefused);
    QFETCH(int, toldLocked);
    QFETCH(bool, rightAccepted);
    QFETCH(int, failuresStored);
    QFETCH(bool, lockStored);
    QFETCH(QStringList, log);

    testsupport::TestDatabase db;
    db.load("INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, "
            "PasswordHash, FailedAttempts, Active) VALUES ('E100', 'DELA CRUZ', 'ANA', '" +
            his::PasswordHasher().hash(kRightPassword) + "', 0, 'Y')");

    std::list<Attempt> attempts; // stable addresses for the threads
    for (int i = 0; i < wrongGuesses; ++i)
        attempts.push_back({QString("guess-%1").arg(i), {}, {}, false});
    attempts.push_back({kRightPassword, {}, {}, false});
    Race race(int(attempts.size()), wrongGuesses);
    {
        std::list<std::jthread> threads;
        for (Attempt& attempt : attempts)
            threads.emplace_back(logIn, db.target(), std::ref(attempt), std::ref(race));
    }

    using Outcome = his::Authenticator::Outcome;
    const QString lockedMessage = his::Authenticator::lockedMessage(kNoon.addSecs(15 * 60));
    int refused = 0;
    int lockedOut = 0;
    for (const Attempt& attempt : attempts) {
        QVERIFY2(attempt.error.isEmpty(), qPrintable(attempt.error));
        QVERIFY(!attempt.gateTimedOut);
        if (attempt.isRight()) {
            QCOMPARE(attempt.answer.outcome == Outcome::Accepted, rightAccepted);
            if (!rightAccepted)
                QCOMPARE(attempt.answer.message, lockedMessage);
            continue;
        }
        if (attempt.answer.outcome == Outcome::Locked) {
            QCOMPARE(attempt.answer.message, lockedMessage);
            ++lockedOut;
        } else {
            QCOMPARE(attempt.answer.outcome, Outcome::Refused);
            QCOMPARE(attempt.answer.message, his::Authenticator::refusedMessage());
            ++refused;
        }
    }
    QCOMPARE(refused, toldRefused);
    QCOMPARE(lockedOut, toldLocked);

    auto session = db.open();
    const server::Result stored =
        session->backend().query("SELECT FailedAttempts, LockedUntil FROM "
                                 "PASSWORD.tbPasswordMain WHERE EmployeeID = 'E100'");
    QCOMPARE(stored.rows[0][0].toInt(), failuresStored);
    QCOMPARE(!stored.rows[0][1].isNull(), lockStored);
    log.sort();
    QCOMPARE(userLog(db), log);
}

QTEST_GUILESS_MAIN(tst_LoginRace)
#include "tst_loginrace.moc"
