/*
 * Tests the report range window: for each report kind, which report file it opens, which log-on
 * database, table location and parameter values that report receives, and whether its viewer
 * window is shown modally. Other tests cover date checking, a missing report file, kinds that open
 * nothing, and how menu entries reuse one MDI child window. initTestCase writes a report file for
 * each kind into m_folder and makes that folder the application folder; init and cleanup give
 * every test a fresh database and a session with a fixed user id and name. viewReport presses View
 * and captures whichever report window appears, modal or not, as a Shown record.
 */
#include "reportengine/Report.h"
#include "reportengine/ReportViewer.h"
#include "src/data/ReportPrinting.h"
#include "src/data/frmReport.h"
#include "src/reports/frmReportRange.h"
#include "src/shell/MainMenu.h"
#include "src/shell/ScreenRoutes.h"
#include "src/shell/frmMain.h"
#include "src/ui/MsgBox.h"
#include "tests/reportengine/ReportFixture.h"
#include "tests/reportengine/WhenModal.h"
#include "tests/support/SessionFixture.h"

#include <QDateEdit>
#include <QFile>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using reports::frmReportRange;
using testsupport::SessionFixture;
using testsupport::TestDatabase;

namespace {

// Copied into the session by init(); several kinds pass these two values to their reports as
// parameters.
const char* const kHospital = "CITY GENERAL HOSPITAL";
const char* const kAddress = "12 Rizal Avenue, Quezon City";

// A report file that stands in for a section report: text parameter fields
// of the names given (so every value shows as the window gave it), a spare
// field after them that no value should reach, the field the window fills
// by name with the user, and one table to log on.
QString standIn(const QStringList& names) {
    // SPARE and PRINTEDBY follow the given names, so every expected list ends with "SPARE=" (no
    // value) and then PRINTEDBY with the user.
    QString parameters;
    for (const QString& name : names + QStringList{"SPARE", "PRINTEDBY"})
        parameters += "<parameter name=\"" + name + "\" type=\"text\"/>\n";
    // One table is declared, with location RADIOLOGY.dbo.tbMammoMaster. The audit case expects a
    // different location, so that location comes from the window rather than from this file.
    return testsupport::reportXml("<parameters>\n" + parameters +
                                  "</parameters>\n<tables><table name=\"tbMammoMaster\" "
                                  "location=\"RADIOLOGY.dbo.tbMammoMaster\"/></tables>");
}

// For example, numbered(3) gives P1, P2, P3: parameters the window can only fill by position.
QStringList numbered(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QString("P%1").arg(i);
    return names;
}

// The application folder with a stand-in for every section report.
void writeStandIns(const testsupport::ReportFolder& folder) {
    // Each file's parameter names decide the NAME part of the expected "NAME=value" pairs in
    // eachKindGetsItsValues_data.
    const QList<QPair<QString, QStringList>> files{
        {"Mammo_Audit.rpt", numbered(6)},
        {"MammoTrans.rpt", {"HOSPITAL", "ADDRESS", "@BEGINDATE", "@ENDDATE"}},
        {"StatisticalReport.rpt", numbered(4)},
        {"rptLogBook.rpt", numbered(5)},
        {"RadioTrans.rpt", numbered(7)},
        {"RadioDailyFilm.rpt", numbered(6)},
        {"Radiology_CensusReport.rpt", numbered(6)},
        {"Radiology_CensusReportPerSection.rpt", numbered(6)},
    };
    for (const auto& [file, names] : files)
        folder.write(file, standIn(names));
}

// What a report window showed: its caption, whether the range window
// waited for it, and the report it was given.
struct Shown {
    QString caption;
    bool modal = false;
    QString file;
    QString logOnDatabase;
    QString location;
    QString title;
    QStringList values; // NAME=value, in the report's order
    // Whether the range window showed the wait cursor while the report window was up.
    bool hourglass = false;
    bool refreshButton = true;
    bool groupTree = true;
};

// Called while the report window is still open, so the cursor read from range reflects its state
// during display.
Shown shownBy(data::frmReport* window, bool modal, const QWidget& range) {
    Shown s;
    s.caption = window->windowTitle();
    s.modal = modal;
    const std::shared_ptr<reportengine::Report>& report = window->viewer()->reportSource();
    s.file = QFileInfo(report->fileName()).fileName();
    // Only table 0 is read, the single table that standIn declares.
    s.logOnDatabase = report->table(0).logOnInfo().database;
    s.location = report->table(0).location();
    s.title = report->title();
    for (int i = 0; i < report->parameterFieldCount(); ++i) {
        const reportengine::ParameterField& field = report->parameterField(i);
        // A parameter the window never set reads as an empty string, which gives pairs like
        // "SPARE=".
        s.values << field.name() + "=" + field.currentValue().toString();
    }
    s.hourglass = range.cursor().shape() == Qt::WaitCursor;
    s.refreshButton = window->viewer()->enableRefreshButton();
    s.groupTree = window->viewer()->displayGroupTree();
    return s;
}

// Catches report windows shown without a modal loop, which the whenModal watch in viewReport never
// sees.
QList<data::frmReport*> openReportWindows() {
    QList<data::frmReport*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* report = qobject_cast<data::frmReport*>(w); report && report->isVisible())
            found << report;
    return found;
}

