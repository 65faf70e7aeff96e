/*
 * Tests CommandParser on the text of procedure calls and plain statements. parseCall must split a
 * call into an upper-cased database, the procedure name as written and its values, where an
 * unquoted NULL is a null value, quoted values lose their quotes and doubled quotes become one.
 * The shown helper turns the values into strings for comparison. Malformed calls must throw a
 * server::Error whose description names the problem and the name guessName finds, and whose
 * command is the whole text. classify sorts text into plain statements, procedure calls and empty
 * input.
 */
#include "server/CommandParser.h"
#include "server/Error.h"
#include "server/InputLimits.h"
#include "tests/support/Expect.h"

#include <QtTest>

using server::CommandParser;
using server::ProcedureCall;

namespace {

// Values written as the test shows them: "<NULL>" for an unquoted NULL.
QStringList shown(const ProcedureCall& call) {
    QStringList out;
    // A null value shows as "<NULL>", so it can be told apart from the empty string that a quoted
    // '' gives.
    for (const auto& v : call.values)
        out << (v ? *v : QString("<NULL>"));
    return out;
}

} // namespace

class tst_CommandParser : public QObject {
    Q_OBJECT

private slots:
    void callShapes_data();
    void callShapes();
    void malformedCalls_data();
    void malformedCalls();
    void classification_data();
    void classification();
};

void tst_CommandParser::callShapes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("database and one value") << "RADIOLOGY..spRadio_CheckPending 'MM'"
                                            << "RADIOLOGY"
                                            << "spRadio_CheckPending" << QStringList{"MM"};
    // The database is upper-cased while the name keeps its case:
    // "radiology..Mammo_SaveInterpretation" gives "RADIOLOGY" and "Mammo_SaveInterpretation".
    QTest::newRow("no blank before the first quote")
        << "radiology..Mammo_SaveInterpretation'7','A','B'"
        << "RADIOLOGY"
        << "Mammo_SaveInterpretation" << QStringList{"7", "A", "B"};
    QTest::newRow("no values and a trailing blank")
        << "Clinical_ARea..sp_Endo_LoadDischargeNoticeCount "
        << "CLINICAL_AREA"
        << "sp_Endo_LoadDischargeNoticeCount" << QStringList{};
    QTest::newRow("mixed separators and an empty value")
        << "RAdiology..Sp_RadioSetup '2', 'MM' ,'1',''"
        << "RADIOLOGY"
        << "Sp_RadioSetup" << QStringList{"2", "MM", "1", ""};
    // Without a database part the parsed database stays empty; the parser fills in no default.
    QTest::newRow("no database") << "spAssess_Revoke 'a','b','MM'"
                                 << ""
                                 << "spAssess_Revoke" << QStringList{"a", "b", "MM"};
    QTest::newRow("unquoted NULL") << "Radiology..sp_Rad_UpdateHistory 'a', NULL, 'b'"
                                   << "RADIOLOGY"
                                   << "sp_Rad_UpdateHistory" << QStringList{"a", "<NULL>", "b"};
    QTest::newRow("doubled quote inside a value")
        << "spMammo_RequestList 'O''Brien'"
        << ""
        << "spMammo_RequestList" << QStringList{"O'Brien"};
    // The doubled quote is undone and the rest stays inside the one value, so the DELETE text
    // comes out as data and is never split off as a second statement.
    QTest::newRow("a value that looks like a command")
        << "spMammo_RequestList 'x''; DELETE FROM RADIOLOGY..tbMammoMaster; --'"
        << ""
        << "spMammo_RequestList" << QStringList{"x'; DELETE FROM RADIOLOGY..tbMammoMaster; --"};
    // The middle "dbo" part appears in neither the database nor the name.
    QTest::newRow("owner between database and name")
        << "LABORATORY.dbo.spGlobal_BilledPatients '0', 'SMITH'"
        << "LABORATORY"
        << "spGlobal_BilledPatients" << QStringList{"0", "SMITH"};
    // Unquoted numbers are kept as their text, sign and decimal point included.
    QTest::newRow("unquoted numbers") << "spX 12, -3.5"
                                      << ""
                                      << "spX" << QStringList{"12", "-3.5"};
    QTest::newRow("blanks and a line break") << "  REPORTS..spGlobal_DumpChargeSlip\n 'a' ,  'b'  "
                                             << "REPORTS"
                                             << "spGlobal_DumpChargeSlip" << QStringList{"a", "b"};
    // The value is 20 characters under kMaxInputLength, so with "spX '" and the closing quote the
    // whole call is 14 characters under the limit.
    const QString longText(server::limits::kMaxInputLength - 20, 'x');
    QTest::newRow("a long result text") << "spX '" + longText + "'"
                                        << ""
                                        << "spX" << QStringList{longText};
    // Exactly kMaxValues values must still parse; the last row of malformedCalls tries one more.
    QTest::newRow("as many values as a call takes")
        << "spX " + QStringList(CommandParser::kMaxValues, "NULL").join(',') << ""
        << "spX" << QStringList(CommandParser::kMaxValues, "<NULL>");
}

