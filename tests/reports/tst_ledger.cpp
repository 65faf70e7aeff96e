#include "reportengine/PagePainter.h"
#include "reportengine/ReportViewer.h"
#include "src/data/DbError.h"
#include "src/data/ReportPrinting.h"
#include "src/data/frmReport.h"
#include "src/reports/LedgerParticulars.h"
#include "src/reports/frmLedger.h"
#include "src/ui/MsgBox.h"
#include "tests/reports/AccountFixture.h"
#include "tests/support/Expect.h"
#include "tests/support/FakeComponents.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using reports::frmLedger;
using reports::LedgerParticulars;
using testsupport::SessionFixture;
using testsupport::TestDatabase;

namespace {

// Columns read from each result row in this order and joined with | into the texts of
// kSantosLines, where <NULL> stands for a null column. A payment fills Credits and Payments, and a
// reversal fills Credits and Reversals, which is why one amount can appear twice in a line.
const QStringList kLineColumns{"EntryDate",   "Kind",     "RefNum",  "ItemID",
                               "Particulars", "Quantity", "Charges", "Credits",
                               "Reversals",   "Payments", "UserID"};

// The ledger of admission 1001, in date order.
const QStringList kSantosLines{
    "2026-01-05 09:00:00|CHARGE|C1001E|MM01|SCREENING "
    "MAMMOGRAM|1|1500.00|<NULL>|<NULL>|<NULL>|10021",
    "2026-01-05 09:00:00|CHARGE|C1001E|D005|(PF) DR. ONEIL, PATRICIA|1|350.00|<NULL>|<NULL>|<NULL>|"
    "10021",
    "2026-01-06 10:00:00|CHARGE|C1002E|MM07|SPOT COMPRESSION VIEW|2|500.00|<NULL>|<NULL>|<NULL>|"
    "10022",
    "2026-01-06 13:00:00|PAYMENT|OR4200001|MM02|PAYMENT - DIAGNOSTIC "
    "MAMMOGRAM||<NULL>|2000.00|<NULL>|2000.00|",
    "2026-01-06 14:00:00|CHARGE|OR4200001|MM02|DIAGNOSTIC "
    "MAMMOGRAM|1|2000.00|<NULL>|<NULL>|<NULL>|10021",
    "2026-01-07 08:00:00|REVERSAL|C1002E|MM07|REVERSAL - SPOT COMPRESSION "
    "VIEW|2|<NULL>|500.00|500.00|<NULL>|10031",
    "2026-01-07 09:30:00|CHARGE|C1003E|MM01|SCREENING "
    "MAMMOGRAM|1|1500.00|<NULL>|<NULL>|<NULL>|99999",
    "2026-01-07 11:00:00|CHARGE||MM07|SPOT COMPRESSION VIEW|1|250.00|<NULL>|<NULL>|<NULL>|10021",
};

// The balance after each line of kSantosLines.
const QStringList kSantosBalances{"1,500.00", "1,850.00", "2,350.00", "350.00",
                                  "2,350.00", "1,850.00", "3,350.00", "3,600.00"};

// A session over the account fixture with the patient search component's
// stand-in, which finds admission 1001 by its number.
struct LedgerDesk {
    // Declared first so it is destroyed last, after the session that opened it.
    TestDatabase db;
    // Held by pointer because the session can only be made once the fixture is loaded in the
    // constructor body.
    std::unique_ptr<SessionFixture> session;
    testsupport::FakePatientSearch patients;
    // Tests read the message boxes it records; most require shown() to stay empty.
    ui::MsgBoxRecorder messages;

