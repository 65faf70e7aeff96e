/*
 * Checks the bench's readers of PostgreSQL client traces and SQL text. Trace lines are built with
 * the length fields libpq prints, then read back into the queries the client sent, both simple
 * Query messages and the extended protocol's Parse and Bind, which come back as PREPARE and
 * EXECUTE. Those queries are then turned into the statements actually run, with their values in
 * place. Two further tests cover the statements that take writes back and the mapping of table
 * aliases to qualified names.
 */
#include "bench/PostgresTrace.h"
#include "bench/SqlText.h"
#include "bench/WriteUndo.h"

#include <QtTest>

#include <stdexcept>

using namespace bench;

namespace {

// A query as libpq's trace shows it: its length counts itself, the text and its NUL.
QByteArray queryLine(const QByteArray& text) {
    // For "BEGIN" the length is 5 + 5 = 10, so the line reads F, 10, Query and the quoted text,
    // tab-separated.
    return "F\t" + QByteArray::number(text.size() + 5) + "\tQuery\t \"" + text + "\"\n";
}

// A backend message's length counts its four length bytes and the body, with no NUL added; an
// empty ParseComplete body gives 4.
QByteArray serverLine(const QByteArray& message, const QByteArray& body) {
    return "B\t" + QByteArray::number(body.size() + 4) + "\t" + message + "\t " + body + "\n";
}

// Keys are matched by the end of the name, so RADIOLOGY.tbMammoMaster and R.tbMammoMaster both
// give RequestNum. Every other table gets "id", a column none of the test's inserts name, so those
// inserts yield no undo.
QStringList primaryKey(const QString& table) {
    if (table.endsWith("tbMammoMaster"))
        return {"RequestNum"};
    if (table.endsWith("tbMammoSlip"))
        return {"RowKey"};
    return {"id"}; // a key the database draws
}

} // namespace

class tst_BenchReaders : public QObject {
    Q_OBJECT

private slots:
    void parameterValuesGoInPlace_data();
    void parameterValuesGoInPlace();
    void preparedStatementsAreReadBackWithTheirValues();
    void extendedProtocolIsReadBack();
    void writesAreTakenBack_data();
    void writesAreTakenBack();
    void tablesAreKnownByTheirAliases();
};

// Values go in verbatim, so an already-doubled quote and a line break pass through. $10 is read as
// one number, not $1 then 0, and $1 inside quotes, a quoted identifier or a -- comment is left
// alone.
void tst_BenchReaders::parameterValuesGoInPlace_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");
    QTest::newRow("in order") << "SELECT a FROM t WHERE b = $1 AND c = $2"
                              << QStringList{"'x'", "5"}
                              << "SELECT a FROM t WHERE b = 'x' AND c = 5";
    QTest::newRow("quoted and commented stay")
        << "SELECT '$1', \"$1\" FROM t WHERE a = $1 -- $1\n"
        << QStringList{"NULL"} << "SELECT '$1', \"$1\" FROM t WHERE a = NULL -- $1\n";
    QTest::newRow("ten and more") << "SELECT $10, $1" << QStringList{"1", "2", "3", "4", "5",
                                                                     "6", "7", "8", "9", "'ten'"}
                                  << "SELECT 'ten', 1";
    QTest::newRow("a value with quotes and a line break")
        << "INSERT INTO t (a) VALUES ($1)" << QStringList{"'O''BRIEN\nJR'"}
        << "INSERT INTO t (a) VALUES ('O''BRIEN\nJR')";
}

void tst_BenchReaders::parameterValuesGoInPlace() {
    QFETCH(QString, sql);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    QCOMPARE(withParameterValues(sql, values), expected);
}