// Presses "&View" and reports the window it opened, closing it: the one it
// waited for, or else one left open; nothing when none opened.
std::optional<Shown> viewReport(frmReportRange& range) {
    std::optional<Shown> shown;
    // A watch left over after a press that opened no modal window acts on nothing.
    const auto watching = std::make_shared<bool>(true);
    // A modal frmReport is recorded before it closes; any other modal window is closed without
    // being recorded.
    testsupport::whenModal([&, watching](QWidget* modal) {
        if (!*watching)
            return;
        if (auto* window = qobject_cast<data::frmReport*>(modal))
            shown = shownBy(window, true, range);
        modal->close();
    });
    // If the report opens modally, click() returns only after the watch above has closed it.
    range.findChild<QPushButton*>("cmdView")->click();
    *watching = false;
    // Lets a report window opened without a modal loop show before the search below.
    QApplication::processEvents();
    for (data::frmReport* window : openReportWindows()) {
        // A modal record takes precedence; otherwise the first open report window is recorded, and
        // every open one is closed.
        if (!shown)
            shown = shownBy(window, false, range);
        window->close();
    }
    // Lets the closes take effect before the caller checks the cursor and the current report.
    QApplication::processEvents();
    return shown;
}

void setRange(frmReportRange& range, const QDate& start, const QDate& end) {
    range.findChild<QDateEdit*>("dtpStart")->setDate(start);
    range.findChild<QDateEdit*>("dtpEnd")->setDate(end);
}

// Pads missing values with empty strings: named({"A", "B"}, {"x"}) gives "A=x" and "B=".
QStringList named(const QStringList& names, const QStringList& values) {
    QStringList pairs;
    for (int i = 0; i < names.size(); ++i)
        pairs << names[i] + "=" + (i < values.size() ? values[i] : QString());
    return pairs;
}

// Every entry of "Re&ports" that opens the range window, in menu order.
QList<shell::MenuItem> reportEntries(const QList<shell::MenuItem>& items) {
    QList<shell::MenuItem> found;
    for (const shell::MenuItem& item : items) {
        if (item.command == "report")
            found << item;
        found << reportEntries(item.children);
    }
    return found;
}

QList<frmReportRange*> rangeWindows(shell::frmMain& main) {
    QList<frmReportRange*> found;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (auto* w = qobject_cast<frmReportRange*>(sub->widget()))
            found << w;
    return found;
}

} // namespace

class tst_ReportRange : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        writeStandIns(m_folder);
        data::setApplicationFolder(m_folder.path(""));
    }
    void cleanupTestCase() { data::setApplicationFolder({}); }
    void init();
    void cleanup();

    void eachKindGetsItsValues_data();
    void eachKindGetsItsValues();
    void theStartMayNotFollowTheEnd();
    void aMissingFileIsReportedBeforeAnythingOpens_data();
    void aMissingFileIsReportedBeforeAnythingOpens();
    void kindsWithoutAReportDoNothing();
    void everyEntryRetargetsTheOneWindow();
    void escapeCloses();

private:
    // Outlives every test, so the report files are written only once, in initTestCase.
    testsupport::ReportFolder m_folder;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<SessionFixture> m_session;
};

