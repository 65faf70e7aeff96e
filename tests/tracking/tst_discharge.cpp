/*
 * Tests the discharge-notice list window and the patient-clearing window against a test database
 * loaded with five admissions. The checks cover the stored-procedure commands each window sends
 * through a fake session component, the messages it shows, the rows it writes and the monitor
 * switches it makes. Desk loads the fixture, points the current session at its fake component and
 * records monitor calls in order. Small helpers read the list's rows and the text boxes by object
 * name. Each test builds its own database and Desk, so no state carries from one test to the next.
 */
#include "server/Backend.h"
#include "server/demo/DemoData.h"
#include "src/data/DbError.h"
#include "src/data/SharedComponents.h"
#include "src/tracking/frmClearPatient.h"
#include "src/tracking/frmDischargeNotice.h"
#include "src/ui/MsgBox.h"
#include "tests/support/Expect.h"
#include "tests/support/FakeComponents.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"
#include "tests/support/WindowParts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using testsupport::TestDatabase;
using tracking::frmClearPatient;
using tracking::frmDischargeNotice;

namespace {

// Both stamps are relative to the day the test runs, so the list's window of recent clearances
// keeps the notice cleared yesterday and drops the one cleared a month ago, whatever the date.
const QDateTime kYesterday(QDate::currentDate().addDays(-1), QTime(10, 30));
const QDateTime kLastMonth(QDate::currentDate().addDays(-30), QTime(9, 0));

// Uses the same literal format as the fixture's other date values, so the spliced stamps load into
// the date columns like the fixed ones.
QString stamp(const QDateTime& when) {
    return when.toString("yyyy-MM-dd hh:mm:ss");
}

// Admitted patients with a discharge notice each: 2600001 with nothing
// pending, 2600002 with an exam waiting for its result, 2600004 with a nurse
// request waiting; 2600003 cleared yesterday, 2600005 cleared a month ago.
// 2600001's exam has its result and 2600004 has a cancelled one: neither is
// pending.
QString fixture() {
    // The two cleared notices take their clear dates from stamp() at run time, so the script is
    // built by concatenation. 2600003 and 2600005 have no attending doctor, so the clearing
    // window's doctor box stays empty for them.
    return "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) "
           "VALUES ('MM01', 'MAMMOGRAM BILATERAL', 'MM');\n"
           "INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES "
           "('D1', 'SANTOS', 'JOSE', 'REYES');\n"
           "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES "
           "('H1', 'GARCIA', 'NORA', 'LIM'), ('H2', 'BAUTISTA', 'ROSA', 'DIAZ'), "
           "('H3', 'CASTRO', 'LITA', 'ONG'), ('H4', 'DIZON', 'EVA', 'TAN'), "
           "('H5', 'ESPINO', 'LUZ', 'GO');\n"
           "INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, RoomID, "
           "AttendingDr1) VALUES ('2600001', 'H1', '2026-03-01 08:00:00', '301-A', 'D1'), "
           "('2600002', 'H2', '2026-03-02 08:00:00', '302-B', 'D1'), "
           "('2600003', 'H3', '2026-03-03 08:00:00', '303-C', NULL), "
           "('2600004', 'H4', '2026-03-04 08:00:00', '304-D', NULL), "
           "('2600005', 'H5', '2026-02-04 08:00:00', '305-E', NULL);\n"
           "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, "
           "Quantity, Amount, PatientType, RoomID, ChargeType, RequestDate, Status) VALUES "
           "('R1', '2600001', 'H1', 'C100E', 'MM01', 1, 1500, 'I', '301-A', 'D', "
           "'2026-03-02 09:00:00', 'Z'), "
           "('R2', '2600002', 'H2', 'C101E', 'MM01', 1, 1500, 'I', '302-B', 'D', "
           "'2026-03-02 09:00:00', 'N'), "
           "('R4', '2600004', 'H4', 'C102E', 'MM01', 1, 1500, 'I', '304-D', 'D', "
           "'2026-03-04 09:00:00', 'R');\n"
           "INSERT INTO RADIOLOGY.tbNurseRequest (IdNum, ItemID, RequestDate, HospNum, "
           "RevenueID, Status) VALUES ('2600004', 'MM01', '2026-03-05 07:00:00', 'H4', 'MM', "
           "'P'), ('2600001', 'MM01', '2026-03-05 07:00:00', 'H1', 'MM', 'R');\n"
           "INSERT INTO PATIENT_DATA.tbDischargeNotice (IdNum, HospNum, NoticeDate, OrderedDate, "
           "DischargeNurse, Remarks, MMClearDate, MMUserID, MMClearRemarks) VALUES "
           "('2600001', 'H1', '2026-03-06 09:15:00', '2026-03-06 09:00:00', 'R. SALVADOR, RN', "
           "'MAY GO HOME', NULL, NULL, NULL), "
           "('2600002', 'H2', '2026-03-06 10:00:00', NULL, 'M. DIZON, RN', '', NULL, NULL, "
           "NULL), "
           "('2600004', 'H4', NULL, NULL, 'L. PASCUAL, RN', '', NULL, NULL, NULL), "
           "('2600003', 'H3', '2026-03-06 08:00:00', '2026-03-06 07:30:00', 'G. OCAMPO, RN', "
           "'FOR HOME', '" +
           stamp(kYesterday) +
           "', '10021', 'NO PENDING EXAMS'), "
           "('2600005', 'H5', '2026-02-06 08:00:00', NULL, 'G. OCAMPO, RN', '', '" +
           stamp(kLastMonth) + "', '10021', 'OLD')";
}

// Written in the "text [title]" form that Desk::shown() produces. It is expected both when a
// notice is chosen from the list and when a save is refused.
const QString kWithPending = "Sorry, but you cannot clear patient with pending requests.\n"
                             "Please process the request/s first. [With Pending]";

// Called from Desk's initializer list. It loads the fixture before the SessionFixture is built
// over the same database, and returns that database so it can serve as the constructor argument.
const TestDatabase& withFixture(const TestDatabase& db) {
    db.load(fixture());
    return db;
}

// The session over the fixture, the session component whose connection the
// windows send through, and what the windows did to the notice monitors.
struct Desk {
    // session is declared before component, so it is built first and the fixture is in place
    // before anything reads it. The current session keeps a raw pointer to this Desk's component,
    // so a Desk must outlive every window the test opens.
    explicit Desk(const TestDatabase& db)
        : session(withFixture(db))
        , component(db) {
        data::currentSession().sessionComponent = &component;
        // Each monitor callback appends a short label to switched. Tests can then compare the
        // exact order in which a window hides the character and stops or starts the timers.
        monitors.hideCharacter = [this] { switched << "character hidden"; };
        monitors.noticeTimer = [this](bool on) {
            switched << QString("notice ") + (on ? "on" : "off");
        };
        monitors.characterTimer = [this](bool on) {
            switched << QString("character ") + (on ? "on" : "off");
        };
    }