void tst_BenchReaders::preparedStatementsAreReadBackWithTheirValues() {
    const QByteArray trace =
        queryLine("PREPARE qpsqlpstmt_1 AS SELECT HospNum FROM t WHERE LastName LIKE $1 AND "
                  "HospNum <> $2") +
        serverLine("CommandComplete", "\"PREPARE\"") +
        queryLine("EXECUTE qpsqlpstmt_1 ('S%', 'it''s\nx')") +
        serverLine("DataRow", "1 7 'SA\nNTOS'") + queryLine("BEGIN") +
        queryLine("DEALLOCATE qpsqlpstmt_1") + queryLine("EXECUTE earlier (7)");

    // Only the client's Query lines count: the two backend lines are dropped, and a line break
    // inside a quoted literal, in a query or in a DataRow body, does not start a new trace line.
    const QStringList queries = sentQueries(trace);
    QCOMPARE(queries.size(), 5);
    QCOMPARE(queries[1], "EXECUTE qpsqlpstmt_1 ('S%', 'it''s\nx')");

    QStringList lookedUp;
    // PREPARE and DEALLOCATE yield no statement; an EXECUTE of a name prepared earlier in the list
    // takes that text with its values. The lookup is asked only for a name not prepared in the
    // list, and the "(integer)" type list of what it returns is dropped.
    const QStringList statements = executedStatements(queries, [&](const QString& name) {
        lookedUp << name;
        return "PREPARE earlier (integer) AS SELECT $1 + 1";
    });
    QCOMPARE(statements,
             (QStringList{"SELECT HospNum FROM t WHERE LastName LIKE 'S%' AND HospNum <> "
                          "'it''s\nx'",
                          "BEGIN", "SELECT 7 + 1"}));
    QCOMPARE(lookedUp, QStringList{"earlier"});
}

// The extended protocol as libpq traces it: the Parse of a named statement,
// its Binds with values printed raw or as \xNN (a byte that is not
// printable, \xffffffNN when it was widened as a negative char), a NULL as
// length -1, and the unnamed statement of a one-off query.
void tst_BenchReaders::extendedProtocolIsReadBack() {
    const auto parseLine = [](const QByteArray& name, const QByteArray& sql) {
        // Four length bytes, the name and its NUL, the text and its NUL, and two bytes for a
        // parameter-type count of zero: the unnamed BEGIN gives 4 + 0 + 1 + 5 + 1 + 2 = 13.
        const qsizetype length = 4 + name.size() + 1 + sql.size() + 1 + 2;
        return "F\t" + QByteArray::number(length) + "\tParse\t \"" + name + "\" \"" + sql +
               "\" 0\n";
    };
    const QByteArray sql = "SELECT \"HospNum\" FROM t WHERE a = $1 AND b = $2 AND c = $3";
    const QByteArray trace = parseLine("mammo_s1", sql) + "F\t4\tSync\n" +
                             serverLine("ParseComplete", "") +
                             "F\t46\tBind\t \"\" \"mammo_s1\" 0 3 9 'O'BRIEN\\x0aJ' 5 "
                             "'PE\\xffffffc3\\xffffff91A' -1 1 0\n"
                             "F\t9\tExecute\t \"\" 0\nF\t4\tSync\n" +
                             parseLine("", "BEGIN") +
                             "F\t12\tBind\t \"\" \"\" 0 0 1 0\nF\t4\tSync\n" + queryLine("COMMIT");

    const QStringList queries = sentQueries(trace);
    // The first value has its quote doubled and its \x0a turned back into a line break, the two
    // widened bytes are read as the UTF-8 Ñ, and length -1 becomes NULL. A Bind with no values
    // gives an EXECUTE with no parentheses.
    QCOMPARE(queries, (QStringList{"PREPARE \"mammo_s1\" AS " + QString::fromUtf8(sql),
                                   "EXECUTE \"mammo_s1\" ('O''BRIEN\nJ', 'PEÑA', NULL)",
                                   "PREPARE \"\" AS BEGIN", "EXECUTE \"\"", "COMMIT"}));
    // Four round trips: the three Syncs and the simple Query for COMMIT.
    QCOMPARE(roundTrips(trace), 4);
    QStringList lookedUp;
    // Only mammo_s0 is looked up; the unnamed statement and mammo_s1 are resolved from their
    // PREPAREs in the list, and a bare text returned by the lookup is taken as is.
    const QStringList statements = executedStatements(
        queries + QStringList{"EXECUTE \"mammo_s0\" ('7')"}, [&](const QString& name) {
            lookedUp << name;
            return QString("SELECT $1 + 1"); // prepared by the protocol: its bare text
        });
    QCOMPARE(statements, (QStringList{"SELECT \"HospNum\" FROM t WHERE a = 'O''BRIEN\nJ' AND b = "
                                      "'PEÑA' AND c = NULL",
                                      "BEGIN", "COMMIT", "SELECT '7' + 1"}));
    QCOMPARE(lookedUp, QStringList{"mammo_s0"});
}

