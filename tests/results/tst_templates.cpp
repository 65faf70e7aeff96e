/*
 * Checks the interpretation templates two ways: by calling the list and save procedures directly
 * against a test database loaded with three rows, and by driving the template window through its
 * named child controls. Each window test loads the same rows, opens a session fixture that records
 * every command the window sends, shows the window, and then compares the recorded commands, the
 * grid's rows and any recorded message boxes. The current result window is a process-wide setting.
 * init clears it before each test and ResultWindow sets it, so the insertion tests depend on that
 * order.
 */
#include "src/controls/FlexGrid.h"
#include "src/results/CurrentResultWindow.h"
#include "src/results/frmMammoIntrepretation.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"
#include "tests/support/Expect.h"
#include "tests/support/PickerParts.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using controls::FlexGrid;
using results::frmMammoIntrepretation;
using testsupport::TestDatabase;

namespace {

// Two templates have T codes and one has a description holding a percent sign. Together they let
// the searches check prefix matching on code and on description, and that a typed LIKE wildcard is
// matched literally.
const char* const kTemplates =
    "INSERT INTO RADIOLOGY.tbmminterpretation (code, description, interpretation) VALUES "
    "('T001', 'NORMAL BILATERAL', 'No mass is seen.');\n"
    "INSERT INTO RADIOLOGY.tbmminterpretation (code, description, interpretation) VALUES "
    "('T002', 'BENIGN CALCIFICATIONS', 'Coarse calcifications.');\n"
    "INSERT INTO RADIOLOGY.tbmminterpretation (code, description, interpretation) VALUES "
    "('X9', '100% FAT', 'The breast is fat.')";

// Expected rows as listed() renders them. A full listing orders them by description: '100% FAT',
// then 'BENIGN…', then 'NORMAL…'.
const QString kFat = "X9|100% FAT|The breast is fat.";
const QString kBenign = "T002|BENIGN CALCIFICATIONS|Coarse calcifications.";
const QString kNormal = "T001|NORMAL BILATERAL|No mass is seen.";

// The list's data rows, each as its three columns joined by "|".
QStringList listed(const FlexGrid& grid) {
    QStringList out;
    // Row 0 is the header row holding 'Code' and 'Description', so data starts at row 1. A grid
    // with only its header yields an empty list.
    for (int r = 1; r < grid.rows(); ++r)
        out << QStringList{grid.textMatrix(r, 0), grid.textMatrix(r, 1), grid.textMatrix(r, 2)}
                   .join('|');
    return out;
}

// A result window as far as the templates see it: its interpretation box.
struct ResultWindow {
    QWidget window;
    QTextEdit* box = new QTextEdit(&window);
    ResultWindow() {
        box->setObjectName("rtfInterpretation");
        // The box starts with text so the insertion test can show that templates are appended
        // after what is already there instead of replacing it.
        box->setPlainText("Findings:");
        // Once this object is destroyed, currentResultWindow() reads null again, which the
        // Enter-only test checks before relying on it.
        results::setCurrentResultWindow(&window);
    }
};

// Pointers to the template window's controls. findChild returns null for a name it cannot find, so
// a renamed control shows up as a null dereference in whichever test uses it.
struct Parts {
    QLineEdit* search;
    FlexGrid* list;
    QGroupBox* edit;
    QLineEdit* description;
    QPlainTextEdit* text;
    QLabel* code;
    QPushButton* add;
    QPushButton* modify;
    QPushButton* remove;
    QPushButton* save;
    QPushButton* hide;
};

// The brace initialiser fills the fields of Parts in declaration order, so the lookups must stay
// in that same order.
Parts parts(frmMammoIntrepretation& w) {
    return {w.findChild<QLineEdit*>("txtSearch"),
            w.findChild<FlexGrid*>("grdList"),
            w.findChild<QGroupBox*>("fraEdit"),
            w.findChild<QLineEdit*>("txtDescription"),
            w.findChild<QPlainTextEdit*>("txtInterpretation"),
            w.findChild<QLabel*>("lblCode"),
            w.findChild<QPushButton*>("cmdAdd"),
            w.findChild<QPushButton*>("cmdModify"),
            w.findChild<QPushButton*>("cmdDelete"),
            w.findChild<QPushButton*>("cmdSave"),
            w.findChild<QPushButton*>("cmdHide")};
}

} // namespace

