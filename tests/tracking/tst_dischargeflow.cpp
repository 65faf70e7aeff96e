/*
 * Drives the main shell window through discharge notices from start to finish. On startup the
 * notice is counted and announced by the character. A double click on the character then opens the
 * list modally, choosing a notice opens the clearing window modally, and saving is followed at
 * once by a new count. Each whenModalOpens callback is set up before the action that opens its
 * window, and the clearing window's callback is nested inside the list's. timers() reads the
 * shell's two timers, and the announcer's recorded actions show whether the character was hidden.
 * The second test opens the list from the menu and checks that closing it sends no count.
 */
#include "src/shell/Monitors.h"
#include "src/shell/ScreenRoutes.h"
#include "src/shell/frmMain.h"
#include "src/ui/MsgBox.h"
#include "tests/support/FakeComponents.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingAnnouncer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using testsupport::FakeComponents;
using testsupport::TestDatabase;

namespace {

// The hospital, and one admitted patient with a discharge notice and
// nothing pending.
const char* const kFixture =
    "INSERT INTO PATIENT_DATA.tbHospitalInfo (RowKey, Company, Address1, ClientName, "
    "OPDPassword) VALUES (1, 'ST. AGATHA GENERAL HOSPITAL', '12 MABINI ST.', 'VKT', 'Opd1');\n"
    "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES "
    "('H1', 'GARCIA', 'NORA', 'LIM');\n"
    "INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, RoomID) VALUES "
    "('2600001', 'H1', '2026-03-01 08:00:00', '301-A');\n"
    "INSERT INTO PATIENT_DATA.tbDischargeNotice (IdNum, HospNum, NoticeDate, DischargeNurse) "
    "VALUES ('2600001', 'H1', '2026-03-06 09:15:00', 'R. SALVADOR, RN')";

// The state of the two notice timers, as "notice on|off, character on|off".
QString timers(shell::frmMain& main) {
    // Reads the running state of the shell's notice timer and announcer timer.
    shell::Monitors* monitors = main.monitors();
    return QString("notice ") + (monitors->noticeTimer().isActive() ? "on" : "off") +
           ", character " + (monitors->announcerTimer().isActive() ? "on" : "off");
}

} // namespace

class tst_DischargeFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // Registered once for the whole suite, before any main window is created.
        shell::registerScreenRoutes();
    }

    void theCharacterLeadsToTheClearingAndCountsAgain();
    void theMenuEntryOpensTheListWithoutCounting();
};

// A double click on the character: the list and the clearing window, each
// with the monitors off while it is open, then the count again at once; the
// cleared notice leaves the character hidden.
void tst_DischargeFlow::theCharacterLeadsToTheClearingAndCountsAgain() {
    TestDatabase db;
    // One notice with nothing pending, so startup has something to announce.
    db.load(kFixture);
    FakeComponents components(db);
    testsupport::RecordingAnnouncer announcer;
    ui::MsgBoxRecorder messages;
    shell::frmMain main;
    main.setAnnouncer(&announcer);
    QVERIFY(main.startUp());
    // The notice waits: the character announces it.
    QVERIFY(announcer.actions.contains("Speak You have a discharge notice!"));
    // Startup's commands and announcer actions are dropped, so only the effects of the double
    // click are compared.
    components.session->clearCommands();
    announcer.actions.clear();

    QString whileListed;
    QString whileClearing;
    // The outer callback fires when the list opens and records the timers at that moment. It sets
    // up the inner callback before clicking Select, so the inner one is waiting when the clearing
    // window opens from the selection.
    testsupport::whenModalOpens([&](QWidget* list) {
        whileListed = timers(main) + (announcer.actions.contains("Hide") ? ", hidden" : "");
        testsupport::whenModalOpens([&](QWidget* clearing) {
            whileClearing = timers(main);
            QTest::keyClicks(clearing->findChild<QLineEdit*>("txtClearRemarks"), "OK");
            clearing->findChild<QPushButton*>("cmdSave")->click();
        });
        auto* notices = list->findChild<QTreeWidget*>("lvwNotice");
        notices->setCurrentItem(notices->topLevelItem(0));
        list->findChild<QPushButton*>("cmdSelect")->click();
    });
    // Everything above runs from this signal. The checks below see the state after both windows
    // have closed.
    emit announcer.doubleClicked();

    QCOMPARE(whileListed, QString("notice off, character off, hidden"));
    QCOMPARE(whileClearing, QString("notice off, character off"));
    // The pending check is sent twice, once when the notice is chosen in the list and again when
    // Save is clicked. The count comes last.
    QCOMPARE(components.session->commands(),
             (QStringList{"Radiology..spRadio_LoadDischargeNotice 'MM'",
                          "LABORATORY..Lab_CheckWithPending '2600001','MM'",
                          "Radiology..spRadio_LoadDischargeNoticePatient '2600001', 'MM'",
                          "LABORATORY..Lab_CheckWithPending '2600001','MM'",
                          "Radiology..spRadio_ClearPatientForDischarge '2600001','MM','10031', "
                          "'OK'",
                          "BUILD_FILE..spBuild_LogUserUpdate '10031','MAMMOGRAM CLEAR PATIENT',"
                          "'SAVE CLEARANCE OF PATIENT; IDNUM:2600001'",
                          "Radiology..spRadio_LoadDischargeNoticeCount 'MM'"}));
    QCOMPARE(messages.texts(), QStringList{"Patient has been cleared for discharge."});
    // Nothing left to announce: the count hides the character and stops its timer.
    QCOMPARE(timers(main), QString("notice on, character off"));
    QCOMPARE(announcer.actions.last(), QString("Hide"));
}

// Opened from the menu, the list is closed at once by the callback without choosing anything.
void tst_DischargeFlow::theMenuEntryOpensTheListWithoutCounting() {
    TestDatabase db;
    db.load(kFixture);
    FakeComponents components(db);
    testsupport::RecordingAnnouncer announcer;
    ui::MsgBoxRecorder messages;
    shell::frmMain main;
    main.setAnnouncer(&announcer);
    QVERIFY(main.startUp());
    components.session->clearCommands();
    testsupport::whenModalOpens(
        [](QWidget* list) { list->findChild<QPushButton*>("cmdClose")->click(); });
    // Triggers every action whose text is "Discharge Notice".
    for (QAction* a : main.findChildren<QAction*>())
        if (a->text() == "Discharge Notice")
            a->trigger();
    // Only the list's load command is sent, with no count afterwards, unlike the character path.
    QCOMPARE(components.session->commands(),
             QStringList{"Radiology..spRadio_LoadDischargeNotice 'MM'"});
    // The list gives back the notice count only.
    QCOMPARE(timers(main), QString("notice on, character off"));
}

QTEST_MAIN(tst_DischargeFlow)
#include "tst_dischargeflow.moc"
