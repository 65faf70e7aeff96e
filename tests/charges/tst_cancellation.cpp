/*
 * Drives the mammography cancellation windows end to end against a test database seeded with six
 * radiology requests of different billing kinds. frmCancelList searches by patient name or by
 * charge slip and decides from the account's state whether a line may be picked. frmCancellation
 * loads one request, checks its boxes and either posts a reversing charge or gives a paid cashier
 * item back. Desk holds the session, the fake rights component and the fake patient search shared
 * by every case; windows are always declared after it so they go away first. Each case opens its
 * own database and checks both the commands sent and what the tables hold afterwards.
 */
#include "server/Backend.h"
#include "server/demo/DemoData.h"
#include "src/charges/frmCancelList.h"
#include "src/charges/frmCancellation.h"
#include "src/controls/FlexGrid.h"
#include "src/data/DbError.h"
#include "src/data/SharedComponents.h"
#include "src/ui/MsgBox.h"
#include "tests/support/Expect.h"
#include "tests/support/FakeComponents.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"
#include "tests/support/WindowParts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using charges::frmCancellation;
using charges::frmCancelList;
using testsupport::TestDatabase;

namespace {

// One exam; patients with an open admission (R1), a billed one that Billing
// reopened (R2) and one it did not (R3); a walk-in who paid at the cashier
// (R4, receipt OR5001, its item used); a registered patient who paid cash
// under T…C (R5); R6 cancelled already. Every charged line has its charge.
const char* const kFixture =
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES "
    "('MM01', 'MAMMOGRAM BILATERAL', 'MM');\n"
    "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES "
    "('H1', 'GARCIA', 'NORA', 'LIM'), ('H2', 'BAUTISTA', 'ROSA', 'DIAZ'), "
    "('H3', 'CASTRO', 'LITA', 'ONG'), ('H5', 'DIZON', 'EVA', 'TAN');\n"
    "INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, BillingDate, RoomID, "
    "CancelBilled) VALUES ('2600001', 'H1', '2026-03-01 08:00:00', NULL, '301-A', NULL), "
    "('2600002', 'H2', '2026-02-01 08:00:00', '2026-02-10 09:00:00', '302-B', 'Y'), "
    "('2600003', 'H3', '2026-02-02 08:00:00', '2026-02-11 09:00:00', '303-C', NULL);\n"
    "INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, MiddleName) VALUES "
    "('W1', 'SANTOS', 'ANA', 'CRUZ');\n"
    "INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, PatientName, Quantity, "
    "Amount, IdNum, HospNum, AssessDate, ORNumber, PaidDate, ItemUsed) VALUES ('MM9', 'MM', "
    "'MM01', 'SANTOS, ANA', 1, 1500, 'W1', 'W1', '2026-03-01 08:00:00', 'OR5001', "
    "'2026-03-01 08:30:00', 'Y');\n"
    "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Quantity, "
    "Amount, PatientType, RoomID, ChargeType, RequestDate, Status) VALUES "
    "('R1', '2600001', 'H1', 'C100E', 'MM01', 1, 1500, 'I', '301-A', 'D', '2026-03-02 09:00:00', "
    "'N'), "
    "('R2', '2600002', 'H2', 'C101E', 'MM01', 1, 1500, 'I', '302-B', 'D', '2026-02-05 09:00:00', "
    "'N'), "
    "('R3', '2600003', 'H3', 'C102E', 'MM01', 1, 1500, 'I', '303-C', 'D', '2026-02-06 09:00:00', "
    "'N'), "
    "('R4', 'W1', 'W1', 'OR5001', 'MM01', 1, 1500, 'O', 'OPD', 'D', '2026-03-01 09:00:00', 'N'), "
    "('R5', 'TH5C', 'H5', 'C103E', 'MM01', 1, 1500, 'O', 'OPD', 'D', '2026-03-03 09:00:00', "
    "'N'), "
    "('R6', '2600001', 'H1', 'C104E', 'MM01', 1, 1500, 'I', '301-A', 'D', '2026-03-01 09:00:00', "
    "'R');\n"
    "INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, "
    "ItemID, Quantity, Amount, UserID, RoomID, ChargeType, ChargeDate) VALUES "
    "('I', '2600001', 'H1', 'C100E', 'MM', 'MM01', 1, 1500, 'E001', '301-A', 'D', "
    "'2026-03-02 09:00:00'), "
    "('I', '2600002', 'H2', 'C101E', 'MM', 'MM01', 1, 1500, 'E001', '302-B', 'D', "
    "'2026-02-05 09:00:00'), "
    "('I', '2600003', 'H3', 'C102E', 'MM', 'MM01', 1, 1500, 'E001', '303-C', 'D', "
    "'2026-02-06 09:00:00')";

// Each expected grid line is request|slip|name|exam|date, read from columns 1 to 5. The name is
// "LAST, FIRST MIDDLE" and the date is the request date as MM/DD/YYYY. For R4 the slip column
// shows the receipt OR5001, because that is its RefNum.
const QString kGarcia = "R1|C100E|GARCIA, NORA LIM|MAMMOGRAM BILATERAL|03/02/2026";
const QString kBautista = "R2|C101E|BAUTISTA, ROSA DIAZ|MAMMOGRAM BILATERAL|02/05/2026";
const QString kCastro = "R3|C102E|CASTRO, LITA ONG|MAMMOGRAM BILATERAL|02/06/2026";
const QString kSantos = "R4|OR5001|SANTOS, ANA CRUZ|MAMMOGRAM BILATERAL|03/01/2026";
const QString kDizon = "R5|C103E|DIZON, EVA TAN|MAMMOGRAM BILATERAL|03/03/2026";

// The text shown when a billed account's line is chosen. The cases compare it with "
// [NOTIFICATION]" appended as its title, and the demo case checks it verbatim.
const QString kNotification = "Cannot cancel charges of Billed patients.\n"
                              "The patients account must be opened by the Billing Dept.\n"
                              "And you must enter the Receivable Cancellation Password.";

// Loads the fixture and returns the same database so it can be used in Desk's member initialiser.
// The rows are therefore in place before the session fixture is built on them.
const TestDatabase& withFixture(const TestDatabase& db) {
    db.load(kFixture);
    return db;
}

// The session over the fixture, the session component that holds the
// rights, and the patient search that finds the open admission.
struct Desk {
    // The session is declared before the component, so withFixture runs first. The patient search
    // knows only admission 2600001 (R1's), which is why only R1's load goes through it. The two
    // pointers handed to the current session point into this Desk, so it must outlive every window
    // that reads them.
    explicit Desk(const TestDatabase& db)
        : session(withFixture(db))
        , component(db) {
        data::AdmissionInfo admitted;
        admitted.Idnumber = "2600001";
        admitted.HospitalNumber = "H1";
        admitted.Room.Room = "301-A";
        admitted.Patient.LastName = "GARCIA";
        admitted.Patient.FirstName = "NORA";
        admitted.Patient.MiddleName = "LIM";
        patients.admissions.insert("2600001", admitted);
        data::currentSession().sessionComponent = &component;
        data::currentSession().patientSearch = &patients;
    }