    // The session values end up pointing into this object's patients member. A desk must therefore
    // outlive every window that searches, which is why each test declares it before its frmLedger.
    explicit LedgerDesk(const data::AdmissionInfo& admission = testsupport::santosAdmission()) {
        db.load(testsupport::kAccountFixture);
        session = std::make_unique<SessionFixture>(db, "E001", "CLERK, TEST");
        patients.admissions.insert(admission.Idnumber, admission);
        data::SessionValues& values = data::currentSession();
        values.patientSearch = &patients;
        // The report heading expects exactly these texts, while its TIN line comes from the
        // tbHospitalInfo row.
        values.hospitalName = "CITY GENERAL HOSPITAL";
        values.hospitalAddress = "12 Rizal Avenue, Quezon City";
    }
};

// The three controls the tests drive, found by object name; a renamed control gives nullptr here
// and the test crashes on first use.
struct LedgerParts {
    QComboBox* code;
    QLineEdit* number;
    QPushButton* view;
};

LedgerParts partsOf(frmLedger& window) {
    return {window.findChild<QComboBox*>("cmbPatientCode"),
            window.findChild<QLineEdit*>("txtAdmNo"), window.findChild<QPushButton*>("cmdView")};
}

// Clearing the number first lets one window run several look-ups in a row; Return in the number
// field is what starts the search, as the enabled View button afterwards shows.
void lookUp(const LedgerParts& w, const QString& code, const QString& number) {
    w.code->setFocus();
    QTest::keyClicks(w.code, code);
    w.number->clear();
    QTest::keyClicks(w.number, number);
    QTest::keyClick(w.number, Qt::Key_Return);
}

// The report window the ledger left open, or nullptr.
data::frmReport* ledgerViewer() {
    // Matches on class, visibility and window title, so a viewer already closed is not counted as
    // one the ledger left open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<data::frmReport*>(w);
            viewer && viewer->isVisible() && viewer->windowTitle() == "PATIENT'S LEDGER")
            return viewer;
    return nullptr;
}

// The texts of a page that stand in one column, top to bottom: those whose
// box begins at LEFT points from the paper's edge.
QStringList columnTexts(const reportengine::Page& page, qreal left) {
    // Allows half a point either way around LEFT, so that rounding in the layout does not drop a
    // text from its column.
    QList<const reportengine::PageElement*> found;
    for (const reportengine::PageElement& e : page.elements)
        if (e.kind == reportengine::PageElement::Text && qAbs(e.rect.left() - left) < 0.5)
            found << &e;
    // A stable sort keeps texts with the same top in their page order.
    std::stable_sort(found.begin(), found.end(),
                     [](auto* a, auto* b) { return a->rect.top() < b->rect.top(); });
    QStringList texts;
    for (const auto* e : found)
        texts << e->text;
    return texts;
}

// Where the ledger's columns stand: half an inch of margin, then the
// column's place in the report.
constexpr qreal kMargin = 36;
// Offsets are in points, 72 to the inch, so 36 is the half inch: the balance column begins at 488
// points and the reference column at 92.
constexpr qreal kBalanceColumn = kMargin + 452;
constexpr qreal kRefColumn = kMargin + 56;

} // namespace

class tst_Ledger : public QObject {
    Q_OBJECT

private slots:
    // Done once before all tests; the application folder set here is where the ledger's report
    // file RadioLedger.rpt is looked for.
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        // Keeps dialogs as Qt widgets, so that the modal hook and the message recorder can see
        // them.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        data::setApplicationFolder(MAMMO_ASSETS_DIR);
    }
    void cleanup() {
        // The viewer is closed after each test, so a later test's ledgerViewer call finds only a
        // window its own View click opened.
        data::ReleaseReport();
        if (data::frmReport* viewer = ledgerViewer())
            viewer->close();
    }

    // QtTest runs each slot ending in _data first and calls the slot of the same name once per row
    // it adds.
    void linesOfTheAccountInDateOrder();
    void callsThatCannotMakeALedger_data();
    void callsThatCannotMakeALedger();
    void ageOfAnAdmittedPatient_data();
    void ageOfAnAdmittedPatient();
    void inpatientParticulars_data();
    void inpatientParticulars();
    void outpatientAfterAnInpatient();
    void patientCodeKeys();
    void inpatientNotFoundDisablesView();
    void visitPickerClosedKeepsThePatientFound();
    void viewShowsTheRunningBalance();
    void emptyLedgerPrintsHeadersAndZeroTotals();
    void missingReportFileIsSaid();
    void pictures();
};

