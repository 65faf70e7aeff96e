/*
 * Drives the assessment window frmAssess as a user would and checks what it stores. Desk loads a
 * database fixture, puts fake code and patient searches into the current session and shows the
 * window. Tests then type a name and exam lines through key events, click Save or Save/Print, and
 * check the grid, the stored rows, the spGlobal_Assess calls, the recorded messages and whether
 * the form was cleared. The pricing rules are also checked directly through assessmentPrice and
 * regularOutpatientId.
 */
#include "reportengine/Report.h"
#include "src/charges/AssessRules.h"
#include "src/charges/frmAssess.h"
#include "src/controls/ctlGrid.h"
#include "src/data/ReportPrinting.h"
#include "src/data/SessionValues.h"
#include "src/ui/MsgBox.h"
#include "tests/charges/SlipFixture.h"
#include "tests/reportengine/StubPrintService.h"
#include "tests/support/FakeComponents.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using charges::AssessedPatient;
using charges::frmAssess;
using testsupport::TestDatabase;

namespace {

// A walk-in, the counter at 7 with MM7 already used, and the slip's hospital.
QString fixture() {
    // The added text opens with a semicolon so it runs as further statements after the slip
    // fixture. ALDOIA is the walk-in in tbCashPatient; REGULA is in tbMaster under 12345, which
    // the window turns into T12345C.
    return QString(testsupport::kSlipFixture) + R"(;
INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, MiddleName) VALUES ('W9', 'ALDOIA', 'TELONA', 'ESRISES');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('12345', 'REGULA', 'ROSA', 'MAGO');
UPDATE BILLING.tbAssessmentNum SET AssessmentNum = 7;
INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, PatientName, Amount, IdNum, HospNum, AssessDate) VALUES ('MM7', 'MM', 'MM01', 'OTHER, PATIENT', 100, 'W1', 'W1', '2026-12-01 09:00:00'))";
}

data::OtherRevenueInfo exam(const QString& code, const QString& name, double rateA, double rateC,
                            double rateG) {
    // Only the code, the name and the three rates are set; the other fields keep their defaults.
    data::OtherRevenueInfo item;
    item.ResultCode = code;
    item.OtherRevenue = name;
    item.RateA = rateA;
    item.RateC = rateC;
    item.RateG = rateG;
    return item;
}

// The window over the fixture, the code search knowing two exams.
struct Desk {
    Desk() {
        // The database is loaded before the session fixture is made on it, and both fakes are put
        // into the current session before the window is built. The confined patient exists only in
        // the fake patient search, under the key CONFINA, with room class C and doctor D001.
        db.load(fixture());
        session = std::make_unique<testsupport::SessionFixture>(db, "E001");
        codes.addItem(exam("MM08", "ADDITIONAL CRANIOCAUDAL VIEW", 650, 700, 585));
        codes.addItem(exam("MM09", "ADDITIONAL MLO VIEW", 650, 700, 585));
        data::currentSession().codeSearch = &codes;
        data::AdmissionInfo admitted;
        admitted.Idnumber = "2600009";
        admitted.HospitalNumber = "H77";
        admitted.Room.RoomClassID = "C";
        admitted.Patient.LastName = "CONFINA";
        admitted.Patient.FirstName = "LUZ";
        admitted.AttendingDoctor1 = {"D001", "REYES", "JOSE", ""};
        patients.admissions.insert("CONFINA", admitted);
        data::currentSession().patientSearch = &patients;
        window = std::make_unique<frmAssess>();
        window->show();
        // The tests move the focus between boxes, which needs an active window, so construction
        // waits for it.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(name); }
    controls::ctlGrid* grid() const { return window->findChild<controls::ctlGrid*>("grdTable"); }
    void click(const char* name) const { window->findChild<QPushButton*>(name)->click(); }

    // The walk-in found by the last name, the focus then leaving the box.
    void findWalkIn() {
        QLineEdit* last = box("txtSname");
        last->setFocus();
        QTest::keyClicks(last, "ALDOIA");
        box("txtFname")->setFocus();
        // QTRY_COMPARE retries until its timeout, so a lookup that ends after the focus leaves the
        // box is still seen.
        QTRY_COMPARE(box("txtHospNum")->text(), QString("W9"));
    }
    // An exam line typed into the grid: its code, Enter, its quantity, Enter.
    void typeLine(const QString& code, const QString& quantity) {
        controls::ctlGrid* g = grid();
        // The column is set before ShowEntry so the editor opens on the code cell; the first
        // Return takes the code and the second the quantity. Codes typed in lower case still match
        // MM08.
        g->setCol(frmAssess::Code);
        g->ShowEntry();
        QTest::keyClicks(g->editor(), code);
        QTest::keyClick(g->editor(), Qt::Key_Return);
        QTest::keyClicks(g->editor(), quantity);
        QTest::keyClick(g->editor(), Qt::Key_Return);
    }
    QStringList assessed() const {
        // Each row comes back as its columns joined by '|', for example "MM8|MM08|2|1170|W9|W9";
        // MM7 from the fixture is left out so only a test's own saves are listed.
        return testsupport::rowTexts(session->connection().run(
            "SELECT RefNum, ItemID, Quantity, Amount, IdNum, HospNum FROM "
            "BILLING..tbCashAssessment WHERE RefNum <> 'MM7' ORDER BY ItemID"));
    }

    // Members are destroyed in reverse order, so the window goes first, before the fakes and the
    // session it uses, and the database last.
    TestDatabase db;
    std::unique_ptr<testsupport::SessionFixture> session;
    testsupport::FakeCodeSearch codes;
    testsupport::FakePatientSearch patients;
    ui::MsgBoxRecorder messages;
    std::unique_ptr<frmAssess> window;
};

} // namespace

