/*
 * Checks how report definitions are read and refused, how query command text is built from
 * parameters and table locations, how values are formatted, and how expressions cope with long or
 * deep input. Most tests write a definition through ReportFolder and reportXml, open it with
 * Report::open, and inspect the definition, the parameter fields, the tables or the ReportError
 * thrown. Each _data method supplies the rows for the test of the same name. The refusal rows give
 * the line the error must name, counted in the text reportXml produces. Expressions are evaluated
 * against Constant, where every reference yields "x".
 */
#include "reportengine/Report.h"
#include "reportengine/ReportError.h"
#include "reportengine/ValueFormat.h"
#include "server/InputLimits.h"
#include "tests/reportengine/ReportFixture.h"
#include "tests/support/Expect.h"

#include <QtTest>

using reportengine::Report;
using reportengine::ReportError;
using reportengine::ValueType;
using testsupport::caught;
using testsupport::reportXml;

namespace {

using server::limits::kMaxInputLength;
using server::limits::kMaxNesting;

// Formulas f0 … fN-1, each built from the next one's reference.
QString formulaChain(int n, const QString& body, const QString& last) {
    // With n = 3 and body "NEXT", f0 is {@f1}, f1 is {@f2} and f2 is the last text. A body naming
    // NEXT twice makes each formula use the next one twice.
    QString out = "<formulas>\n";
    for (int i = 0; i < n; ++i)
        out += QString("<formula name=\"f%1\">%2</formula>\n")
                   .arg(i)
                   .arg(i + 1 < n ? QString(body).replace("NEXT", QString("{@f%1}").arg(i + 1))
                                  : last);
    return out + "</formulas>";
}

// An expression context where every reference stands for "x".
class Constant final : public reportengine::EvaluationContext {
public:
    // Lets expression tests check operators alone: {A} and any other reference evaluate to "x".
    QVariant value(const reportengine::Reference&) const override { return "x"; }
};

// A definition that names everything once; the refusal cases change one part of it.
const char* const kLinesQuery = R"(<parameters>
  <parameter name="USERID" type="text"/>
</parameters>
<tables><table name="tbChargeSlip" location="REPORTS.dbo.tbChargeSlip"/></tables>
<queries>
  <query name="lines" columns="ItemID, Amount">SELECT ItemID, Amount FROM {tbChargeSlip} WHERE UserID = {?USERID}</query>
</queries>)";

} // namespace

class tst_ReportDefinition : public QObject {
    Q_OBJECT

private slots:
    void readsPageParametersTablesAndQueries();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
    void opensATemporaryCopy();
    void commandTextQuotesValuesAndPlacesTables_data();
    void commandTextQuotesValuesAndPlacesTables();
    void parameterFieldsTakeValuesOfTheirType_data();
    void parameterFieldsTakeValuesOfTheirType();
    void formats_data();
    void formats();
    void boundsOfDefinitionsAndFormulas_data();
    void boundsOfDefinitionsAndFormulas();
    void longRunsOfOperatorsAreReadAndEvaluated_data();
    void longRunsOfOperatorsAreReadAndEvaluated();
    void numbersAsText_data();
    void numbersAsText();
};