// An insert is undone by a DELETE on the key's value, one per row in order, even when another
// value holds a comma; an insert without the key, or with a key that is an expression, yields
// nothing. An update with literal values is undone by swapping its SET and WHERE values, while one
// whose new value is an expression or whose condition has OR yields nothing. Undo runs in reverse
// order of the writes, and a SELECT adds nothing.
void tst_BenchReaders::writesAreTakenBack_data() {
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("undo");
    QTest::newRow("a row under a key it names")
        << QStringList{"INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, Amount) VALUES "
                       "('00000161', 'A, B', 2500.0)"}
        << QStringList{"DELETE FROM RADIOLOGY.tbMammoMaster WHERE RequestNum = '00000161'"};
    QTest::newRow("several rows") << QStringList{"INSERT INTO R.tbMammoMaster (IdNum, RequestNum) "
                                                 "VALUES ('A', '1'), ('B', '2')"}
                                  << QStringList{
                                         "DELETE FROM R.tbMammoMaster WHERE RequestNum = '1'",
                                         "DELETE FROM R.tbMammoMaster WHERE RequestNum = '2'"};
    QTest::newRow("a key the database draws")
        << QStringList{"INSERT INTO BILLING.tbPatientCharge (IdNum, Amount) VALUES ('A', 2.5)"}
        << QStringList{};
    QTest::newRow("a key that is not a value")
        << QStringList{"INSERT INTO R.tbMammoMaster (RequestNum) VALUES (lower('X'))"}
        << QStringList{};
    QTest::newRow("an optimistic update")
        << QStringList{"UPDATE RADIOLOGY.tbMammoSlip SET \"RefNum\" = '1010' WHERE RowKey = 1 "
                       "AND \"RefNum\" = '1009'"}
        << QStringList{"UPDATE RADIOLOGY.tbMammoSlip SET \"RefNum\" = '1009' WHERE RowKey = 1 "
                       "AND \"RefNum\" = '1010'"};
    QTest::newRow("a counter that runs again")
        << QStringList{"UPDATE R.tbMammoRequestNum SET LastNum = LastNum + 1 WHERE RowKey = 1"}
        << QStringList{};
    QTest::newRow("a condition with OR")
        << QStringList{"UPDATE R.t SET a = 2 WHERE a = 1 OR b = 1"} << QStringList{};
    QTest::newRow("the last write first")
        << QStringList{"INSERT INTO R.tbMammoMaster (RequestNum) VALUES ('7')", "SELECT 1",
                       "UPDATE R.tbMammoSlip SET RefNum = 3 WHERE RefNum = 2"}
        << QStringList{"UPDATE R.tbMammoSlip SET RefNum = 2 WHERE RefNum = 3",
                       "DELETE FROM R.tbMammoMaster WHERE RequestNum = '7'"};
}

void tst_BenchReaders::writesAreTakenBack() {
    QFETCH(QStringList, statements);
    QFETCH(QStringList, undo);
    QCOMPARE(undoStatements(statements, primaryKey), undo);
}

void tst_BenchReaders::tablesAreKnownByTheirAliases() {
    // An alias given with or without AS maps to its table; a table with no alias is keyed by its
    // bare name in lower case, and a table inside a subquery is listed too.
    const QHash<QString, QString> tables = tablesByName(
        "SELECT o.IDNum FROM PATIENT_DATA.tbOutPatient o JOIN PATIENT_DATA.tbMaster AS m ON "
        "m.HospNum = o.HospNum LEFT JOIN BUILD_FILE.tbCoAddress ON 1 = 1 WHERE o.x IN (SELECT "
        "y FROM RADIOLOGY.tbMammoSlip)");
    QCOMPARE(tables.value("o"), "PATIENT_DATA.tbOutPatient");
    QCOMPARE(tables.value("m"), "PATIENT_DATA.tbMaster");
    QCOMPARE(tables.value("tbcoaddress"), "BUILD_FILE.tbCoAddress");
    QCOMPARE(tables.value("tbmammoslip"), "RADIOLOGY.tbMammoSlip");
}

QTEST_GUILESS_MAIN(tst_BenchReaders)
#include "tst_benchreaders.moc"
