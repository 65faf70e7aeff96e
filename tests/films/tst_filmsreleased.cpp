/*
 * Drives the films-released window against a test database and checks what it shows when it opens
 * and what it sends and stores when it saves. Each test loads kFixture into a TestDatabase. It
 * then opens a SessionFixture on that database, which records the commands sent through it. Only
 * after that does it build an OpenWindow, so the window's loading commands are among those
 * recorded. Parts holds the window's child widgets, found by object name, and shown() joins them
 * into one "|"-separated string. recordedRelease() reads the stored release row back, so a save is
 * checked both as command text and as the data it left.
 */
#include "src/data/Connection.h"
#include "src/films/ReleaseTime.h"
#include "src/films/frmFilmsReleased.h"
#include "src/ui/MsgBox.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

using films::frmFilmsReleased;
using testsupport::TestDatabase;

namespace {

// R1: nothing released yet. R2: films handed over by a technologist. R3: a
// release recorded without a releaser.
const char* const kFixture =
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES "
    "('MM01', 'MAMMOGRAM BILATERAL', 'MM');\n"
    "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES "
    "('H1', 'SANTOS', 'ANA', 'LIM');\n"
    "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, "
    "PatientType, RequestDate) VALUES ('R1', 'OP1', 'H1', 'C100', 'MM01', 1500, 'O', "
    "'2026-03-01 09:05:00');\n"
    "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, "
    "PatientType, RequestDate) VALUES ('R2', 'OP2', 'H1', 'C101', 'MM01', 1500, 'O', "
    "'2026-03-01 09:10:00');\n"
    "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, "
    "PatientType, RequestDate) VALUES ('R3', 'OP3', 'H1', 'C102', 'MM01', 1500, 'O', "
    "'2026-03-01 09:15:00');\n"
    "INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, Position) VALUES "
    "('10051', 'DIAZ', 'LEA', 'RAD TECH');\n"
    "INSERT INTO RADIOLOGY.tbMammoFilmRelease (RequestNum, SectionID, FilmsReleased, ReleasedBy, "
    "FilmsReceivedBy, FilmOnly, ResultOnly, FilmResult, RecordedAt) VALUES ('R2', 'MM', "
    "'2026-03-04 22:30:15', '10051', 'JUAN DELA CRUZ', '1', '0', '0', '2026-03-04 22:31:00');\n"
    "INSERT INTO RADIOLOGY.tbMammoFilmRelease (RequestNum, SectionID, FilmsReleased, ReleasedBy, "
    "FilmsReceivedBy, FilmOnly, ResultOnly, FilmResult, RecordedAt) VALUES ('R3', 'MM', "
    "'2026-03-05 08:00:00', NULL, 'ANA SANTOS', '0', '1', '0', '2026-03-05 08:00:00')";

// The FilmsReleased time stored for R2, to the second. R2's RecordedAt is 45 seconds later, so a
// window that shows or saves kRecorded proves it used FilmsReleased and not RecordedAt.
const QDateTime kRecorded(QDate(2026, 3, 4), QTime(22, 30, 15));

// The command expected when the window loads a request: the section code 'MM' and the request
// number, quoted and pasted in as text.
QString loadRelease(const QString& request) {
    return "RADIOLOGY..spRadio_LoadRequest_Waste 'MM','" + request + "'";
}

// The command expected from a save. flags comes already quoted, in the order film only, result
// only, film and result, as in "'1','1','0'". The time goes through films::releaseTimeText, so the
// expected text has the window's own format. 'E001' is the releaser the tests expect, which is the
// user the session is logged in as, whatever releaser was loaded.
QString saveRelease(const QString& request, const QDateTime& when, const QString& receiver,
                    const QString& flags) {
    return "RADIOLOGY..spRadio_UpdateFilmsReleased 'MM','" + request + "','" +
           films::releaseTimeText(when) + "','E001','" + receiver + "'," + flags;
}

// Pointers to the window's own child widgets. They are not owned here and are valid only while
// that window lives.
struct Parts {
    QLabel* lastName;
    QLabel* firstName;
    QLabel* middleName;
    QLabel* request;
    QLabel* hospitalNumber;
    QLabel* admission;
    QLineEdit* receivedBy;
    QDateEdit* date;
    QTimeEdit* time;
    QCheckBox* resultOnly;
    QCheckBox* filmOnly;
    QCheckBox* filmAndResult;
    QLineEdit* releaserCode;
    QLabel* releaserName;
    QLabel* slip;
    QPushButton* save;
};

// Aggregate initialization is positional, so the names must stay in Parts' field order: lblIdNum
// fills admission and lblRefNum fills slip.
Parts parts(frmFilmsReleased& w) {
    return {w.findChild<QLabel*>("lblLastName"),      w.findChild<QLabel*>("lblFirstName"),
            w.findChild<QLabel*>("lblMiddleName"),    w.findChild<QLabel*>("lblRequestNum"),
            w.findChild<QLabel*>("lblHospNum"),       w.findChild<QLabel*>("lblIdNum"),
            w.findChild<QLineEdit*>("txtReceivedBy"), w.findChild<QDateEdit*>("dtpDate"),
            w.findChild<QTimeEdit*>("dtpTime"),       w.findChild<QCheckBox*>("chkResultOnly"),
            w.findChild<QCheckBox*>("chkFilmOnly"),   w.findChild<QCheckBox*>("chkFilmResult"),
            w.findChild<QLineEdit*>("txtReleasedBy"), w.findChild<QLabel*>("lblReleasedByName"),
            w.findChild<QLabel*>("lblRefNum"),        w.findChild<QPushButton*>("cmdSave")};
}

// What a row of the window shows, joined by "|": the patient, the request,
// the release and its releaser.
QString shown(const Parts& p) {
    // The boxes are listed as film, result, both, which differs from their order in Parts. For R2,
    // which has FilmOnly set, that part reads "film|-|-".
    return QStringList{p.lastName->text(),
                       p.firstName->text(),
                       p.middleName->text(),
                       p.request->text(),
                       p.hospitalNumber->text(),
                       p.admission->text(),
                       p.receivedBy->text(),
                       p.filmOnly->isChecked() ? "film" : "-",
                       p.resultOnly->isChecked() ? "result" : "-",
                       p.filmAndResult->isChecked() ? "both" : "-",
                       p.releaserCode->text(),
                       p.releaserName->text(),
                       p.slip->text()}
        .join('|');
}

// One "|"-joined string per stored release row of the request. Comparing against a one-item list
// therefore also checks that a save left exactly one row rather than adding a second.
QStringList recordedRelease(testsupport::SessionFixture& session, const QString& request) {
    return testsupport::rowTexts(session.connection().run(
        "SELECT FilmsReleased, ReleasedBy, FilmsReceivedBy, FilmOnly, ResultOnly, FilmResult "
        "FROM RADIOLOGY..tbMammoFilmRelease WHERE RequestNum = '" +
        request + "'"));
}

// The form in which the tests expect a stored datetime to come back from the database. It is kept
// apart from releaseTimeText, which builds the command's text.
QString storedTime(const QDateTime& when) {
    return when.toString("yyyy-MM-dd hh:mm:ss");
}

// The window on REQUEST, open and loaded.
struct OpenWindow {
    // Declared before p, so the window exists when p's initializer searches it.
    frmFilmsReleased window;
    Parts p;
    explicit OpenWindow(const QString& request)
        : p(parts(window)) {
        // The request is set before show(). By the time the constructor returns, the tests expect
        // the load command to have been sent.
        window.setRequestNum(request);
        window.show();
    }
    // Joins the two pickers into one value, so an expected release time is compared in a single
    // check.
    QDateTime pickers() const { return QDateTime(p.date->date(), p.time->time()); }
};

} // namespace