    // Runs straight on the session connection rather than through the fake component, so these
    // checks never show up in component.commands().
    QStringList rows(const QString& sql) {
        return testsupport::rowTexts(session.connection().run(sql));
    }
    // The section's clearance of a notice: "date set|user|remarks".
    QString clearance(const QString& admission) {
        // rowTexts joins a row's columns with '|', so a waiting notice with no user and no remarks
        // reads "open||". With no matching row the result is empty.
        return rows("SELECT CASE WHEN MMClearDate IS NULL THEN 'open' ELSE 'cleared' END, "
                    "COALESCE(MMUserID, ''), COALESCE(MMClearRemarks, '') FROM "
                    "PATIENT_DATA..tbDischargeNotice WHERE IdNum = '" +
                    admission + "'")
            .join(',');
    }
    // Ordered by LogDate so that several entries compare in the order they were written.
    QStringList userLog() {
        return rows("SELECT EmployeeID, Activity, Remarks FROM BUILD_FILE..tbUserLog ORDER BY "
                    "LogDate");
    }
    // Formats each recorded box as "text [title]", the shape used by kWithPending and the expected
    // messages.
    QStringList shown() const {
        QStringList out;
        for (const ui::ShownMessage& m : messages.shown())
            out << m.text + " [" + m.title + "]";
        return out;
    }

