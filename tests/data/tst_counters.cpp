#include "server/ForwardingSession.h"
#include "src/charges/AssessmentNumber.h"
#include "src/charges/WalkInNumber.h"
#include "src/data/Connection.h"
#include "src/data/CounterRetry.h"
#include "src/data/StoredProcs.h"
#include "tests/support/Expect.h"
#include "tests/support/ResultText.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QtTest>

#include <latch>
#include <thread>

using testsupport::TestDatabase;

namespace {

// The counters every workstation draws from, each through its real routine.
enum class Counter { ChargeSlip, WalkIn, Assessment };

QString drawn(Counter counter, data::Connection& connection) {
    switch (counter) {
    case Counter::ChargeSlip:
        return data::StoredProcs::NextChargeSlipNo(connection);
    case Counter::WalkIn:
        return charges::WalkInNumber::draw(connection).text();
    case Counter::Assessment:
        return charges::nextAssessmentNumber(connection);
    }
    return {};
}

QString numberText(Counter counter, int n) {
    switch (counter) {
    case Counter::ChargeSlip:
        return QString("C%1E").arg(n);
    case Counter::WalkIn:
        return QString("W%1").arg(n);
    case Counter::Assessment:
        return QString("MM%1").arg(n);
    }
    return {};
}

// What one workstation drew, and the errors it met.
struct Workstation {
    QStringList numbers;
    QStringList errors;
};

// A second workstation that changes the charge slip counter between every
// read and write of this one, for as long as this one tries.
class EverChangingCounter final : public server::ForwardingSession {
public:
    using ForwardingSession::ForwardingSession;

    server::Result run(const QString& text) override {
        if (text.startsWith("select RefNum"))
            ++reads;
        if (text.startsWith("UPDATE RADIOLOGY..tbMammoSlip"))
            inner().run("UPDATE RADIOLOGY..tbMammoSlip SET RefNum = RefNum + 1");
        return ForwardingSession::run(text);
    }

    int reads = 0;
};

} // namespace

Q_DECLARE_METATYPE(Counter)

class tst_Counters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }

    void concurrentDrawsNeitherFailNorRepeat_data();
    void concurrentDrawsNeitherFailNorRepeat();
    void aCounterThatNeverSettlesGivesUpInBoundedTime();
};

void tst_Counters::concurrentDrawsNeitherFailNorRepeat_data() {
    QTest::addColumn<Counter>("counter");
    QTest::addColumn<int>("workstations");
    QTest::addColumn<int>("draws");
    QTest::newRow("charge slip numbers, 4 x 500") << Counter::ChargeSlip << 4 << 500;
    QTest::newRow("walk-in numbers, 4 x 150") << Counter::WalkIn << 4 << 150;
    QTest::newRow("assessment numbers, 4 x 150") << Counter::Assessment << 4 << 150;
}

// Workstations drawing at the same moment, each over its own connection,
// all get their numbers: none fails, none is given twice, none is skipped.
void tst_Counters::concurrentDrawsNeitherFailNorRepeat() {
    QFETCH(Counter, counter);
    QFETCH(int, workstations);
    QFETCH(int, draws);
    TestDatabase db;
    QList<Workstation> results(workstations);
    std::latch ready(workstations);
    std::vector<std::thread> threads;
    for (int w = 0; w < workstations; ++w)
        threads.emplace_back([&, w] {
            // A connection belongs to the thread that opened it.
            data::Connection connection(db.open());
            ready.arrive_and_wait();
            for (int i = 0; i < draws; ++i) {
                try {
                    results[w].numbers << drawn(counter, connection);
                } catch (const data::DbError& e) {
                    results[w].errors << e.description();
                }
            }
        });
    for (std::thread& t : threads)
        t.join();

    QStringList all;
    for (const Workstation& w : results) {
        QVERIFY2(w.errors.isEmpty(),
                 qPrintable(w.errors.value(0) + QString(" (%1 errors)").arg(w.errors.size())));
        all << w.numbers;
    }
    QStringList expected;
    for (int n = 1; n <= workstations * draws; ++n)
        expected << numberText(counter, n);
    all.sort();
    expected.sort();
    QCOMPARE(all.size(), expected.size());
    QCOMPARE(all.removeDuplicates(), 0);
    QCOMPARE(all, expected);
}

// A counter another workstation changes between every read and write is
// drawn again after pauses that grow, and the draw ends with a clear error
// once its patience is used up: in bounded time, without hammering the
// database meanwhile.
void tst_Counters::aCounterThatNeverSettlesGivesUpInBoundedTime() {
    TestDatabase db;
    auto session = std::make_unique<EverChangingCounter>(db.open());
    EverChangingCounter* other = session.get();
    data::Connection connection(std::move(session));
    QElapsedTimer clock;
    clock.start();
    const auto error = testsupport::caught<data::DbError>(
        [&] { data::StoredProcs::NextChargeSlipNo(connection); });
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(error, "a number was drawn");
    QVERIFY2(error->description().contains("The charge slip number could not be drawn: the "
                                           "counter kept changing"),
             qPrintable(error->description()));
    const qint64 patience = data::kCounterPatience.count();
    QVERIFY2(elapsed >= patience - 50 && elapsed < patience + 2000,
             qPrintable(QString("gave up after %1 ms").arg(elapsed)));
    QVERIFY2(other->reads > 5 && other->reads < 200,
             qPrintable(QString("%1 reads of the counter").arg(other->reads)));
}

QTEST_GUILESS_MAIN(tst_Counters)
#include "tst_counters.moc"