void tst_CommandParser::callShapes() {
    QFETCH(QString, text);
    QFETCH(QString, database);
    QFETCH(QString, name);
    QFETCH(QStringList, values);

    const ProcedureCall call = CommandParser::parseCall(text);
    QCOMPARE(call.database, database);
    QCOMPARE(call.name, name);
    QCOMPARE(shown(call), values);
}

void tst_CommandParser::malformedCalls_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");

    QTest::newRow("unclosed quote") << "spMammo_LoadRequest '123"
                                    << "Unclosed quotation mark";
    // Two quoted values with only a blank between them are refused.
    QTest::newRow("missing comma") << "spMammo_CancelList '0' 'SMITH'"
                                   << "a comma was expected";
    QTest::newRow("trailing comma") << "spMammo_CancelList '0',"
                                    << "a value was expected";
    // Unlike an unknown procedure, an unknown database is already refused while parsing, with its
    // name in the message.
    QTest::newRow("unknown database") << "NOSUCHDB..spMammo_LoadRequest '1'"
                                      << "the database 'NOSUCHDB' does not exist";
    // A bare word is none of a quoted value, a number or NULL.
    QTest::newRow("bare word as value") << "spMammo_LoadRequest abc"
                                        << "unexpected 'abc'";
    QTest::newRow("missing name after dots") << "RADIOLOGY.. '1'"
                                             << "a name was expected";
    QTest::newRow("too many name parts") << "RADIOLOGY.dbo.x.spX '1'"
                                         << "the name has too many parts";
    // "12abc" is refused as a whole rather than read as 12 followed by a word.
    QTest::newRow("a number running into a word") << "spMammo_LoadRequest 12abc"
                                                  << "A number is directly followed by a letter";
    QTest::newRow("more values than any call takes")
        << "spX " + QStringList(CommandParser::kMaxValues + 1, "'1'").join(',')
        << QString("more than %1 values").arg(CommandParser::kMaxValues);
}

void tst_CommandParser::malformedCalls() {
    QFETCH(QString, text);
    QFETCH(QString, problem);

    // caught holds the server::Error if the lambda throws one and tests false if nothing was
    // thrown, which the next check turns into a failure.
    const auto e = testsupport::caught<server::Error>([&] { CommandParser::parseCall(text); });
    QVERIFY2(e, "the malformed call was accepted");
    QVERIFY2(e->description().contains(problem), qPrintable(e->description()));
    // The description must also carry the procedure name guessed from the same text, so even a
    // call too broken to parse names the procedure it was meant for.
    QVERIFY2(e->description().contains(CommandParser::guessName(text)),
             qPrintable(e->description()));
    QCOMPARE(e->command(), text);
}

void tst_CommandParser::classification_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");

    // The keyword is matched without regard to case, and "selection_sp" must still count as a
    // call, so matching only the opening letters of "select" would fail.
    QTest::newRow("select") << "select * from x" << int(CommandParser::Kind::PlainStatement);
    QTest::newRow("mixed-case update") << "Update Radiology..tbMammoMaster Set RadTech = 'a'"
                                       << int(CommandParser::Kind::PlainStatement);
    QTest::newRow("delete") << "DELETE REPORTS..tbChargeSlip WHERE UserID = 'a'"
                            << int(CommandParser::Kind::PlainStatement);
    QTest::newRow("procedure") << "spMammo_LoadRequest '1'"
                               << int(CommandParser::Kind::ProcedureCall);
    QTest::newRow("procedure named like a word")
        << "selection_sp '1'" << int(CommandParser::Kind::ProcedureCall);
    // Blanks only make Empty, not a call with no name.
    QTest::newRow("blank") << "   " << int(CommandParser::Kind::Empty);
}

void tst_CommandParser::classification() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QCOMPARE(int(CommandParser::classify(text)), kind);
}

QTEST_GUILESS_MAIN(tst_CommandParser)
#include "tst_commandparser.moc"
