/*
 * Tests how values sent to stored procedures, or bound to statements, are held to the types their
 * columns declare, on whichever backend the tests run against, PostgreSQL or SQLite. A procedure
 * case is a Storing pair: store() fills the call with a quoted value on a fresh TestDatabase,
 * catches any server::Error and then runs the read-back query. A refusal can therefore be checked
 * by its message and by the absence of a stored row. Other slots compare the ColumnCatalogue with
 * the live schema, exercise checkedValues on a small table of their own, check which Qt types
 * PostgreSQL values arrive as, and check that a kept statement survives a changed table.
 */
#include "server/ColumnCatalogue.h"
#include "server/Error.h"
#include "server/StoredValues.h"
#include "tests/support/Expect.h"
#include "tests/support/ResultText.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

using server::ColumnType;
using testsupport::caught;
using testsupport::TestDatabase;

namespace {

using Kind = ColumnType::Kind;

// A value between single quotes as the client sends it.
QString quoted(QString value) {
    // Each embedded quote is doubled, so O'NEIL becomes 'O''NEIL' and the value cannot end the
    // literal early. The parameter is taken by value because replace() changes it in place.
    return "'" + value.replace("'", "''") + "'";
}

// A call with the value put in place of %1, and the query that reads back
// what it stored.
struct Storing {
    // Holds exactly one %1, which QString::arg fills with the quoted value.
    QString call;
    QString readBack;
};

// Each call below puts %1 at a different argument position, so one procedure can be tested on
// several columns, here Amount and, in the next one, Quantity.
const Storing kChargeAmount{
    "RADIOLOGY..spGlobal_SaveCharges 'I','ADM1','H1','C1E','MM','MM01','1',%1,'D1','E001',"
    "'R1','D',''",
    "select Amount from BILLING..tbPatientCharge"};
const Storing kChargeQuantity{
    "RADIOLOGY..spGlobal_SaveCharges 'I','ADM1','H1','C1E','MM','MM01',%1,'100','D1','E001',"
    "'R1','D',''",
    "select Quantity from BILLING..tbPatientCharge"};
const Storing kRequestAmount{"RADIOLOGY..spMammo_SaveRequest 'ADM1','H1','C1E','MM01',%1,'D1',"
                             "'I','R1','D','E001'",
                             "select Amount from RADIOLOGY..tbMammoMaster"};
const Storing kSlipAmount{"REPORTS..spGlobal_DumpChargeSlip 'MM01','MAMMOGRAM','1','1',%1,'E001'",
                          "select Amount from REPORTS..tbChargeSlip"};
const Storing kSlipDescription{"REPORTS..spGlobal_DumpChargeSlip 'MM01',%1,'1','1','1','E001'",
                               "select Description from REPORTS..tbChargeSlip"};
const Storing kChargeItem{"RADIOLOGY..spGlobal_SaveCharges 'I','ADM1','H1','C1E','MM',%1,'1',"
                          "'1','D1','E001','R1','D',''",
                          "select ItemID from BILLING..tbPatientCharge"};
const Storing kRequestDoctor{"RADIOLOGY..spMammo_SaveRequest 'ADM1','H1','C1E','MM01','1',%1,"
                             "'I','R1','D','E001'",
                             "select DoctorID from RADIOLOGY..tbMammoMaster"};
const Storing kWalkInLastName{"RADIOLOGY..spRadio_AddCashPatient 'W1',%1,'','','','','',"
                              "'01/01/1990','1','30','M'",
                              "select LastName from PATIENT_DATA..tbCashPatient"};
const Storing kWalkInStreet{"RADIOLOGY..spRadio_AddCashPatient 'W1','CRUZ','','',%1,'','',"
                            "'01/01/1990','1','30','M'",
                            "select HouseStreet from PATIENT_DATA..tbCashPatient"};
const Storing kWalkInAge{"RADIOLOGY..spRadio_AddCashPatient 'W1','CRUZ','','','','','',"
                         "'01/01/1990','1',%1,'M'",
                         "select Age from PATIENT_DATA..tbCashPatient"};
const Storing kSetupPrefix{"RADIOLOGY..Sp_RadioSetup '2','MM','1','','E001','10','20','+','1',"
                           "'0','','1','7',%1",
                           "select FileNoPrefix from RADIOLOGY..tbRadioSetup"};

} // namespace