class tst_Assess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }

    void eachPatientTypeIsFoundAndPriced_data();
    void eachPatientTypeIsFoundAndPriced();
    void pricesByPatientType_data();
    void pricesByPatientType();
    void saveWritesEveryLineUnderANewNumberAndClears();
    void linesAreCheckedBeforeAnything_data();
    void linesAreCheckedBeforeAnything();
    void aRefusedLineLeavesNothingSaved();
    void saveAndPrintPrintsTheSlipOfTheNewNumber();
};

// The kind of patient decides the search, the ID assessed under and the
// price: a walk-in's RateG, a regular outpatient's RateA under "T…C", a
// confined patient's by the room's class (C: RateC) with the attending doctor.
void tst_Assess::eachPatientTypeIsFoundAndPriced_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("hospNum");
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<QString>("price");
    QTest::newRow("walk-in") << 0 << "ALDOIA"
                             << "W9"
                             << "W9"
                             << ""
                             << "585.00";
    QTest::newRow("regular outpatient") << 1 << "REGULA"
                                        << "T12345C"
                                        << "12345"
                                        << ""
                                        << "650.00";
    QTest::newRow("confined, class C") << 2 << "CONFINA"
                                       << "2600009"
                                       << "H77"
                                       << "D001"
                                       << "700.00";
}

void tst_Assess::eachPatientTypeIsFoundAndPriced() {
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, id);
    QFETCH(QString, hospNum);
    QFETCH(QString, doctor);
    QFETCH(QString, price);
    Desk d;
    // The radio buttons are named optPatientType0 to 2, matching the row's type: walk-in, regular
    // outpatient, confined.
    d.window->findChild<QRadioButton*>(qPrintable(QString("optPatientType%1").arg(type)))->click();
    QLineEdit* last = d.box("txtSname");
    last->setFocus();
    QTest::keyClicks(last, name);
    d.box("txtFname")->setFocus();
    QTRY_COMPARE(d.box("txtIDNum")->text(), id);
    QCOMPARE(d.box("txtHospNum")->text(), hospNum);
    QCOMPARE(d.box("txtDoctorID")->text(), doctor);
    d.typeLine("mm08", "1");
    QCOMPARE(d.grid()->GetText(1, frmAssess::Price), price);
    d.click("cmdSave");
    // Fields 4 and 5 of the first stored row are the IdNum and HospNum the line was assessed
    // under.
    QCOMPARE(d.assessed().value(0).section('|', 4, 5), id + "|" + hospNum);
}