void tst_ReportDefinition::readsPageParametersTablesAndQueries() {
    testsupport::ReportFolder folder;
    const QString path = folder.write(
        "r.rpt",
        reportXml(
            R"(
<parameters>
  <parameter name="@REFNUM"/>
  <parameter name="FROMDATE" type="date"/>
  <parameter name="STAMP" type="16"/>
  <parameter name="COPIES" type="number"/>
</parameters>
<tables>
  <table name="tbChargeSlip" location="REPORTS.dbo.tbChargeSlip"/>
  <table name="tbMaster" location="PATIENT_DATA..tbMaster"/>
</tables>
<queries><query name="q" columns="a b,c">SELECT a, b, c FROM {tbMaster}</query></queries>)",
            R"(<page size="HalfLetter" orientation="landscape" margin="0.5in" marginTop="10mm"/>)"));
    const auto report = Report::open(path);
    const auto& def = report->definition();
    // HalfLetter is read as the Statement size, and landscape swaps its sides to 612 by 396 points
    // (8.5 and 5.5 inches at 72 points each).
    QCOMPARE(def.pageSize.id(), QPageSize::Statement); // 5.5 by 8.5 inches
    QCOMPARE(def.pageSizePoints(), QSizeF(612, 396));
    // margin="0.5in" sets all sides to 36 points, and marginTop then overrides the top with 10 mm,
    // 10 / 25.4 × 72 ≈ 28.3465 points.
    QCOMPARE(def.margins.left(), 36.0);
    QVERIFY(qAbs(def.margins.top() - 28.3465) < 0.01);

    QCOMPARE(report->parameterFieldCount(), 4);
    // A parameter without a type is text, and a type may be given by word or by its number, as
    // "16" is.
    const QList<QPair<QString, ValueType>> expected{{"@REFNUM", ValueType::Text},
                                                    {"FROMDATE", ValueType::Date},
                                                    {"STAMP", ValueType::DateTime},
                                                    {"COPIES", ValueType::Number}};
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(report->parameterField(i).name(), expected[i].first);
        QCOMPARE(report->parameterField(i).valueType(), expected[i].second);
    }
    // The numbers of the value types are fixed, which is what lets type="16" name DateTime.
    QCOMPARE(int(ValueType::Date), 10);
    QCOMPARE(int(ValueType::DateTime), 16);

    QCOMPARE(report->tableCount(), 2);
    QCOMPARE(report->table(0).name(), QString("tbChargeSlip"));
    QCOMPARE(report->table(1).location(), QString("PATIENT_DATA..tbMaster"));
    // The column list is split at spaces as well as commas.
    QCOMPARE(def.queries.first().columns, (QStringList{"a", "b", "c"}));
}

void tst_ReportDefinition::refusesWhatItCannotRead_data() {
    QTest::addColumn<QString>("definition");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("problem");

    // reportXml puts the body from line 4 on.
    QTest::newRow("unclosed element")
        << reportXml(
               "<pageHeader height=\"20\">\n<text x=\"0\" y=\"0\" w=\"10\" h=\"10\">A</text>\n")
        << 7 << "tag mismatch";
    QTest::newRow("unknown column") << reportXml(QString(kLinesQuery) + R"(
<detail height="12">
  <field x="0" y="0" w="50" h="12">{Amout}</field>
</detail>)") << 12 << "the column 'Amout' is not one of the columns of the query 'lines'";
    QTest::newRow("column of an unknown query")
        << reportXml(QString(kLinesQuery) +
                     "\n<pageHeader height=\"12\"><field x=\"0\" y=\"0\" w=\"9\" "
                     "h=\"9\">{hospital.Company}</field></pageHeader>")
        << 11 << "the query 'hospital'";
    QTest::newRow("unknown parameter in a field")
        << reportXml(QString(kLinesQuery) + "\n<pageHeader height=\"12\">\n<field x=\"0\" y=\"0\" "
                                            "w=\"9\" h=\"9\">{?TITEL}</field></pageHeader>")
        << 12 << "the parameter {?TITEL} is not in the report";
    QTest::newRow("unknown parameter in a query")
        << reportXml(R"(<tables><table name="t" location="REPORTS.dbo.t"/></tables>
<queries>
<query name="q" columns="a">SELECT a FROM {t} WHERE b = {?NOPE}</query></queries>)")
        << 6 << "uses the parameter {?NOPE}";
    QTest::newRow("unknown table in a query")
        << reportXml("<queries>\n<query name=\"q\" columns=\"a\">SELECT a FROM "
                     "{tbMissing}</query></queries>")
        << 5 << "uses the table {tbMissing}";
    QTest::newRow("misspelt attribute")
        << reportXml("<pageHeader height=\"12\">\n<text x=\"0\" y=\"0\" w=\"9\" h=\"9\" "
                     "algin=\"right\">A</text></pageHeader>")
        << 5 << "<text> has no attribute 'algin'";
    QTest::newRow("unknown element")
        << reportXml("<pageHeader height=\"12\">\n<circle/></pageHeader>") << 5
        << "<circle> is not an item of a band";
    QTest::newRow("length without unit sense")
        << reportXml("<pageHeader height=\"twelve\"></pageHeader>") << 4
        << "'twelve' is not a length";
    QTest::newRow("formula using itself")
        << reportXml("<formulas>\n<formula name=\"a\">{@b} &amp; \"x\"</formula>\n<formula "
                     "name=\"b\">{@a}</formula></formulas>")
        << 5 << "uses itself";
    QTest::newRow("unreadable expression")
        << reportXml("<pageHeader height=\"12\">\n<field x=\"0\" y=\"0\" w=\"9\" h=\"9\">\"Page \" "
                     "&amp;</field></pageHeader>")
        << 5 << "cannot be read";
    QTest::newRow("unknown special value")
        << reportXml("<pageFooter height=\"12\">\n<field x=\"0\" y=\"0\" w=\"9\" "
                     "h=\"9\">{!PageNo}</field></pageFooter>")
        << 5 << "{!PageNo} is not known";
    QTest::newRow("total reset by an unknown group")
        << reportXml(QString(kLinesQuery) +
                     "\n<totals>\n<total name=\"s\" of=\"{Amount}\" reset=\"dept\"/></totals>")
        << 12 << "the group 'dept'";
    QTest::newRow("detail without a query")
        << reportXml("<detail height=\"12\"/>") << 1 << "no query";
    QTest::newRow("unknown value type")
        << reportXml("<parameters>\n<parameter name=\"A\" type=\"money\"/></parameters>") << 5
        << "the value type 'money' is not known";
    QTest::newRow("two parameters of one name")
        << reportXml("<parameters>\n<parameter name=\"A\"/>\n<parameter name=\"a\"/></parameters>")
        << 6 << "two of the parameter 'a'";
    // Growing text only in the bands that may grow: the others stand at fixed places.
    for (const char* band : {"pageHeader", "pageFooter", "reportHeader"})
        QTest::addRow("growing text in the %s", band)
            << reportXml(QString("<%1 height=\"12\">\n<text x=\"0\" y=\"0\" w=\"9\" h=\"9\" "
                                 "grow=\"true\">A</text></%1>")
                             .arg(band))
            << 5 << "the report header, page header and page footer keep their height";
    QTest::newRow("grow that is no flag")
        << reportXml("<reportFooter height=\"12\">\n<text x=\"0\" y=\"0\" w=\"9\" h=\"9\" "
                     "grow=\"much\">A</text></reportFooter>")
        << 5 << "'much' is not true or false";
}