    // The commands sent that begin with one of PREFIXES.
    QStringList sent(const QStringList& prefixes) const {
        QStringList out;
        // Case-insensitive prefix match. The break keeps a command that matches several prefixes
        // from being listed twice, and commands stay in the order they were sent.
        for (const QString& command : session.commands())
            for (const QString& prefix : prefixes)
                if (command.startsWith(prefix, Qt::CaseInsensitive)) {
                    out << command;
                    break;
                }
        return out;
    }

    // What the database holds of a request, its charges and its paid item.
    QString status(const QString& request) {
        // Joins the Status of every matching row with commas. A request with no row gives an empty
        // string; the fixture gives one row per request, such as "N" or "R".
        return testsupport::rowTexts(
                   session.connection().run("SELECT Status FROM RADIOLOGY..tbMammoMaster WHERE "
                                            "RequestNum = '" +
                                            request + "'"))
            .join(',');
    }
    // Each charge of SLIP as "type|id|hosp|department|item|quantity|amount|room",
    // the numbers written plainly, whatever the backend hands back.
    QStringList charges(const QString& slip) {
        // Sorted by Amount descending, so a charge of 1500 comes before its -1500 reversal
        // whatever order the rows were written in.
        const server::Result r = session.connection().run(
            "SELECT PatientType, IdNum, HospNum, RevenueID, ItemID, Quantity, Amount, RoomID "
            "FROM BILLING..tbPatientCharge WHERE RefNum = '" +
            slip + "' ORDER BY Amount DESC");
        QStringList out;
        for (const server::Row& row : r.rows) {
            QStringList cells;
            for (int c = 0; c < row.size(); ++c)
                cells << (c == 5 || c == 6 ? QString::number(row[c].toDouble())
                                           : row[c].toString());
            out << cells.join('|');
        }
        return out;
    }
    // "Y" while the paid item of RECEIPT is used, "free" once it is given back.
    QString itemUsed(const QString& receipt) {
        // NULL or any value other than 'Y' reads as "free". A receipt with no row gives an empty
        // string.
        return testsupport::rowTexts(
                   session.connection().run("SELECT CASE WHEN ItemUsed = 'Y' THEN 'Y' ELSE 'free' "
                                            "END AS Used FROM BILLING..tbCashAssessment WHERE "
                                            "ORNumber = '" +
                                            receipt + "'"))
            .join(',');
    }