void tst_Assess::pricesByPatientType_data() {
    QTest::addColumn<int>("patient");
    QTest::addColumn<QString>("roomClass");
    QTest::addColumn<double>("price");
    const data::OtherRevenueInfo item = exam("MM01", "X", 1000, 1300, 900);
    // MM01's rates are 1000 (A), 1300 (C) and 900 (G): a walk-in pays RateG, a regular outpatient
    // RateA, and a confined patient the rate of the room's class, with 0 when the class is G or
    // empty.
    QTest::newRow("walk-in: RateG") << int(AssessedPatient::WalkIn) << "A" << 900.0;
    QTest::newRow("regular outpatient: RateA") << int(AssessedPatient::Regular) << "A" << 1000.0;
    QTest::newRow("confined in class C: RateC") << int(AssessedPatient::Confined) << "C" << 1300.0;
    QTest::newRow("confined in class G: none") << int(AssessedPatient::Confined) << "G" << 0.0;
    QTest::newRow("confined, no class: none") << int(AssessedPatient::Confined) << "" << 0.0;
}

void tst_Assess::pricesByPatientType() {
    QFETCH(int, patient);
    QFETCH(QString, roomClass);
    QFETCH(double, price);
    QCOMPARE(charges::assessmentPrice(exam("MM01", "X", 1000, 1300, 900), AssessedPatient(patient),
                                      roomClass),
             price);
    // "12345" gives "T12345C": T, the hospital number, then C.
    QCOMPARE(charges::regularOutpatientId("12345"), QString("T12345C"));
}

// Two lines priced for a walk-in (RateG), saved under MM8 (MM7 is taken),
// with no message; the window is then empty for the next patient.
void tst_Assess::saveWritesEveryLineUnderANewNumberAndClears() {
    Desk d;
    d.findWalkIn();
    d.typeLine("mm08", "2");
    d.typeLine("mm09", "1");
    // 2 × 585 = 1170, shown in the grid with a thousands separator, while the gross 1170 + 585 =
    // 1755 is shown without one.
    QCOMPARE(d.grid()->GetText(1, frmAssess::Price), QString("585.00"));
    QCOMPARE(d.grid()->GetText(1, frmAssess::Amount), QString("1,170.00"));
    QCOMPARE(d.box("txtGross")->text(), QString("1755.00"));
    // Cleared so that only the save's commands are looked at.
    d.session->clearCommands();
    // Clicked with the mouse, from the empty line the grid opened after the
    // last exam: that line stays empty, no list, no message.
    QTest::mouseClick(d.window->findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
    QStringList assessCalls;
    for (const QString& c : d.session->commands())
        if (c.startsWith("spGlobal_Assess"))
            assessCalls << c;
    // One call per line under the new number MM8, with the name as last, comma, first and middle,
    // quantity and amount as two-decimal text, the user E001, and W9 as both IDs.
    QCOMPARE(assessCalls,
             (QStringList{"spGlobal_Assess 'MM8','ALDOIA, TELONA ESRISES','MM08','MM','2.00',"
                          "'1170.00','','E001','W9','W9','',''",
                          "spGlobal_Assess 'MM8','ALDOIA, TELONA ESRISES','MM09','MM','1.00',"
                          "'585.00','','E001','W9','W9','',''"}));
    QCOMPARE(d.assessed(), (QStringList{"MM8|MM08|2|1170|W9|W9", "MM8|MM09|1|585|W9|W9"}));
    QCOMPARE(d.messages.texts(), QStringList{});
    QCOMPARE(d.box("txtSname")->text(), QString());
    QCOMPARE(d.box("txtHospNum")->text(), QString());
    QCOMPARE(d.grid()->Rows(), 2);
    QCOMPARE(d.grid()->GetText(1, frmAssess::Code), QString());
}

// Save takes a line with an amount and no quantity; Save/Print wants both.
// A missing name stops both; a first name alone is a name.
void tst_Assess::linesAreCheckedBeforeAnything_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    const QString noQuantity =
        "Please enter the quantity for the exam ADDITIONAL CRANIOCAUDAL VIEW.";
    QTest::newRow("save, no quantity, an amount") << "cmdSave"
                                                  << ""
                                                  << "ALDOIA"
                                                  << ""
                                                  << "";
    QTest::newRow("save/print, no quantity") << "cmdPrint"
                                             << ""
                                             << "ALDOIA"
                                             << "" << noQuantity;
    QTest::newRow("no name") << "cmdSave"
                             << ""
                             << ""
                             << "1"
                             << "Please enter the patient's lastname.";
    QTest::newRow("a first name alone") << "cmdSave"
                                        << "TELONA"
                                        << ""
                                        << "1"
                                        << "";
}

