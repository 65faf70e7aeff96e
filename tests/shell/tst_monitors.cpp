/*
 * Tests the shell's Monitors: the blinking OPD indicator, the typed "pending requests" marquee,
 * the pending-request check and the discharge-notice announcements. Bench builds a fake session
 * component over a fresh TestDatabase and installs it as the current session. It also builds the
 * indicator widgets and a recording announcer, and hands Monitors the widgets plus two callbacks
 * that show or hide them. Each test calls the tick and check methods directly instead of waiting
 * on timers. It then compares widget state, timer state, the announcer's recorded actions and the
 * SQL commands the session recorded.
 */
#include "src/shell/Announcer.h"
#include "src/shell/Monitors.h"
#include "tests/support/FakeComponents.h"
#include "tests/support/RecordingAnnouncer.h"

#include <QLineEdit>
#include <QtTest>

using shell::Monitors;
using testsupport::TestDatabase;

namespace {

// The exact action sequence the recording announcer must receive whenever a notice is announced;
// both noticeCheck and announcerCheck are compared against it.
const QStringList kAnnouncement{"Show",
                                "BalloonStyle 1",
                                "MoveTo 630 1",
                                "Play announce",
                                "Speak You have a discharge notice!",
                                "Speak Double Click on the wizard.",
                                "BalloonVisible 0",
                                "Play idle1_1"};

// The indicators and a session component over a test database.
struct Bench {
    // Both indicators start hidden so later checks can use isHidden to tell whether Monitors
    // showed them. The callbacks capture this, so a Bench must stay where it was built.
    explicit Bench(const TestDatabase& db)
        : session(db) {
        session.ShowMain();
        data::currentSession().sessionComponent = &session;
        pendingPanel.hide();
        opd.hide();
        monitors = std::make_unique<Monitors>(
            Monitors::Indicators{&opd, &pendingText, [this](bool on) { opd.setVisible(on); },
                                 [this](bool on) { pendingPanel.setVisible(on); }},
            &character);
    }
    // Clears the global session so the pointer to this bench's session component does not outlive
    // it into the next test.
    ~Bench() { data::currentSession() = {}; }

    testsupport::FakeSessionComponent session;
    QLineEdit opd;
    QWidget pendingPanel;
    QLineEdit pendingText;
    testsupport::RecordingAnnouncer character;
    // Declared last so it is destroyed first, before the widgets and announcer it holds pointers
    // to.
    std::unique_ptr<Monitors> monitors;
};

// Builds one discharge-notice row; a cleared flag gives a fixed timestamp, otherwise NULL. For
// example, notice("A1", false, true) leaves MMClearDate NULL and sets ENDOClearDate.
QString notice(const QString& id, bool mmCleared, bool endoCleared) {
    return QString("INSERT INTO PATIENT_DATA.tbDischargeNotice (IdNum, HospNum, MMClearDate, "
                   "ENDOClearDate) VALUES ('%1', 'H1', %2, %3);\n")
        .arg(id, mmCleared ? "'2026-12-01 09:00:00'" : "NULL",
             endoCleared ? "'2026-12-01 09:00:00'" : "NULL");
}

} // namespace

class tst_Monitors : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }
    void blinkPhasesAndColours();
    void marqueeTypesTheMessage();
    void pendingCheck_data();
    void pendingCheck();
    void noticeAndAnnouncerInterplay();
    void doubleClickRunsTheDischargeFlowThenChecks();
};

// The interval starts at 2000 ms and drops to 500 ms after the first tick. Phases run 1, 2, 3, 0,
// 1; even phases expect Base colour (0,128,128) and odd phases (0,0,64).
void tst_Monitors::blinkPhasesAndColours() {
    TestDatabase db;
    Bench bench(db);
    Monitors& m = *bench.monitors;
    QCOMPARE(m.requestBlinkTimer().interval(), 2000);
    const QList<int> phases{1, 2, 3, 0, 1};
    for (int expected : phases) {
        m.requestBlinkTick();
        QCOMPARE(m.blinkPhase(), expected);
        QCOMPARE(m.requestBlinkTimer().interval(), 500);
        const QColor colour = bench.opd.palette().color(QPalette::Base);
        QCOMPARE(colour, expected % 2 == 0 ? QColor(0, 128, 128) : QColor(0, 0, 64));
    }
    QVERIFY(bench.opd.isHidden()); // it blinks while hidden
}

void tst_Monitors::marqueeTypesTheMessage() {
    TestDatabase db;
    Bench bench(db);
    Monitors& m = *bench.monitors;
    QStringList shown;
    // 38 ticks cover one full cycle and the restart. Tick i shows the first i characters up to all
    // 34, the full text repeats once at tick 35, and the restart shows "T" rather than the empty
    // start.
    for (int tick = 0; tick < 38; ++tick) {
        m.marqueeTick();
        shown << bench.pendingText.text();
    }
    const QString message = "There are pending requests issued.";
    QCOMPARE(message.size(), 34);
    QCOMPARE(shown[0], QString("")); // position 0 shows nothing yet
    QCOMPARE(shown[1], QString("T"));
    QCOMPARE(shown[34], message);      // complete
    QCOMPARE(shown[35], message);      // stays for one extra tick
    QCOMPARE(shown[36], QString("T")); // and starts again
    QCOMPARE(shown[37], QString("Th"));
}