// Registered so that Storing can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Storing)

namespace {

// What one call of a procedure stored, or the error it raised.
struct Outcome {
    // Text of each row the read-back query returned; it is expected to be empty after a refusal.
    QStringList stored;
    // Left empty when the call ran without raising a server::Error.
    std::optional<server::Error> error;
};

// Opens a new TestDatabase for every case, so the read-back sees only what this one call stored.
// The read-back still runs when the call failed, which is what lets tests assert that a refused
// value left no row behind.
Outcome store(const Storing& storing, const QString& value) {
    TestDatabase db;
    auto session = db.open();
    Outcome outcome;
    outcome.error = caught<server::Error>([&] { session->run(storing.call.arg(quoted(value))); });
    outcome.stored = testsupport::rowTexts(session->run(storing.readBack));
    return outcome;
}

QString procedureOf(const Storing& storing) {
    // Takes the procedure name from the call text. For "RADIOLOGY..spGlobal_SaveCharges 'I',...",
    // section("..", 1) leaves "spGlobal_SaveCharges 'I',..." and section(' ', 0, 0) leaves
    // "spGlobal_SaveCharges". Error messages are expected to start with this name.
    return storing.call.section("..", 1).section(' ', 0, 0);
}

// The type a live column declares, as the backend describes it.
ColumnType liveType(const QString& dataType, const QVariant& length, const QVariant& precision,
                    const QVariant& scale) {
    // PostgreSQL's information_schema names for the three text types all map to Text, with
    // character_maximum_length as the size.
    if (dataType == "character varying" || dataType == "character" || dataType == "text")
        return {Kind::Text, length.toInt(), 0};
    // A numeric column's size is its precision and its scale is its scale, so NUMERIC(12,2)
    // becomes Numeric, 12, 2.
    if (dataType == "numeric")
        return {Kind::Numeric, precision.toInt(), scale.toInt()};
    if (dataType == "integer")
        return {Kind::Integer, 0, 0};
    // Any other data type yields a default ColumnType, and the catalogue must then hold that same
    // default for the column.
    return {};
}

// Every column of the logical databases as the backend itself declares it,
// keyed as the catalogue keys them.
QHash<QString, ColumnType> liveColumns(server::Backend& backend) {
    QHash<QString, ColumnType> live;
    for (const QString& database : server::logicalDatabases()) {
        // On PostgreSQL each logical database is a schema, matched through lower(:db) because
        // information_schema reports the schema name in lower case.
        if (backend.kind() == "postgresql") {
            const server::Result r = backend.query(
                "SELECT table_name, column_name, data_type, character_maximum_length, "
                "numeric_precision, numeric_scale FROM information_schema.columns "
                "WHERE table_schema = lower(:db)",
                {{"db", database}});
            for (const server::Row& row : r.rows)
                live.insert(
                    (database + '.' + row[0].toString() + '.' + row[1].toString()).toUpper(),
                    liveType(row[2].toString(), row[3], row[4], row[5]));
        } else {
            const server::Result r = backend.query(
                QString("SELECT m.name, p.name, p.type FROM %1.sqlite_master m "
                        "JOIN pragma_table_xinfo(m.name, '%1') p WHERE m.type = 'table' "
                        "AND m.name NOT LIKE 'sqlite_%'")
                    .arg(database));
            for (const server::Row& row : r.rows)
                live.insert(
                    (database + '.' + row[0].toString() + '.' + row[1].toString()).toUpper(),
                    ColumnType::declared(row[2].toString()));
        }
    }
    return live;
}

QString described(const ColumnType& type) {
    // Prints the kind as its enum number followed by size and scale, so a mismatch message shows
    // all three fields side by side.
    return QString("%1(%2,%3)").arg(int(type.kind)).arg(type.size).arg(type.scale);
}

} // namespace