    testsupport::SessionFixture session;
    testsupport::FakeSessionComponent component;
    tracking::NoticeMonitors monitors;
    // Labels of monitor calls in call order. Tests clear it between steps to compare only the
    // calls made by one action.
    QStringList switched;
    ui::MsgBoxRecorder messages;
};

using testsupport::part;

// Each notice of the list as "patient|room|adm|nurse|notice time|state".
QStringList listed(frmDischargeNotice& window) {
    // Reads the first five columns and turns the icon in column 0 into "clear" or "open" by
    // comparing cache keys with the window's two static icons. Any other icon gives "?", so it
    // cannot match an expected row.
    auto* list = part<QTreeWidget>(window, "lvwNotice");
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << item->text(c);
        const qint64 icon = item->icon(0).cacheKey();
        cells << (icon == frmDischargeNotice::clearedIcon().cacheKey() ? "clear"
                  : icon == frmDischargeNotice::openIcon().cacheKey()  ? "open"
                                                                       : "?");
        out << cells.join('|');
    }
    return out;
}

// Column 2 holds the admission number. Exactly one row must match, and it is chosen by making it
// current and clicking Select, the same path a user takes.
void choose(frmDischargeNotice& window, const QString& admission) {
    auto* list = part<QTreeWidget>(window, "lvwNotice");
    const QList<QTreeWidgetItem*> found = list->findItems(admission, Qt::MatchExactly, 2);
    QCOMPARE(found.size(), 1);
    list->setCurrentItem(found[0]);
    part<QPushButton>(window, "cmdSelect")->click();
}

QString box(QWidget& window, const char* name) {
    return part<QLineEdit>(window, name)->text();
}

// Builds the expected text with the current locale's short date and time formats, so the
// comparisons hold under any locale the tests run in.
QString shownTime(const QDateTime& when) {
    return QLocale().toString(when.date(), QLocale::ShortFormat) + " " +
           QLocale().toString(when.time(), QLocale::ShortFormat);
}

} // namespace

// QtTest runs the private slots in declaration order. Each _data slot supplies the rows for the
// test of the same name without the suffix.
class tst_Discharge : public QObject {
    Q_OBJECT

private slots:
    // Skips the whole suite when no test backend is available. It keeps dialogs as Qt widgets
    // rather than native platform dialogs.
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void listShowsEachNoticeAndWhetherItIsCleared();
    void choosingTestsForPendingRequests_data();
    void choosingTestsForPendingRequests();
    void clearingRecordsDateUserRemarksAndLog();
    void aClearedNoticeOpensReadOnly();
    void refusedClearingWritesNothing_data();
    void refusedClearingWritesNothing();
    void theProcedureRefusesWhoeverCalls_data();
    void theProcedureRefusesWhoeverCalls();
    void demoHoldsNoticesOfEveryKind();
};

void tst_Discharge::listShowsEachNoticeAndWhetherItIsCleared() {
    TestDatabase db;
    Desk desk(db);
    {
        frmDischargeNotice window;
        window.setMonitors(desk.monitors);
        window.show();
        // Showing the list sends exactly one load command, for section 'MM'.
        QCOMPARE(desk.component.commands(),
                 QStringList{"Radiology..spRadio_LoadDischargeNotice 'MM'"});
        auto* list = part<QTreeWidget>(window, "lvwNotice");
        QStringList headings;
        for (int c = 0; c < list->columnCount(); ++c)
            headings << list->headerItem()->text(c);
        QCOMPARE(headings,
                 (QStringList{"Patient", "Room", "Adm. #", "Discharge Nurse", "Notice Time"}));
        // Waiting notices first, oldest first (no date before any); then those
        // cleared lately. A notice cleared a month ago has left the list.
        QCOMPARE(
            listed(window),
            (QStringList{"DIZON, EVA TAN|304-D|2600004|L. PASCUAL, RN||open",
                         "GARCIA, NORA LIM|301-A|2600001|R. SALVADOR, RN|" +
                             shownTime(QDateTime(QDate(2026, 3, 6), QTime(9, 15))) + "|open",
                         "BAUTISTA, ROSA DIAZ|302-B|2600002|M. DIZON, RN|" +
                             shownTime(QDateTime(QDate(2026, 3, 6), QTime(10, 0))) + "|open",
                         "CASTRO, LITA ONG|303-C|2600003|G. OCAMPO, RN|" +
                             shownTime(QDateTime(QDate(2026, 3, 6), QTime(8, 0))) + "|clear"}));
        // Opening the list hides the character first, then stops the character timer and then the
        // notice timer.
        QCOMPARE(desk.switched, (QStringList{"character hidden", "character off", "notice off"}));
        // Nothing selected: "&Select" does nothing.
        list->setCurrentItem(nullptr);
        list->clearSelection();
        desk.component.clearCommands();
        part<QPushButton>(window, "cmdSelect")->click();
        QVERIFY(desk.component.commands().isEmpty());
        QVERIFY(window.isVisible());
        desk.switched.clear();
        // Closing without choosing leaves Valid false and IdNum empty, so the caller sees that no
        // notice was chosen.
        part<QPushButton>(window, "cmdClose")->click();
        QVERIFY(!window.isVisible());
        QVERIFY(!window.Valid());
        QVERIFY(window.IdNum().isEmpty());
        // Only the notice count comes back; the character stays quiet.
        QCOMPARE(desk.switched, QStringList{"notice on"});
    }
}

