/*
 * Drives server::EmbeddedSession over a RecordingBackend, which keeps every statement that reaches
 * it, and checks what the session's parser lets through. Each session is built by init over a
 * fresh recorder, with a registry holding the single procedure spTest_Echo. Refused texts must
 * throw a server::Error naming the expected problem and the submitted text, with nothing recorded.
 * Accepted texts are compared against the exact SQL recorded. Texts past kMaxNesting or
 * kMaxInputLength must be refused within two seconds, and texts at those bounds must run within
 * five.
 */
#include "server/EmbeddedSession.h"
#include "server/Error.h"
#include "server/InputLimits.h"
#include "tests/support/Expect.h"
#include "tests/support/RecordingBackend.h"

#include <QtTest>

using server::limits::kMaxInputLength;
using server::limits::kMaxNesting;
using testsupport::RecordingBackend;

namespace {

// One procedure that echoes the values it was given, to watch calls arrive.
server::ProcedureRegistry echoRegistry() {
    server::ProcedureRegistry r;
    // The handler returns one row with one column, Length, holding the size of the text of its
    // first argument.
    r.add({"RADIOLOGY",
           "spTest_Echo",
           {1},
           [](server::ProcedureContext&, const server::Arguments& args) {
               server::Result result;
               result.columns << "Length";
               result.rows << server::Row{args.text(0).size()};
               return result;
           }});
    return r;
}

} // namespace

// The embedded server is the section's only gate to the data: what it does not
// understand never reaches the storage behind it.
class tst_ServerGate : public QObject {
    Q_OBJECT

private slots:
    void init();
    void refusedTextNeverReachesTheBackend_data();
    void refusedTextNeverReachesTheBackend();
    void translations_data();
    void translations();
    void deepOrLongTextIsRefusedQuickly_data();
    void deepOrLongTextIsRefusedQuickly();
    void textWithinTheBoundsIsRead_data();
    void textWithinTheBoundsIsRead();

private:
    // The session owns the backend; the cast relies on init always handing it a RecordingBackend.
    RecordingBackend& recorder() { return static_cast<RecordingBackend&>(m_session->backend()); }

    // Built once with the test object and passed to each session that init creates.
    server::ProcedureRegistry m_registry = echoRegistry();
    std::unique_ptr<server::EmbeddedSession> m_session;
};

// Runs before each test function, so every row sees a new session whose recorder starts with no
// statements.
void tst_ServerGate::init() {
    m_session =
        std::make_unique<server::EmbeddedSession>(std::make_unique<RecordingBackend>(), m_registry);
}