class tst_StoredValues : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }

    void catalogueKnowsEveryColumnAsTheDatabaseDeclaresIt();
    void numbersAreReadOneWayOnBothBackends_data();
    void numbersAreReadOneWayOnBothBackends();
    void textsAreCheckedAgainstTheirColumns_data();
    void textsAreCheckedAgainstTheirColumns();
    void onlyAColumnsWholeValueIsChecked_data();
    void onlyAColumnsWholeValueIsChecked();
    void theSharedServersValuesAreReadAsTheDriverReadsThem_data();
    void theSharedServersValuesAreReadAsTheDriverReadsThem();
    void aNameUsedTwiceIsTypedWhereItStands();
    void aKeptStatementFollowsATableAnotherWorkstationChanged();
};

// The check knows the columns from the migrations; the database must agree
// with it on every column, or a value would be checked against a bound the
// database does not have.
void tst_StoredValues::catalogueKnowsEveryColumnAsTheDatabaseDeclaresIt() {
    TestDatabase db;
    auto backend = server::Backend::open(db.target(), server::Backend::Mode::OpenExisting);
    const QHash<QString, ColumnType> live = liveColumns(*backend);
    const QHash<QString, server::Column>& known = server::ColumnCatalogue::standard().columns();
    // Guards against a schema query that returns nothing, which would let the loop below pass
    // without checking any column.
    QVERIFY(live.size() > 100);
    for (auto it = live.cbegin(); it != live.cend(); ++it) {
        QVERIFY2(known.contains(it.key()), qPrintable(it.key() + " is not in the catalogue"));
        QVERIFY2(known[it.key()].type == it.value(),
                 qPrintable(it.key() + ": catalogue " + described(known[it.key()].type) +
                            ", database " + described(it.value())));
    }
    // Every live key is already in the catalogue and keys are unique, so equal sizes prove that
    // the catalogue holds no column the database lacks.
    QCOMPARE(known.size(), live.size());
}