// Each test opens its own database, session and window, so no state carries from one test to the
// next.
class tst_FilmsReleased : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }

    void opensOnTheRecordedRelease_data();
    void opensOnTheRecordedRelease();
    void withoutARecordedTimeItOpensAtTheServerTime_data();
    void withoutARecordedTimeItOpensAtTheServerTime();
    void aRecordedReleaseKeepsItsTime();
    void savesTheReleaseWithTheUserLoggedIn_data();
    void savesTheReleaseWithTheUserLoggedIn();
    void picture();
};

// R3 has no ReleasedBy, so its row expects the logged-in user's code and name, E001 and CLERK,
// TEST, in that place, together with R3's 08:00 FilmsReleased time.
void tst_FilmsReleased::opensOnTheRecordedRelease_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QDateTime>("when");
    QTest::newRow("released by a technologist")
        << "R2"
        << "SANTOS|ANA|LIM|R2|H1|OP2|JUAN DELA CRUZ|film|-|-|10051|DIAZ, LEA|C101" << kRecorded;
    QTest::newRow("recorded without a releaser: the user logged in")
        << "R3"
        << "SANTOS|ANA|LIM|R3|H1|OP3|ANA SANTOS|-|result|-|E001|CLERK, TEST|C102"
        << QDateTime(QDate(2026, 3, 5), QTime(8, 0));
}