class tst_Templates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }
    // Cleared before every test so that a result window left by an earlier test cannot receive
    // inserted text.
    void init() { results::setCurrentResultWindow(nullptr); }

    void procedureFinds_data();
    void procedureFinds();
    void procedureSaves();

    void opensCollapsedOnEveryTemplate();
    void typingSearchesAndNothingFoundKeepsTheList();
    void saveAfterAddSendsAnEmptyCode();
    void modifySavesThatTemplate();
    void deleteAsks_data();
    void deleteAsks();
    void insertingAppendsToTheCurrentResultWindow();
    void withoutAResultWindowEnterOnlyCloses();
};

// Each row gives the text passed to the list procedure and the rows it must return, in order.
void tst_Templates::procedureFinds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("every template, by description") << "" << QStringList{kFat, kBenign, kNormal};
    QTest::newRow("description begins with") << "norm" << QStringList{kNormal};
    // 'T00' matches by code. The two T rows come back in description order, BENIGN before NORMAL.
    QTest::newRow("code begins with") << "T00" << QStringList{kBenign, kNormal};
    QTest::newRow("a wildcard is taken literally") << "100%" << QStringList{kFat};
    QTest::newRow("nothing") << "QX" << QStringList{};
}

void tst_Templates::procedureFinds() {
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    TestDatabase db;
    db.load(kTemplates);
    data::Connection connection(db.open());
    // The search text is quoted as the single argument, the same form the window sends when it
    // opens.
    const server::Result r = connection.run("Radiology..Mammo_GetInterpretation '" + text + "'");
    // The column names are part of the contract, since the grid headers read Code and Description.
    QCOMPARE(r.columns, (QStringList{"Code", "Description", "Interpretation"}));
    QCOMPARE(testsupport::rowTexts(r), rows);
}

// A new template gets the code after the highest "T" code; a code changes
// that template; an unknown code is refused.
void tst_Templates::procedureSaves() {
    TestDatabase db;
    db.load(kTemplates);
    data::Connection connection(db.open());
    // T001 and T002 exist, so this row is stored as T003. X9 plays no part in choosing the number.
    connection.run("radiology..Mammo_SaveInterpretation'','DENSE','Dense tissue.'");
    connection.run("radiology..Mammo_SaveInterpretation'T001','NORMAL','Unremarkable.'");
    // Ordered by code, X9 sorts after the T codes, and T001 now carries the changed description
    // and text.
    QCOMPARE(testsupport::rowTexts(connection.run(
                 "SELECT code, description, interpretation FROM RADIOLOGY..tbmminterpretation "
                 "ORDER BY code")),
             (QStringList{"T001|NORMAL|Unremarkable.", kBenign, "T003|DENSE|Dense tissue.", kFat}));
    // caught runs the lambda and hands back the DbError it threw. QVERIFY(error) then checks that
    // the call did throw.
    const auto error = testsupport::caught<data::DbError>(
        [&] { connection.run("radiology..Mammo_SaveInterpretation'T404','A','B'"); });
    QVERIFY(error);
    QVERIFY2(error->description().contains("The interpretation template 'T404' does not exist."),
             qPrintable(error->description()));
}