void tst_StoredValues::numbersAreReadOneWayOnBothBackends_data() {
    QTest::addColumn<Storing>("storing");
    QTest::addColumn<QString>("value");
    // Rows that expect a refusal also give the expected problem and the value as it is quoted in
    // the message.
    QTest::addColumn<QString>("stored"); // "" when refused
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("shown"); // how the message quotes the value refused

    const QString notANumber = "is not a number";
    const QString outOfRange = "is out of range: it keeps at most 10 digits";
    struct Case {
        const char* name;
        Storing storing;
        QString value;
        QString stored;
        QString problem;
        // Left empty, the quoted value is built from the input in the loop below. It is filled in
        // only where the message prints the value after rounding or conversion.
        QString shown = {};
    };
    // The PostgreSQL-style "out of range" rows carry their expected rendering: 9999999999.995
    // rounds half away from zero to 10000000000.00, which has eleven integer digits. A
    // twenty-digit quantity is shown in the short floating form 1.23457e+19.
    const QList<Case> cases{
        {"money as the windows send it", kChargeAmount, "1500.00", "1500", {}},
        {"a reversal", kChargeAmount, "-250.50", "-250.5", {}},
        {"sign without leading digit", kChargeAmount, "-.5", "-0.5", {}},
        {"plus sign and a trailing point", kChargeAmount, "+7.", "7", {}},
        {"blanks around", kChargeAmount, "  12.25 ", "12.25", {}},
        {"empty counts as nothing charged", kChargeAmount, "", "0", {}},
        {"minus zero is zero", kChargeAmount, "-0.00", "0", {}},
        {"cents rounded half away from zero", kChargeAmount, "10.555", "10.56", {}},
        {"negative cents rounded alike", kChargeAmount, "-10.555", "-10.56", {}},
        {"the largest amount", kChargeAmount, "9999999999.99", "9999999999.99", {}},
        {"leading zeros", kChargeAmount, "000000000000000000042", "42", {}},
        {"rounding past the largest", kChargeAmount, "9999999999.995", "", outOfRange,
         "10000000000.00"},
        {"eleven digits", kChargeAmount, "12345678901", "", outOfRange, "12345678901.00"},
        {"a twenty-digit quantity", kChargeQuantity, "12345678901234567890", "", outOfRange,
         "1.23457e+19"},
        {"a negative out of range", kRequestAmount, "-10000000000", "", outOfRange,
         "-10000000000.00"},
        {"nan", kChargeAmount, "nan", "", notANumber},
        {"NaN on a request", kRequestAmount, "NaN", "", notANumber},
        {"inf", kChargeAmount, "inf", "", notANumber},
        {"minus infinity", kChargeQuantity, "-Infinity", "", notANumber},
        {"exponent", kChargeAmount, "1e5", "", notANumber},
        {"exponent with sign", kChargeAmount, "1E+20", "", notANumber},
        {"hexadecimal", kChargeAmount, "0x1A", "", notANumber},
        {"two points", kChargeAmount, "1.5.3", "", notANumber},
        {"points and signs", kChargeQuantity, "..5.+3", "", notANumber},
        {"a point alone", kChargeAmount, ".", "", notANumber},
        {"two signs", kChargeAmount, "+-1", "", notANumber},
        {"blank inside", kChargeAmount, "12 34", "", notANumber},
        {"grouping where none is taken", kChargeAmount, "1,500.00", "", notANumber},
        {"digits of another script", kChargeAmount, QString::fromUtf8("١٢"), "", notANumber},
        {"longer than any number", kChargeAmount, QString(33, '1'), "", notANumber},
        {"a slip amount grouped in thousands", kSlipAmount, "1,234,567.50", "1234567.5", {}},
        {"a slip amount wrongly grouped", kSlipAmount, "1,50", "", "is not a number"},
        {"a slip amount nan", kSlipAmount, "nan", "", "is not a number"},
        {"a slip amount out of range", kSlipAmount, "99,999,999,999", "", outOfRange,
         "99999999999.00"},
        {"an age", kWalkInAge, "73", "73", {}},
        {"an age beyond INTEGER", kWalkInAge, "3000000000", "", "must be a whole number",
         "3000000000"},
        {"an age inf", kWalkInAge, "inf", "", "is not a whole number"},
    };
    // By default the message is expected to quote the trimmed input, so "  12.25 " would be
    // expected as '12.25'.
    for (const Case& c : cases)
        QTest::newRow(c.name) << c.storing << c.value << c.stored << c.problem
                              << (c.shown.isEmpty() ? "'" + c.value.trimmed() + "'" : c.shown);
}

// One reading of numbers for every procedure, the same on both backends:
// what one backend keeps the other keeps alike, and what one refuses the
// other refuses with the same message, naming the procedure and the value.
void tst_StoredValues::numbersAreReadOneWayOnBothBackends() {
    QFETCH(Storing, storing);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QFETCH(QString, problem);
    QFETCH(QString, shown);
    const Outcome outcome = store(storing, value);
    // An empty expected value marks a row that must be refused. No accepted row expects an empty
    // result, because an empty amount is stored as 0.
    if (stored.isEmpty()) {
        QVERIFY2(outcome.error, qPrintable("stored " + outcome.stored.join(';')));
        const QString message = outcome.error->description();
        QVERIFY2(message.contains(problem), qPrintable(message));
        QVERIFY2(message.contains(shown), qPrintable(message));
        // The message must begin with the procedure's name taken from the call, so a user can tell
        // which procedure refused the value.
        QVERIFY2(message.startsWith("Procedure '" + procedureOf(storing) + "'"),
                 qPrintable(message));
        QCOMPARE(outcome.stored, QStringList{});
        return;
    }
    QVERIFY2(!outcome.error, qPrintable(outcome.error ? outcome.error->description() : QString()));
    // The stored row is compared as text through sameRows with the single expected value.
    QVERIFY2(testsupport::sameRows(outcome.stored, {stored}, true),
             qPrintable(outcome.stored.join(';')));
}