void tst_ReportRange::init() {
    m_db = std::make_unique<TestDatabase>();
    // The user id and name given here show up in the expected values, for example in PRINTEDBY, in
    // P7 of the monthly report and in P4 of the films report.
    m_session = std::make_unique<SessionFixture>(*m_db, "E001", "CLERK, TEST");
    // Set after the fixture exists, so they land in the session that the fixture just installed.
    data::currentSession().hospitalName = kHospital;
    data::currentSession().hospitalAddress = kAddress;
}

void tst_ReportRange::cleanup() {
    // The session is reset before the database it was built from.
    m_session.reset();
    m_db.reset();
}

void tst_ReportRange::eachKindGetsItsValues_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("patientType");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("modal");

    const QDate june20(2012, 6, 20);
    const QDate july15(2012, 7, 15);
    const QString start = "06/20/2012";
    const QString end = "07/15/2012";
    const QString user = "PRINTEDBY=CLERK, TEST";
    const QString table = "RADIOLOGY.dbo.tbMammoMaster";
    // A range over two months is the end date's month.
    const QString july = QLocale::system().monthName(7);
    QVERIFY(july != QLocale::system().monthName(6));

    // Only the audit logs on to "Radiology" with a mixed-case location, leaves P1 and P2 empty,
    // and sets a report title of its own.
    QTest::newRow("1 audit") << 1 << "" << june20 << july15 << "Mammo_Audit.rpt"
                             << "Radiology"
                             << "Radiology.dbo.tbMammoMaster"
                             << named(numbered(6),
                                      {"", "", "Mammogram Audit Report", "MM", start, end}) +
                                    QStringList{"SPARE=", user}
                             << "Mammogram Audit Report" << true;
    // The transactions report is the only kind shown without waiting, and its parameters are
    // filled by name.
    QTest::newRow("2 transactions") << 2 << "" << june20 << july15 << "MammoTrans.rpt"
                                    << "RADIOLOGY" << table
                                    << named({"HOSPITAL", "ADDRESS", "@BEGINDATE", "@ENDDATE"},
                                             {kHospital, kAddress, start, end}) +
                                           QStringList{"SPARE=", user}
                                    << "TRANSACTION REPORT" << false;
    // The log-on database differs from the table's RADIOLOGY location.
    QTest::newRow("5 statistics, logged on to CARDIO")
        << 5 << "" << june20 << july15 << "StatisticalReport.rpt"
        << "CARDIO" << table
        << named(numbered(4), {start, end, kHospital, kAddress}) + QStringList{"SPARE=", user}
        << "STATISTICAL REPORT" << true;
    // One row for each patient type; the type that was set lands in P5.
    for (const QString type : {"I", "O"})
        QTest::addRow("11 logbook %s", qPrintable(type))
            << 11 << type << june20 << july15 << "rptLogBook.rpt"
            << "RADIOLOGY" << table
            << named(numbered(5), {kHospital, kAddress, start, end, type}) +
                   QStringList{"SPARE=", user}
            << "Patients' Logbook" << true;
    // P1 holds the end date's month name, and P7 holds the user id from the session.
    QTest::newRow("12 monthly, over two months")
        << 12 << "" << june20 << july15 << "RadioTrans.rpt"
        << "RADIOLOGY" << table
        << named(numbered(7), {july, start, end, "MM", kHospital, kAddress, "E001"}) +
               QStringList{"SPARE=", user}
        << "Monthly Report" << true;
    QTest::newRow("13 films") << 13 << "" << june20 << july15 << "RadioDailyFilm.rpt"
                              << "RADIOLOGY" << table
                              << named(numbered(6),
                                       {start, kHospital, kAddress, "CLERK, TEST", "MM", end}) +
                                     QStringList{"SPARE=", user}
                              << "Radio Daily Film" << true;
    // Both census kinds get a one-day range and pass the end date as both P1 and P2; start equal
    // to end is accepted.
    for (const auto& [kind, file] :
         {std::pair{14, QString("Radiology_CensusReport.rpt")},
          std::pair{15, QString("Radiology_CensusReportPerSection.rpt")}})
        QTest::addRow("%d census, one day", kind)
            << kind << "" << july15 << july15 << file << "RADIOLOGY" << table
            << named(numbered(6),
                     {end, end, "MM", kHospital, kAddress, "Mammogram Section Patient Census"}) +
                   QStringList{"SPARE=", user}
            << "Census Report" << true;
}