// Each row gives an admission number and whether choosing it is accepted. The cleared notice
// 2600003 is accepted because its pending check finds nothing.
void tst_Discharge::choosingTestsForPendingRequests_data() {
    QTest::addColumn<QString>("admission");
    QTest::addColumn<bool>("valid");
    QTest::newRow("Total 0: chosen") << "2600001" << true;
    QTest::newRow("Total 1, an exam without its result: With Pending") << "2600002" << false;
    QTest::newRow("Total 1, a nurse request waiting: With Pending") << "2600004" << false;
    QTest::newRow("a cleared notice may be chosen, to be shown") << "2600003" << true;
}

// The window gets no monitors here. Commands are cleared after show(), so only the pending check
// sent by the selection is compared. A refused choice shows an information box and keeps the
// window open. IdNum still holds the admission number either way. Choosing never clears a notice,
// so every admission but 2600003 stays open.
void tst_Discharge::choosingTestsForPendingRequests() {
    QFETCH(QString, admission);
    QFETCH(bool, valid);
    TestDatabase db;
    Desk desk(db);
    frmDischargeNotice window;
    window.show();
    desk.component.clearCommands();
    choose(window, admission);
    QCOMPARE(desk.component.commands(),
             QStringList{"LABORATORY..Lab_CheckWithPending '" + admission + "','MM'"});
    QCOMPARE(desk.shown(), valid ? QStringList{} : QStringList{kWithPending});
    if (!valid)
        QCOMPARE(desk.messages.shown()[0].icon(), int(ui::vbInformation));
    QCOMPARE(window.Valid(), valid);
    QCOMPARE(window.isVisible(), !valid);
    QCOMPARE(window.IdNum(), admission);
    QCOMPARE(desk.clearance(admission).startsWith("open"), admission != "2600003");
}