void tst_ServerGate::refusedTextNeverReachesTheBackend_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");

    // Functions are known by name, whatever the quoting.
    QTest::newRow("bracketed engine function") << "select [sqlite_version]() [v] from tbMammoSlip"
                                               << "the function 'sqlite_version' is not known";
    QTest::newRow("double-quoted engine function") << "select \"pg_sleep\"(3) as x"
                                                   << "the function 'pg_sleep' is not known";
    QTest::newRow("bracketed server statistics")
        << "select [pg_stat_get_backend_pid](1) as pid"
        << "the function 'pg_stat_get_backend_pid' is not known";
    // The first part of a qualified name is read as a database, so pg_catalog is refused as an
    // unknown database.
    QTest::newRow("engine function by its schema") << "select pg_catalog.pg_sleep(3) as x"
                                                   << "the database 'pg_catalog' does not exist";
    QTest::newRow("cast") << "select cast(RefNum as text) as x from tbMammoSlip"
                          << "the function 'cast' is not known";
    // The row checks only that the word and a position are named, not the exact character number.
    QTest::newRow("window") << "select count(*) over () as n from tbMammoSlip"
                            << "'over' at character";

    // Rows are written only by INSERT … VALUES.
    QTest::newRow("insert from a select")
        << "INSERT INTO REPORTS..tbChargeSlip (UserID, ItemID) SELECT EmployeeID, LastName FROM "
           "PASSWORD..tbPasswordMain"
        << "INSERT is understood only with VALUES";
    QTest::newRow("insert of default values") << "insert into tbMammoSlip default values"
                                              << "INSERT is understood only with VALUES";
    QTest::newRow("select into a new table")
        << "select * into RADIOLOGY..tbCopy from PASSWORD..tbPasswordMain"
        << "SELECT … INTO is not understood";
    // Positions count from 1. "update " takes characters 1 to 7, tbMammoSlip takes 8 to 18, " set
    // RefNum = 1 " runs to 34, which puts "from" at 35.
    QTest::newRow("update from another table")
        << "update tbMammoSlip set RefNum = 1 from PASSWORD..tbPasswordMain"
        << "'from' at character 35";

    // Names that the backends read as the server's own information.
    for (const char* name :
         {"CURRENT_USER", "session_user", "User", "current_role", "CURRENT_SCHEMA",
          "current_catalog", "system_user", "current_timestamp"})
        QTest::addRow("bare %s", name) << QString("select %1 as x from tbMammoSlip").arg(name)
                                       << QString("'%1' is a reserved word").arg(name);
    // Words only SQLite reserves: as an alias SQLite could not read the statement
    // (found by fuzzing).
    QTest::newRow("the finding") << "select 1 - -1 as x, 2- -(-3)index"
                                 << "'index' at character 29 is not understood here";
    // Each word gets its own row through addRow's format, and the expected message repeats the
    // word as written, in its own case.
    for (const char* word :
         {"index", "ADD", "alter", "autoincrement", "commit", "drop", "nothing", "transaction"})
        QTest::addRow("alias %s", word)
            << QString("select 1 as %1").arg(word) << QString("'%1' is a reserved word").arg(word);
    // "select sum(" fills characters 1 to 11, so the star is character 12.
    QTest::newRow("star in a sum") << "select sum(*) as n from tbMammoSlip"
                                   << "'*' at character 12 is not understood";
    QTest::newRow("reserved word in a condition")
        << "select RefNum from tbMammoSlip where RefNum = user"
        << "'user' is a reserved word";

    // What only one backend reads.
    QTest::newRow("cast operator") << "select RefNum::text as x from tbMammoSlip"
                                   << "Unexpected character ':' at character 14";
    QTest::newRow("positional parameter") << "select RefNum from tbMammoSlip where RefNum = $1"
                                          << "Unexpected character '$'";
    QTest::newRow("named parameter") << "select RefNum from tbMammoSlip where RefNum = :n"
                                     << "Unexpected character ':'";
    QTest::newRow("variable-like name") << "select @@version as v"
                                        << "'@@version' is not a name the server reads";
    QTest::newRow("escape string") << "select E'\\x41' as x"
                                   << "'\\x41' at character 9 is not understood";
    QTest::newRow("number with exponent") << "select 1e5 as x"
                                          << "A number is directly followed by a letter";
    QTest::newRow("returning") << "delete from tbMammoSlip returning *"
                               << "'returning' at character 25";
    QTest::newRow("on conflict")
        << "insert into tbMammoSlip (RefNum) values ('1') on conflict do nothing"
        << "'on' at character 47";
    QTest::newRow("row lock") << "select RefNum from tbMammoSlip for update"
                              << "'for' at character 32";
    QTest::newRow("limit written directly") << "select RefNum from tbMammoSlip limit 1"
                                            << "'limit' at character 32";
    QTest::newRow("offset written directly") << "select RefNum from tbMammoSlip offset 1"
                                             << "'offset' at character 32";
    // A text that does not open with a statement the parser knows is read as a procedure call, so
    // its first word is reported as the procedure's name.
    QTest::newRow("common table expression") << "with x as (select 1) select * from x"
                                             << "Incorrect syntax in the call of procedure 'with'";
    QTest::newRow("engine command") << "PRAGMA table_info(tbMammoSlip)"
                                    << "Incorrect syntax in the call of procedure 'PRAGMA'";
    QTest::newRow("select in the from clause") << "select * from (select 1 as x) t"
                                               << "'(' at character 15";
    QTest::newRow("select in a value")
        << "select (select count(*) from PASSWORD..tbPasswordMain) as n"
        << "a select inside a statement";
    QTest::newRow("select in an IN list")
        << "select RefNum from tbMammoSlip where RefNum in (select EmployeeID from "
           "PASSWORD..tbPasswordMain)"
        << "a select inside a statement";
    QTest::newRow("table function") << "select * from generate_series(1, 100000000) g"
                                    << "'(' at character 30";
    QTest::newRow("quoted names of the engine's catalogue")
        << "select * from \"pg_catalog\".\"pg_user\""
        << "the database 'pg_catalog' does not exist";
    QTest::newRow("engine table") << "select * from RADIOLOGY..sqlite_master"
                                  << "the table 'sqlite_master' belongs to the database engine";
    QTest::newRow("unknown owner") << "select * from RADIOLOGY.guest.tbMammoSlip"
                                   << "the owner 'guest' is not known";
    QTest::newRow("stacked statements") << "select 1 as x; drop table tbMammoSlip"
                                        << "only one statement can be sent at a time";
    // The semicolon inside the block comment is skipped, but the one after the comment still
    // starts a second statement.
    QTest::newRow("stacked after a comment") << "select 1 as x /* ; */; delete from tbMammoSlip"
                                             << "only one statement";
    QTest::newRow("top with union")
        << "select top 1 RefNum from tbMammoSlip union select RefNum from tbMammoSlip"
        << "TOP cannot be used with UNION";
    QTest::newRow("IS as equality") << "select RefNum from tbMammoSlip where RefNum is 1"
                                    << "NULL was expected";
    QTest::newRow("IN a table") << "select RefNum from tbMammoSlip where RefNum in tbMammoSlip"
                                << "'(' was expected";
    QTest::newRow("empty bracketed name") << "select [] from tbMammoSlip"
                                          << "an empty name at character 8";
    QTest::newRow("NUL inside a string") << QString("select 'a") + QChar(0) + "' as x"
                                         << "The character U+0000 is not allowed";
    // Digits of another script are no number to either engine (found by fuzzing).
    QTest::newRow("a digit of another script after a point")
        << QString::fromUtf8("select.\u06f4*r") << "character";
    QTest::newRow("a number of another script")
        << QString::fromUtf8("select \u0664\u0662 as x") << "character";
    // No column keeps a NUL: a procedure's value is refused before any is written.
    QTest::newRow("NUL inside a procedure's value")
        << QString("REPORTS..spGlobal_DumpChargeSlip 'AB") + QChar(0) + "C'"
        << "The character U+0000 is not allowed";
}

