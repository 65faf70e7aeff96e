/*
 * Tests ReportViewer: page navigation with its actions, page box and group tree; the zoom choices;
 * printing and export through StubPrintService; the messages a failed export or a missing printer
 * shows; the display options; where a page shows on screen; and the toolbar's texts and icons.
 * ViewerFixture renders a three-page grouped report and counts how often its query runs. That
 * count shows whether printing, export and refresh reuse the shown pages or read the rows again.
 * Widgets and actions are found by object name.
 */
#include "reportengine/Report.h"
#include "reportengine/ReportViewer.h"
#include "src/ui/Icons.h"
#include "src/ui/MsgBox.h"
#include "tests/reportengine/ReportFixture.h"
#include "tests/reportengine/StubPrintService.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

using reportengine::Report;
using reportengine::ReportViewer;
using testsupport::reportXml;
using testsupport::rows;

namespace {

// Three pages: a group of 40 lines fills the 720 points of a page's body.
const char* const kGroups = R"(
<queries><query name="q" columns="grp n">SELECT grp, n FROM RADIOLOGY..x</query></queries>
<group name="g" on="{grp}">
  <groupHeader height="80"><field x="0" y="0" w="200" h="20" bold="true">"Group " &amp; {grp}</field></groupHeader>
</group>
<detail height="16"><field x="0" y="0" w="100" h="16">{n}</field></detail>)";

// Builds 120 rows in three groups of 40: n / 40 gives group A for 0 to 39, B for 40 to 79 and C
// for 80 to 119. Each group fills one page.
struct ViewerFixture {
    ViewerFixture() {
        QList<QVariantList> lines;
        for (int n = 0; n < 120; ++n)
            lines << QVariantList{QString(QChar('A' + n / 40)), n};
        // The members are built in declaration order before this body runs, so the folder and the
        // viewer already exist here.
        report = Report::open(folder.write("Groups.rpt", reportXml(kGroups)));
        report->setQueryRunner([this, lines](const QString&, const QString&) {
            // Counts every run of the query. viewReport below runs it once, so each test starts at
            // 1.
            ++queries;
            return rows({"grp", "n"}, lines);
        });
        viewer.resize(900, 700);
        viewer.setReportSource(report);
        viewer.viewReport();
        viewer.show();
    }
    QAction* action(const char* name) { return viewer.findChild<QAction*>(name); }

    testsupport::ReportFolder folder;
    std::shared_ptr<Report> report;
    int queries = 0;
    // Declared last, so the viewer is destroyed before the report and the folder it shows.
    ReportViewer viewer;
};

// Where page `page` (from 1) stands in the preview's view, in its viewport's
// coordinates.
QRect pageOnScreen(ReportViewer& viewer, int page) {
    // Each scene item without a parent is taken as one page. Sorting them by top turns a page
    // number from 1 into an index.
    auto* view = viewer.findChild<QGraphicsView*>();
    QList<QRectF> pages;
    for (QGraphicsItem* item : view->scene()->items())
        if (!item->parentItem())
            pages << item->sceneBoundingRect();
    std::sort(pages.begin(), pages.end(),
              [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
    return view->mapFromScene(pages.at(page - 1)).boundingRect();
}

} // namespace

class tst_ReportViewer : public QObject {
    Q_OBJECT

private slots:
    // Keeps Qt's own dialogs in use, so no native window blocks the test.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void navigatesThePages();
    void zooms_data();
    void zooms();
    void printsThroughThePrintDialog_data();
    void printsThroughThePrintDialog();
    void exports_data();
    void exports();
    void anExportThatCannotBeWrittenTellsTheUser_data();
    void anExportThatCannotBeWrittenTellsTheUser();
    void displayOptionsCanBeTurnedOff();
    void printingWithoutAPrinterTellsTheUser();
    void eachPageShowsFromItsTopLeftCorner();
    void theToolbarSaysWhatEachButtonDoes();
};

void tst_ReportViewer::navigatesThePages() {
    ViewerFixture f;
    QCOMPARE(f.viewer.pageCount(), 3);
    QCOMPARE(f.viewer.currentPage(), 1);
    auto* page = f.viewer.findChild<QSpinBox*>("spnPage");
    auto* count = f.viewer.findChild<QLabel*>("lblPageCount");
    QVERIFY(page && count);
    // On page 1, First and Previous are disabled, as Next and Last are on page 3.
    QCOMPARE(count->text().trimmed(), QString("of 3"));
    QVERIFY(!f.action("actFirstPage")->isEnabled());
    QVERIFY(!f.action("actPreviousPage")->isEnabled());

    f.action("actNextPage")->trigger();
    QCOMPARE(f.viewer.currentPage(), 2);
    QCOMPARE(page->value(), 2);
    f.action("actLastPage")->trigger();
    QCOMPARE(f.viewer.currentPage(), 3);
    QVERIFY(!f.action("actNextPage")->isEnabled());
    QVERIFY(!f.action("actLastPage")->isEnabled());
    f.action("actPreviousPage")->trigger();
    QCOMPARE(f.viewer.currentPage(), 2);
    f.action("actFirstPage")->trigger();
    QCOMPARE(f.viewer.currentPage(), 1);

    page->setValue(3);
    QCOMPARE(f.viewer.currentPage(), 3);

    // The group tree leads to the page a group starts on.
    auto* tree = f.viewer.findChild<QTreeWidget*>("treGroups");
    QVERIFY(tree && tree->isVisible());
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(tree->topLevelItem(1)->text(0), QString("B"));
    // Emitting the signal stands for a click on group B, which starts on the second page.
    emit tree->itemClicked(tree->topLevelItem(1), 0);
    QCOMPARE(f.viewer.currentPage(), 2);
    QVERIFY(f.viewer.pageModel().pages[1].hasText("Group B"));
}

void tst_ReportViewer::zooms_data() {
    QTest::addColumn<QString>("zoom");
    QTest::newRow("fit width") << "Fit width";
    QTest::newRow("fit page") << "Fit page";
    QTest::newRow("75%") << "75%";
    QTest::newRow("150%") << "150%";
}

void tst_ReportViewer::zooms() {
    QFETCH(QString, zoom);
    ViewerFixture f;
    auto* combo = f.viewer.findChild<QComboBox*>("cmbZoom");
    QVERIFY(combo);
    const int index = combo->findText(zoom);
    QVERIFY(index >= 0);
    const qreal before = f.viewer.zoomFactor();
    // Emitting textActivated acts as if the user picked this entry.
    emit combo->textActivated(zoom);
    QCOMPARE(f.viewer.zoom(), zoom);
    if (zoom.endsWith('%')) {
        // A percentage must change the factor from what the viewer opened with. Choosing Fit width
        // by name then brings it back.
        QVERIFY(f.viewer.zoomFactor() != before);
        f.viewer.setZoom("Fit width");
        QCOMPARE(f.viewer.zoom(), QString("Fit width"));
    }
}

void tst_ReportViewer::printsThroughThePrintDialog_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("printed") << true;
    QTest::newRow("cancelled") << false;
}