// No window here: the stored procedures run on a plain connection over the fixture. The user
// argument 10031 is only the one preparing the ledger and does not filter any line.
void tst_Ledger::linesOfTheAccountInDateOrder() {
    TestDatabase db;
    db.load(testsupport::kAccountFixture);
    data::Connection connection(db.open());
    // Only 1001's MM lines appear. The ultrasound charge, the other admission's charge and request
    // OR4200002 are left out. The payment at 13:00 sorts before the charge it pays, made at 14:00.
    QCOMPARE(testsupport::rowTexts(connection.run("spRadio_Ledger 'I','1001','MM','10031'"),
                                   kLineColumns),
             kSantosLines);
    // The report reads the same lines by the account and section alone.
    QCOMPARE(testsupport::rowTexts(connection.run("RADIOLOGY.dbo.spRadio_LedgerLines '1001', 'MM'"),
                                   kLineColumns),
             kSantosLines);
    // A visit with no charges gives zero rows and no error; compare the error raised when OP0007
    // is asked for as an admission.
    QCOMPARE(connection.run("spRadio_Ledger 'O','OP0007','MM','10031'").rows.size(), 0);
}

void tst_Ledger::callsThatCannotMakeALedger_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("an admission not on record")
        << "spRadio_Ledger 'I','9999','MM','10031'"
        << "There is no admission 9999 to make a ledger of.";
    QTest::newRow("a visit number as an admission")
        << "spRadio_Ledger 'I','OP0007','MM','10031'"
        << "There is no admission OP0007 to make a ledger of.";
    QTest::newRow("an admission number as a visit")
        << "spRadio_Ledger 'O','1001','MM','10031'"
        << "There is no outpatient visit 1001 to make a ledger of.";
    QTest::newRow("an unknown patient code") << "spRadio_Ledger 'C','1001','MM','10031'"
                                             << "The patient code 'C' of a ledger is not I or O.";
    QTest::newRow("no user") << "spRadio_Ledger 'I','1001','MM',''"
                             << "A ledger is prepared for the user who prints it; none was given.";
    QTest::newRow("no section") << "spRadio_Ledger 'I','1001','','10031'"
                                << "A ledger is made for a section; none was given.";
}

void tst_Ledger::callsThatCannotMakeALedger() {
    QFETCH(QString, call);
    QFETCH(QString, message);
    TestDatabase db;
    db.load(testsupport::kAccountFixture);
    data::Connection connection(db.open());
    // The call must throw DbError; contains() lets the database add its own text around the
    // expected message.
    const auto error = testsupport::caught<data::DbError>([&] { connection.run(call); });
    QVERIFY(error);
    QVERIFY2(QString(error->what()).contains(message), error->what());
}

// All rows are measured against an admission on 2026-01-10. A birth date of 1900-01-01, or none at
// all, falls back to the stored age. Otherwise the age is whole periods of 365 days, and the
// stored age is ignored: 364 days gives 0 even though 1 is stored.
void tst_Ledger::ageOfAnAdmittedPatient_data() {
    QTest::addColumn<QDate>("born");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("age");
    const QDate admitted(2026, 1, 10);
    QTest::newRow("no birth date on record: the stored age") << QDate(1900, 1, 1) << "45"
                                                             << "45";
    QTest::newRow("ten years and three days") << admitted.addYears(-10).addDays(-3) << ""
                                              << "10";
    QTest::newRow("a day short of 365 days") << admitted.addDays(-364) << "1"
                                             << "0";
    QTest::newRow("365 days") << admitted.addDays(-365) << ""
                              << "1";
    // Days over 365: the leap days of a long life count, as they always have.
    QTest::newRow("the day before the 40th birthday") << admitted.addYears(-40).addDays(1) << "39"
                                                      << "40";
    QTest::newRow("no birth date at all: the stored age") << QDate() << "61"
                                                          << "61";
}

void tst_Ledger::ageOfAnAdmittedPatient() {
    QFETCH(QDate, born);
    QFETCH(QString, stored);
    QFETCH(QString, age);
    data::PatientInfo patient;
    // An invalid date becomes a null QDateTime, the form an admission with no birth date has.
    patient.BirthDate = born.isValid() ? born.startOfDay() : QDateTime();
    patient.Age = stored;
    QCOMPARE(reports::ledgerAge(patient, QDateTime(QDate(2026, 1, 10), QTime(16, 45))), age);
}

void tst_Ledger::inpatientParticulars_data() {
    QTest::addColumn<QDateTime>("discharged");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("dischargeShown");
    QTest::newRow("still admitted") << QDateTime() << "F"
                                    << "|";
    QTest::newRow("discharged") << QDateTime(QDate(2026, 1, 9), QTime(14, 30)) << "M"
                                << "01/09/2026|02:30PM";
}