// e is empty when run returns normally. The error must carry the whole submitted text as its
// command, and the recorder must stay empty, showing the refusal happened before anything was
// sent.
void tst_ServerGate::refusedTextNeverReachesTheBackend() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    const auto e = testsupport::caught<server::Error>([&] { m_session->run(text); });
    QVERIFY2(e, "the text was run");
    // contains lets a row give only the stable part of the message, and the full description is
    // printed when it fails.
    QVERIFY2(e->description().contains(problem), qPrintable(e->description()));
    QCOMPARE(e->command(), text);
    QCOMPARE(recorder().statements(), QStringList{});
}

void tst_ServerGate::translations_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("source");

    // TOP n moves to the end as LIMIT n, after ORDER BY, and the table gains its database as
    // RADIOLOGY.tbMammoSlip.
    QTest::newRow("TOP becomes LIMIT after ORDER BY")
        << "Select Top 5 RefNum From tbMammoSlip Order By RefNum Desc"
        << "SELECT RefNum FROM RADIOLOGY.tbMammoSlip ORDER BY RefNum DESC LIMIT 5"
        << "";
    // dbo is dropped, [OR #] becomes a double-quoted name, != becomes <>, and the doubled quote
    // inside the string is kept. With only plain columns, sourceTable names the table as
    // RADIOLOGY..tbMammoSlip.
    QTest::newRow("plain columns carry their table")
        << "select RefNum, [OR #] from RADIOLOGY.dbo.tbMammoSlip where RefNum != 'O''B'"
        << "SELECT RefNum, \"OR #\" FROM RADIOLOGY.tbMammoSlip WHERE RefNum <> 'O''B'"
        << "RADIOLOGY..tbMammoSlip";
    QTest::newRow("an alias makes a column no longer plain")
        << "select RefNum as R from tbMammoSlip"
        << "SELECT RefNum AS R FROM RADIOLOGY.tbMammoSlip"
        << "";
    QTest::newRow("DELETE gets its FROM") << "DELETE REPORTS..tbChargeSlip WHERE UserID = 'E1'"
                                          << "DELETE FROM REPORTS.tbChargeSlip WHERE UserID = 'E1'"
                                          << "";
    // [IsNull] becomes COALESCE and "count" becomes COUNT. Each alias gains AS, and the bracketed
    // alias [v] comes out double-quoted.
    QTest::newRow("a known function whatever the quoting")
        << "select [IsNull](RefNum, '') [v], \"count\"(*) n from tbMammoSlip"
        << "SELECT COALESCE(RefNum, '') AS \"v\", COUNT(*) AS n FROM RADIOLOGY.tbMammoSlip"
        << "";
    QTest::newRow("INSERT gets its INTO, rows of values")
        << "INSERT tbMammoSlip (RefNum) VALUES ('2'), (NULL)"
        << "INSERT INTO RADIOLOGY.tbMammoSlip (RefNum) VALUES ('2'), (NULL)"
        << "";
    QTest::newRow("the server's clock") << "SELECT getdate() as serverdate"
                                        << "SELECT datetime('now', 'localtime') AS serverdate"
                                        << "";
    // Every sign is written as its own token with spaces around it, so two minus signs never meet
    // as --, which would start a comment.
    QTest::newRow("signs are never glued into a comment") << "select 1 - -1 as x, 2- -(-3) as y"
                                                          << "SELECT 1 - - 1 AS x, 2 - - (- 3) AS y"
                                                          << "";
    // "-2" and "-x" are split into sign and operand, and "6." keeps its trailing point as written.
    QTest::newRow("a number ending in its point") // found by fuzzing
        << "select 0 -2 -x,6. y"
        << "SELECT 0 - 2 - x, 6. AS y"
        << "";
    // The double quote inside the bracketed name is doubled, so the semicolons and -- stay inside
    // one quoted name.
    QTest::newRow("quotes inside names stay inside")
        << "select [a\"; drop table x; --] from tbMammoSlip"
        << "SELECT \"a\"\"; drop table x; --\" FROM RADIOLOGY.tbMammoSlip"
        << "RADIOLOGY..tbMammoSlip";
}