void tst_ReportRange::eachKindGetsItsValues() {
    QFETCH(int, kind);
    QFETCH(QString, patientType);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, file);
    QFETCH(QString, database);
    QFETCH(QString, location);
    QFETCH(QStringList, values);
    QFETCH(QString, caption);
    QFETCH(bool, modal);

    ui::MsgBoxRecorder messages;
    frmReportRange range;
    range.setReportType(kind);
    range.setPatientType(patientType);
    range.show();
    setRange(range, start, end);
    const std::optional<Shown> shown = viewReport(range);
    // If no report appeared, the failure shows the text of any message that was raised instead.
    QVERIFY2(shown, qPrintable(messages.texts().join('\n')));
    QVERIFY(messages.shown().isEmpty());
    QCOMPARE(shown->file, file);
    QCOMPARE(shown->logOnDatabase, database);
    QCOMPARE(shown->location, location);
    QCOMPARE(shown->values, values);
    QCOMPARE(shown->caption, caption);
    QCOMPARE(shown->modal, modal);
    // Only the audit sets a title; every other kind keeps the "Test" title from the report file.
    QCOMPARE(shown->title,
             kind == 1 ? QString("Mammogram Audit Report") : QString("Test")); // only the audit's
    // A report the window waits for shows the hourglass over the window
    // meanwhile, and has no group tree; one it does not wait for keeps what
    // it was given (no refresh).
    QCOMPARE(shown->hourglass, modal);
    QCOMPARE(shown->groupTree, !modal);
    QCOMPARE(shown->refreshButton, modal);
    // Once the report is closed, the cursor is back to the arrow and no report is left current.
    QCOMPARE(range.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(data::CurrentReport(), nullptr);
}

void tst_ReportRange::theStartMayNotFollowTheEnd() {
    ui::MsgBoxRecorder messages;
    frmReportRange range;
    range.setReportType(14);
    range.show();
    // A start one day after the end raises one message and opens no report.
    setRange(range, QDate(2012, 7, 16), QDate(2012, 7, 15));
    QVERIFY(!viewReport(range));
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown()[0].text, QString("End date must be greater than start date."));
    QCOMPARE(messages.shown()[0].icon(), int(ui::vbExclamation));
    QCOMPARE(messages.shown()[0].title, ui::appTitle());
    // The dates stay as entered.
    QCOMPARE(range.findChild<QDateEdit*>("dtpStart")->date(), QDate(2012, 7, 16));
    QCOMPARE(range.findChild<QDateEdit*>("dtpEnd")->date(), QDate(2012, 7, 15));
}

void tst_ReportRange::aMissingFileIsReportedBeforeAnythingOpens_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("tested");
    QTest::newRow("5") << 5 << "StatisticalReport.rpt" << true;
    QTest::newRow("11") << 11 << "rptLogBook.rpt" << true;
    QTest::newRow("12") << 12 << "RadioTrans.rpt" << true;
    QTest::newRow("13") << 13 << "RadioDailyFilm.rpt" << true;
    QTest::newRow("14") << 14 << "Radiology_CensusReport.rpt" << true;
    QTest::newRow("15") << 15 << "Radiology_CensusReportPerSection.rpt" << true;
    // The audit and the transactions open their files untested: the
    // engine's own error is shown.
    QTest::newRow("1") << 1 << "Mammo_Audit.rpt" << false;
    QTest::newRow("2") << 2 << "MammoTrans.rpt" << false;
}