// View stays disabled until a look-up succeeds, and then takes the focus. The membership text is
// not in santosAdmission; it matches tbPatient's MedicareType GM, so it comes from the database.
void tst_Ledger::inpatientParticulars() {
    QFETCH(QDateTime, discharged);
    QFETCH(QString, sex);
    QFETCH(QString, dischargeShown);
    data::AdmissionInfo admission = testsupport::santosAdmission();
    admission.DischargeDate = discharged;
    admission.Patient.Sex = sex;
    LedgerDesk desk(admission);
    frmLedger window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const LedgerParts w = partsOf(window);
    QVERIFY(!w.view->isEnabled());
    lookUp(w, "i", "1001");
    QVERIFY(w.view->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.view);
    QCOMPARE(window.findChild<QLineEdit*>("txtSname")->text(), QString("SANTOS"));
    QCOMPARE(window.findChild<QLineEdit*>("txtHospNo")->text(), QString("H001"));
    const LedgerParticulars& l = *window.Particulars();
    QCOMPARE(l.patient, QString("SANTOS, MARIA CRUZ"));
    QCOMPARE(l.address1, QString("12 MABINI ST., SAN ROQUE"));
    QCOMPARE(l.address2, QString("QUEZON CITY, METRO MANILA"));
    QCOMPARE(l.account + "|" + l.company, QString("PHILHEALTH 01-234|PHILHEALTH"));
    QCOMPARE(l.admission + "|" + l.hospitalNo + "|" + l.room, QString("1001|H001|R101"));
    QCOMPARE(l.admitted + "|" + l.admittedTime, QString("01/05/2026|08:00AM"));
    // A null discharge date leaves both fields empty, giving just the separator; a discharge shows
    // as MM/dd/yyyy and a 12-hour time.
    QCOMPARE(l.discharged + "|" + l.dischargedTime, dischargeShown);
    QCOMPARE(l.membership, QString("GM (Government - member)"));
    // Any sex other than M is expected to show as FEMALE.
    QCOMPARE(l.sex, QString(sex == "M" ? "MALE" : "FEMALE"));
    QCOMPARE(l.age, QString("55"));
    QVERIFY(desk.messages.shown().isEmpty());
}

// Each look-up replaces every particular: an outpatient found after an
// admission has room "OP" and no membership, sex or age, and the ledger is
// asked for the visit.
void tst_Ledger::outpatientAfterAnInpatient() {
    LedgerDesk desk;
    frmLedger window;
    window.show();
    const LedgerParts w = partsOf(window);
    lookUp(w, "i", "1001");
    QCOMPARE(window.Particulars()->membership, QString("GM (Government - member)"));
    lookUp(w, "o", "op0007");
    QCOMPARE(w.code->currentText(), QString("Outpatient"));
    const LedgerParticulars& l = *window.Particulars();
    QCOMPARE(l.patientCode, QString("O"));
    QCOMPARE(l.patient, QString("REYES, ANA DY"));
    QCOMPARE(l.room, QString("OP"));
    QCOMPARE(l.membership + "|" + l.sex + "|" + l.age, QString("||"));
    QCOMPARE(l.account + "|" + l.company, QString("A-77|ACME MUTUAL"));
    QCOMPARE(l.admitted + "|" + l.admittedTime + "|" + l.discharged + "|" + l.dischargedTime,
             QString("02/01/2026|10:00AM|02/01/2026|11:30AM"));
    // The command's last argument is the session user E001, not the user who entered any charge.
    QCOMPARE(reports::ledgerCommand(l, "E001"), QString("spRadio_Ledger 'O','OP0007','MM','E001'"));
    const QHash<QString, QVariant> values =
        reports::ledgerParameters(l, {"CITY GENERAL HOSPITAL", "12 Rizal Avenue", "123"}, "E001");
    QCOMPARE(values.value("ROOM").toString(), QString("OP"));
    QCOMPARE(values.value("TIN").toString(), QString("TIN 123"));
    QCOMPARE(values.value("TITLE").toString(), QString("PATIENT'S MAMMOGRAM LEDGER"));
    QCOMPARE(values.size(), 20);
}