void tst_Discharge::clearingRecordsDateUserRemarksAndLog() {
    TestDatabase db;
    Desk desk(db);
    frmClearPatient window;
    window.setMonitors(desk.monitors);
    window.setIdNum("2600001");
    window.show();
    // The window loads one patient's notice for section 'MM' when shown.
    QCOMPARE(desk.component.commands(),
             QStringList{"Radiology..spRadio_LoadDischargeNoticePatient '2600001', 'MM'"});
    QStringList boxes;
    for (const char* name : {"txtLastName", "txtFirstName", "txtMiddleName", "txtHospNum",
                             "txtIdNum", "txtRoomID", "txtDoctor", "txtDischargeNurse",
                             "txtRemarks", "txtClearedBy", "txtClearedDate", "txtClearRemarks"})
        boxes << box(window, name);
    // Before saving, the cleared-by box shows the session user's ID in parentheses followed by a
    // name, and the cleared-date box reads "For clearing".
    QCOMPARE(boxes.join('|'), QString("GARCIA|NORA|LIM|H1|2600001|301-A|SANTOS, JOSE REYES|"
                                      "R. SALVADOR, RN|MAY GO HOME|(10031) REYES, ANA|"
                                      "For clearing|"));
    QCOMPARE(box(window, "txtNoticeDate"), shownTime(QDateTime(QDate(2026, 3, 6), QTime(9, 15))));
    QCOMPARE(box(window, "txtOrderedDate"), shownTime(QDateTime(QDate(2026, 3, 6), QTime(9, 0))));
    QVERIFY(!part<QLineEdit>(window, "txtClearRemarks")->isReadOnly());
    QVERIFY(part<QPushButton>(window, "cmdSave")->isEnabled());
    QCOMPARE(part<QPushButton>(window, "cmdIgnore")->text(), QString("&Ignore"));
    QCOMPARE(desk.switched, (QStringList{"character hidden", "character off", "notice off"}));

    desk.component.clearCommands();
    desk.switched.clear();
    // The remarks hold apostrophes. The expected command and the stored remarks show each one
    // turned into a backtick.
    QTest::keyClicks(part<QLineEdit>(window, "txtClearRemarks"), "O'BRIEN'S FILMS RELEASED");
    part<QPushButton>(window, "cmdSave")->click();
    // Save checks for pending requests again, then calls the clearing procedure with the user's
    // ID, then writes the user log, in that order.
    QCOMPARE(desk.component.commands(),
             (QStringList{"LABORATORY..Lab_CheckWithPending '2600001','MM'",
                          "Radiology..spRadio_ClearPatientForDischarge '2600001','MM','10031', "
                          "'O`BRIEN`S FILMS RELEASED'",
                          "BUILD_FILE..spBuild_LogUserUpdate '10031','MAMMOGRAM CLEAR PATIENT',"
                          "'SAVE CLEARANCE OF PATIENT; IDNUM:2600001'"}));
    QCOMPARE(desk.shown(),
             QStringList{"Patient has been cleared for discharge. [" + ui::appTitle() + "]"});
    QVERIFY(!window.isVisible());
    // After the save the window hides and turns the character timer and then the notice timer back
    // on.
    QCOMPARE(desk.switched, (QStringList{"character on", "notice on"}));
    QCOMPARE(desk.clearance("2600001"), QString("cleared|10031|O`BRIEN`S FILMS RELEASED"));
    QCOMPARE(desk.userLog(), QStringList{"10031|MAMMOGRAM CLEAR PATIENT|SAVE CLEARANCE OF "
                                         "PATIENT; IDNUM:2600001"});
    const QStringList when = desk.rows("SELECT MMClearDate FROM PATIENT_DATA..tbDischargeNotice "
                                       "WHERE IdNum = '2600001'");
    // Only the date part is compared, because the clear time is whatever moment the procedure ran.
    QVERIFY2(!when.isEmpty() && when[0].contains(QDate::currentDate().toString("yyyy-MM-dd")),
             qPrintable(when.join(',')));

    // The list shows it cleared now.
    frmDischargeNotice list;
    // A fresh list over the same database, shown without monitors, now marks 2600001 cleared.
    list.show();
    QVERIFY(listed(list).contains("GARCIA, NORA LIM|301-A|2600001|R. SALVADOR, RN|" +
                                  shownTime(QDateTime(QDate(2026, 3, 6), QTime(9, 15))) +
                                  "|clear"));
}

// A cleared notice shows the stored user ID alone, without a name, together with its stored date
// and remarks. The remarks are read-only, Save is disabled and Ignore becomes Close. Closing sends
// nothing, logs nothing and leaves the clearance as it was.
void tst_Discharge::aClearedNoticeOpensReadOnly() {
    TestDatabase db;
    Desk desk(db);
    frmClearPatient window;
    window.setMonitors(desk.monitors);
    window.setIdNum("2600003");
    window.show();
    QCOMPARE(box(window, "txtClearedBy"), QString("10021"));
    QCOMPARE(box(window, "txtClearedDate"), shownTime(kYesterday));
    QCOMPARE(box(window, "txtClearRemarks"), QString("NO PENDING EXAMS"));
    QVERIFY(part<QLineEdit>(window, "txtClearRemarks")->isReadOnly());
    QVERIFY(!part<QPushButton>(window, "cmdSave")->isEnabled());
    QCOMPARE(part<QPushButton>(window, "cmdIgnore")->text(), QString("&Close"));
    QCOMPARE(box(window, "txtDoctor"), QString());
    desk.component.clearCommands();
    part<QPushButton>(window, "cmdIgnore")->click();
    QVERIFY(!window.isVisible());
    QVERIFY(desk.component.commands().isEmpty());
    QVERIFY(desk.userLog().isEmpty());
    QCOMPARE(desk.clearance("2600003"), QString("cleared|10021|NO PENDING EXAMS"));
}