    // The recorder is the last member, so it is constructed after the fake components and
    // destroyed before them.
    testsupport::SessionFixture session;
    testsupport::FakeSessionComponent component;
    testsupport::FakePatientSearch patients;
    ui::MsgBoxRecorder messages;
};

using testsupport::part;

// Row 0 is the header and column 0 is skipped. Rows whose five cells are all empty are dropped, so
// a grid holding only a blank row reads as an empty list.
QStringList listed(const controls::FlexGrid& grid) {
    QStringList out;
    for (int r = 1; r < grid.rows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= 5; ++c)
            cells << grid.textMatrix(r, c);
        // An empty join means all five cells are blank.
        if (!cells.join("").isEmpty())
            out << cells.join('|');
    }
    return out;
}

// KIND is the cmbSearch index: 0 searches patient names and 1 searches slips or receipts. The box
// is cleared first so earlier text is not kept, and Return starts the search.
void searchFor(frmCancelList& window, int kind, const QString& text) {
    part<QComboBox>(window, "cmbSearch")->setCurrentIndex(kind);
    auto* box = part<QLineEdit>(window, "txtSearch");
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Chooses the line of REQUEST: searched by its charge slip, put on its row
// and "&Select" clicked.
void choose(frmCancelList& window, const QString& slip) {
    // Row 1 is the first data row under the header. The slip search with the full slip is expected
    // to put the wanted line there.
    searchFor(window, 1, slip);
    auto* list = part<controls::FlexGrid>(window, "grdList");
    QVERIFY(list->rows() > 1);
    list->setRow(1);
    part<QPushButton>(window, "cmdSelect")->click();
}

// Each message becomes "text [title]", the form the expected lists are written in.
QStringList shownTexts(const ui::MsgBoxRecorder& messages) {
    QStringList out;
    for (const ui::ShownMessage& m : messages.shown())
        out << m.text + " [" + m.title + "]";
    return out;
}

} // namespace

class tst_Cancellation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        // Qt's own dialog widgets are used instead of the platform's, so the recorder and the
        // modal driver can reach them.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void searchOffersWhatCanBeCancelled_data();
    void searchOffersWhatCanBeCancelled();
    void choosingFollowsTheBillingState_data();
    void choosingFollowsTheBillingState();
    void loadingShowsTheLineAndItsPatient_data();
    void loadingShowsTheLineAndItsPatient();
    void cancellingUndoesTheMoneySideOnce_data();
    void cancellingUndoesTheMoneySideOnce();
    void editedBoxesAreRefused_data();
    void editedBoxesAreRefused();
    void aSecondCancellationIsRefused();
    void aFailureHalfwayChangesNothing();
    void closingAsksBeforeAbandoning();
    void demoHoldsEveryKindToCancel();
};