void tst_ReportDefinition::refusesWhatItCannotRead() {
    QFETCH(QString, definition);
    QFETCH(int, line);
    QFETCH(QString, problem);
    testsupport::ReportFolder folder;
    const QString path = folder.write("Broken.rpt", definition);
    // caught runs the lambda and returns the ReportError it threw, or nothing when none was
    // thrown.
    const auto error = caught<ReportError>([&] { Report::open(path); });
    QVERIFY2(error, "the definition was accepted");
    QVERIFY2(error->description().contains(problem), qPrintable(error->description()));
    // The message names the file without its folder, then the line.
    QVERIFY2(error->description().startsWith("Broken.rpt, line " + QString::number(line) + ":"),
             qPrintable(error->description()));
    QCOMPARE(error->line(), line);
}

void tst_ReportDefinition::opensATemporaryCopy() {
    testsupport::ReportFolder folder;
    const QString path = folder.write("r.rpt", reportXml(kLinesQuery));
    const auto report = Report::open(path);
    // The file may be replaced or removed while the report is open.
    QVERIFY(QFile::remove(path));
    QCOMPARE(report->tableCount(), 1);
    // fileName still gives the absolute path of the file that was opened.
    QCOMPARE(report->fileName(), QFileInfo(path).absoluteFilePath());

    const auto missing = caught<ReportError>([&] { Report::open(folder.path("none.rpt")); });
    QVERIFY(missing);
    // A missing file is refused with its name in the message.
    QVERIFY(missing->description().contains("none.rpt"));
}

// Values go into the query text as single-quoted literals with each quote doubled; no value gives
// NULL, and a moved table replaces {tbChargeSlip}.
void tst_ReportDefinition::commandTextQuotesValuesAndPlacesTables_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected");
    const QString select = "SELECT ItemID, Amount FROM %1 WHERE UserID = %2";
    QTest::newRow("text") << QVariant("E001") << ""
                          << select.arg("REPORTS.dbo.tbChargeSlip", "'E001'");
    QTest::newRow("quote doubled")
        << QVariant("O'BRIEN") << "" << select.arg("REPORTS.dbo.tbChargeSlip", "'O''BRIEN'");
    // Every quote in the value is doubled, so the whole value stays one literal.
    QTest::newRow("no way out of the quotes")
        << QVariant("x' OR '1'='1") << ""
        << select.arg("REPORTS.dbo.tbChargeSlip", "'x'' OR ''1''=''1'");
    QTest::newRow("no value") << QVariant() << "" << select.arg("REPORTS.dbo.tbChargeSlip", "NULL");
    QTest::newRow("table moved") << QVariant("E001") << "RADIOLOGY.dbo.tbChargeSlip"
                                 << select.arg("RADIOLOGY.dbo.tbChargeSlip", "'E001'");
}

