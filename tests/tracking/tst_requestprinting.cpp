/*
 * Tests frmRequestPrinting, the modal window that lists the MM section's OPD request lines so that
 * a request form can be printed for one of them. RequestDesk gives each test a database loaded
 * with the OPD lines fixture, a session that records commands, a recorder that answers message
 * boxes, and the hospital details and assets folder the form needs. The helpers read the grid back
 * as request numbers with their hidden state and background colour. printLine drives a print,
 * closes whatever modal opens and notes what the report viewer showed. The checks cover the
 * procedure calls, the not-printed test and the mark, the question, and how search and "Show
 * Printed Request" reshape the list.
 */
#include "reportengine/ReportViewer.h"
#include "server/Backend.h"
#include "server/demo/DemoData.h"
#include "src/controls/FlexGrid.h"
#include "src/data/ReportPrinting.h"
#include "src/data/frmReport.h"
#include "src/tracking/frmRequestPrinting.h"
#include "src/ui/MsgBox.h"
#include "tests/reportengine/WhenModal.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"
#include "tests/tracking/OpdLinesFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using tracking::frmRequestPrinting;

namespace {

// The call with category 0 and no text. It is sent on opening, after a line is marked printed, and
// when "Show Printed Request" is ticked.
const QString kFullList = "RADIOLOGY..spRadio_OPDRequestPrinting '0', 'MM', ''";
// Background of a printed line in the full list; lines found by a search get none.
const QColor kLightOrange(255, 192, 128);

// The window's test is written in small letters, so windowCommands keeps it: it drops only
// commands that start with "SELECT " in capitals.
QString notPrintedTest(const QString& id, const QString& request) {
    return "select * from PATIENT_DATA..tbOPDCommunicationFile where Printed is null and IdNum = "
           "'" +
           id + "' and RequestNum = '" + request + "'";
}

QString markPrinted(const QString& id, const QString& request) {
    return "UPDATE PATIENT_DATA..tbOPDCommunicationFile set Printed = 'Y' where IdNum = '" + id +
           "' and RequestNum = '" + request + "'";
}

// db is declared before session, which is built on it, so members are set up in that order.
struct RequestDesk {
    testsupport::TestDatabase db;
    testsupport::SessionFixture session{db};
    ui::MsgBoxRecorder messages;

    // The printed form shows the hospital name and address at its top. The window looks for
    // RadioConsultation.rpt in the assets folder.
    RequestDesk() {
        db.load(testsupport::kOpdLinesFixture);
        data::SessionValues& values = data::currentSession();
        values.hospitalName = "CITY GENERAL HOSPITAL";
        values.hospitalAddress = "12 Rizal Avenue, Quezon City";
        data::setApplicationFolder(MAMMO_ASSETS_DIR);
    }
    // Empties the folder again, including after aMissingFormLeavesTheLineUnmarked points it at an
    // empty directory.
    ~RequestDesk() { data::setApplicationFolder(QString()); }

    // What the window sent: the commands less the form's own queries, which
    // the report engine runs through the session (each a SELECT in capitals,
    // where the window's test is written in small letters).
    QStringList windowCommands() const {
        QStringList sent;
        for (const QString& command : session.commands())
            if (!command.trimmed().startsWith("SELECT "))
                sent << command;
        return sent;
    }
    // The form's queries are all the commands less the window's ones, that is, the SELECTs in
    // capitals.
    int formQueries() const { return int(session.commands().size() - windowCommands().size()); }

