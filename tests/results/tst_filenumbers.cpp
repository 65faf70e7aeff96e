/*
 * Drives the file-number part of the result-entry window against a test database. It covers four
 * behaviours: the New button offering the next number from the section's counter row, the question
 * loop when that row is missing, Save registering the typed number and advancing the counter, and
 * the check of a typed number against whoever already holds it. It also covers a request whose
 * stored number is shown with both buttons off. Most cases open request R1 through
 * OpenResultWindow with a settings row built by setUp. The rest build TestDatabase and Desk by
 * hand so that message answers or lookup entries can be queued before the window opens.
 */
#include "src/results/frmResultEntry.h"
#include "tests/results/ResultWindowFixture.h"

#include <QtTest>

using namespace resultwindows;
using results::frmResultEntry;
using testsupport::TestDatabase;

namespace {

// Builds the settings row for section 'MM' with counter and prefix placed as text inside quotes,
// so an empty counter is stored as an empty string rather than left out; the row for a new
// section's empty counter depends on that.
QString setUp(const QString& counter, const QString& prefix) {
    return "INSERT INTO RADIOLOGY.tbRadioSetup (SectionCode, FileNumber, FileNoPrefix) VALUES "
           "('MM', '" +
           counter + "', '" + prefix + "')";
}

// The three widgets every case checks, found by object name: the number box, the New button and
// the Save button.
struct Box {
    QLineEdit* number;
    QPushButton* newButton;
    QPushButton* save;
};

Box box(frmResultEntry& window) {
    return {part<QLineEdit>(window, "txtXrayNo"), part<QPushButton>(window, "cmdNewFileNo"),
            part<QPushButton>(window, "cmdOk")};
}

// Reads back the stored counter of section 'MM'; rows are joined with ';', so a duplicate settings
// row would show as two values and fail any comparison against a single number, and no row gives
// an empty string.
QString counter(data::Connection& connection) {
    return testsupport::rowTexts(
               connection.run("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE SectionCode "
                              "= 'MM'"))
        .join(';');
}

} // namespace

class tst_FileNumbers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }

    void newOffersTheNextNumber_data();
    void newOffersTheNextNumber();
    void withoutSettingsNewAsks_data();
    void withoutSettingsNewAsks();
    void saveRegistersAndAdvancesEachTime();
    void anEmptyBoxRegistersNothing();
    void aTypedNumberIsChecked_data();
    void aTypedNumberIsChecked();
    void anExamOfSectionHShowsThePatientsNumber();
};

void tst_FileNumbers::newOffersTheNextNumber_data() {
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("offered");
    // Counter 0 with no prefix: the offer is 0 + 1 = 1, shown without padding.
    QTest::newRow("no prefix, counter 0") << "0"
                                          << ""
                                          << "1";
    // Prefix and number are joined as they are: counter 9 gives 'MF-' followed by 9 + 1, so
    // 'MF-10', with no leading zeros.
    QTest::newRow("a prefix, no zero fill") << "9"
                                            << "MF-"
                                            << "MF-10";
    // Counted on past what 16 bits hold.
    QTest::newRow("past 32767") << "32767"
                                << ""
                                << "32768";
    // An empty counter counts as 0, so the offer is 'M' followed by 0 + 1, giving 'M1'.
    QTest::newRow("a new section's empty counter") << ""
                                                   << "M"
                                                   << "M1";
}

void tst_FileNumbers::newOffersTheNextNumber() {
    QFETCH(QString, counter);
    QFETCH(QString, prefix);
    QFETCH(QString, offered);
    OpenResultWindow<frmResultEntry> open("R1", setUp(counter, prefix));
    Desk& desk = *open.desk;
    frmResultEntry& window = open.window;
    const Box b = box(window);
    // Both buttons start enabled; after New only Save stays enabled, so a second number cannot be
    // generated in the same window.
    QVERIFY(b.newButton->isEnabled() && b.save->isEnabled());
    // Drops the commands sent while opening, so the comparison below sees only what New sends.
    desk.session.clearCommands();
    b.newButton->click();
    QCOMPARE(b.number->text(), offered);
    // New sends exactly one command, the setup procedure for section 'MM', and no update
    // procedure; the number is registered only by Save.
    QCOMPARE(desk.session.commands(), QStringList{"Radiology..Sp_RadioFileNoSetup 'MM'"});
    QCOMPARE(desk.messages.texts(), QStringList{"New File Number Generated!"});
    QVERIFY(!b.newButton->isEnabled());
    QVERIFY(b.save->isEnabled());
}