// Each row gives the SQL fixture and whether the pending panel and the OPD indicator should end up
// shown. The last row checks that status 'R' requests and lines for another RevenueID count as
// nothing.
void tst_Monitors::pendingCheck_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("panelShown");
    QTest::addColumn<bool>("opdShown");
    QTest::newRow("nothing waits") << "" << false << false;
    QTest::newRow("a pending nurse request and an OPD line")
        << "INSERT INTO RADIOLOGY.tbNurseRequest (IdNum, ItemID, RequestDate, HospNum, RevenueID, "
           "Status) VALUES ('A1', 'MM001', '2026-12-01 08:00:00', 'H1', 'MM', 'P');\n"
           "INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, RequestNum, ItemID, HospNum, "
           "RevenueID, RequestDate) VALUES ('O1', 'R1', 'MM001', 'H1', 'MM', '2026-12-01 "
           "08:00:00')"
        << true << true;
    QTest::newRow("revoked requests and another section's lines")
        << "INSERT INTO RADIOLOGY.tbNurseRequest (IdNum, ItemID, RequestDate, HospNum, RevenueID, "
           "Status) VALUES ('A1', 'MM001', '2026-12-01 08:00:00', 'H1', 'MM', 'R');\n"
           "INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, RequestNum, ItemID, HospNum, "
           "RevenueID, RequestDate) VALUES ('O1', 'R1', 'XR001', 'H1', 'XR', '2026-12-01 "
           "08:00:00')"
        << false << false;
}

// The marquee timer is started first so a row with nothing pending can show that pendingCheck
// stops it. The recorded commands are the same in every row, whatever the fixture holds.
void tst_Monitors::pendingCheck() {
    QFETCH(QString, fixture);
    QFETCH(bool, panelShown);
    QFETCH(bool, opdShown);
    TestDatabase db;
    if (!fixture.isEmpty())
        db.load(fixture);
    Bench bench(db);
    bench.monitors->marqueeTimer().start();
    bench.monitors->pendingCheck();
    QCOMPARE(!bench.pendingPanel.isHidden(), panelShown);
    QCOMPARE(bench.monitors->marqueeTimer().isActive(), panelShown);
    QCOMPARE(!bench.opd.isHidden(), opdShown);
    QCOMPARE(bench.session.commands(),
             (QStringList{"RADIOLOGY..spRadio_CheckPending 'MM'",
                          "SELECT TOP 1 * from PATIENT_DATA..tbOPDCommunicationFile where RevenueID = "
                          "'MM'"}));
}

// A1 is uncleared for MM but cleared for ENDO; A2 is cleared for both. A noticeCheck therefore
// announces, while the announcer check that follows finds no second count and hides the character.
void tst_Monitors::noticeAndAnnouncerInterplay() {
    TestDatabase db;
    // The section has a notice to clear; the second count has none.
    db.load(notice("A1", false, true) + notice("A2", true, true));
    Bench bench(db);
    Monitors& m = *bench.monitors;
    // After holdNoticeTimers the notice timer is expected at 10000 ms; announcing starts the
    // announcer timer without stopping the notice timer.
    m.holdNoticeTimers();
    QCOMPARE(m.noticeTimer().interval(), 10000);

    m.noticeCheck();
    QCOMPARE(bench.character.actions, kAnnouncement);
    QVERIFY(m.announcerTimer().isActive());
    QVERIFY(m.noticeTimer().isActive());

    bench.character.actions.clear();
    m.announcerCheck();
    QCOMPARE(bench.character.actions, QStringList{"Hide"});
    QVERIFY(!m.announcerTimer().isActive());
    QVERIFY(m.noticeTimer().isActive());

    // Cleared everywhere: the next notice check hides the character.
    db.load("UPDATE PATIENT_DATA.tbDischargeNotice SET MMClearDate = '2026-12-02 10:00:00'");
    bench.character.actions.clear();
    m.noticeCheck();
    QCOMPARE(bench.character.actions, QStringList{"Hide"});
    QVERIFY(!m.announcerTimer().isActive());

    // The second count alone keeps the character announcing.
    db.load("UPDATE PATIENT_DATA.tbDischargeNotice SET ENDOClearDate = NULL");
    bench.character.actions.clear();
    m.announcerCheck();
    QCOMPARE(bench.character.actions, kAnnouncement);
    QVERIFY(m.announcerTimer().isActive());
    QCOMPARE(bench.session.commands().last(),
             QString("Clinical_ARea..sp_Endo_LoadDischargeNoticeCount "));
}

// The flow installed with setDischargeNoticeFlow runs on the announcer's double click while the
// notice timer is stopped. Afterwards the MM count procedure is the last command and the notice
// timer runs again.
void tst_Monitors::doubleClickRunsTheDischargeFlowThenChecks() {
    TestDatabase db;
    db.load(notice("A1", false, false));
    Bench bench(db);
    bool flowRan = false;
    bench.monitors->setDischargeNoticeFlow([&] {
        flowRan = true;
        QVERIFY(!bench.monitors->noticeTimer().isActive()); // held off while it runs
    });
    emit bench.character.doubleClicked();
    QVERIFY(flowRan);
    QCOMPARE(bench.session.commands().last(),
             QString("Radiology..spRadio_LoadDischargeNoticeCount 'MM'"));
    QVERIFY(bench.monitors->noticeTimer().isActive());
}

QTEST_MAIN(tst_Monitors)
#include "tst_monitors.moc"