void tst_ReportDefinition::commandTextQuotesValuesAndPlacesTables() {
    QFETCH(QVariant, value);
    QFETCH(QString, location);
    QFETCH(QString, expected);
    testsupport::ReportFolder folder;
    const auto report = Report::open(folder.write("r.rpt", reportXml(kLinesQuery)));
    if (value.isValid())
        report->parameterField("userid")->setCurrentValue(value);
    if (!location.isEmpty())
        report->table(0).setLocation(location);
    report->table(0).setLogOnInfo("srv", "REPORTS", "sa", "pw");
    QCOMPARE(report->commandText(0), expected);
    // Even when the table is moved to RADIOLOGY the default database stays REPORTS, the database
    // given in the log-on info.
    QCOMPARE(report->defaultDatabase(0), QString("REPORTS"));
}

void tst_ReportDefinition::parameterFieldsTakeValuesOfTheirType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("inQuery");
    QTest::newRow("date takes a date")
        << "date" << QVariant(QDate(2012, 7, 15)) << true << "'2012-07-15'";
    QTest::newRow("date refuses text") << "date" << QVariant("07/15/2012") << false << "";
    QTest::newRow("date and time takes a date")
        << "datetime" << QVariant(QDate(2012, 7, 15)) << true << "'2012-07-15 00:00:00'";
    // Number text with grouping commas is accepted and written without them.
    QTest::newRow("number takes a number text")
        << "number" << QVariant("1,500.5") << true << "'1500.5'";
    QTest::newRow("number refuses a word") << "number" << QVariant("many") << false << "";
    QTest::newRow("text takes a number as text") << "text" << QVariant(12.0) << true << "'12'";
}

void tst_ReportDefinition::parameterFieldsTakeValuesOfTheirType() {
    QFETCH(QString, type);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QString, inQuery);
    testsupport::ReportFolder folder;
    const auto report = Report::open(folder.write(
        "r.rpt", reportXml(QString(R"(<parameters><parameter name="P" type="%1"/></parameters>
<queries><query name="q" columns="a">SELECT a FROM RADIOLOGY..t WHERE b = {?P}</query></queries>)")
                               .arg(type))));
    auto& field = report->parameterField(0);
    const auto error = caught<ReportError>([&] { field.setCurrentValue(value); });
    // A refusal throws ReportError at setCurrentValue, so the value is checked when set, not when
    // the query is built.
    QCOMPARE(!error, accepted);
    if (accepted)
        QCOMPARE(report->commandText(0), "SELECT a FROM RADIOLOGY..t WHERE b = " + inQuery);
    else
        QVERIFY2(error->description().contains("The parameter field P takes"),
                 qPrintable(error->description()));
}