// A recorded receiver: both pickers show the recorded time, disabled.
void tst_FilmsReleased::opensOnTheRecordedRelease() {
    QFETCH(QString, request);
    QFETCH(QString, shows);
    QFETCH(QDateTime, when);
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    OpenWindow open(request);
    // The title is compared exactly, trailing space included.
    QCOMPARE(open.window.windowTitle(), QString("Film Inventory "));
    QCOMPARE(open.window.findChild<QLabel*>("lblHeader")->text(), QString("Films Released"));
    // Only the load is sent. With a recorded time the window does not ask the server for its time,
    // unlike the unreleased case below.
    QCOMPARE(session.commands(), QStringList{loadRelease(request)});
    QCOMPARE(shown(open.p), shows);
    QCOMPARE(open.pickers(), when);
    // The pickers display month/day/year and a 12-hour time with AM or PM; for R2 the time reads
    // 10:30:15 PM.
    QCOMPARE(open.p.date->text(), when.toString("MM/dd/yyyy"));
    QCOMPARE(open.p.time->text(), when.toString("hh:mm:ss AP"));
    QVERIFY(!open.p.date->isEnabled());
    QVERIFY(!open.p.time->isEnabled());
}

// A request the section lacks leaves the window's own placeholders, such as LAST NAME and 99999,
// and an empty slip. The releaser still defaults to the logged-in user.
void tst_FilmsReleased::withoutARecordedTimeItOpensAtTheServerTime_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("shows");
    QTest::newRow("a request not released yet")
        << "R1"
        << "SANTOS|ANA|LIM|R1|H1|OP1||-|-|-|E001|CLERK, TEST|C100";
    QTest::newRow("a request the section does not have")
        << "NONE"
        << "LAST NAME|FIRST NAME|MIDDLE NAME|99999|99999|99999||-|-|-|E001|CLERK, TEST|";
}

void tst_FilmsReleased::withoutARecordedTimeItOpensAtTheServerTime() {
    QFETCH(QString, request);
    QFETCH(QString, shows);
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    OpenWindow open(request);
    // Read after the window opened, so the pickers, set from an earlier server time, must be at or
    // before this value and within a minute of it. Pickers at 09:00:00 and a server at 09:00:05
    // give secsTo 5, which passes.
    const QDateTime server = data::ServerDate(session.connection());
    // Only the first two commands are checked, the load and then the server-time query; anything
    // sent after them is not.
    QCOMPARE(session.commands().mid(0, 2),
             (QStringList{loadRelease(request), "SELECT getdate() as serverdate"}));
    QCOMPARE(shown(open.p), shows);
    QVERIFY2(open.pickers().secsTo(server) >= 0 && open.pickers().secsTo(server) < 60,
             qPrintable(open.pickers().toString() + " against " + server.toString()));
    // With no recorded time, both pickers stay enabled for the user to set.
    QVERIFY(open.p.date->isEnabled());
    QVERIFY(open.p.time->isEnabled());
}