void tst_StoredValues::textsAreCheckedAgainstTheirColumns_data() {
    QTest::addColumn<Storing>("storing");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("problem");

    const QString emoji = QString::fromUtf8("😀");
    struct Case {
        const char* name;
        Storing storing;
        QString value;
        bool kept;
        QString problem;
    };
    // Lengths are counted in characters, not UTF-16 units. 150 emoji are 300 units and still fit,
    // and trailing blanks count toward the limit as well.
    const QList<Case> cases{
        {"a slip description that fills its column", kSlipDescription, QString(150, 'A'), true, {}},
        {"one character more", kSlipDescription, QString(151, 'A'), false,
         "Description is longer than 150 characters: 'AAAA"},
        {"far beyond", kSlipDescription, QString(5000, 'A'), false, "has 5000."},
        {"blanks beyond the column count too", kSlipDescription,
         QString(148, 'A') + QString(3, ' '), false, "has 151."},
        {"accented letters count once", kSlipDescription, QString(150, QChar(0xE9)), true, {}},
        {"a character of two UTF-16 units counts once",
         kSlipDescription,
         emoji.repeated(150),
         true,
         {}},
        {"and its 151st is refused", kSlipDescription, emoji.repeated(151), false, "has 151."},
        {"a charge's item code", kChargeItem, QString(21, 'M'), false,
         "ItemID is longer than 20 characters"},
        {"a request's doctor", kRequestDoctor, QString(21, 'D'), false,
         "DoctorID is longer than 20 characters"},
        {"a walk-in's last name that fits", kWalkInLastName, QString(50, 'C'), true, {}},
        {"a walk-in's last name too long", kWalkInLastName, QString(51, 'C'), false,
         "LastName is longer than 50 characters"},
        {"a walk-in's street too long", kWalkInStreet, QString(101, 'S'), false,
         "HouseStreet is longer than 100 characters"},
        {"the file number prefix too long", kSetupPrefix, QString(21, 'P'), false,
         "FileNoPrefix is longer than 20 characters"},
    };
    for (const Case& c : cases)
        QTest::newRow(c.name) << c.storing << c.value << c.kept << c.problem;
}

// Every text a procedure stores is held to its column's length on both
// backends, with one short message naming the column, never the driver's
// "value too long" and never the whole value.
void tst_StoredValues::textsAreCheckedAgainstTheirColumns() {
    QFETCH(Storing, storing);
    QFETCH(QString, value);
    QFETCH(bool, kept);
    QFETCH(QString, problem);
    const Outcome outcome = store(storing, value);
    if (kept) {
        QVERIFY2(!outcome.error,
                 qPrintable(outcome.error ? outcome.error->description() : QString()));
        QCOMPARE(outcome.stored, QStringList{value});
        return;
    }
    QVERIFY2(outcome.error, "the text was stored");
    const QString message = outcome.error->description();
    // Only the first 300 characters are printed on failure, since the value itself can be 5000
    // characters long.
    QVERIFY2(message.contains(problem), qPrintable(message.left(300)));
    QVERIFY2(message.startsWith("Procedure '" + procedureOf(storing) + "'"),
             qPrintable(message.left(300)));
    // A message of 300 characters or more would mean the whole value was echoed back, for example
    // the 5000-character case.
    QVERIFY2(message.size() < 300, qPrintable(message.left(300)));
    // The phrase a driver uses in its own length error must not get through; the check has to
    // refuse the value first.
    QVERIFY2(!message.contains("too long for type"), qPrintable(message));
    QCOMPARE(outcome.stored, QStringList{});
}