    // The lines' printed marks, "request|item|mark".
    QStringList marks() {
        // rowTexts joins the cells with "|" and shows a null mark as "<NULL>", so an unprinted
        // line reads "9001|MM01|<NULL>".
        return testsupport::rowTexts(session.connection().run(
            "SELECT RequestNum, ItemID, Printed FROM PATIENT_DATA..tbOPDCommunicationFile "
            "ORDER BY RequestNum, ItemID"));
    }
};

controls::FlexGrid* list(QWidget* window) {
    return window->findChild<controls::FlexGrid*>("grdList");
}

// The data rows as "request number|shown", top to bottom.
QStringList rows(QWidget* window) {
    controls::FlexGrid* grid = list(window);
    QStringList out;
    // Grid row r is model row r - 1, because grid row 0 holds the headings.
    for (int r = 1; r < grid->rows(); ++r)
        out << grid->textMatrix(r, frmRequestPrinting::RequestNum) + "|" +
                   (grid->isRowHidden(r - 1) ? "hidden" : "shown");
    return out;
}

int rowOf(QWidget* window, const QString& request) {
    controls::FlexGrid* grid = list(window);
    for (int r = 1; r < grid->rows(); ++r)
        if (grid->textMatrix(r, frmRequestPrinting::RequestNum) == request)
            return r;
    // -1 when no row shows the request.
    return -1;
}

// Whether every cell of the row from column 1 on has the background.
bool rowIs(QWidget* window, int row, const QColor& back) {
    const QAbstractItemModel* model = list(window)->model();
    // Model column c is grid column c + 1, so grid column 0 is left out. An unset background reads
    // as an invalid QColor, which equals QColor(), so passing QColor() means "no colour".
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->index(row - 1, c).data(Qt::BackgroundRole).value<QColor>() != back)
            return false;
    return true;
}

// What the request form viewer showed, when one opened: its caption and the
// texts of its first page.
struct ShownForm {
    QString caption;
    QStringList texts;
};

// Prints the line of REQUEST and closes the viewer once it shows.
ShownForm printLine(frmRequestPrinting& window, const QString& request) {
    list(&window)->setRow(rowOf(&window, request));
    ShownForm shown;
    // The handler is set before the click because the viewer opens modally during it. Every modal
    // is closed, but only the report viewer's caption and first page are noted; that page is empty
    // if there is none.
    testsupport::whenModal([&shown](QWidget* modal) {
        if (auto* viewer = qobject_cast<data::frmReport*>(modal)) {
            shown.caption = viewer->windowTitle();
            shown.texts = viewer->viewer()->pageModel().pages.value(0).texts();
        }
        modal->close();
    });
    window.findChild<QPushButton*>("cmdPrint")->click();
    return shown;
}

void search(frmRequestPrinting& window, int category, const QString& typed) {
    // The category is set first. Each typed character then reaches the box on its own, and the
    // tests expect one search per keystroke.
    window.findChild<QComboBox*>("cmbCategory")->setCurrentIndex(category);
    QTest::keyClicks(window.findChild<QLineEdit*>("txtSearch"), typed);
}

} // namespace

class RequestPrintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        // Dialogs are then Qt widgets that the tests can find and close.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    // The window opens on the section's lines, newest first, with the
    // system's layout; the printed line is coloured and hidden, the current
    // row is the first one shown.
    void opensOnTheLinesNotYetPrinted() {
        RequestDesk desk;
        frmRequestPrinting window;
        // The window is never shown here; building it already sent the full list call.
        QCOMPARE(window.windowTitle(), QString("Printing of Request"));
        QVERIFY(window.isModal());
        QCOMPARE(window.findChild<QLabel*>("lblHeader")->text(),
                 QString("Request for Printing   "));
        QCOMPARE(desk.session.commands(), QStringList{kFullList});
        QCOMPARE(window.findChild<QComboBox*>("cmbCategory")->currentText(),
                 QString("1 - Last Name"));
        QVERIFY(!window.findChild<QCheckBox*>("chkShowPrinted")->isChecked());

        controls::FlexGrid* grid = list(&window);
        QCOMPARE(grid->cols(), 11);
        QStringList headings;
        for (int c = 0; c < grid->cols(); ++c)
            headings << grid->textMatrix(0, c);
        QCOMPARE(headings, (QStringList{"", "Hosp. No. ", "Adm. No. ", "Patient Name ",
                                        "Revenue ID ", "Item Code ", "Exam Name ", "Qty ",
                                        "Amount ", "Printed ", "Requestnum"}));
        // Column 0 and the revenue and item codes take no width, so they are hidden.
        QCOMPARE(grid->colWidth(0), 0);
        QCOMPARE(grid->colWidth(frmRequestPrinting::RevenueId), 0);
        QCOMPARE(grid->colWidth(frmRequestPrinting::ItemCode), 0);
        QVERIFY(grid->colWidth(frmRequestPrinting::PatientName) >= 3500);
        // Names, exams and amounts are left-aligned under centred headings.
        const QAbstractItemModel* model = grid->model();
        for (const int c : {frmRequestPrinting::PatientName, frmRequestPrinting::ExamName,
                            frmRequestPrinting::Amount, frmRequestPrinting::HospNum}) {
            const auto cell =
                model->index(0, c - 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            const auto heading = model->headerData(c - 1, Qt::Horizontal, Qt::TextAlignmentRole)
                                     .value<Qt::Alignment>();
            QCOMPARE(cell & Qt::AlignHorizontal_Mask,
                     c == frmRequestPrinting::HospNum ? Qt::AlignHCenter : Qt::AlignLeft);
            QCOMPARE(heading & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }

        // Newest first: 9003, 9001, then 9002, which is printed and so hidden though still in the
        // grid.
        QCOMPARE(rows(&window), (QStringList{"9003|shown", "9001|shown", "9002|hidden"}));
        QStringList cells;
        for (int c = 1; c < grid->cols(); ++c)
            cells << grid->textMatrix(3, c);
        // Row 3 is 9002: quantity as a whole number, amount with two decimals, Printed Y, request
        // number last.
        QCOMPARE(cells, (QStringList{"H2", "OP77", "O'BRIEN, MAE", "MM", "MM02", "SPOT VIEW", "2",
                                     "800.00", "Y", "9002"}));
        QCOMPARE(grid->textMatrix(1, frmRequestPrinting::PatientName), QString("DIAZ, LEA"));
        QVERIFY(rowIs(&window, 3, kLightOrange));
        QVERIFY(rowIs(&window, 1, QColor()));
        QVERIFY(rowIs(&window, 2, QColor()));
        // The current row is the first one shown.
        QCOMPARE(grid->row(), 1);
    }

    // A line printed once leaves the list: the test, the question, the form
    // with the line's values, the mark, the list again.
    void aLinePrintedOnceDropsOut() {
        RequestDesk desk;
        frmRequestPrinting window;
        // Clearing the log keeps only what printing sends; the Yes answer is set before the
        // question shows.
        desk.session.clearCommands();
        desk.messages.answer(ui::vbYes);
        const ShownForm form = printLine(window, "9001");
        QCOMPARE(desk.messages.texts(),
                 QStringList{"Do you wish to print the request form of the selected patient?"});
        QCOMPARE(desk.messages.shown()[0].style, int(ui::vbQuestion | ui::vbYesNo));
        QCOMPARE(desk.messages.shown()[0].title, QString("Mammo"));
        QCOMPARE(form.caption, QString("REQUESTFORM"));
        for (const char* text : {"CITY GENERAL HOSPITAL", "SANTOS, ANA REYES", "OP78", "H1",
                                 "SCREENING MAMMOGRAPHY", "DR. ROSA LIM"})
            QVERIFY2(form.texts.contains(text), qPrintable(text + (" in " + form.texts.join('|'))));
        // The form's three queries are left out here; the window itself sends only the test, the
        // mark and the reload.
        QCOMPARE(desk.windowCommands(), (QStringList{notPrintedTest("OP78", "9001"),
                                                     markPrinted("OP78", "9001"), kFullList}));
        QCOMPARE(desk.formQueries(), 3);
        QVERIFY(desk.marks().contains("9001|MM01|Y"));
        // Once marked, 9001 is hidden and coloured like 9002.
        QCOMPARE(rows(&window), (QStringList{"9003|shown", "9001|hidden", "9002|hidden"}));
        QVERIFY(rowIs(&window, 2, kLightOrange));
    }

    // "Show Printed Request" lists the printed lines in light orange (and
    // undoes a search); a printed line prints again without the question.
    void showPrintedBringsThemBackAndPrintsWithoutAsking() {
        RequestDesk desk;
        frmRequestPrinting window;
        // Searching first leaves a search in force, so the checks below can see that ticking the
        // box undoes it.
        search(window, 2, "OP7");
        desk.session.clearCommands();
        window.findChild<QCheckBox*>("chkShowPrinted")->setChecked(true);
        QCOMPARE(desk.session.commands(), QStringList{kFullList});
        QCOMPARE(window.findChild<QComboBox*>("cmbCategory")->currentIndex(), 0);
        QCOMPARE(window.findChild<QLineEdit*>("txtSearch")->text(), QString());
        QCOMPARE(rows(&window), (QStringList{"9003|shown", "9001|shown", "9002|shown"}));
        QVERIFY(rowIs(&window, 3, kLightOrange));

        desk.session.clearCommands();
        // A printed line asks nothing, yet the window still sends its test and marks the line
        // again.
        const ShownForm form = printLine(window, "9002");
        QVERIFY(desk.messages.shown().isEmpty());
        QCOMPARE(form.caption, QString("REQUESTFORM"));
        QVERIFY(form.texts.contains("O'BRIEN, MAE"));
        QCOMPARE(desk.windowCommands(), (QStringList{notPrintedTest("OP77", "9002"),
                                                     markPrinted("OP77", "9002"), kFullList}));
        QVERIFY(desk.marks().contains("9002|MM02|Y"));
    }

    // "No" prints nothing and changes nothing.
    void noLeavesTheLineUnmarked() {
        RequestDesk desk;
        frmRequestPrinting window;
        desk.session.clearCommands();
        desk.messages.answer(ui::vbNo);
        list(&window)->setRow(rowOf(&window, "9001"));
        window.findChild<QPushButton*>("cmdPrint")->click();
        QCOMPARE(desk.messages.texts(),
                 QStringList{"Do you wish to print the request form of the selected patient?"});
        // With No, only the test is sent: no mark and no reload.
        QCOMPARE(desk.session.commands(), QStringList{notPrintedTest("OP78", "9001")});
        QVERIFY(desk.marks().contains("9001|MM01|<NULL>"));
        QCOMPARE(rows(&window), (QStringList{"9003|shown", "9001|shown", "9002|hidden"}));
    }

    // Without the report file nothing is printed, and the line is not
    // marked: it stays in the list to be printed once the file is in place.
    void aMissingFormLeavesTheLineUnmarked() {
        RequestDesk desk;
        QTemporaryDir empty;
        // This is set before the window is built, so the form file is looked for in the empty
        // folder.
        data::setApplicationFolder(empty.path());
        frmRequestPrinting window;
        desk.session.clearCommands();
        desk.messages.answer(ui::vbYes);
        list(&window)->setRow(rowOf(&window, "9001"));
        window.findChild<QPushButton*>("cmdPrint")->click();
        const QString path = QDir(empty.path()).filePath("RadioConsultation.rpt");
        // The missing-file message comes after the question answered Yes, and its title differs
        // from the question's "Mammo".
        QCOMPARE(desk.messages.texts().last(),
                 "The file " + path + " does not exists. Please inform Technical Support.");
        QCOMPARE(desk.messages.shown().last().icon(), int(ui::vbCritical));
        QCOMPARE(desk.messages.shown().last().title, QString("Mammo 1.0"));
        // No mark is sent, but the full list is still reloaded.
        QCOMPARE(desk.session.commands(), (QStringList{notPrintedTest("OP78", "9001"), kFullList}));
        QVERIFY(desk.marks().contains("9001|MM01|<NULL>"));
        QCOMPARE(rows(&window), (QStringList{"9003|shown", "9001|shown", "9002|hidden"}));
    }

    // Every keystroke searches with the category's digit and the text typed
    // (capitals; an apostrophe types a blank); what a search finds is neither
    // coloured nor hidden, printed or not.
    void searchSendsTheCategoryAndTheText_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("found");
        const QString call = "RADIOLOGY..spRadio_OPDRequestPrinting '%1', 'MM', '%2'";
        // The digit sent is the combo index plus one. Each keystroke sends the text so far in
        // capitals: o, op, op7 give O, OP, OP7.
        QTest::newRow("2 - Adm. No.")
            << 1 << "op7"
            << QStringList{call.arg(2).arg("O"), call.arg(2).arg("OP"), call.arg(2).arg("OP7")}
            << QStringList{"9002|shown", "9001|shown"};
        // After the apostrophe the second search still sends O, so the trailing blank is not sent.
        QTest::newRow("1 - Last Name, an apostrophe typed as a blank")
            << 0 << "o'" << QStringList{call.arg(1).arg("O"), call.arg(1).arg("O")}
            << QStringList{"9002|shown"};
        // W finds only the walk-in's line, 9003.
        QTest::newRow("3 - Hosp. No., a walk-in")
            << 2 << "w" << QStringList{call.arg(3).arg("W")} << QStringList{"9003|shown"};
    }
    void searchSendsTheCategoryAndTheText() {
        QFETCH(int, category);
        QFETCH(QString, typed);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, found);
        RequestDesk desk;
        frmRequestPrinting window;
        desk.session.clearCommands();
        search(window, category, typed);
        QCOMPARE(desk.session.commands(), sent);
        QCOMPARE(rows(&window), found);
        // Found lines carry no colour, 9002 included, though it is printed.
        for (int r = 1; r < list(&window)->rows(); ++r)
            QVERIFY(rowIs(&window, r, QColor()));
        QVERIFY(desk.messages.shown().isEmpty());
    }

    void searchWithoutACategoryIsRefused() {
        RequestDesk desk;
        frmRequestPrinting window;
        desk.session.clearCommands();
        // Index -1 leaves no category, so one typed letter gives one refusal and no command.
        search(window, -1, "s");
        QCOMPARE(desk.messages.texts(), QStringList{"Choose a category before searching."});
        QCOMPARE(desk.messages.shown()[0].title, QString("ERROR"));
        QCOMPARE(desk.messages.shown()[0].icon(), int(ui::vbInformation));
        QVERIFY(desk.session.commands().isEmpty());
    }

    // The demonstration data holds lines printed and not yet printed, of
    // registered patients and a walk-in; the window is pictured with all of
    // them shown.
    void demoHoldsPrintedAndUnprintedLines() {
        testsupport::TestDatabase db;
        {
            auto backend = server::Backend::open(db.target(), server::Backend::Mode::OpenExisting);
            server::loadDemoData(*backend, 20261211, QDate(2026, 12, 11));
        }
        testsupport::SessionFixture session(db);
        frmRequestPrinting window;
        // The box is ticked before showing, so printed lines are listed too.
        window.findChild<QCheckBox*>("chkShowPrinted")->setChecked(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        controls::FlexGrid* grid = list(&window);
        int printed = 0;
        int waiting = 0;
        bool walkIn = false;
        for (int r = 1; r < grid->rows(); ++r) {
            (grid->textMatrix(r, frmRequestPrinting::Printed) == "Y" ? printed : waiting) += 1;
            walkIn = walkIn || grid->textMatrix(r, frmRequestPrinting::AdmNum).startsWith('T');
        }
        QVERIFY(printed > 0);
        QVERIFY(waiting > 0);
        QVERIFY(walkIn);
        // The saved picture is for a person to look at; the test only checks that the file exists.
        const QString picture = testsupport::savePicture(&window, "frmRequestPrinting");
        QVERIFY(QFileInfo::exists(picture));
    }
};

QTEST_MAIN(RequestPrintingTest)
#include "tst_requestprinting.moc"