void tst_Cancellation::searchOffersWhatCanBeCancelled_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("patients by name, cancelled line left out")
        << 0 << "" << QStringList{kBautista, kCastro, kDizon, kGarcia, kSantos};
    QTest::newRow("patient name begins with") << 0 << "gar" << QStringList{kGarcia};
    QTest::newRow("walk-ins too") << 0 << "SAN" << QStringList{kSantos};
    QTest::newRow("slip begins with")
        << 1 << "C10" << QStringList{kGarcia, kBautista, kCastro, kDizon};
    QTest::newRow("receipt") << 1 << "OR" << QStringList{kSantos};
    QTest::newRow("a cancelled line's slip finds nothing") << 1 << "C104E" << QStringList{};
    QTest::newRow("a slip search needs the beginning of a number") << 1 << "" << QStringList{};
    QTest::newRow("nobody") << 0 << "ZZZ" << QStringList{};
}

void tst_Cancellation::searchOffersWhatCanBeCancelled() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    // A fresh database per data row, so every row sees the fixture exactly as written.
    TestDatabase db;
    Desk desk(db);
    frmCancelList window;
    window.show();
    searchFor(window, kind, text);
    // The typed text is upper-cased in the procedure call. For example "gar" with kind 0 is sent
    // as spMammo_CancelList '0', 'GAR'.
    QCOMPARE(desk.session.commands().last(),
             QString("spMammo_CancelList '%1', '%2'").arg(kind).arg(text.toUpper()));
    QCOMPARE(listed(*part<controls::FlexGrid>(window, "grdList")), rows);
    // Select is usable only while the search listed something.
    QCOMPARE(part<QPushButton>(window, "cmdSelect")->isEnabled(), !rows.isEmpty());
}

void tst_Cancellation::choosingFollowsTheBillingState_data() {
    QTest::addColumn<QString>("slip");
    QTest::addColumn<bool>("password");
    QTest::addColumn<bool>("rightA");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("stillOpen");
    // Rows read: slip, what the prompt answers, whether right A is held, the messages expected,
    // how many prompts, whether a line was chosen, and whether the window stays open. C102E (R3)
    // is billed without CancelBilled, so it is refused before any prompt. C101E (R2) is billed
    // with CancelBilled 'Y', so it is prompted once.
    const QString notified = kNotification + " [NOTIFICATION]";
    QTest::newRow("open account: chosen without a message")
        << "C100E" << false << false << QStringList{} << 0 << true << false;
    QTest::newRow("paid by a walk-in: chosen without a message")
        << "OR5001" << false << false << QStringList{} << 0 << true << false;
    QTest::newRow("billed, not reopened: told, nothing to cancel")
        << "C102E" << true << true << QStringList{notified} << 0 << false << false;
    QTest::newRow("billed, reopened, password and right A")
        << "C101E" << true << true << QStringList{notified} << 1 << true << false;
    QTest::newRow("billed, reopened, right A missing")
        << "C101E" << true << false << QStringList{notified, "ACCESS DENIED [Restricted Access]"}
        << 1 << false << true;
    QTest::newRow("billed, reopened, wrong password")
        << "C101E" << false << true << QStringList{notified, "INVALID PASSWORD [Restricted Access]"}
        << 1 << false << true;
}