// Saved again, a recorded release keeps its date and time; the releaser is
// the user logged in.
void tst_FilmsReleased::aRecordedReleaseKeepsItsTime() {
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    OpenWindow open("R2");
    // R2 opens with FilmOnly ticked and its recorded time. Ticking result only as well gives the
    // flags '1','1','0'.
    open.p.resultOnly->setChecked(true);
    // Cleared after loading, so only the save's commands are compared.
    session.clearCommands();
    open.p.save->click();
    QCOMPARE(session.commands(),
             QStringList{saveRelease("R2", kRecorded, "JUAN DELA CRUZ", "'1','1','0'")});
    // The stored row keeps kRecorded, not the current time, while ReleasedBy changes from 10051 to
    // E001.
    QCOMPARE(recordedRelease(session, "R2"),
             QStringList{storedTime(kRecorded) + "|E001|JUAN DELA CRUZ|1|1|0"});
    // A successful save hides the window and accepts it.
    QVERIFY(!open.window.isVisible());
    QCOMPARE(open.window.result(), int(QDialog::Accepted));
}

// The receiver as typed, and as expected in the command and the stored row. An apostrophe is
// expected as a back-quote in both, so "O'BRIEN'S SON" becomes "O`BRIEN`S SON".
void tst_FilmsReleased::savesTheReleaseWithTheUserLoggedIn_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("flags");
    QTest::newRow("no box ticked") << "ANA SANTOS"
                                   << "ANA SANTOS" << QStringList{} << "'0','0','0'";
    QTest::newRow("an apostrophe in the receiver becomes a back-quote")
        << "O'BRIEN'S SON"
        << "O`BRIEN`S SON" << QStringList{"chkFilmOnly"} << "'1','0','0'";
    QTest::newRow("result only") << "ANA"
                                 << "ANA" << QStringList{"chkResultOnly"} << "'0','1','0'";
    QTest::newRow("film and result") << "ANA"
                                     << "ANA" << QStringList{"chkFilmResult"} << "'0','0','1'";
    QTest::newRow("every box") << "ANA"
                               << "ANA"
                               << QStringList{"chkFilmOnly", "chkResultOnly", "chkFilmResult"}
                               << "'1','1','1'";
}

void tst_FilmsReleased::savesTheReleaseWithTheUserLoggedIn() {
    QFETCH(QString, typed);
    QFETCH(QString, receiver);
    QFETCH(QStringList, ticked);
    QFETCH(QString, flags);
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    OpenWindow open("R1");
    // A fixed time in the pickers keeps the expected command independent of the server clock.
    const QDateTime when(QDate(2026, 3, 6), QTime(14, 5, 9));
    open.p.date->setDate(when.date());
    open.p.time->setTime(when.time());
    QTest::keyClicks(open.p.receivedBy, typed);
    for (const QString& box : ticked)
        open.window.findChild<QCheckBox*>(box)->setChecked(true);
    session.clearCommands();
    open.p.save->click();
    QCOMPARE(session.commands(), QStringList{saveRelease("R1", when, receiver, flags)});
    // The stored flags are derived from the quoted ones: "'1','0','0'" loses its quotes to become
    // "1,0,0" and then reads "1|0|0", the form rowTexts gives.
    QString stored = flags;
    stored.remove('\'').replace(',', '|');
    // R1 had no release row, so the save is expected to create exactly one.
    QCOMPARE(recordedRelease(session, "R1"),
             QStringList{storedTime(when) + "|E001|" + receiver + "|" + stored});
    QVERIFY(!open.window.isVisible());
}

// A recorded release as the clerk sees it, saved for review.
void tst_FilmsReleased::picture() {
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    OpenWindow open("R2");
    // Waiting for exposure lets the window paint before it is saved to a file; savePicture gives
    // back the file's path.
    QVERIFY(QTest::qWaitForWindowExposed(&open.window));
    QVERIFY(QFileInfo::exists(testsupport::savePicture(&open.window, "frmFilmsReleased")));
}

QTEST_MAIN(tst_FilmsReleased)
#include "tst_filmsreleased.moc"