// Each key sent to the patient code list either picks a kind or, for Return, keeps the last pick;
// after each key the focus moves on to the number field.
void tst_Ledger::patientCodeKeys() {
    LedgerDesk desk;
    frmLedger window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const LedgerParts w = partsOf(window);
    QCOMPARE(w.code->currentText(), QString("Inpatient"));
    struct Key {
        Qt::Key key;
        const char* shown;
    };
    for (const Key& k : {Key{Qt::Key_O, "Outpatient"}, Key{Qt::Key_I, "Inpatient"},
                         Key{Qt::Key_O, "Outpatient"}, Key{Qt::Key_Return, "Outpatient"}}) {
        w.code->setFocus();
        QTest::keyClick(w.code, k.key);
        QCOMPARE(w.code->currentText(), QString(k.shown));
        QCOMPARE(QApplication::focusWidget(), w.number);
    }
    // Letters typed into the number become capitals.
    QTest::keyClicks(w.number, "op7");
    QCOMPARE(w.number->text(), QString("OP7"));
    // Esc closes the window.
    QTest::keyClick(w.number, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

// An admission not found leaves nothing to view, even after one was found.
void tst_Ledger::inpatientNotFoundDisablesView() {
    LedgerDesk desk;
    frmLedger window;
    window.show();
    const LedgerParts w = partsOf(window);
    lookUp(w, "i", "1001");
    QVERIFY(w.view->isEnabled());
    lookUp(w, "i", "4040");
    QVERIFY(!w.view->isEnabled());
    QVERIFY(!window.Particulars());
    QCOMPARE(desk.patients.searched, (QStringList{"1001", "4040"}));
}

// An outpatient search that finds nothing offers the visits; closing that
// list keeps the admission found before, and its ledger is still the
// admission's, whatever the patient code list now shows.
void tst_Ledger::visitPickerClosedKeepsThePatientFound() {
    // The hook must be set before the look-up, because the visit picker is modal and the look-up
    // does not return until the picker closes.
    LedgerDesk desk;
    frmLedger window;
    window.show();
    const LedgerParts w = partsOf(window);
    lookUp(w, "i", "1001");
    QString offered;
    testsupport::whenModalOpens([&offered](QWidget* picker) {
        offered = picker->objectName();
        picker->close();
    });
    lookUp(w, "o", "NOBODY");
    QCOMPARE(offered, QString("frmRegisteredOPD"));
    QCOMPARE(w.code->currentText(), QString("Outpatient"));
    QVERIFY(w.view->isEnabled());
    QCOMPARE(window.findChild<QLineEdit*>("txtSname")->text(), QString("SANTOS"));
    // Commands are cleared so that index 0 is the ledger command sent by View, not a look-up's.
    desk.session->clearCommands();
    w.view->click();
    // The ledger is still asked for 1001 as an inpatient, even though the code list now reads
    // Outpatient.
    QCOMPARE(desk.session->commands().value(0), QString("spRadio_Ledger 'I','1001','MM','E001'"));
    QVERIFY(desk.messages.shown().isEmpty());
    QVERIFY(ledgerViewer());
}

// "&View" makes the ledger for the patient found and leaves its report
// window open: each line carries the balance after it, and the footer the
// totals of each kind.
void tst_Ledger::viewShowsTheRunningBalance() {
    LedgerDesk desk;
    // The window deletes itself on close, and QPointer turns null once it is gone; QTRY_VERIFY
    // waits for that deletion, which proves View closed the look-up window after opening the
    // report.
    QPointer<frmLedger> window = new frmLedger;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    const LedgerParts w = partsOf(*window);
    lookUp(w, "i", "1001");
    desk.session->clearCommands();
    w.view->click();
    QVERIFY(desk.messages.shown().isEmpty());
    QTRY_VERIFY(window.isNull());
    QCOMPARE(desk.session->commands().value(0), QString("spRadio_Ledger 'I','1001','MM','E001'"));
    data::frmReport* viewer = ledgerViewer();
    QVERIFY(viewer);
    const reportengine::PageModel model = viewer->viewer()->pageModel();
    QCOMPARE(model.pageCount(), 1);
    const reportengine::Page& page = model.pages.first();
    for (const char* text :
         {"CITY GENERAL HOSPITAL", "12 Rizal Avenue, Quezon City", "TIN 004-217-563-000",
          "PATIENT'S MAMMOGRAM LEDGER", "Period covered: 01/05/2026 to date (not yet discharged)",
          "SANTOS, MARIA CRUZ", "12 MABINI ST., SAN ROQUE", "GM (Government - member)",
          "FEMALE / 55 yrs.", "01/05/2026 08:00AM", "Page 1 of 1", "8 entries"})
        QVERIFY2(page.hasText(text), text);
    // The last line's slip reference is empty and adds no text, so seven references follow the
    // heading for the eight lines.
    QCOMPARE(columnTexts(page, kRefColumn),
             (QStringList{"REF. NO.", "C1001E", "C1001E", "C1002E", "OR4200001", "OR4200001",
                          "C1002E", "C1003E"}));
    // The balance column: its heading, the balance after every line.
    const QStringList balances =
        QStringList{"BALANCE"} + kSantosBalances + QStringList{"6,100.00", "500.00", "2,000.00"};
    QCOMPARE(columnTexts(page, kBalanceColumn), balances);
    QVERIFY(page.hasText("3,600.00")); // the balance carried to the footer
}

void tst_Ledger::emptyLedgerPrintsHeadersAndZeroTotals() {
    LedgerDesk desk;
    frmLedger window;
    window.show();
    const LedgerParts w = partsOf(window);
    lookUp(w, "o", "OP0007");
    w.view->click();
    QVERIFY(desk.messages.shown().isEmpty());
    data::frmReport* viewer = ledgerViewer();
    QVERIFY(viewer);
    const reportengine::Page& page = viewer->viewer()->pageModel().pages.first();
    for (const char* text : {"REYES, ANA DY", "OP", "02/01/2026 11:30AM", "BALANCE",
                             "No mammography charges are on record for this admission or visit."})
        QVERIFY2(page.hasText(text), text);
    // With no lines, the column holds only its heading and the three footer totals, each 0.00.
    QCOMPARE(columnTexts(page, kBalanceColumn), (QStringList{"BALANCE", "0.00", "0.00", "0.00"}));
}

// The ledger's report file is looked for before anything is sent: a missing
// one is said so, as for every report the section checks, and the window
// stays for another try.
void tst_Ledger::missingReportFileIsSaid() {
    LedgerDesk desk;
    QTemporaryDir empty;
    // The empty folder is set before the window opens, so the report file is looked for where it
    // cannot exist.
    data::setApplicationFolder(empty.path());
    frmLedger window;
    window.show();
    const LedgerParts w = partsOf(window);
    lookUp(w, "i", "1001");
    desk.session->clearCommands();
    w.view->click();
    // Restored before any check, so a failing comparison, which returns from the test, cannot
    // leave later tests pointed at the empty folder.
    data::setApplicationFolder(MAMMO_ASSETS_DIR);
    const QString path = QDir(empty.path()).filePath("RadioLedger.rpt");
    QCOMPARE(
        desk.messages.texts(),
        QStringList{"The file " + path + " does not exists. Please inform Technical Support."});
    QCOMPARE(desk.messages.shown().first().icon(), int(ui::vbCritical));
    QCOMPARE(desk.messages.shown().first().title, QString("Mammo 1.0"));
    // No command reached the database, and the look-up window stays open for another try.
    QVERIFY(desk.session->commands().isEmpty());
    QVERIFY(window.isVisible());
    QVERIFY(!ledgerViewer());
}

void tst_Ledger::pictures() {
    LedgerDesk desk;
    frmLedger window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    lookUp(partsOf(window), "i", "1001");
    // Saves a picture of the window after a look-up, then one of the first report page next to the
    // test binary.
    QVERIFY(QFileInfo::exists(testsupport::savePicture(&window, "frmLedger")));
    partsOf(window).view->click();
    data::frmReport* viewer = ledgerViewer();
    QVERIFY(viewer);
    const QImage page = reportengine::PagePainter::pageImage(viewer->viewer()->pageModel(), 0, 110);
    QVERIFY(page.save(QCoreApplication::applicationDirPath() + "/RadioLedger-page1.png"));
}

QTEST_MAIN(tst_Ledger)
#include "tst_ledger.moc"