void tst_Cancellation::choosingFollowsTheBillingState() {
    QFETCH(QString, slip);
    QFETCH(bool, password);
    QFETCH(bool, rightA);
    QFETCH(QStringList, messages);
    QFETCH(int, prompts);
    QFETCH(bool, valid);
    QFETCH(bool, stillOpen);
    TestDatabase db;
    Desk desk(db);
    // Right A is held only in the rows that set it; the fake component starts with none.
    if (rightA)
        desk.component.rights.insert("A");
    frmCancelList window;
    int asked = 0;
    // The prompt stub counts each call and answers with the row's password flag, so a wrong
    // password needs no typed text.
    window.setPasswordPrompt([&](QWidget*) {
        ++asked;
        return password;
    });
    window.show();
    choose(window, slip);
    QCOMPARE(shownTexts(desk.messages), messages);
    // Every message of this window, the notification and both refusals, uses the exclamation icon.
    for (const ui::ShownMessage& m : desk.messages.shown())
        QCOMPARE(m.icon(), int(ui::vbExclamation));
    QCOMPARE(asked, prompts);
    QCOMPARE(window.Valid(), valid);
    // The window closes both when a line is chosen and when a billed, not reopened account leaves
    // nothing to do. It stays open only when the password or right A is refused.
    QCOMPARE(window.isVisible(), stillOpen);
    if (valid)
        QVERIFY(!window.ResultCode().isEmpty());
    // The line's patient, then the account's state, as the server reads them.
    const QStringList checks = desk.sent({"SELECT"});
    QVERIFY(!checks.isEmpty());
    QVERIFY(checks[0].startsWith("SELECT * FROM RADIOLOGY..tbMammoMaster WHERE RequestNum = 'R"));
    QVERIFY(checks[1].startsWith("SELECT LABORATORY.DBO.fn_LabCanPost('"));
}

void tst_Cancellation::loadingShowsTheLineAndItsPatient_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("lookups");
    QTest::newRow("admitted: the admission's room")
        << "R1"
        << "GARCIA|NORA|LIM|2600001|H1|301-A|C100E|MAMMOGRAM BILATERAL|1.00|1500.00"
        << QStringList{"spMammo_LoadRequest 'R1'"};
    QTest::newRow("walk-in paid at the cashier: OPD")
        << "R4"
        << "SANTOS|ANA|CRUZ|W1|W1|OPD|OR5001|MAMMOGRAM BILATERAL|1.00|1500.00"
        << QStringList{"spMammo_LoadRequest 'R4'", "spGlobal_OutMaster 'O','W1'"};
    QTest::newRow("registered patient paying cash: a cash-basis outpatient")
        << "R5"
        << "DIZON|EVA|TAN|TH5C|H5|OPD|C103E|MAMMOGRAM BILATERAL|1.00|1500.00"
        << QStringList{"spMammo_LoadRequest 'R5'", "spGlobal_OutMaster 'C','TH5C'"};
}

void tst_Cancellation::loadingShowsTheLineAndItsPatient() {
    QFETCH(QString, request);
    QFETCH(QString, shown);
    QFETCH(QStringList, lookups);
    TestDatabase db;
    Desk desk(db);
    frmCancellation window;
    // The request is set before show; the test expects the boxes to be filled and the lookups sent
    // once the window is shown.
    window.setRequestNum(request);
    window.show();
    QStringList boxes;
    // Quantity and amount are expected with two decimals, for example 1.00 and 1500.00, even
    // though the request row holds 1 and 1500.
    for (const char* name : {"txtSname", "txtFname", "txtMname", "txtAdmNo", "txtHospNo",
                             "txtRoomNo", "txtRefNum", "txtExam", "txtQuantity", "txtAmount"})
        boxes << part<QLineEdit>(window, name)->text();
    QCOMPARE(boxes.join('|'), shown);
    // R1 sends no spGlobal_OutMaster, because its patient comes from the admission search. R4
    // (walk-in W1) is looked up with 'O', while R5 (id TH5C) is looked up with 'C'.
    QCOMPARE(desk.sent({"spMammo_", "spGlobal_"}), lookups);
    QVERIFY(desk.messages.shown().isEmpty());
    if (request == "R1")
        QCOMPARE(desk.patients.searched, QStringList{"2600001"});
    // Answers Yes in advance to a later question, such as the abandon prompt, so tearing the
    // window down leaves nothing waiting.
    desk.messages.answer(ui::vbYes);
}