void tst_StoredValues::onlyAColumnsWholeValueIsChecked_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("problem"); // "" when the values pass
    QTest::addColumn<QVariantMap>("bound");

    // Five characters is longer than column a, which takes 3. It therefore fails wherever a is
    // actually checked and passes wherever it is not.
    const QString longText(5, 'x');
    // Against the table below, "12.345" becomes the double 12.35 for NUMERIC(4,2) and 7.0 becomes
    // the qlonglong 7 for INTEGER. The 'N' literal must not shift the parameters onto the wrong
    // columns.
    QTest::newRow("insert: each parameter to its column, past a literal")
        << "INSERT INTO X.t (a, f, b, c) VALUES (:first, 'N', :second, :third)"
        << QVariantMap{{"first", "abc"}, {"second", "12.345"}, {"third", 7.0}} << ""
        << QVariantMap{{"first", "abc"}, {"second", 12.35}, {"third", 7LL}};
    // NUMERIC(4,2) keeps at most two digits before the point, so 1000 is out of range once the
    // parameter is matched past the literal.
    QTest::newRow("insert: the parameter after the literal is checked")
        << "INSERT INTO X.t (a, f, b) VALUES (:first, 'N', :second)"
        << QVariantMap{{"first", "abc"}, {"second", "1000"}} << "b is out of range"
        << QVariantMap{};
    // The parameters in the WHERE condition, the overlong text and "nan", pass unchanged because
    // only the SET assignments are checked.
    QTest::newRow("update: assignments until WHERE, not the condition")
        << "UPDATE X.t SET a = :text, c = :count WHERE a = :old AND b > :low"
        << QVariantMap{{"text", "ab"}, {"count", "3"}, {"old", longText}, {"low", "nan"}} << ""
        << QVariantMap{{"text", "ab"}, {"count", 3LL}, {"old", longText}, {"low", "nan"}};
    // The assignment c = c + 1 has no parameter and is skipped, and the check still reaches a =
    // :text.
    QTest::newRow("update: a text too long")
        << "UPDATE X.t SET c = c + 1, a = :text WHERE c = 1" << QVariantMap{{"text", longText}}
        << "a is longer than 3 characters" << QVariantMap{};
    // Parameters wrapped in COALESCE or arithmetic are not whole column values, so both pass
    // through unchanged.
    QTest::newRow("an expression over a parameter is the database's to judge")
        << "UPDATE X.t SET a = COALESCE(:text, a), c = :count * 2"
        << QVariantMap{{"text", longText}, {"count", "x"}} << ""
        << QVariantMap{{"text", longText}, {"count", "x"}};
    // The lower-case schema and upper-case table and column still find X.t.c. A fractional 2.5 is
    // refused for an INTEGER column rather than truncated.
    QTest::newRow("a whole number column refuses a fraction")
        << "INSERT INTO x.T (C) VALUES (:n)" << QVariantMap{{"n", 2.5}}
        << "c must be a whole number" << QVariantMap{};
    QTest::newRow("null passes every column")
        << "INSERT INTO X.t (a, b, c) VALUES (:a, :b, :c)"
        << QVariantMap{{"a", QVariant()}, {"b", QVariant()}, {"c", QVariant()}} << ""
        << QVariantMap{{"a", QVariant()}, {"b", QVariant()}, {"c", QVariant()}};
    QTest::newRow("a select is not checked")
        << "SELECT a FROM X.t WHERE a = :a" << QVariantMap{{"a", longText}} << ""
        << QVariantMap{{"a", longText}};
}