// Exactly one statement must be recorded, equal to the expected SQL character for character, and
// the result must carry the expected sourceTable.
void tst_ServerGate::translations() {
    QFETCH(QString, text);
    QFETCH(QString, sql);
    QFETCH(QString, source);
    const server::Result r = m_session->run(text);
    QCOMPARE(recorder().statements(), QStringList{sql});
    QCOMPARE(r.sourceTable, source);
}

void tst_ServerGate::deepOrLongTextIsRefusedQuickly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");

    // calls(n) wraps 1 in n ISNULL calls. For example, calls(2) gives "select ISNULL(ISNULL(1, 2),
    // 2) as x".
    auto calls = [](int n) {
        return "select " + QString("ISNULL(").repeated(n) + "1" + QString(", 2)").repeated(n) +
               " as x";
    };
    QTest::newRow("5 000 nested calls") << calls(5000) << "nests too deeply";
    QTest::newRow("20 000 nested calls") << calls(20000) << "nests too deeply";
    // "select " takes characters 1 to 7, so the parenthesis at depth d is character 7 + d. The
    // first one past the limit, at depth kMaxNesting + 1, is therefore character 7 + kMaxNesting +
    // 1.
    QTest::newRow("10 000 nested parentheses")
        << "select " + QString("(").repeated(10000) + "1" + QString(")").repeated(10000) + " as x"
        << QString("The command text nests too deeply at character %1 (at most %2 levels)")
               .arg(7 + kMaxNesting + 1)
               .arg(kMaxNesting);
    QTest::newRow("NOT upon NOT") << "select RefNum from tbMammoSlip where " +
                                         QString("not ").repeated(5000) + "RefNum = 1"
                                  << "nests too deeply";
    QTest::newRow("sign upon sign") << "select " + QString("- ").repeated(5000) + "1 as x"
                                    << "nests too deeply";
    QTest::newRow("CASE in CASE") << "select " +
                                         QString("case when RefNum = 1 then ").repeated(5000) +
                                         "1" + QString(" end").repeated(5000) +
                                         " as x from tbMammoSlip"
                                  << "nests too deeply";
    QTest::newRow("database functions in each other")
        << "select " + QString("LABORATORY.DBO.fn_LabCanPost(").repeated(5000) + "'A1'" +
               QString(")").repeated(5000) + " as x"
        << "nests too deeply";
    // "select '" is 8 characters and "' as x" is 6. Adding kMaxInputLength - 13 x's gives
    // kMaxInputLength + 1 in all, which the message must report.
    QTest::newRow("statement one character too long")
        << "select '" + QString(kMaxInputLength - 13, 'x') + "' as x"
        << QString("The command text is too long: %1 characters (at most %2)")
               .arg(kMaxInputLength + 1)
               .arg(kMaxInputLength);
    // "spTest_Echo '" is 13 characters and the closing quote 1, so this text is also
    // kMaxInputLength + 1 characters long.
    QTest::newRow("procedure call one character too long")
        << "spTest_Echo '" + QString(kMaxInputLength - 13, 'x') + "'"
        << "The command text is too long";
    // spTest_Echo is 11 characters plus a space, so the opening quote is character 13. The text
    // stays 87 characters under the limit, so the unclosed string, not the length, is reported.
    QTest::newRow("unclosed string of a megabyte")
        << "spTest_Echo '" + QString(kMaxInputLength - 100, 'x')
        << "Unclosed quotation mark at character 13 in the call of procedure 'spTest_Echo'";
}