void tst_Cancellation::cancellingUndoesTheMoneySideOnce_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("slip");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("charges");
    QTest::addColumn<QString>("itemUsed");
    // Rows read: request, slip, commands expected, charges left under the slip, and the state of
    // OR5001's paid item. An admitted line is reversed by a charge with the same slip, department
    // MM, item, user and room but amount -1500. Paid lines are only given back through
    // spGlobal_CashUpdate with an empty flag.
    QTest::newRow("charged 1500.00: reversed by -1500 under the same slip and MM")
        << "R1"
        << "C100E"
        << QStringList{"spMammo_CancelRequest 'R1'",
                       "spGlobal_SaveCharges 'I','2600001','H1','C100E','MM','MM01','1.00','-1500',"
                       "'','E001','301-A','D',''"}
        << QStringList{"I|2600001|H1|MM|MM01|1|1500|301-A", "I|2600001|H1|MM|MM01|1|-1500|301-A"}
        << QString("Y");
    QTest::newRow("paid at the cashier: the item released, no negative charge")
        << "R4"
        << "OR5001"
        << QStringList{"spMammo_CancelRequest 'R4'", "spGlobal_CashUpdate 'OR5001','MM','MM01',''"}
        << QStringList{} << QString("free");
    // The update names slip C103E, which has no cashier row in the fixture. OR5001's item
    // therefore stays "Y" and no charge exists under C103E.
    QTest::newRow("T…C patient paying cash: released, never reversed")
        << "R5"
        << "C103E"
        << QStringList{"spMammo_CancelRequest 'R5'", "spGlobal_CashUpdate 'C103E','MM','MM01',''"}
        << QStringList{} << QString("Y");
}

void tst_Cancellation::cancellingUndoesTheMoneySideOnce() {
    QFETCH(QString, request);
    QFETCH(QString, slip);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, charges);
    QFETCH(QString, itemUsed);
    TestDatabase db;
    Desk desk(db);
    frmCancellation window;
    window.setRequestNum(request);
    window.show();
    // Clearing after show leaves only what the Cancel click itself sends.
    desk.session.clearCommands();
    part<QPushButton>(window, "cmdCancel")->click();
    QCOMPARE(desk.sent({"spMammo_", "spGlobal_"}), commands);
    // One information message names the slip, under the application title, and the window closes.
    QCOMPARE(shownTexts(desk.messages), QStringList{"Cancellation completed...ChargeSlip No. : " +
                                                    slip + " [" + ui::appTitle() + "]"});
    QCOMPARE(desk.messages.shown()[0].icon(), int(ui::vbInformation));
    QVERIFY(!window.isVisible());
    // Status "R" marks the line cancelled, the same value R6 has in the fixture and the reason it
    // is left out of searches.
    QCOMPARE(desk.status(request), QString("R"));
    QCOMPARE(desk.charges(slip), charges);
    // OR5001 is checked in every row: only R4, its own line, turns it "free".
    QCOMPARE(desk.itemUsed("OR5001"), itemUsed);
}

void tst_Cancellation::editedBoxesAreRefused_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("amount lowered") << "txtAmount"
                                    << "1400.00"
                                    << "amount must stay 1500.00";
    // "1,500.00" is refused like a changed amount, because the comma makes it no number.
    QTest::newRow("amount no number") << "txtAmount"
                                      << "1,500.00"
                                      << "amount must stay 1500.00";
    QTest::newRow("quantity doubled") << "txtQuantity"
                                      << "2"
                                      << "quantity must stay 1.00";
    QTest::newRow("another slip") << "txtRefNum"
                                  << "C999E"
                                  << "charge slip must stay C100E";
}

void tst_Cancellation::editedBoxesAreRefused() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TestDatabase db;
    Desk desk(db);
    frmCancellation window;
    window.setRequestNum("R1");
    window.show();
    // qPrintable turns the row's QString box name into the const char* that part() takes.
    part<QLineEdit>(window, qPrintable(box))->setText(typed);
    desk.session.clearCommands();
    part<QPushButton>(window, "cmdCancel")->click();
    QCOMPARE(desk.messages.shown().size(), 1);
    QVERIFY2(desk.messages.shown()[0].text.contains(message),
             qPrintable(desk.messages.shown()[0].text));
    // The refusal comes before any command is sent, so no procedure runs and the status stays "N".
    QVERIFY(desk.session.commands().isEmpty());
    QVERIFY(window.isVisible());
    QCOMPARE(desk.status("R1"), QString("N"));
    // Put back, the cancellation goes through with the charged values.
    part<QLineEdit>(window, qPrintable(box))
        ->setText(box == "txtRefNum"   ? "C100E"
                  : box == "txtAmount" ? "1500"
                                       : "1.00");
    // The amount is put back as "1500", not the shown "1500.00", so the comparison is by value
    // rather than by text. The second click must then cancel and write one reversal.
    part<QPushButton>(window, "cmdCancel")->click();
    QCOMPARE(desk.status("R1"), QString("R"));
    QCOMPARE(desk.charges("C100E").size(), 2);
    QVERIFY(desk.charges("C100E").last().contains("|-1500|"));
}