// meanwhile holds SQL run after the window has loaded, standing for a change made elsewhere. sent
// lists the commands Save is expected to send, and clearance is the notice's expected state
// afterwards.
void tst_Discharge::refusedClearingWritesNothing_data() {
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("clearance");
    // With no admission number the window refuses before sending any command.
    QTest::newRow("no admission number: nothing is sent")
        << ""
        << ""
        << "There is no discharge notice to clear: the notice has no admission number. [Clear "
           "Patient]"
        << QStringList{} << "";
    // The pending check passes and the procedure refuses with its own message. The window then
    // reloads the notice, which is the third command. No remarks were typed, so '' is sent.
    QTest::newRow("cleared meanwhile by another workstation")
        << "2600001"
        << "UPDATE PATIENT_DATA.tbDischargeNotice SET MMClearDate = '2026-03-06 11:00:00', "
           "MMUserID = '10041', MMClearRemarks = 'DONE ELSEWHERE' WHERE IdNum = '2600001'"
        << "Procedure 'spRadio_ClearPatientForDischarge': The patient of admission number "
           "'2600001' has already been cleared for discharge on "
           "03/06/2026 11:00 by 10041; the clearance stands as it was. [" +
               ui::appTitle() + "]"
        << QStringList{"LABORATORY..Lab_CheckWithPending '2600001','MM'",
                       "Radiology..spRadio_ClearPatientForDischarge '2600001','MM','10031', ''",
                       "Radiology..spRadio_LoadDischargeNoticePatient '2600001', 'MM'"}
        << "cleared|10041|DONE ELSEWHERE";
    // The request is saved after the window loaded. Save's own pending check refuses before the
    // clearing procedure is called.
    QTest::newRow("a request saved after the list's pending test")
        << "2600001"
        << "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, "
           "Quantity, Amount, PatientType, RoomID, ChargeType, RequestDate, Status) VALUES "
           "('R9', '2600001', 'H1', 'C109E', 'MM01', 1, 1500, 'I', '301-A', 'D', "
           "'2026-03-06 10:00:00', 'N')"
        << kWithPending << QStringList{"LABORATORY..Lab_CheckWithPending '2600001','MM'"}
        << "open||";
}

void tst_Discharge::refusedClearingWritesNothing() {
    QFETCH(QString, admission);
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    QFETCH(QStringList, sent);
    QFETCH(QString, clearance);
    TestDatabase db;
    Desk desk(db);
    frmClearPatient window;
    window.setIdNum(admission);
    window.show();
    // Loaded after show(), so the window holds the notice as it stood before the change.
    if (!meanwhile.isEmpty())
        db.load(meanwhile);
    desk.component.clearCommands();
    part<QPushButton>(window, "cmdSave")->click();
    QCOMPARE(desk.shown(), QStringList{message});
    QCOMPARE(desk.component.commands(), sent);
    QVERIFY(window.isVisible());
    QVERIFY(desk.userLog().isEmpty());
    // A notice cleared elsewhere is shown as it now stands, and cannot be saved again.
    const bool clearedElsewhere = clearance.startsWith("cleared");
    QCOMPARE(box(window, "txtClearedBy"),
             clearedElsewhere ? QString("10041") : QString("(10031) REYES, ANA"));
    QCOMPARE(part<QPushButton>(window, "cmdSave")->isEnabled(), !clearedElsewhere);
    if (!admission.isEmpty())
        QCOMPARE(desk.clearance(admission), clearance);
    // The fixture leaves three notices open: 2600001, 2600002 and 2600004. The count stays 3
    // unless the case had the notice cleared elsewhere. For the "cleared meanwhile" row the
    // clearance starts with "cleared", so 2 is expected.
    QCOMPARE(desk.rows("SELECT COUNT(*) FROM PATIENT_DATA..tbDischargeNotice WHERE MMClearDate "
                       "IS NULL"),
             QStringList{admission.isEmpty() || clearance == "open||" ? "3" : "2"});
}

// Each row calls the clearing procedure directly and names a phrase its error must contain. The
// cases are a blank admission number, a notice with pending requests, an unknown admission, an
// already-cleared notice and another section's code.
void tst_Discharge::theProcedureRefusesWhoeverCalls_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("empty admission number")
        << "Radiology..spRadio_ClearPatientForDischarge ' ','MM','10031', ''"
        << "none was given";
    QTest::newRow("pending requests")
        << "Radiology..spRadio_ClearPatientForDischarge '2600002','MM','10031', ''"
        << "has pending requests";
    QTest::newRow("no such notice")
        << "Radiology..spRadio_ClearPatientForDischarge '2699999','MM','10031', ''"
        << "There is no discharge notice for the admission number '2699999'";
    QTest::newRow("cleared already")
        << "Radiology..spRadio_ClearPatientForDischarge '2600003','MM','10031', ''"
        << "has already been cleared for discharge";
    QTest::newRow("another section")
        << "Radiology..spRadio_ClearPatientForDischarge '2600001','XR','10031', ''"
        << "does not clear discharge notices here";
}