// Which bound values the check follows to their columns, on a table of its own.
void tst_StoredValues::onlyAColumnsWholeValueIsChecked() {
    QFETCH(QString, sql);
    QFETCH(QVariantMap, params);
    QFETCH(QString, problem);
    QFETCH(QVariantMap, bound);
    // The catalogue is built from one CREATE TABLE, so each case knows exactly which bounds apply:
    // a up to 3 characters, b NUMERIC(4,2), c INTEGER and f CHAR(1).
    const server::ColumnCatalogue catalogue = server::ColumnCatalogue::fromStatements(
        {"CREATE TABLE X.t (\n a VARCHAR(3) NOT NULL,\n b NUMERIC(4,2),\n c INTEGER,\n"
         " f CHAR(1) DEFAULT 'N',\n PRIMARY KEY (a, c)\n)"});
    if (problem.isEmpty()) {
        const QVariantMap checked = server::checkedValues(sql, params, catalogue);
        QCOMPARE(checked.keys(), bound.keys());
        for (const QString& key : bound.keys()) {
            // Type ids are compared as well as values, so a string that equals a number in
            // QVariant comparison would still fail.
            QCOMPARE(checked[key].typeId(), bound[key].typeId());
            QCOMPARE(checked[key], bound[key]);
        }
        return;
    }
    const auto e = caught<server::Error>([&] { server::checkedValues(sql, params, catalogue); });
    QVERIFY2(e, "the values passed");
    QVERIFY2(e->description().contains(problem), qPrintable(e->description()));
}

// The shared server's rows are read through libpq; each type arrives as the
// Qt value the program has always read for it.
void tst_StoredValues::theSharedServersValuesAreReadAsTheDriverReadsThem_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value"); // invalid: NULL
    const QVariantMap none;
    QTest::newRow("timestamp") << "CAST('2026-12-01 08:05:09' AS TIMESTAMP)" << none
                               << int(QMetaType::QDateTime)
                               << QVariant(QDateTime(QDate(2026, 12, 1), QTime(8, 5, 9)));
    // The six fractional digits arrive at millisecond precision, so .123456 is read as 123 ms.
    QTest::newRow("timestamp with a fraction")
        << "CAST('2026-12-01 08:05:09.123456' AS TIMESTAMP)" << none << int(QMetaType::QDateTime)
        << QVariant(QDateTime(QDate(2026, 12, 1), QTime(8, 5, 9, 123)));
    QTest::newRow("date") << "CAST('2024-02-29' AS DATE)" << none << int(QMetaType::QDate)
                          << QVariant(QDate(2024, 2, 29));
    QTest::newRow("time") << "CAST('23:59:58' AS TIME)" << none << int(QMetaType::QTime)
                          << QVariant(QTime(23, 59, 58));
    QTest::newRow("numeric") << "CAST(1234.50 AS NUMERIC(10, 2))" << none << int(QMetaType::Double)
                             << QVariant(1234.5);
    QTest::newRow("integer") << "CAST(-7 AS INTEGER)" << none << int(QMetaType::Int)
                             << QVariant(-7);
    QTest::newRow("small integer")
        << "CAST(7 AS SMALLINT)" << none << int(QMetaType::Int) << QVariant(7);
    QTest::newRow("big integer") << "CAST(9000000000 AS BIGINT)" << none << int(QMetaType::LongLong)
                                 << QVariant(qlonglong(9000000000));
    QTest::newRow("boolean") << "TRUE" << none << int(QMetaType::Bool) << QVariant(true);
    QTest::newRow("text outside ASCII")
        << "CAST('PEÑA, O''NEIL' AS VARCHAR(40))" << none << int(QMetaType::QString)
        << QVariant(QString("PEÑA, O'NEIL"));
    QTest::newRow("null timestamp keeps its type")
        << "CAST(NULL AS TIMESTAMP)" << none << int(QMetaType::QDateTime) << QVariant();
    QTest::newRow("null text") << "CAST(NULL AS TEXT)" << none << int(QMetaType::QString)
                               << QVariant();
    // The embedded zero byte must survive, so the expected QByteArray is built with an explicit
    // length of 3.
    QTest::newRow("bytes") << "CAST('a\\000b' AS BYTEA)" << none << int(QMetaType::QByteArray)
                           << QVariant(QByteArray("a\0b", 3));
    QTest::newRow("a text value") << "CAST(:v AS TEXT)" << QVariantMap{{"v", QString("it's")}}
                                  << int(QMetaType::QString) << QVariant(QString("it's"));
    // A null QString or an invalid QDate is bound as SQL NULL, and the result still carries the
    // cast's type.
    QTest::newRow("a null text value is NULL")
        << "CAST(:v AS TEXT)" << QVariantMap{{"v", QString()}} << int(QMetaType::QString)
        << QVariant();
    QTest::newRow("a null date value is NULL")
        << "CAST(:v AS DATE)" << QVariantMap{{"v", QDate()}} << int(QMetaType::QDate) << QVariant();
    QTest::newRow("a number value") << "CAST(:v AS NUMERIC(10, 2)) * 2" << QVariantMap{{"v", 1.25}}
                                    << int(QMetaType::Double) << QVariant(2.5);
}