void tst_Cancellation::aSecondCancellationIsRefused() {
    TestDatabase db;
    Desk desk(db);
    // Two windows opened on the same line before either cancels it.
    frmCancellation first;
    frmCancellation second;
    first.setRequestNum("R1");
    second.setRequestNum("R1");
    first.show();
    second.show();
    // The first click cancels R1. Its completion message is cleared so that only the second
    // window's refusal is counted.
    part<QPushButton>(first, "cmdCancel")->click();
    desk.messages.clear();
    part<QPushButton>(second, "cmdCancel")->click();
    QCOMPARE(desk.messages.shown().size(), 1);
    QVERIFY2(desk.messages.shown()[0].text.contains("has already been cancelled"),
             qPrintable(desk.messages.shown()[0].text));
    QVERIFY(second.isVisible());
    // Still exactly one reversal, so the refused second click wrote no charge.
    QCOMPARE(desk.charges("C100E"), (QStringList{"I|2600001|H1|MM|MM01|1|1500|301-A",
                                                 "I|2600001|H1|MM|MM01|1|-1500|301-A"}));
    // The procedure refuses it whoever sends it, and a request it does not have.
    for (const QString request : {"R6", "NONE"}) {
        // The procedure is called straight through the connection, bypassing the window. R6 is "R"
        // in the fixture and NONE has no row; each must raise a DbError naming its reason.
        const auto error = testsupport::caught<data::DbError>(
            [&] { desk.session.connection().execute("spMammo_CancelRequest '" + request + "'"); });
        QVERIFY(error);
        QVERIFY2(error->description().contains(request == "R6" ? "already been cancelled"
                                                               : "does not exist"),
                 qPrintable(error->description()));
    }
}

void tst_Cancellation::aFailureHalfwayChangesNothing() {
    // R1 stands for the charge path and R4 for the cashier path, each on its own fresh database.
    for (const QString request : {"R1", "R4"}) {
        TestDatabase db;
        Desk desk(db);
        frmCancellation window;
        window.setRequestNum(request);
        window.show();
        // Only the second step is refused, after spMammo_CancelRequest has run. The status still
        // reading "N" afterwards shows the request's change is undone along with the refused one.
        desk.session.refuse([](const QString& text) {
            return text.startsWith("spGlobal_SaveCharges") ||
                   text.startsWith("spGlobal_CashUpdate");
        });
        part<QPushButton>(window, "cmdCancel")->click();
        QCOMPARE(desk.messages.shown().size(), 1);
        QCOMPARE(desk.messages.shown()[0].text, QString("The server refused the command."));
        QVERIFY(window.isVisible());
        // The refusal is lifted before the checks read the tables.
        desk.session.refuse(nullptr);
        // The same three reads hold for both requests: the status is unchanged, C100E keeps its
        // one original charge and OR5001's item is still used.
        QCOMPARE(desk.status(request), QString("N"));
        QCOMPARE(desk.charges("C100E").size(), 1);
        QCOMPARE(desk.itemUsed("OR5001"), QString("Y"));
        desk.messages.answer(ui::vbYes);
    }
}

void tst_Cancellation::closingAsksBeforeAbandoning() {
    TestDatabase db;
    Desk desk(db);
    frmCancellation window;
    window.setRequestNum("R1");
    window.show();
    // Queued before the click, so the "Abandon current entry?" question gets No and the window
    // stays.
    desk.messages.answer(ui::vbNo);
    part<QPushButton>(window, "cmdClose")->click();
    QVERIFY(window.isVisible());
    QCOMPARE(desk.messages.texts(), QStringList{"Abandon current entry?"});
    desk.messages.answer(ui::vbYes);
    part<QPushButton>(window, "cmdClose")->click();
    QVERIFY(!window.isVisible());
    // Closing after Yes leaves the request uncancelled.
    QCOMPARE(desk.status("R1"), QString("N"));
}