// No settings: the message all the same, then the question; "Yes" asks the
// settings again, "No" gives up with both buttons enabled.
void tst_FileNumbers::withoutSettingsNewAsks_data() {
    QTest::addColumn<QList<int>>("answers"); // one for each box shown
    QTest::addColumn<QStringList>("messages");
    const QString generated = "New File Number Generated!";
    const QString ask = "Do you want to generate a new File Number?";
    // Each answer is taken by the next box shown: OK closes the generated message, No declines the
    // question, and the cancellation message is the third box.
    QTest::newRow("no") << QList<int>{ui::vbOK, ui::vbNo}
                        << QStringList{generated, ask, "User cancelled the transaction!"};
    // Yes sends the flow round again, so the generated message and the question each appear twice
    // before No ends it.
    QTest::newRow("yes, then no") << QList<int>{ui::vbOK, ui::vbYes, ui::vbOK, ui::vbNo}
                                  << QStringList{generated, ask, generated, ask,
                                                 "User cancelled the transaction!"};
}

void tst_FileNumbers::withoutSettingsNewAsks() {
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, messages);
    TestDatabase db;
    // Only kFixture is loaded, so there is no settings row for the section; that is what makes New
    // ask instead of offering a number.
    db.load(kFixture);
    Desk desk(db);
    // Answers must be queued before New is clicked, since the boxes appear during the click.
    for (int answer : answers)
        desk.messages.answer(answer);
    frmResultEntry window;
    window.openRequest("R1");
    const Box b = box(window);
    b.newButton->click();
    QCOMPARE(desk.messages.texts(), messages);
    // Index 1 is the first question in both rows; it must carry the Confirmation title, the
    // question icon and the second button as default.
    const ui::ShownMessage& question = desk.messages.shown().at(1);
    QCOMPARE(question.title, QString("Confirmation"));
    QCOMPARE(question.icon(), int(ui::vbQuestion));
    QVERIFY(question.style & ui::vbDefaultButton2);
    // Giving up leaves the number box empty and both buttons enabled, so New can be tried again.
    QCOMPARE(b.number->text(), QString());
    QVERIFY(b.newButton->isEnabled() && b.save->isEnabled());
}

void tst_FileNumbers::saveRegistersAndAdvancesEachTime() {
    OpenResultWindow<frmResultEntry> open("R1", setUp("0", ""));
    Desk& desk = *open.desk;
    frmResultEntry& window = open.window;
    const Box b = box(window);
    // The trailing blank is typed deliberately: the update command below carries 'A-77', so the
    // number is trimmed before it is sent.
    b.number->setText("A-77 ");
    desk.session.clearCommands();
    // Clicked twice on the same number: each click registers and advances again, since nothing
    // disables Save after the first.
    b.save->click();
    b.save->click();
    // One save sends the update with section, number, hospital number and the patient's three
    // names, then the setup procedure with '1'; two saves send this pair twice.
    const QStringList once{
        "RADIOLOGY..spRadio_FileNumUpdate 'MM','A-77','T0001','SANTOS','ANA','CRUZ'",
        "Radiology..Sp_RadioFileNoSetup 'MM','1'"};
    QCOMPARE(desk.session.commands(), once + once);
    QCOMPARE(desk.messages.texts(), (QStringList{"File Number Saved!", "File Number Saved!"}));
    // Counter 0 advanced once per save gives 2, though each save sent the same '1'.
    QCOMPARE(counter(desk.session.connection()), QString("2"));
    // Two saves of the same number for the same patient still leave a single row in the
    // file-number table.
    QCOMPARE(testsupport::rowTexts(desk.session.connection().run(
                 "SELECT FileNum, HospNum FROM RADIOLOGY..tbMammoFileNum")),
             QStringList{"A-77|T0001"});
    // The buttons stay as they were.
    QVERIFY(b.newButton->isEnabled() && b.save->isEnabled());
}

void tst_FileNumbers::anEmptyBoxRegistersNothing() {
    // Counter starts at 4 so that the unchanged value at the end shows no advance happened.
    OpenResultWindow<frmResultEntry> open("R1", setUp("4", ""));
    Desk& desk = *open.desk;
    frmResultEntry& window = open.window;
    desk.session.clearCommands();
    box(window).save->click();
    // An empty box is refused before anything reaches the server: one message, no commands,
    // counter still 4.
    QCOMPARE(desk.messages.texts(), QStringList{"No file number found!"});
    QCOMPARE(desk.session.commands(), QStringList{});
    QCOMPARE(counter(desk.session.connection()), QString("4"));
}