void tst_ReportDefinition::formats_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // In these codes 0 is a required digit, # an optional one, a comma asks for grouping, and text
    // before the number is a prefix.
    QTest::newRow("two decimals") << QVariant(1500) << "0.00"
                                  << "1500.00";
    QTest::newRow("two decimals of text") << QVariant("617.5") << "0.00"
                                          << "617.50";
    QTest::newRow("rounded") << QVariant(12.345678) << "0.00"
                             << "12.35";
    QTest::newRow("grouped") << QVariant(1234567.5) << "#,##0.00"
                             << "1,234,567.50";
    QTest::newRow("optional decimals kept") << QVariant(1.5) << "#,##0.##"
                                            << "1.5";
    QTest::newRow("optional decimals dropped") << QVariant("2.00") << "#,##0.##"
                                               << "2";
    QTest::newRow("prefix") << QVariant(-20) << "P #,##0.00"
                            << "P -20.00";
    // A null value formats as empty text; text that is not a number passes through unchanged.
    QTest::newRow("null") << QVariant() << "0.00"
                          << "";
    QTest::newRow("text that is no number") << QVariant("N/A") << "0.00"
                                            << "N/A";
    QTest::newRow("date") << QVariant(QDate(2012, 7, 15)) << "mm/dd/yyyy"
                          << "07/15/2012";
    // "mm" is the month and "nn" the minutes, and stored date text is read before formatting.
    QTest::newRow("stored date text") << QVariant("2012-07-05 08:30:00") << "mm/dd/yyyy hh:nn"
                                      << "07/05/2012 08:30";
    // AM/PM switches to a 12-hour clock, so 14:05 prints as 02:05 PM; the T and the milliseconds
    // are accepted.
    QTest::newRow("stored date text with T and milliseconds")
        << QVariant("2012-07-05T14:05:09.250") << "mm/dd/yyyy hh:nn:ss AM/PM"
        << "07/05/2012 02:05:09 PM";
    QTest::newRow("typed date text with a time")
        << QVariant("7/5/2012 8:30:00") << "yyyy-mm-dd hh:nn"
        << "2012-07-05 08:30";
    QTest::newRow("date and time value")
        << QVariant(QDateTime(QDate(2012, 7, 5), QTime(23, 59))) << "mm/dd/yyyy hh:nn"
        << "07/05/2012 23:59";
    // Text that looks like a date but names no real day is returned unchanged.
    QTest::newRow("a day that does not exist") << QVariant("2012-02-30") << "mm/dd/yyyy"
                                               << "2012-02-30";
    QTest::newRow("month name") << QVariant(QDate(2012, 7, 15)) << "mmmm d, yyyy"
                                << "July 15, 2012";
    QTest::newRow("no format") << QVariant(3.0) << ""
                               << "3";
    // "regional" uses the system locale with two decimals, so the expected text is built the same
    // way.
    QTest::newRow("regional") << QVariant(1234.5) << "regional"
                              << QLocale::system().toString(1234.5, 'f', 2);
}

void tst_ReportDefinition::formats() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(reportengine::formatValue(value, format), expected);
}