void tst_Templates::opensCollapsedOnEveryTemplate() {
    TestDatabase db;
    db.load(kTemplates);
    testsupport::SessionFixture session(db);
    frmMammoIntrepretation window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const Parts p = parts(window);
    QCOMPARE(window.windowTitle(), QString("Mammo Interpretation"));
    // Opening sends exactly one command: the list procedure with an empty search, so the window
    // starts on every template.
    QCOMPARE(session.commands(), QStringList{"Radiology..Mammo_GetInterpretation ''"});
    QCOMPARE(listed(*p.list), (QStringList{kFat, kBenign, kNormal}));
    QCOMPARE(p.list->textMatrix(0, 0), QString("Code"));
    QCOMPARE(p.list->textMatrix(0, 1), QString("Description"));
    // Column 2 has zero width, so each row's interpretation text is held in the grid but not
    // shown. listed() still reads it.
    QCOMPARE(p.list->colWidth(1), 5000);
    QCOMPARE(p.list->colWidth(2), 0);
    QVERIFY(!window.isExpanded());
    QVERIFY(!p.edit->isVisible());
    // kCollapsedTwips is in twips, so the height is compared after the same ui::twips conversion.
    QCOMPARE(window.height(), ui::twips(frmMammoIntrepretation::kCollapsedTwips));
    QCOMPARE(QApplication::focusWidget(), p.search);
    // Without the close-button hint, the title bar offers no close control.
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

void tst_Templates::typingSearchesAndNothingFoundKeepsTheList() {
    TestDatabase db;
    db.load(kTemplates);
    testsupport::SessionFixture session(db);
    frmMammoIntrepretation window;
    window.show();
    const Parts p = parts(window);
    // keyClicks sends one key at a time and each keystroke runs a new search, so 'BE' yields
    // searches for 'B' and then 'BE'. mid(1) drops the opening search.
    QTest::keyClicks(p.search, "BE");
    QCOMPARE(session.commands().mid(1), (QStringList{"Radiology..Mammo_GetInterpretation 'B'",
                                                     "Radiology..Mammo_GetInterpretation 'BE'"}));
    QCOMPARE(listed(*p.list), QStringList{kBenign});
    // 'BEZ' finds nothing, and the grid keeps the previous result rather than emptying.
    QTest::keyClicks(p.search, "Z");
    QCOMPARE(listed(*p.list), QStringList{kBenign});
}

void tst_Templates::saveAfterAddSendsAnEmptyCode() {
    TestDatabase db;
    db.load(kTemplates);
    testsupport::SessionFixture session(db);
    ui::MsgBoxRecorder messages;
    frmMammoIntrepretation window;
    window.show();
    const Parts p = parts(window);
    QTest::keyClicks(p.search, "NORM");
    // Row 1 and Modify fill the edit fields with NORMAL BILATERAL. Add must then clear them, which
    // the three checks below prove.
    p.list->setRow(1);
    p.modify->click();
    p.add->click();
    QVERIFY(window.isExpanded());
    QCOMPARE(window.height(), ui::twips(frmMammoIntrepretation::kExpandedTwips));
    QCOMPARE(p.code->text(), QString());
    QCOMPARE(p.description->text(), QString());
    QCOMPARE(p.text->toPlainText(), QString());
    // The apostrophes check quoting. Each single quote is doubled in the command sent, and the
    // stored row reads back with single ones.
    p.description->setText("PATIENT'S OWN");
    p.text->setPlainText("The patient's films.");
    // Cleared so the comparison sees only what Save sends.
    session.clearCommands();
    p.save->click();
    // Save sends the save call with an empty code, then re-runs the list with an empty search,
    // even though the search box still reads NORM.
    QCOMPARE(session.commands(),
             (QStringList{"radiology..Mammo_SaveInterpretation'','PATIENT''S OWN','The "
                          "patient''s films.'",
                          "Radiology..Mammo_GetInterpretation ''"}));
    // Success is reported in a message box. The new row becomes T003 and lists last, because
    // 'PATIENT'S OWN' sorts after the other descriptions.
    QCOMPARE(messages.texts(), QStringList{"Successfully saved."});
    // Every template again, the search box keeping its text; still expanded.
    QCOMPARE(listed(*p.list),
             (QStringList{kFat, kBenign, kNormal, "T003|PATIENT'S OWN|The patient's films."}));
    QCOMPARE(p.search->text(), QString("NORM"));
    QVERIFY(window.isExpanded());
    // Hide collapses the edit area again.
    p.hide->click();
    QVERIFY(!window.isExpanded());
}

void tst_Templates::modifySavesThatTemplate() {
    TestDatabase db;
    db.load(kTemplates);
    testsupport::SessionFixture session(db);
    ui::MsgBoxRecorder messages;
    frmMammoIntrepretation window;
    window.show();
    const Parts p = parts(window);
    // Row 2 of the full list is BENIGN CALCIFICATIONS, so Modify loads T002.
    p.list->setRow(2);
    p.modify->click();
    QCOMPARE(p.code->text(), QString("T002"));
    QCOMPARE(p.description->text(), QString("BENIGN CALCIFICATIONS"));
    QCOMPARE(p.text->toPlainText(), QString("Coarse calcifications."));
    p.text->setPlainText("Coarse benign calcifications.");
    session.clearCommands();
    p.save->click();
    // With a code given, the save call carries T002, so that template is changed instead of a new
    // one being made.
    QCOMPARE(session.commands().value(0),
             QString("radiology..Mammo_SaveInterpretation'T002','BENIGN CALCIFICATIONS','Coarse "
                     "benign calcifications.'"));
    // value(1) is the second data row, where T002 sits in description order.
    QCOMPARE(listed(*p.list).value(1),
             QString("T002|BENIGN CALCIFICATIONS|Coarse benign calcifications."));
}

// answer is what the recorded message box returns to the delete question; rows is the list
// expected afterwards.
void tst_Templates::deleteAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("yes") << int(ui::vbYes) << QStringList{kFat, kNormal};
    QTest::newRow("no") << int(ui::vbNo) << QStringList{kFat, kBenign, kNormal};
}