void tst_ReportViewer::printsThroughThePrintDialog() {
    QFETCH(bool, accept);
    ViewerFixture f;
    QTemporaryDir dir;
    testsupport::StubPrintService service;
    service.outputFile = dir.filePath("printed.pdf");
    service.acceptDialog = accept;
    f.action("actPrint")->trigger();
    // The stub records a single call, showing that the print dialog was asked for.
    QCOMPARE(service.calls, QStringList{"dialog:3"});
    // A file exists only if the dialog was accepted.
    QCOMPARE(QFile::exists(service.outputFile), accept);
    QCOMPARE(f.queries, 1); // printing what is shown reads nothing again
}

void tst_ReportViewer::exports_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("chosen"); // what the file chooser was asked for
    QTest::addColumn<QByteArray>("start");
    // The chosen column holds the kind of file and the suggested name, taken from the report
    // file's name.
    QTest::newRow("pdf") << "actExportPdf"
                         << "Export to PDF"
                         << "pdf:Groups.pdf" << QByteArray("%PDF-");
    QTest::newRow("excel") << "actExportExcel"
                           << "Export to Excel"
                           << "xlsx:Groups.xlsx" << QByteArray("PK\x03\x04"); // a zip
    // The rows: the heading, a group's heading, its lines.
    QTest::newRow("csv") << "actExportCsv"
                         << "Export to CSV"
                         << "csv:Groups.csv" << QByteArray("n\r\nGroup A\r\n0\r\n1\r\n");
}

void tst_ReportViewer::exports() {
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QString, chosen);
    QFETCH(QByteArray, start);
    ViewerFixture f;
    QTemporaryDir dir;
    testsupport::StubPrintService service;
    service.outputFile = dir.filePath("export");
    QAction* exportAction = f.action(qPrintable(action));
    QVERIFY(exportAction);
    QCOMPARE(exportAction->text(), caption);
    exportAction->trigger();
    QCOMPARE(service.calls, QStringList{chosen});
    QFile file(service.outputFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(start.size()), start);
    QCOMPARE(f.queries, 1); // what is shown is exported: nothing is read again
}

// The user is told why, and no file is left.
void tst_ReportViewer::anExportThatCannotBeWrittenTellsTheUser_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("pdf") << "actExportPdf";
    QTest::newRow("excel") << "actExportExcel";
    QTest::newRow("csv") << "actExportCsv";
}

void tst_ReportViewer::anExportThatCannotBeWrittenTellsTheUser() {
    QFETCH(QString, action);
    ViewerFixture f;
    QTemporaryDir dir;
    testsupport::StubPrintService service;
    // The gone directory does not exist, so the file cannot be written.
    service.outputFile = dir.filePath("gone/audit");
    ui::MsgBoxRecorder messages;
    f.action(qPrintable(action))->trigger();
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown()[0].icon(), int(ui::vbCritical));
    // The path in the message uses the platform's own separators.
    QVERIFY2(messages.shown()[0].text.startsWith("The file " +
                                                 QDir::toNativeSeparators(service.outputFile) +
                                                 " cannot be written: "),
             qPrintable(messages.shown()[0].text));
    // Neither a partial file nor the missing directory may be left behind.
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(f.viewer.isVisible());
}