void tst_FileNumbers::aTypedNumberIsChecked_data() {
    QTest::addColumn<QString>("holder");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focused");
    // The question names the holder from the lookup entry inserted below: number F-5 and that
    // entry's three names.
    const QString asked = "The File Num. F-5 is assigned to REYES, LINA DIAZ. Do you want to "
                          "continue to use this number?";
    // No holder: no lookup entry, no question, and focus moves on to the doctor code.
    QTest::newRow("free") << "" << 0 << QStringList{} << "txtDoctorID";
    // T0001 is the hospital number of request R1's patient, so a number already held by this
    // patient is accepted without asking.
    QTest::newRow("this patient's own") << "T0001" << 0 << QStringList{} << "txtDoctorID";
    // Held by another patient: Yes keeps the number and moves on, No leaves focus in the number
    // box.
    QTest::newRow("another's, used")
        << "H9" << int(ui::vbYes) << QStringList{asked} << "txtDoctorID";
    QTest::newRow("another's, not used")
        << "H9" << int(ui::vbNo) << QStringList{asked} << "txtXrayNo";
}

void tst_FileNumbers::aTypedNumberIsChecked() {
    QFETCH(QString, holder);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(QString, focused);
    TestDatabase db;
    db.load(kFixture);
    Desk desk(db);
    // Only rows with a holder get a lookup entry, so the free row finds nothing for F-5.
    if (!holder.isEmpty())
        desk.codes.fileNumbers.insert("F-5", {"F-5", holder, "REYES", "LINA", "DIAZ"});
    // An answer of 0 means no box is expected, so nothing is queued.
    if (answer)
        desk.messages.answer(answer);
    frmResultEntry window;
    window.openRequest("R1");
    // Shown and active so that key clicks and focus reach the widgets and focusWidget reflects the
    // window.
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const Box b = box(window);
    b.number->setFocus();
    QTest::keyClick(b.number, Qt::Key_Return); // an empty box asks nothing
    // fileNumbersLookedUp records each number looked up; it stays empty after Enter on an empty
    // box.
    QCOMPARE(desk.codes.fileNumbersLookedUp, QStringList{});
    QTest::keyClicks(b.number, "F-5");
    QTest::keyClick(b.number, Qt::Key_Return);
    QCOMPARE(desk.codes.fileNumbersLookedUp, QStringList{"F-5"});
    QCOMPARE(desk.messages.texts(), messages);
    // Focus after Enter separates the rows: txtDoctorID when the number is kept, txtXrayNo when
    // the user refuses it.
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
}

void tst_FileNumbers::anExamOfSectionHShowsThePatientsNumber() {
    TestDatabase db;
    // kFixture plus a settings row and a file-number row for hospital number H2, the patient of
    // request R2, so opening R2 finds H-12 as that patient's number.
    db.load(QString(kFixture) + ";\n" + setUp("0", "") +
            ";\nINSERT INTO RADIOLOGY.tbMammoFileNum (FileNum, HospNum, LastName, FirstName, "
            "MiddleName, UpdatedDate) VALUES ('H-12', 'H2', 'GARCIA', 'NORA', 'LIM', "
            "'2025-01-01 00:00:00')");
    Desk desk(db);
    frmResultEntry window;
    window.openRequest("R2");
    const Box b = box(window);
    // Opening R2 looks up the mammogram file by the patient's hospital number H2.
    QVERIFY(desk.session.commands().contains("Radiology..spRadio_GetMammoGram 'H2'"));
    QCOMPARE(b.number->text(), QString("H-12"));
    // With a number already on file, both New and Save start disabled.
    QVERIFY(!b.newButton->isEnabled());
    QVERIFY(!b.save->isEnabled());
    desk.session.clearCommands();
    // Save is enabled by hand only to see what it would send: the update carries 'XM' rather than
    // the 'MM' of the settings row, together with the stored number and the patient's names.
    b.save->setEnabled(true);
    b.save->click();
    QCOMPARE(desk.session.commands().value(0),
             QString("RADIOLOGY..spRadio_FileNumUpdate 'XM','H-12','H2','GARCIA','NORA','LIM'"));
}

QTEST_MAIN(tst_FileNumbers)
#include "tst_filenumbers.moc"