void tst_Assess::linesAreCheckedBeforeAnything() {
    QFETCH(QString, button);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    Desk d;
    QTemporaryDir dir;
    testsupport::StubPrintService service;
    // The print service's output goes to a temporary file for the cmdPrint row.
    service.outputFile = dir.filePath("slip.pdf");
    d.box("txtSname")->setText(last);
    d.box("txtFname")->setText(first);
    controls::ctlGrid* g = d.grid();
    // The line is written with SetText, so no search runs and the price and amount are taken as
    // given. An empty message means the save must go through with its one line.
    g->SetText(1, frmAssess::Code, "MM08");
    g->SetText(1, frmAssess::Particular, "ADDITIONAL CRANIOCAUDAL VIEW");
    g->SetText(1, frmAssess::Price, "585.00");
    g->SetText(1, frmAssess::Quantity, quantity);
    g->SetText(1, frmAssess::Amount, "585.00");
    d.click(qPrintable(button));
    if (message.isEmpty()) {
        QCOMPARE(d.assessed().size(), 1);
    } else {
        QCOMPARE(d.messages.texts(), QStringList{message});
        QCOMPARE(d.messages.shown().first().title, QString("Assessment"));
        QCOMPARE(d.assessed(), QStringList{});
        QCOMPARE(g->GetText(1, frmAssess::Code), QString("MM08")); // the entry stays
    }
}

// The lines go together: a refused second line leaves the first unsaved and
// the entry on screen.
void tst_Assess::aRefusedLineLeavesNothingSaved() {
    Desk d;
    d.findWalkIn();
    d.typeLine("mm08", "2");
    d.typeLine("mm09", "1");
    // The session refuses any command with 'MM09' in it, so the second line's call fails; the
    // refusal is cleared before assessed() queries the database again.
    d.session->refuse([](const QString& c) { return c.contains("'MM09'"); });
    d.click("cmdSave");
    d.session->refuse(nullptr);
    QCOMPARE(d.messages.shown().size(), 1);
    QCOMPARE(d.messages.shown().first().icon(), int(ui::vbCritical));
    // Nothing is stored, not even the MM08 line sent before the refused one, and the name and both
    // lines stay on screen.
    QCOMPARE(d.assessed(), QStringList{});
    QCOMPARE(d.box("txtSname")->text(), QString("ALDOIA"));
    QCOMPARE(d.grid()->GetText(2, frmAssess::Code), QString("MM09"));
}

void tst_Assess::saveAndPrintPrintsTheSlipOfTheNewNumber() {
    Desk d;
    QTemporaryDir dir;
    testsupport::StubPrintService service;
    service.outputFile = dir.filePath("slip.pdf");
    QStringList printed; // the first page's texts
    // The slip's first page is read just before it is printed, while it is the current report.
    service.beforePrinting = [&printed] {
        printed = data::CurrentReport()->render().pages.value(0).texts();
    };
    // The application folder points at the assets only for the click and is set back to empty
    // after it.
    data::setApplicationFolder(MAMMO_ASSETS_DIR);
    d.findWalkIn();
    d.typeLine("mm08", "2");
    d.click("cmdPrint");
    data::setApplicationFolder(QString());
    QCOMPARE(d.messages.texts(), QStringList{});
    // The service was asked to print once, as "default", and the file was written.
    QCOMPARE(service.calls, QStringList{"default"});
    QVERIFY(QFile::exists(service.outputFile));
    QVERIFY2(printed.contains("MAMMOGRAM ASSESSMENT NO. MM8"), qPrintable(printed.join(" | ")));
    QVERIFY(printed.contains("ADDITIONAL CRANIOCAUDAL VIEW"));
    // Save/Print clears the form as Save does.
    QCOMPARE(d.box("txtSname")->text(), QString());
}

QTEST_MAIN(tst_Assess)
#include "tst_assess.moc"
