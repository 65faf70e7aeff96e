#include "src/charges/AssessmentNumber.h"

#include "src/data/Connection.h"
#include "src/data/CounterRetry.h"
#include "src/data/Quoting.h"

namespace charges {

namespace {

// Every number passed over advances the counter, so the search ends; the
// bound only keeps a broken counter from spinning for ever.
constexpr int kNumbersTried = 100000;

// Takes the counter's number and leaves the next one in its place.
QString drawOne(data::Connection& connection) {
    return data::drawFromCounter(connection, "The assessment number", [&connection] {
        data::Recordset counter =
            connection.open("SELECT AssessmentNum FROM BILLING..tbAssessmentNum",
                            data::adOpenDynamic, data::adLockOptimistic);
        if (counter.eof())
            throw data::DbError("The assessment counter BILLING..tbAssessmentNum has no row.");
        const qint64 n = qint64(counter.field("AssessmentNum").number());
        counter.setField("AssessmentNum", n + 1);
        counter.update(); // fails when another workstation took this number meanwhile
        counter.close();
        return "MM" + QString::number(n);
    });
}

bool isUsed(data::Connection& connection, const QString& number) {
    data::Recordset used =
        connection.open("select count(*) [RecCount] from BILLING..tbCashAssessment where "
                        "refnum = " +
                        data::quoted(number));
    const bool taken = used.field("RecCount").number() != 0;
    used.close();
    return taken;
}

} // namespace

QString nextAssessmentNumber(data::Connection& connection) {
    for (int tried = 0; tried < kNumbersTried; ++tried) {
        const QString number = drawOne(connection);
        if (!isUsed(connection, number))
            return number;
    }
    throw data::DbError("The assessment number could not be drawn: every number tried is taken.");
}

} // namespace charges