void tst_StoredValues::theSharedServersValuesAreReadAsTheDriverReadsThem() {
    // These rows use PostgreSQL casts and types, so they only run when the tests target
    // PostgreSQL.
    if (testsupport::testBackend() != "postgresql")
        QSKIP("the shared server's own types");
    QFETCH(QString, expression);
    QFETCH(QVariantMap, params);
    QFETCH(int, type);
    QFETCH(QVariant, value);
    TestDatabase db;
    const auto session = db.open();
    const server::Result r = session->backend().query("SELECT " + expression + " AS v", params);
    QCOMPARE(r.rows.size(), 1);
    const QVariant read = r.rows[0][0];
    QCOMPARE(read.typeId(), type);
    // An invalid expected value stands for NULL, and the read value must then be null while
    // keeping the type checked above.
    QCOMPARE(read.isNull(), !value.isValid());
    if (!value.isValid())
        return;
    if (type == QMetaType::QDateTime) {
        // Only the date and time parts are compared, so the QDateTime's time spec does not enter
        // the comparison.
        QCOMPARE(read.toDateTime().date(), value.toDateTime().date());
        QCOMPARE(read.toDateTime().time(), value.toDateTime().time());
    } else {
        QCOMPARE(read, value);
    }
}

// A value named twice may stand where the server reads two types.
void tst_StoredValues::aNameUsedTwiceIsTypedWhereItStands() {
    TestDatabase db;
    const auto session = db.open();
    // The same parameter is cast once to VARCHAR and once to INTEGER, so each use must be typed
    // where it stands and not once for the whole statement.
    const server::Result r = session->backend().query(
        "SELECT CAST(:n AS VARCHAR(10)) AS t, CAST(:n AS INTEGER) + 1 AS n", {{"n", "41"}});
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(r.rows[0][0].toString(), QString("41"));
    // 41 + 1 gives 42 only if the second use was read as an integer.
    QCOMPARE(r.rows[0][1].toInt(), 42);
}

// Statements are kept prepared per connection; when another workstation
// upgrades the database and a table gains a column, a kept statement that
// reads the whole row runs again, prepared anew, instead of failing.
void tst_StoredValues::aKeptStatementFollowsATableAnotherWorkstationChanged() {
    TestDatabase db;
    // Two sessions on one database stand for two workstations; only the second one changes the
    // table.
    const auto here = db.open();
    const auto there = db.open();
    const QString read = "SELECT * FROM REPORTS.tbChargeSlip WHERE UserID = :user";
    const QVariantMap user{{"user", "E1"}};
    // This first query makes the statement kept on the first connection before the table changes.
    const int columnsBefore = int(here->backend().query(read, user).columns.size());

    there->backend().exec("ALTER TABLE REPORTS.tbChargeSlip ADD COLUMN Extra VARCHAR(10)");
    const server::Result after = here->backend().query(read, user);
    QCOMPARE(after.columns.size(), columnsBefore + 1);
    // ADD COLUMN appends the column, so the new column must be the last one returned. The name is
    // compared without case because the backends may report it in different case.
    QVERIFY(after.columns.last().compare("Extra", Qt::CaseInsensitive) == 0);
}

QTEST_GUILESS_MAIN(tst_StoredValues)
#include "tst_storedvalues.moc"