// Only the call to run is timed against the 2000 ms bound. At most 300 characters of a failing
// description are printed, since it may quote the huge text.
void tst_ServerGate::deepOrLongTextIsRefusedQuickly() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QElapsedTimer timer;
    timer.start();
    const auto e = testsupport::caught<server::Error>([&] { m_session->run(text); });
    QVERIFY2(e, "the text was run");
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed()) + " ms"));
    QVERIFY2(e->description().contains(problem), qPrintable(e->description().left(300)));
    QCOMPARE(recorder().statements(), QStringList{});
}

void tst_ServerGate::textWithinTheBoundsIsRead_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("statements");

    // Exactly kMaxNesting levels, one fewer than the refused row, so the limit itself must be
    // accepted.
    QTest::newRow("parentheses at the limit")
        << "select " + QString("(").repeated(kMaxNesting) + "1" +
               QString(")").repeated(kMaxNesting) + " as x"
        << 1;
    // 13 characters of "spTest_Echo '", kMaxInputLength - 14 x's and the closing quote make
    // exactly kMaxInputLength characters.
    QTest::newRow("a long result text as a procedure value")
        << "spTest_Echo '" + QString(kMaxInputLength - 14, 'x') + "'"
        << 2; // the procedure's own transaction: BEGIN and COMMIT
    // Each " + 1" is 4 characters. With "select 1" (8) and " as x" (5), (kMaxInputLength - 20) / 4
    // repetitions keep the text at least 7 characters under the limit.
    QTest::newRow("a megabyte of terms, read in one pass")
        << "select 1" + QString(" + 1").repeated(int((kMaxInputLength - 20) / 4)) + " as x" << 1;
    // 100 001 quoted values in one IN list, read as a single statement.
    QTest::newRow("a long list of values") << "select RefNum from tbMammoSlip where RefNum in (" +
                                                  QString("'x', ").repeated(100000) + "'y')"
                                           << 1;
}

// Accepted texts must finish within 5000 ms and record exactly the expected number of statements,
// whatever their text.
void tst_ServerGate::textWithinTheBoundsIsRead() {
    QFETCH(QString, text);
    QFETCH(int, statements);
    QElapsedTimer timer;
    timer.start();
    m_session->run(text);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed()) + " ms"));
    QCOMPARE(recorder().statements().size(), statements);
}

QTEST_GUILESS_MAIN(tst_ServerGate)
#include "tst_servergate.moc"