// The demonstration data's four requests to cancel, made last: each is
// decided as its kind says, and the windows are pictured with them.
void tst_Cancellation::demoHoldsEveryKindToCancel() {
    TestDatabase db;
    {
        // The block ends the backend's lifetime before the session fixture opens the same
        // database. The seed and date passed to loadDemoData are taken as given.
        auto backend = server::Backend::open(db.target(), server::Backend::Mode::OpenExisting);
        server::loadDemoData(*backend, 20261211, QDate(2026, 12, 11));
    }
    testsupport::SessionFixture session(db);
    testsupport::FakeSessionComponent component(db);
    component.rights.insert("A");
    data::currentSession().sessionComponent = &component;
    ui::MsgBoxRecorder messages;
    // The four highest request numbers are the ones the demo made last, matching the kinds below
    // in newest-first order.
    const server::Result made = session.connection().run(
        "SELECT TOP 4 RequestNum, RefNum FROM RADIOLOGY..tbMammoMaster ORDER BY RequestNum DESC");
    QCOMPARE(made.rows.size(), 4);
    struct Kind {
        const char* what;
        bool notified;
        int prompts;
        bool valid;
    };
    // Newest first: paid, billed not reopened, billed reopened, open.
    const Kind kinds[] = {{"paid at the cashier", false, 0, true},
                          {"billed, not reopened", true, 0, false},
                          {"billed, reopened", true, 1, true},
                          {"open account", false, 0, true}};
    for (int k = 0; k < 4; ++k) {
        messages.clear();
        const QString slip = made.rows[k][1].toString();
        frmCancelList window;
        int asked = 0;
        // This prompt always answers yes and counts its calls, so only the account's state decides
        // the outcome.
        window.setPasswordPrompt([&](QWidget*) { return ++asked > 0; });
        window.show();
        choose(window, slip);
        QVERIFY2(messages.texts().contains(kNotification) == kinds[k].notified, kinds[k].what);
        QVERIFY2(asked == kinds[k].prompts, kinds[k].what);
        QVERIFY2(window.Valid() == kinds[k].valid, kinds[k].what);
        // A chosen line hands back its request number as ResultCode.
        QVERIFY2(kinds[k].valid ? window.ResultCode() == made.rows[k][0].toString() : true,
                 kinds[k].what);
    }
    // The newest demo line is the one paid at the cashier, so its slip is a receipt number.
    QVERIFY(made.rows[0][1].toString().startsWith("OR"));

    frmCancelList search;
    search.show();
    QVERIFY(QTest::qWaitForWindowExposed(&search));
    // A receipt search expected to list exactly one line, whose width is then checked.
    searchFor(search, 1, "OR43");
    auto* list = part<controls::FlexGrid>(search, "grdList");
    QCOMPARE(listed(*list).size(), 1);
    // The window grows with the names, so that the date column shows whole.
    QTRY_VERIFY(list->columnViewportPosition(5) + list->columnWidth(5) <=
                list->viewport()->width());
    // Waiting for the window to be exposed first means the geometry is settled when the picture is
    // saved.
    QVERIFY(QFileInfo::exists(testsupport::savePicture(&search, "frmCancelList")));
    frmCancellation window;
    // Loads the paid line, whose patient is expected with room OPD like the walk-in case above.
    window.setRequestNum(made.rows[0][0].toString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!part<QLineEdit>(window, "txtSname")->text().isEmpty());
    QCOMPARE(part<QLineEdit>(window, "txtRoomNo")->text(), QString("OPD"));
    QVERIFY(QFileInfo::exists(testsupport::savePicture(&window, "frmCancellation")));
    messages.answer(ui::vbYes);
}

QTEST_MAIN(tst_Cancellation)
#include "tst_cancellation.moc"