void tst_ReportDefinition::boundsOfDefinitionsAndFormulas_data() {
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("problem");

    // Character kMaxNesting + 1 is the first parenthesis past the limit.
    const QString tooDeep = QString("nests too deeply at character %1 (at most %2 levels)")
                                .arg(kMaxNesting + 1)
                                .arg(kMaxNesting);
    auto formula = [](const QString& text) {
        return reportXml("<formulas>\n<formula name=\"f\">" + text + "</formula></formulas>");
    };
    QTest::newRow("a file one byte too long")
        << reportXml("<!--" + QString(kMaxInputLength, 'x') + "-->").left(kMaxInputLength + 1)
        << QString("Broken.rpt: the file is too long: %1 bytes (at most %2)")
               .arg(kMaxInputLength + 1)
               .arg(kMaxInputLength);
    QTest::newRow("entities that grow without end")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE report [\n<!ENTITY a \"aaaaaaaaaa\">\n"
           "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
           "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n<report title=\"&c;\"/>"
        << "a report definition has no document type declaration";
    QTest::newRow("10 000 nested parentheses")
        << formula(QString("(").repeated(10000) + "1" + QString(")").repeated(10000)) << tooDeep;
    QTest::newRow("10 000 nested calls")
        << formula(QString("Upper(").repeated(10000) + "'a'" + QString(")").repeated(10000))
        << QString("nests too deeply at character %1").arg(6 * kMaxNesting + 1);
    // Unary signs count as nesting like parentheses.
    QTest::newRow("10 000 signs") << formula(QString("-").repeated(10000) + "1") << tooDeep;
    QTest::newRow("formulas used through 150 others")
        << reportXml(formulaChain(150, "NEXT", "1"))
        << "with the formulas it uses, nests too deeply (at most 100 levels)";
    QTest::newRow("formulas that double at every step")
        << reportXml(formulaChain(40, "NEXT &amp; NEXT", "'abc'"))
        << "with the formulas it uses written out, is too long";
    QTest::newRow("1 001 parameters")
        << reportXml("<parameters>" + QString("<parameter name=\"P\"/>").repeated(1001) +
                     "</parameters>")
        << "a report has at most 1000 <parameter> elements in one list";
    QTest::newRow("1 001 items in a band")
        << reportXml("<detail height=\"9\">" +
                     QString("<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>").repeated(1001) +
                     "</detail>")
        << "a report has at most 1000 items in a band";
    QTest::newRow("101 groups") << reportXml(QString("<group name=\"g\" on=\"1\"/>").repeated(101))
                                << QString("a report has at most %1 groups").arg(kMaxNesting);
    QTest::newRow("10 000 nested elements")
        << reportXml("<pageHeader height=\"9\"><text x=\"0\" y=\"0\" w=\"9\" h=\"9\">" +
                     QString("<b>").repeated(10000) + QString("</b>").repeated(10000) +
                     "</text></pageHeader>")
        << "Broken.rpt, line 4:";
    QTest::newRow("an image outside the report's folder")
        << reportXml("<pageHeader height=\"9\"><image x=\"0\" y=\"0\" w=\"9\" h=\"9\" "
                     "src=\"/dev/zero\"/></pageHeader>")
        << "the image '/dev/zero' must be named relative to the report's folder";
    QTest::newRow("an image above the report's folder")
        << reportXml("<pageHeader height=\"9\"><image x=\"0\" y=\"0\" w=\"9\" h=\"9\" "
                     "src=\"pictures/../../logo.png\"/></pageHeader>")
        << "must be named relative to the report's folder";
    QTest::newRow("a page longer than any paper")
        << reportXml("", "<page width=\"8.5in\" height=\"99999999in\"/>")
        << "'99999999in' is longer than a report's longest length, 200in";
}

void tst_ReportDefinition::boundsOfDefinitionsAndFormulas() {
    QFETCH(QString, definition);
    QFETCH(QString, problem);
    testsupport::ReportFolder folder;
    const QString path = folder.write("Broken.rpt", definition);
    QElapsedTimer timer;
    timer.start();
    const auto error = caught<ReportError>([&] { Report::open(path); });
    QVERIFY2(error, "the definition was accepted");
    // Every refusal must also come within 2 seconds, so the bounds hold before any costly work.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed()) + " ms"));
    QVERIFY2(error->description().contains(problem), qPrintable(error->description().left(300)));
}

// These flat runs are far longer than the nesting limit and must still be read and evaluated,
// since they do not nest.
void tst_ReportDefinition::longRunsOfOperatorsAreReadAndEvaluated_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("20 000 texts joined")
        << "{A}" + QString(" & {A}").repeated(19999) << QString(20000, 'x');
    QTest::newRow("20 000 numbers added") << "1" + QString(" + 1").repeated(19999) << "20000";
    QTest::newRow("operators of two precedences")
        << "2" + QString(" * 3 - 5").repeated(20000) + " & {A}"
        << "-299984x"; // 6 - 19 999 × 15 - 5
    // Nesting of exactly kMaxNesting levels is accepted; one more is refused in the bounds test.
    QTest::newRow("nesting at the limit")
        << QString("(").repeated(kMaxNesting) + "{A}" + QString(")").repeated(kMaxNesting) << "x";
}

void tst_ReportDefinition::longRunsOfOperatorsAreReadAndEvaluated() {
    QFETCH(QString, text);
    QFETCH(QString, value);
    QElapsedTimer timer;
    timer.start();
    const auto expression = reportengine::Expression::parse(text);
    QCOMPARE(reportengine::plainText(expression.evaluate(Constant())), value);
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed()) + " ms"));
}

void tst_ReportDefinition::numbersAsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    // Joining with '' turns the number into text, and a whole number prints without decimals.
    QTest::newRow("whole") << "6 * 7 & ''"
                           << "42";
    QTest::newRow("with decimals") << "-5 / 2 & ''"
                                   << "-2.5";
    // Beyond 64 bits a whole number was cast to an integer it does not fit
    // (found by fuzzing).
    QTest::newRow("whole beyond 64 bits") << "10000000000 * 10000000000 & ''"
                                          << "100000000000000000000";
    QTest::newRow("negative beyond 64 bits") << "-10000000000 * 10000000000 & ''"
                                             << "-100000000000000000000";
    // 400 nines overflow a double, which prints as "inf".
    QTest::newRow("too large for a number") << QString("9").repeated(400) + " & ''"
                                            << "inf";
}

void tst_ReportDefinition::numbersAsText() {
    QFETCH(QString, text);
    QFETCH(QString, value);
    QCOMPARE(reportengine::plainText(reportengine::Expression::parse(text).evaluate(Constant())),
             value);
}

// The tests draw nothing on screen, so no GUI application is started.
QTEST_GUILESS_MAIN(tst_ReportDefinition)
#include "tst_reportdefinition.moc"