void tst_Templates::deleteAsks() {
    QFETCH(int, answer);
    QFETCH(QStringList, rows);
    TestDatabase db;
    db.load(kTemplates);
    testsupport::SessionFixture session(db);
    ui::MsgBoxRecorder messages;
    // Set before the window exists, so the recorder hands this answer back when the window asks.
    messages.answer(answer);
    frmMammoIntrepretation window;
    window.show();
    const Parts p = parts(window);
    // Searching BEN leaves only T002 in the grid, so row 1 is the template to delete.
    QTest::keyClicks(p.search, "BEN");
    p.list->setRow(1);
    session.clearCommands();
    p.remove->click();
    QCOMPARE(messages.shown().value(0).text, QString("Are you sure you want to delete?"));
    QCOMPARE(messages.shown().value(0).buttons(), int(ui::vbYesNo));
    // The list is re-read with an empty search after either answer. The delete command is sent
    // before it only on Yes.
    QStringList sent{"Radiology..Mammo_GetInterpretation ''"};
    if (answer == ui::vbYes) {
        sent.prepend("delete from radiology..tbmminterpretation where code='T002'");
        // texts() holds the question at index 0 and the confirmation at index 1.
        QCOMPARE(messages.texts().value(1), QString("Successfully deleted."));
    }
    QCOMPARE(session.commands(), sent);
    // Because the list is re-read with an empty search, the grid shows every remaining template,
    // not just the BEN match.
    QCOMPARE(listed(*p.list), rows);
}

void tst_Templates::insertingAppendsToTheCurrentResultWindow() {
    TestDatabase db;
    db.load(kTemplates);
    testsupport::SessionFixture session(db);
    ResultWindow result;
    // Two windows in turn insert into the same result box, showing that each insertion appends and
    // ends with a line break.
    for (int i = 0; i < 2; ++i) {
        frmMammoIntrepretation window;
        window.show();
        const Parts p = parts(window);
        // Row 3 is NORMAL BILATERAL, whose text is 'No mass is seen.'
        p.list->setRow(3);
        p.list->setFocus();
        QTest::keyClick(p.list, Qt::Key_Return);
        // Enter both inserts the selected template and closes the window.
        QVERIFY(!window.isVisible());
    }
    // The expected text is written with CR LF breaks and then turned into LF, the breaks the box
    // reads back with.
    QCOMPARE(result.box->toPlainText(),
             QString("Findings:No mass is seen.\r\nNo mass is seen.\r\n").replace("\r\n", "\n"));
}

// Without a current result window, or once it has closed, Enter inserts
// nothing and closes the window.
void tst_Templates::withoutAResultWindowEnterOnlyCloses() {
    TestDatabase db;
    db.load(kTemplates);
    testsupport::SessionFixture session(db);
    { ResultWindow closed; }
    // The ResultWindow above has already been destroyed, so there is nowhere to insert.
    QCOMPARE(results::currentResultWindow(), nullptr);
    frmMammoIntrepretation window;
    window.show();
    const Parts p = parts(window);
    // Any row will do, since with no result window its text goes nowhere.
    p.list->setRow(1);
    p.list->setFocus();
    QTest::keyClick(p.list, Qt::Key_Return);
    QVERIFY(!window.isVisible());
}

// QTEST_MAIN creates a QApplication, which the widget tests need.
QTEST_MAIN(tst_Templates)
#include "tst_templates.moc"