void tst_ReportRange::aMissingFileIsReportedBeforeAnythingOpens() {
    QFETCH(int, kind);
    QFETCH(QString, file);
    QFETCH(bool, tested);
    // An empty folder, so the file for every kind is absent.
    testsupport::ReportFolder empty;
    data::setApplicationFolder(empty.path(""));
    // The scope guard puts m_folder back even when a failed check ends the test early.
    const auto restore = qScopeGuard([this] { data::setApplicationFolder(m_folder.path("")); });
    ui::MsgBoxRecorder messages;
    frmReportRange range;
    range.setReportType(kind);
    // A patient type is set so that the logbook kind has one to use.
    range.setPatientType("I");
    range.show();
    QVERIFY(!viewReport(range));
    QCOMPARE(messages.shown().size(), 1);
    const ui::ShownMessage& shown = messages.shown()[0];
    QCOMPARE(shown.icon(), int(ui::vbCritical));
    // The expected path is the application folder joined to the file name by "/".
    const QString path = data::ApplicationFolder() + "/" + file;
    if (tested) {
        QCOMPARE(shown.text,
                 "The file " + path + " does not exists. Please inform Technical Support.");
        QCOMPARE(shown.title, QString("Mammo 1.0"));
    } else {
        // These kinds show the report engine's own error, which still names the file.
        QVERIFY2(!shown.text.contains("Please inform Technical Support"), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(file), qPrintable(shown.text));
    }
    QCOMPARE(range.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(data::CurrentReport(), nullptr);
}

void tst_ReportRange::kindsWithoutAReportDoNothing() {
    ui::MsgBoxRecorder messages;
    frmReportRange range;
    // Each of these kinds opens no report and raises no message.
    for (int kind : {0, 6, 7, 9, 10}) {
        range.setReportType(kind);
        QVERIFY(!viewReport(range));
    }
    QVERIFY(messages.shown().isEmpty());
}

void tst_ReportRange::everyEntryRetargetsTheOneWindow() {
    // Routes are registered before frmMain runs any menu entry.
    shell::registerScreenRoutes();
    shell::frmMain main;
    main.show();
    const QList<shell::MenuItem> entries = reportEntries(shell::mainMenu());
    // Every entry in the menu tree with command "report" is counted, and the test expects 13 of
    // them.
    QCOMPARE(entries.size(), 13);

    // The first entry to open it names it, unless it gives no caption.
    const shell::MenuItem& logbook = entries[11];
    QCOMPARE(logbook.caption, QString("InPatient"));
    main.run(logbook);
    QCOMPARE(rangeWindows(main).size(), 1);
    QCOMPARE(rangeWindows(main)[0]->windowTitle(), QString("Range"));
    QCOMPARE(rangeWindows(main)[0]->reportType(), 11);
    QCOMPARE(rangeWindows(main)[0]->patientType(), QString("I"));
    QPointer<frmReportRange> window = rangeWindows(main)[0];

    // Tracks the caption last passed by an entry; an entry without passCaption leaves the title
    // unchanged.
    QString caption = "Range";
    for (const shell::MenuItem& entry : entries) {
        main.run(entry);
        QCOMPARE(rangeWindows(main).size(), 1);
        QCOMPARE(rangeWindows(main)[0], window.data());
        if (entry.passCaption)
            caption = entry.caption;
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->reportType(), entry.reportType);
        // The patient type stays until a logbook entry changes it.
        QCOMPARE(window->patientType(),
                 entry.caption == "OutPatient" ? QString("O") : QString("I"));
        // The audit entry's caption also becomes the title of the MDI child window that holds the
        // range window.
        if (entry.caption == "&Audit Report") {
            QCOMPARE(window->windowTitle(), QString("&Audit Report"));
            QCOMPARE(window->parentWidget()->windowTitle(), QString("&Audit Report"));
        }
    }
    // Closed, it opens anew.
    window->close();
    QApplication::processEvents();
    // QTRY_VERIFY polls, because the window is deleted only after closing, not during close().
    QTRY_VERIFY(window.isNull());
    // After the close, the first entry builds a new window, whose patient type starts empty.
    main.run(entries[0]);
    QCOMPARE(rangeWindows(main).size(), 1);
    QCOMPARE(rangeWindows(main)[0]->windowTitle(), QString("&Audit Report"));
    QCOMPARE(rangeWindows(main)[0]->patientType(), QString());
}

void tst_ReportRange::escapeCloses() {
    auto* range = new frmReportRange;
    // Closing now deletes the window, and QPointer turns null once it is gone.
    range->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmReportRange> watched = range;
    range->show();
    QTest::keyClick(range, Qt::Key_Escape);
    // Escape closes the window; the deletion that follows is awaited by polling.
    QTRY_VERIFY(watched.isNull());
}

QTEST_MAIN(tst_ReportRange)
#include "tst_reportrange.moc"