// The call goes straight to the connection, skipping both windows. caught() gives back the DbError
// thrown, if any, and the QVERIFY requires that one was thrown.
void tst_Discharge::theProcedureRefusesWhoeverCalls() {
    QFETCH(QString, call);
    QFETCH(QString, refusal);
    TestDatabase db;
    Desk desk(db);
    const auto error =
        testsupport::caught<data::DbError>([&] { desk.session.connection().execute(call); });
    QVERIFY(error);
    QVERIFY2(error->description().contains(refusal), qPrintable(error->description()));
    // After any refusal the same three notices remain open and 2600003 keeps its clearance, so no
    // refused call wrote anything.
    QCOMPARE(desk.rows("SELECT IdNum FROM PATIENT_DATA..tbDischargeNotice WHERE MMClearDate IS "
                       "NULL ORDER BY IdNum"),
             (QStringList{"2600001", "2600002", "2600004"}));
    QCOMPARE(desk.clearance("2600003"), QString("cleared|10021|NO PENDING EXAMS"));
}

// The demonstration data holds notices cleared and not, with and without
// pending requests; the windows are pictured with them.
void tst_Discharge::demoHoldsNoticesOfEveryKind() {
    TestDatabase db;
    {
        // The backend is scoped so it is released before the session opens the same database.
        auto backend = server::Backend::open(db.target(), server::Backend::Mode::OpenExisting);
        server::loadDemoData(*backend, 20261211, QDate::currentDate());
    }
    testsupport::SessionFixture session(db);
    testsupport::FakeSessionComponent component(db);
    // There is no Desk here, so the fake component is attached to the current session by hand.
    data::currentSession().sessionComponent = &component;
    ui::MsgBoxRecorder messages;

    frmDischargeNotice list;
    list.resize(list.sizeHint());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QStringList kinds;
    // Each row is classified by its list state and by the pending check's first cell. value(0)
    // gives an empty string when there is no row, which toInt() reads as 0, so such a row counts
    // as free.
    for (const QString& row : listed(list)) {
        const QString admission = row.section('|', 2, 2);
        const int pending =
            testsupport::rowTexts(session.connection().run("LABORATORY..Lab_CheckWithPending '" +
                                                           admission + "','MM'"))
                .value(0)
                .toInt();
        kinds << row.section('|', 5) + (pending > 0 ? " pending" : " free");
    }
    // All four combinations of open or clear with pending or free must appear in the demonstration
    // data.
    for (const QString kind : {"open pending", "open free", "clear free", "clear pending"})
        QVERIFY2(kinds.contains(kind), qPrintable(kind + " missing from " + kinds.join(',')));
    QVERIFY(QFileInfo::exists(testsupport::savePicture(&list, "frmDischargeNotice")));

    // A waiting notice with nothing pending, pictured before and after clearing.
    const int free = int(kinds.indexOf("open free"));
    const QString admission = part<QTreeWidget>(list, "lvwNotice")->topLevelItem(free)->text(2);
    frmClearPatient window;
    window.setIdNum(admission);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!box(window, "txtLastName").isEmpty());
    QVERIFY(!box(window, "txtDoctor").isEmpty());
    QTest::keyClicks(part<QLineEdit>(window, "txtClearRemarks"), "FILMS RELEASED TO PATIENT");
    QVERIFY(QFileInfo::exists(testsupport::savePicture(&window, "frmClearPatient")));
    part<QPushButton>(window, "cmdSave")->click();
    QCOMPARE(messages.texts(), QStringList{"Patient has been cleared for discharge."});
    // A fresh window for the same admission reloads from the database and shows Save disabled,
    // confirming that the clearance was stored.
    frmClearPatient cleared;
    cleared.setIdNum(admission);
    cleared.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cleared));
    QVERIFY(!part<QPushButton>(cleared, "cmdSave")->isEnabled());
    QVERIFY(QFileInfo::exists(testsupport::savePicture(&cleared, "frmClearPatient-cleared")));
}

// QTEST_MAIN creates the application the widgets need and runs the slots. The moc include supplies
// the meta-object code for the class defined in this file.
QTEST_MAIN(tst_Discharge)
#include "tst_discharge.moc"