void tst_ReportViewer::displayOptionsCanBeTurnedOff() {
    ViewerFixture f;
    auto* tree = f.viewer.findChild<QTreeWidget*>("treGroups");
    QAction* refresh = f.action("actRefresh");
    QVERIFY(tree->isVisible());
    QVERIFY(refresh->isVisible());
    // Refresh runs the query again, raising the count to 2.
    refresh->trigger();
    QCOMPARE(f.queries, 2);

    f.viewer.setDisplayGroupTree(false);
    f.viewer.setEnableRefreshButton(false);
    QVERIFY(!tree->isVisible());
    QVERIFY(!refresh->isVisible());
    // With the refresh button turned off, refresh() runs nothing.
    f.viewer.refresh();
    QCOMPARE(f.queries, 2); // a viewer without refresh keeps what it showed
    f.viewer.viewReport();
    QVERIFY(!tree->isVisible()); // and stays without the tree when shown again
}

void tst_ReportViewer::printingWithoutAPrinterTellsTheUser() {
    ViewerFixture f;
    testsupport::StubPrintService service;
    service.hasPrinter = false;
    service.showMessage = true;
    ui::MsgBoxRecorder messages;
    // print(false) goes to the default printer without a dialog. With no printer, the stub records
    // both steps and the user sees one warning.
    QVERIFY(!f.report->print(false));
    QCOMPARE(service.calls, (QStringList{"default", "no printer"}));
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown()[0].text, reportengine::noPrinterMessage());
    QCOMPARE(messages.shown()[0].icon(), int(ui::vbExclamation));

    // With a printer, the default one is used and no dialog is shown.
    QTemporaryDir dir;
    service.hasPrinter = true;
    service.outputFile = dir.filePath("default.pdf");
    service.calls.clear();
    QVERIFY(f.report->print(false));
    QCOMPARE(service.calls, QStringList{"default"});
    QVERIFY(QFile::exists(service.outputFile));
}

// A page fitted to the window's width is taller than the window: it opens,
// and each page is reached, at its top-left corner (the heading of a slip is
// what the clerk reads first), also after the window changes size.
void tst_ReportViewer::eachPageShowsFromItsTopLeftCorner() {
    ViewerFixture f;
    // Positions on screen mean something only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&f.viewer));
    auto* view = f.viewer.findChild<QGraphicsView*>();
    // The page is taller than the window and its top edge is at the window's
    // top (its box includes a thin shadow, a pixel or two outside the page).
    auto showsFromTheTop = [&](int page) {
        const QRect shown = pageOnScreen(f.viewer, page);
        const QRect viewport = view->viewport()->rect();
        // The page's box may start a pixel or two outside the page because of its shadow, hence
        // the -2 to 12 range at the top.
        return shown.height() > viewport.height() && shown.top() >= -2 && shown.top() <= 12 &&
               shown.left() >= -2 && shown.left() < viewport.width() / 4;
    };
    QTRY_VERIFY(showsFromTheTop(1));
    f.viewer.goToPage(2);
    QVERIFY(showsFromTheTop(2));
    f.viewer.goToPage(3);
    QVERIFY(showsFromTheTop(3));
    f.viewer.resize(700, 560);
    // Waiting lets the resize events go through before the page's place is polled.
    QTest::qWait(50);
    QTRY_VERIFY(showsFromTheTop(3));
}

void tst_ReportViewer::theToolbarSaysWhatEachButtonDoes() {
    ViewerFixture f;
    auto* bar = f.viewer.findChild<QToolBar*>("tlbViewer");
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    for (QAction* a : bar->actions())
        if (!a->isSeparator() && a->objectName().startsWith("act")) {
            QVERIFY2(!a->text().isEmpty(), qPrintable(a->objectName()));
            QVERIFY2(!a->toolTip().isEmpty() && a->toolTip() != a->text(),
                     qPrintable(a->objectName()));
        }
    // Equal cache keys show that each action uses the very icon the ui functions return.
    QCOMPARE(f.action("actPrint")->icon().cacheKey(), ui::printIcon().cacheKey());
    QCOMPARE(f.action("actExportPdf")->icon().cacheKey(), ui::pdfIcon().cacheKey());
    QCOMPARE(f.action("actExportExcel")->icon().cacheKey(), ui::excelIcon().cacheKey());
    QCOMPARE(f.action("actExportCsv")->icon().cacheKey(), ui::csvIcon().cacheKey());
    // Each export looks like its own kind of file.
    const QImage pdf = ui::pdfIcon().pixmap(32).toImage();
    QVERIFY(ui::excelIcon().pixmap(32).toImage() != pdf);
    QVERIFY(ui::csvIcon().pixmap(32).toImage() != pdf);
    QVERIFY(ui::csvIcon().pixmap(32).toImage() != ui::excelIcon().pixmap(32).toImage());
}

QTEST_MAIN(tst_ReportViewer)
#include "tst_reportviewer.moc"
