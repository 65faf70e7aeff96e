/*
 * Exercises the three charge entry windows, inpatient, outpatient (including lines already paid at
 * the cashier) and receivable, through EntryDriver, which types into grid cells and presses
 * buttons, over a ChargeSession. A line is typed as department, code and quantity, or for a
 * doctor's fee as department, doctor and amount. Saving writes spMammo_SaveRequest for every line,
 * then spGlobal_SaveCharges for charged lines or spGlobal_CashUpdate for paid ones, under one slip
 * drawn from a counter that starts at 1234. The cases check the values shown, the commands sent,
 * the rows written, the counter, the messages and where the grid cursor rests after a refusal.
 */
#include "reportengine/PagePainter.h"
#include "reportengine/ReportViewer.h"
#include "src/charges/frmInpatient.h"
#include "src/charges/frmOutpatient.h"
#include "src/charges/frmReceivableEntry.h"
#include "src/data/ReportPrinting.h"
#include "src/ui/MsgBox.h"
#include "tests/charges/ChargeEntryDriver.h"
#include "tests/reportengine/StubPrintService.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ResultText.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

using charges::ChargeEntryWindow;
using testsupport::ChargeSession;
using testsupport::EntryDriver;

namespace {

// Short names for the entry grid's column indices, used with EntryDriver::cell and click.
constexpr int Dept = ChargeEntryWindow::Department;
constexpr int Code = ChargeEntryWindow::Code;
constexpr int Exam = ChargeEntryWindow::Exam;
constexpr int Price = ChargeEntryWindow::Price;
constexpr int Qty = ChargeEntryWindow::Quantity;
constexpr int Amount = ChargeEntryWindow::Amount;

// Reads the columns from Department through Amount in index order. The expectations hold six
// cells, department to amount.
QStringList lineTexts(EntryDriver& d, int row) {
    QStringList cells;
    for (int c = Dept; c <= Amount; ++c)
        cells << d.cell(row, c);
    return cells;
}

// The inpatient window with SANTOS (admission 5001, class B room) loaded and
// the editor on the first Department cell.
struct InpatientEntry {
    ChargeSession s;
    charges::frmInpatient window;
    EntryDriver d{window};
    ui::MsgBoxRecorder messages;

    explicit InpatientEntry(const QString& patient = "SANTOS") {
        // The window is a member of this struct and is expected to close itself after a save, so
        // it must not also be deleted by Qt on close.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        d.show();
        // Typing a surname loads the patient's admission, which is what enables the grid; without
        // it the click below would open no editor.
        d.typeIn("txtSname", patient);
        d.click(1, Dept);
    }
    // One typed entry per cell: department, code, then quantity. After the quantity the editor
    // moves on to the next line's Department cell.
    void exam(const QString& code, const QString& quantity) {
        d.type("mm");
        d.type(code);
        d.type(quantity);
    }
    // Quantity is skipped for a fee, so the third entry lands in Amount.
    void fee(const QString& doctor, const QString& amount) {
        d.type("md");
        d.type(doctor);
        d.type(amount);
    }
};

} // namespace

class tst_ChargeEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        data::setApplicationFolder(MAMMO_ASSETS_DIR);
    }
    // Runs after every case, so a report left by one case does not reach the next.
    void cleanup() { data::ReleaseReport(); }

    void inpatientLinesAreEnteredCellByCell();
    void inpatientSaveWritesRequestsChargesAndPrintsTheSlip();
    void aClosedAccountClosesTheWindowWithoutSaving();
    void aGridEnteredWithoutPatientIsUsableOnceOneIsLoaded();
    void aNameThatFindsNobodyUnloadsThePatient();
    void specialAdmissionIsPricedAtRateF();
    void entriesThatCannotBeSaved_data();
    void entriesThatCannotBeSaved();
    void aDuplicateExamIsRefused();
    void anUnknownDepartmentKeepsTheEditorOnIt();
    void anUnknownCodeAndAComponentWithoutRecord();
    void saveAndPrintWithAMissingQuantityAsksBeforeClosing();
    void aFailedSaveWritesNothingAndKeepsTheEntry();
    void holidayMarkupAndItsUntick();
    void outpatientHeaderAndLines();
    void paidItemsAreUsedUnderTheReceipt();
    void aReceiptWithoutPaidItemsLetsLinesBeTyped();
    void aPaidDoctorsFeeShowsOnlyItsAmount();
    void receivableEntryPricesAndTypes_data();
    void receivableEntryPricesAndTypes();
    void theAttendingDoctorIsSearchedAsEachEntrySays();
};

void tst_ChargeEntry::inpatientLinesAreEnteredCellByCell() {
    InpatientEntry e;
    QCOMPARE(e.window.windowTitle(), QString("Inpatient Request Entry"));
    QCOMPARE(e.d.find<QLineEdit>("txtAdmNo")->text(), QString("5001"));
    QCOMPARE(e.d.find<QLineEdit>("txtDoctor")->text(), QString("JOSE CRUZ"));
    QCOMPARE(e.d.find<QLineEdit>("txtAddress")->text(),
             QString("12 RIZAL ST, SAN ROQUE, MARIKINA, METRO MANILA"));
    QCOMPARE(e.d.find<QComboBox>("cmbCivilStatus")->currentText(), QString("Married"));
    QVERIFY(e.d.editorOpenOn(1, Dept));

    // Lower-case entries are upper-cased, and the amount is price times quantity: 1200.00 × 2 =
    // 2400.00.
    e.exam("mm01", "2");
    QCOMPARE(lineTexts(e.d, 1),
             QStringList({"MM", "MM01", "SCREENING MAMMOGRAPHY", "1200.00", "2", "2400.00"}));
    // Past the last line a new one is appended and entered.
    QCOMPARE(e.d.grid()->rows(), 3);
    // Three rows are the header and two lines; the editor waits on the new one.
    QVERIFY(e.d.editorOpenOn(2, Dept));

    // A doctor's fee: quantity 1, no price, the editor goes to the amount once.
    e.d.type("md");
    e.d.type("D001");
    QCOMPARE(lineTexts(e.d, 2), QStringList({"MD", "D001", "(PF) DR. LIM, ROSA", "", "1", ""}));
    QVERIFY(e.d.editorOpenOn(2, Amount));
    e.d.type("500");
    // A fee amount typed as 500 is shown with two decimals. Entering it moves the editor to the
    // next line rather than to another cell.
    QCOMPARE(e.d.cell(2, Amount), QString("500.00"));
    QVERIFY(e.d.editorOpenOn(3, Dept));
    // The amount is no longer open to a click.
    e.d.click(2, Amount);
    QVERIFY(!e.d.editor()->isVisible());
    // The quantity filter drops letters.
    e.d.click(1, Qty);
    QVERIFY(e.d.editorOpenOn(1, Qty));
    // The x is dropped and only 3 reaches the cell.
    QTest::keyClicks(e.d.editor(), "x3");
    QCOMPARE(e.d.cell(1, Qty), QString("3"));
    QVERIFY(e.messages.shown().isEmpty());
    testsupport::savePicture(&e.window, "frmInpatient");
}

void tst_ChargeEntry::inpatientSaveWritesRequestsChargesAndPrintsTheSlip() {
    // The stub print service writes the slip to a file in a temporary directory, so printing can
    // be checked without a printer.
    testsupport::StubPrintService printer;
    QTemporaryDir out;
    printer.outputFile = out.filePath("slip.pdf");
    InpatientEntry e;
    e.exam("MM01", "1");
    e.fee("D001", "500");
    e.d.press("cmdPrint");

    // The request fields in order: admission 5001, hospital number H1, slip C1234E, item, amount,
    // attending doctor D010, 'I', room R1, 'D' for an exam or 'P' for a fee, and user E001.
    QCOMPARE(e.s.commandsStarting("spMammo_SaveRequest"),
             QStringList({"spMammo_SaveRequest '5001','H1','C1234E','MM01','1200.00','D010','I',"
                          "'R1','D','E001'",
                          "spMammo_SaveRequest '5001','H1','C1234E','D001','500.00','D010','I',"
                          "'R1','P','E001'"}));
    // The fee's charge carries 'MM' in its last field where the exam's carries ''.
    QCOMPARE(e.s.commandsStarting("spGlobal_SaveCharges"),
             QStringList({"spGlobal_SaveCharges 'I','5001','H1','C1234E','MM','MM01','1',"
                          "'1200.00','D010','E001','R1','D',''",
                          "spGlobal_SaveCharges 'I','5001','H1','C1234E','MD','D001','1',"
                          "'500.00','D010','E001','R1','P','MM'"}));
    QCOMPARE(e.messages.texts(), QStringList({"Saving completed...ChargeSlip No. : C1234E"}));
    QCOMPARE(e.messages.shown().first().icon(), int(ui::vbInformation));
    QCOMPARE(testsupport::rowTexts(e.s.session.connection().run(
                 "SELECT RequestNum, ItemID, Amount, PatientType, ChargeType, Status, RefNum "
                 "FROM RADIOLOGY..tbMammoMaster ORDER BY RequestNum")),
             QStringList({"00000001|MM01|1200|I|D|N|C1234E", "00000002|D001|500|I|P|N|C1234E"}));
    QCOMPARE(e.s.count("BILLING..tbPatientCharge"), 2);
    // The save used slip 1234, shown as C1234E, and left the counter at 1235.
    QCOMPARE(e.s.slipCounter(), 1235);
    // The slip went to the printer through the print dialog, and the window closed.
    QCOMPARE(printer.calls.first(), QString("dialog:1"));
    // "dialog:1" shows the print dialog was used, and the file shows the slip was written.
    QVERIFY(QFile::exists(printer.outputFile));
    QVERIFY(!e.window.isVisible());
}

void tst_ChargeEntry::aClosedAccountClosesTheWindowWithoutSaving() {
    InpatientEntry e("CLOSED");
    QCOMPARE(e.messages.texts(),
             QStringList({"Cannot post charges. Patient's account has already been closed. Please "
                          "contact Billing for further instructions."}));
    QCOMPARE(e.messages.shown().first().icon(), int(ui::vbExclamation));
    QVERIFY(!e.window.isVisible());
    QCOMPARE(e.s.count("RADIOLOGY..tbMammoMaster"), 0);
    // The counter still at 1234 means no slip number was drawn.
    QCOMPARE(e.s.slipCounter(), 1234);
}

void tst_ChargeEntry::aGridEnteredWithoutPatientIsUsableOnceOneIsLoaded() {
    ChargeSession s;
    ui::MsgBoxRecorder messages;
    charges::frmInpatient window;
    EntryDriver d(window);
    d.show();
    // With no patient the grid is disabled, so the click opens no editor.
    d.click(1, Dept);
    QVERIFY(!d.editor()->isVisible());
    QVERIFY(!d.grid()->isEnabled());
    // A name that finds nobody leaves the grid as unusable as no name at all.
    d.typeIn("txtSname", "NOBODY");
    QVERIFY(!d.grid()->isEnabled());
    d.find<QLineEdit>("txtSname")->clear();
    d.typeIn("txtSname", "SANTOS");
    QVERIFY(d.grid()->isEnabled());
    d.click(1, Dept);
    QVERIFY(d.editorOpenOn(1, Dept));
}

void tst_ChargeEntry::aNameThatFindsNobodyUnloadsThePatient() {
    InpatientEntry e;
    e.exam("MM01", "1");
    QLineEdit* name = e.d.find<QLineEdit>("txtSname");
    name->clear();
    e.d.typeIn("txtSname", "NOBODY");
    QCOMPARE(name->text(), QString("NOBODY"));
    QVERIFY(e.d.find<QLineEdit>("txtAdmNo")->text().isEmpty());
    QVERIFY(e.d.find<QLineEdit>("txtFname")->text().isEmpty());
    QVERIFY(!e.d.grid()->isEnabled());
    // Save is refused with its own message before any number is drawn or request sent, even though
    // the earlier line stays in the grid.
    e.d.press("cmdSave");
    QCOMPARE(e.messages.texts(),
             QStringList{"There is no patient to charge: find the patient's admission first."});
    QCOMPARE(e.s.slipCounter(), 1234);
    QVERIFY(e.s.commandsStarting("spMammo_SaveRequest").isEmpty());
}

void tst_ChargeEntry::specialAdmissionIsPricedAtRateF() {
    InpatientEntry e("SPECIAL");
    e.exam("MM02", "1");
    // The same MM02 shows 400.00 in the outpatient window below, but 450.00 for this admission.
    QCOMPARE(e.d.cell(1, Price), QString("450.00"));
}

void tst_ChargeEntry::entriesThatCannotBeSaved_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    // row and col give where the grid cursor must rest after the refusal: on the line's Department
    // cell for a missing quantity or amount, or on the offending Quantity or Amount cell
    // otherwise.
    QTest::newRow("quantity 0") << "zero"
                                << "Enter the quantity for the exam MM01." << 1 << Dept;
    QTest::newRow("fee not typed") << "fee"
                                   << "Enter the quantity for the exam D001." << 2 << Dept;
    QTest::newRow("holiday unticked after fees")
        << "untick"
        << "Enter the quantity for the exam D001." << 2 << Dept;
    // The digits filter lets these through; the markup gives the line an amount.
    QTest::newRow("quantity of dots and signs")
        << "dots"
        << "The quantity of the exam MM01 (\"..5.+3\") is not a number." << 1 << Qty;
    QTest::newRow("twenty-digit quantity")
        << "huge"
        << "The quantity of the exam MM01 is too large: it can have at most 10 digits before "
           "the decimal point."
        << 1 << Qty;
    QTest::newRow("fee typed without Enter")
        << "letters"
        << "The amount of the exam D001 (\"500x\") is not a number." << 2 << Amount;
    QTest::newRow("negative fee") << "negative"
                                  << "The amount of the exam D001 cannot be negative." << 2
                                  << Amount;
}

void tst_ChargeEntry::entriesThatCannotBeSaved() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(int, row);
    QFETCH(int, col);
    InpatientEntry e;
    // Ticks the holiday box and clicks row 1, column 3 of the markup list, the HOLIDAY entry
    // checked in holidayMarkupAndItsUntick.
    auto pickFirstMarkup = [&e] {
        e.d.tickHoliday();
        auto* markups = e.d.find<controls::FlexGrid>("grdMarkup");
        QTest::mouseClick(markups->viewport(), Qt::LeftButton, {},
                          markups->viewport()->mapFrom(markups, markups->cellRect(1, 3).center()));
    };
    // A quantity of 0 gives the amount 0.00 and is refused like a missing quantity.
    if (kind == "zero") {
        e.exam("MM01", "0");
        QCOMPARE(e.d.cell(1, Amount), QString("0.00"));
    } else if (kind == "fee") {
        e.exam("MM01", "1");
        e.d.type("MD");
        e.d.type("D001");
        QTest::keyClick(e.d.editor(), Qt::Key_Escape);
    } else if (kind == "untick") {
        // Ticking holiday, clicking Command1 and ticking again is expected to leave the exam at
        // its plain 1200.00 and the fee at 0.00. The fee is then refused like one never typed.
        e.exam("MM01", "1");
        e.fee("D001", "500");
        e.d.tickHoliday();
        QTest::mouseClick(e.d.find<QPushButton>("Command1"), Qt::LeftButton);
        e.d.tickHoliday();
        QCOMPARE(e.d.cell(1, Amount), QString("1200.00"));
        QCOMPARE(e.d.cell(2, Amount), QString("0.00"));
    } else if (kind == "dots") {
        e.exam("MM01", "..5.+3");
        pickFirstMarkup();
        QCOMPARE(e.d.cell(1, Amount), QString("1320.00"));
    } else if (kind == "huge") {
        // Twenty digits are more than the 10 allowed before the decimal point.
        e.exam("MM01", "12345678901234567890");
    } else if (kind == "letters") {
        e.exam("MM01", "1");
        e.d.type("MD");
        e.d.type("D001");
        QTest::keyClicks(e.d.editor(), "500x"); // the save comes before any Enter
    } else {
        e.exam("MM01", "1");
        e.fee("D001", "-500");
    }
    e.d.press("cmdSave");
    QCOMPARE(e.messages.texts(), QStringList{message});
    // Icon 0 means these refusals are plain messages with no icon.
    QCOMPARE(e.messages.shown().last().icon(), 0);
    QCOMPARE(e.s.count("RADIOLOGY..tbMammoMaster"), 0);
    QCOMPARE(e.s.slipCounter(), 1234); // no slip number was taken
    QVERIFY(e.s.commandsStarting("spMammo_SaveRequest").isEmpty());
    QVERIFY(e.window.isVisible());
    // The cursor is left on the cell named by the data row, so the user can correct it.
    QCOMPARE(e.d.grid()->row(), row);
    QCOMPARE(e.d.grid()->col(), col);
}

void tst_ChargeEntry::aDuplicateExamIsRefused() {
    InpatientEntry e;
    e.exam("MM01", "1");
    e.d.type("MM");
    e.d.type("MM01");
    // The first message is the duplicate warning (exclamation, titled Assessment). "Invalid Code"
    // follows with no icon, and the code cell is left empty for another try.
    QCOMPARE(e.messages.texts(), QStringList({"Exam already selected.", "Invalid Code"}));
    QCOMPARE(e.messages.shown()[0].icon(), int(ui::vbExclamation));
    QCOMPARE(e.messages.shown()[0].title, QString("Assessment"));
    QCOMPARE(e.messages.shown()[1].icon(), 0);
    QCOMPARE(e.d.cell(2, Code), QString());
    QVERIFY(e.d.editorOpenOn(2, Code));
}

void tst_ChargeEntry::anUnknownDepartmentKeepsTheEditorOnIt() {
    InpatientEntry e;
    e.d.type("mx");
    QCOMPARE(e.messages.texts(), QStringList({"Invalid Department Code"}));
    QCOMPARE(e.messages.shown()[0].icon(), int(ui::vbExclamation));
    QVERIFY(e.d.editorOpenOn(1, Dept));
    // The unknown department is kept in upper case and the editor stays on it.
    QCOMPARE(e.d.cell(1, Dept), QString("MX"));
}

void tst_ChargeEntry::anUnknownCodeAndAComponentWithoutRecord() {
    InpatientEntry e;
    e.d.type("MM");
    e.d.type("XX99");
    QCOMPARE(e.messages.texts(), QStringList({"Invalid Code"}));
    QVERIFY(e.d.editorOpenOn(1, Code));
    // "MD" typed into the Code cell is looked up as a code, not a department, and is refused.
    e.d.type("MD");
    QCOMPARE(e.messages.texts().last(), QString("Invalid Code")); // "MD" is no exam code

    // A component that holds no record is asked once more with an empty
    // text, and lets the user pick.
    e.messages.clear();
    // The first non-empty search throws NoCurrentRecord. The window is expected to search again
    // with an empty text and take the code picked there.
    bool thrown = false;
    e.s.codeSearch.onSearch = [&](const QString& text, int) {
        if (!text.isEmpty() && !thrown) {
            thrown = true;
            throw data::DbError("No current record.", {}, data::DbError::NoCurrentRecord);
        }
    };
    e.s.codeSearch.pickedOnEmpty.insert(data::ICodeSearch::OtherRevenue, "MM02");
    e.d.type("MM01");
    QVERIFY(e.messages.texts().isEmpty());
    QCOMPARE(e.d.cell(1, Code), QString("MM02"));
    // The recorded retry is the empty text with kind 21, and it produced MM02 without a message.
    QCOMPARE(e.s.codeSearch.searches.last(), qMakePair(QString(), 21));

    // Any other error is an unknown error.
    e.s.codeSearch.onSearch = [](const QString&, int) { throw data::DbError("broken"); };
    // Quantity 1 completes row 1, so the editor moves to row 2 for the next try.
    e.d.type("1");
    QVERIFY(e.d.editorOpenOn(2, Dept));
    e.d.type("MM");
    e.d.type("MM01");
    QCOMPARE(e.messages.texts(), QStringList({"Unknown error occurred.", "Invalid Code"}));
}

void tst_ChargeEntry::saveAndPrintWithAMissingQuantityAsksBeforeClosing() {
    InpatientEntry e;
    e.exam("MM01", "");
    // Answers queued in order: OK dismisses the quantity message, then No declines abandoning the
    // entry.
    e.messages.answer(ui::vbOK);
    e.messages.answer(ui::vbNo);
    e.d.press("cmdPrint");
    QCOMPARE(e.messages.texts(),
             QStringList({"Enter the quantity for the exam MM01.", "Abandon current entry?"}));
    const ui::ShownMessage question = e.messages.shown()[1];
    QCOMPARE(question.icon(), int(ui::vbQuestion));
    QCOMPARE(question.buttons(), int(ui::vbYesNo));
    QCOMPARE(question.title, QString("Inpatient Request Entry"));
    QVERIFY(e.window.isVisible());
    QCOMPARE(e.d.cell(1, Code), QString("MM01"));
}

void tst_ChargeEntry::aFailedSaveWritesNothingAndKeepsTheEntry() {
    InpatientEntry e;
    e.exam("MM01", "1");
    e.exam("MM02", "2");
    // The server refuses the second line's charge after its request was written.
    e.s.session.refuse([](const QString& text) {
        return text.startsWith("spGlobal_SaveCharges") && text.contains("'MM02'");
    });
    // The request writes and the refused charge run inside one unit. After the failure neither
    // table holds a row, even though both requests were sent.
    e.d.press("cmdSave");
    QCOMPARE(e.messages.texts(), QStringList{"The server refused the command."});
    QCOMPARE(e.messages.shown()[0].icon(), int(ui::vbCritical));
    // Both lines' requests were sent before the refused charge of the second line.
    QCOMPARE(e.s.commandsStarting("spMammo_SaveRequest").size(), 2);
    QCOMPARE(e.s.count("RADIOLOGY..tbMammoMaster"), 0);
    QCOMPARE(e.s.count("BILLING..tbPatientCharge"), 0);
    QVERIFY(e.window.isVisible());
    QCOMPARE(e.d.cell(2, Code), QString("MM02"));

    // The number drawn for the failed save is not handed out again.
    e.messages.clear();
    e.s.session.refuse(nullptr);
    e.d.press("cmdSave");
    QCOMPARE(e.messages.texts(), QStringList({"Saving completed...ChargeSlip No. : C1235E"}));
    QCOMPARE(e.s.count("RADIOLOGY..tbMammoMaster"), 2);
    QCOMPARE(e.s.count("BILLING..tbPatientCharge"), 2);
}

// Quantity 2 on the exam makes the markup's effect on price rather than amount visible.
void tst_ChargeEntry::holidayMarkupAndItsUntick() {
    InpatientEntry e;
    e.exam("MM01", "2"); // 1200.00 each
    e.fee("D001", "500");
    e.d.tickHoliday();
    auto* list = e.d.find<QFrame>("pctMarkup");
    QVERIFY(list->isVisible());
    auto* markups = e.d.find<controls::FlexGrid>("grdMarkup");
    // Three rows are the header and two markup choices; row 1's third column is HOLIDAY.
    QCOMPARE(markups->rows(), 3);
    QCOMPARE(markups->textMatrix(1, 3), QString("HOLIDAY"));
    const QRect second = markups->cellRect(1, 3);
    // Clicking a choice applies it and hides the list: 1200.00 × 1.10 = 1320.00, while the fee
    // stays at 500.00.
    QTest::mouseClick(markups->viewport(), Qt::LeftButton, {},
                      markups->viewport()->mapFrom(markups, second.center()));
    QVERIFY(!list->isVisible());
    // 10 percent on the price, whatever the quantity; the fee keeps its amount.
    QCOMPARE(e.d.cell(1, Amount), QString("1320.00"));
    QCOMPARE(e.d.cell(2, Amount), QString("500.00"));
}

void tst_ChargeEntry::outpatientHeaderAndLines() {
    ChargeSession s;
    ui::MsgBoxRecorder messages;
    charges::frmOutpatient window;
    // The type and id are set before show, because the header is loaded from spGlobal_OutMaster
    // when the window is shown.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.setPatientType("O");
    window.setIdnumber("OP77");
    EntryDriver d(window);
    d.show();
    // The title is compared exactly as the window sets it.
    QCOMPARE(window.windowTitle(), QString("Oupatient Request Entry"));
    QCOMPARE(s.commandsStarting("spGlobal_OutMaster"),
             QStringList({"spGlobal_OutMaster 'O','OP77'"}));
    QCOMPARE(d.find<QLineEdit>("txtSname")->text(), QString("O'BRIEN"));
    QCOMPARE(d.find<QComboBox>("cmbCivilStatus")->currentText(), QString("Single"));
    QCOMPARE(d.find<QComboBox>("cmbSex")->currentText(), QString("Female"));
    QCOMPARE(d.find<QLineEdit>("txtRoomNo")->text(), QString("OPD"));
    QCOMPARE(d.find<QLineEdit>("txtDoctor")->text(), QString("ROSA LIM"));
    QVERIFY(!d.find<QLineEdit>("txtORNum")->isVisible());

    // The department is written and skipped; the price is RateA.
    d.click(1, Dept);
    // Clicking Department fills in MM and moves the editor straight to Code, so the code is the
    // first thing typed.
    QCOMPARE(d.cell(1, Dept), QString("MM"));
    QVERIFY(d.editorOpenOn(1, Code));
    d.type("MM02");
    d.type("1");
    QCOMPARE(lineTexts(d, 1), QStringList({"MM", "MM02", "SPOT VIEW", "400.00", "1", "400.00"}));
    QVERIFY(d.editorOpenOn(2, Code));

    // The second markup choice raises MM02's 400.00 to 500.00, the amount later sent to
    // spGlobal_SaveCharges.
    d.tickHoliday();
    auto* markups = d.find<controls::FlexGrid>("grdMarkup");
    const QRect stat = markups->cellRect(2, 3);
    QTest::mouseClick(markups->viewport(), Qt::LeftButton, {},
                      markups->viewport()->mapFrom(markups, stat.center()));
    QCOMPARE(d.cell(1, Amount), QString("500.00"));

    // The slip is shown in the report window, which is captured for review.
    QString viewerCaption;
    // Print opens a modal report window; the handler records its caption, saves page 0 as an image
    // at 96 dpi and closes it so the save can finish.
    testsupport::whenModalOpens([&](QWidget* modal) {
        viewerCaption = modal->windowTitle();
        if (auto* viewer = modal->findChild<reportengine::ReportViewer*>())
            reportengine::PagePainter::pageImage(viewer->pageModel(), 0, 96)
                .save(QCoreApplication::applicationDirPath() + "/outpatient-slip.png");
        modal->close();
    });
    d.press("cmdPrint");
    QCOMPARE(viewerCaption, QString("Charge Slip Printing"));
    // The outpatient charge has patient type 'O', id OP77, hospital number H2, room OPD and doctor
    // D001.
    QCOMPARE(s.commandsStarting("spGlobal_SaveCharges"),
             QStringList({"spGlobal_SaveCharges 'O','OP77','H2','C1234E','MM','MM02','1',"
                          "'500.00','D001','E001','OPD','D',''"}));
    QVERIFY(s.commandsStarting("spMammo_SaveRequest").first().contains("'O','OPD','D'"));
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(!window.isVisible());
}

void tst_ChargeEntry::paidItemsAreUsedUnderTheReceipt() {
    ChargeSession s;
    ui::MsgBoxRecorder messages;
    charges::frmOutpatient window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // Cash patient, type "C" and receipt OR1 are all set before show. The paid items are then read
    // with spGlobal_CashExams and the receipt box is shown.
    window.setCashPatient(true);
    window.setPatientType("C");
    window.setIdnumber("W5");
    window.setORNumber("OR1");
    window.setWindowTitle("Paid Request Entry");
    EntryDriver d(window);
    d.show();
    QCOMPARE(s.commandsStarting("spGlobal_CashExams"),
             QStringList({"spGlobal_CashExams 'OR1','MM'"}));
    QCOMPARE(d.find<QLineEdit>("txtSname")->text(), QString("DIAZ"));
    QVERIFY(d.find<QLabel>("lblORNum")->isVisible());
    QCOMPARE(d.find<QLineEdit>("txtORNum")->text(), QString("OR1"));
    QCOMPARE(lineTexts(d, 1),
             QStringList({"MM", "MM01", "SCREENING MAMMOGRAPHY", "1500.00", "1.00", "1500.00"}));
    // The paid quantities show as 1.00 and 2.00, and MM02's amount is 400.00 × 2 = 800.00.
    QCOMPARE(lineTexts(d, 2), QStringList({"MM", "MM02", "SPOT VIEW", "400.00", "2.00", "800.00"}));
    QCOMPARE(d.grid()->rows(), 4);
    // Paid lines can be neither edited nor printed; only Save is left.
    QVERIFY(!d.grid()->isEnabled());
    QVERIFY(!d.find<QPushButton>("cmdPrint")->isEnabled());
    testsupport::savePicture(&window, "frmOutpatient-paid");

    d.press("cmdSave");
    QCOMPARE(s.commandsStarting("spMammo_SaveRequest"),
             QStringList({"spMammo_SaveRequest 'W5','W5','OR1','MM01','1500.00','','O','OPD','D',"
                          "'E001'",
                          "spMammo_SaveRequest 'W5','W5','OR1','MM02','800.00','','O','OPD','D',"
                          "'E001'"}));
    // Each paid item is marked used under the receipt with 'Y'. Cancelling a paid line sends the
    // same call with an empty flag.
    QCOMPARE(s.commandsStarting("spGlobal_CashUpdate"),
             QStringList({"spGlobal_CashUpdate 'OR1','MM','MM01','Y'",
                          "spGlobal_CashUpdate 'OR1','MM','MM02','Y'"}));
    // Paid lines post no charges.
    QVERIFY(s.commandsStarting("spGlobal_SaveCharges").isEmpty());
    QCOMPARE(testsupport::rowTexts(s.session.connection().run(
                 "SELECT ItemID, ItemUsed FROM BILLING..tbCashAssessment WHERE ORNumber = 'OR1' "
                 "ORDER BY ItemID")),
             QStringList({"MM01|Y", "MM02|Y"}));
    // The receipt serves as the reference, so no slip number was drawn.
    QCOMPARE(s.slipCounter(), 1234);
    QVERIFY(!window.isVisible());
    QVERIFY(messages.texts().isEmpty());
}

void tst_ChargeEntry::aReceiptWithoutPaidItemsLetsLinesBeTyped() {
    ChargeSession s;
    ui::MsgBoxRecorder messages;
    charges::frmOutpatient window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.setCashPatient(true);
    window.setPatientType("C");
    window.setIdnumber("W5");
    window.setORNumber("OR9");
    EntryDriver d(window);
    d.show();
    // OR9 holds no paid items, so the grid stays open for typing.
    QVERIFY(d.grid()->isEnabled());
    d.click(1, Dept);
    // As in the outpatient case, the department is filled in on the click, so the first typed
    // entry is the code.
    d.type("MM01");
    d.type("1");
    d.press("cmdSave");
    QCOMPARE(s.commandsStarting("spGlobal_CashUpdate"),
             QStringList({"spGlobal_CashUpdate 'OR9','MM','MM01','Y'"}));
    // The typed line is saved under the receipt number as its RefNum.
    QCOMPARE(testsupport::rowTexts(
                 s.session.connection().run("SELECT RefNum, ItemID FROM RADIOLOGY..tbMammoMaster")),
             QStringList({"OR9|MM01"}));
}

void tst_ChargeEntry::aPaidDoctorsFeeShowsOnlyItsAmount() {
    ChargeSession s;
    ui::MsgBoxRecorder messages;
    charges::frmOutpatient window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.setCashPatient(true);
    window.setPatientType("C");
    window.setIdnumber("W5");
    window.setORNumber("OR2");
    EntryDriver d(window);
    d.show();
    // A paid fee shows neither price nor quantity, only its amount.
    QCOMPARE(lineTexts(d, 1), QStringList({"MD", "D001", "(PF) DR. LIM, ROSA", "", "", "500.00"}));
    QVERIFY(messages.texts().isEmpty());
}

// Rows read: client code, id, expected price, room and the patient type the charge is posted
// under. Admission 5001 under client VKT is priced 1200.00, the class B price seen in the
// inpatient window. Another client or an outpatient gets 1500.00.
void tst_ChargeEntry::receivableEntryPricesAndTypes_data() {
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("chargeType");
    QTest::newRow("VKT admission, class B") << "VKT"
                                            << "5001"
                                            << "1200.00"
                                            << "R1"
                                            << "I";
    QTest::newRow("other client admission") << "TST"
                                            << "5001"
                                            << "1500.00"
                                            << "R1"
                                            << "I";
    QTest::newRow("VKT outpatient") << "VKT"
                                    << "OP77"
                                    << "1500.00"
                                    << "OPD"
                                    << "O";
}

void tst_ChargeEntry::receivableEntryPricesAndTypes() {
    QFETCH(QString, client);
    QFETCH(QString, id);
    QFETCH(QString, price);
    QFETCH(QString, room);
    QFETCH(QString, chargeType);
    ChargeSession s;
    // Gives hospital number H2, OP77's number in the outpatient case, a patient record for the
    // search.
    s.patientSearch.patients.insert("H2", {"O'BRIEN", "MAE", "", "F", "40", {}, "", {}});
    // The client code is set on the current session before the window is built.
    data::currentSession().clientCode = client;
    testsupport::StubPrintService printer;
    QTemporaryDir out;
    printer.outputFile = out.filePath("slip.pdf");
    ui::MsgBoxRecorder messages;
    charges::frmReceivableEntry window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.setIdnumber(id);
    EntryDriver d(window);
    d.show();
    QCOMPARE(window.windowTitle(), QString("Receivable Entry"));
    QCOMPARE(d.find<QLineEdit>("txtRoomNo")->text(), room);
    QVERIFY(!d.find<QLineEdit>("txtSname")->text().isEmpty());
    // The receivable window has no holiday box at all.
    QVERIFY(!window.findChild<QCheckBox*>("chkHoliday"));
    d.click(1, Dept);
    d.type("MM01");
    d.type("1");
    QCOMPARE(d.cell(1, Price), price);
    d.press("cmdPrint");
    QVERIFY(s.commandsStarting("spMammo_SaveRequest").first().contains("','O','" + room + "'"));
    QVERIFY(s.commandsStarting("spGlobal_SaveCharges")
                .first()
                .startsWith("spGlobal_SaveCharges '" + chargeType + "','" + id + "'"));
    QCOMPARE(printer.calls.first(), QString("dialog:1"));
    QVERIFY(messages.texts().isEmpty());
}

void tst_ChargeEntry::theAttendingDoctorIsSearchedAsEachEntrySays() {
    // Inpatient: Enter searches the typed code, "..." an empty text, both in search mode.
    InpatientEntry e;
    e.s.codeSearch.pickedOnEmpty.insert(data::ICodeSearch::Doctor, "D010");
    e.d.find<QLineEdit>("txtDoctorID")->clear();
    // Typing the code and Enter searches it with kind 1 in search mode and fills the doctor's
    // name. Focus then returns to the grid or its editor.
    e.d.typeIn("txtDoctorID", "D001");
    QVERIFY(e.s.codeSearch.searchMode);
    QCOMPARE(e.s.codeSearch.searches.last(), qMakePair(QString("D001"), 1));
    QCOMPARE(e.d.find<QLineEdit>("txtDoctorID")->text(), QString("D001"));
    QCOMPARE(e.d.find<QLineEdit>("txtDoctor")->text(), QString("ROSA LIM"));
    QVERIFY(e.d.grid()->hasFocus() || e.d.editor()->hasFocus());
    // The "..." button searches with an empty text, and D010, picked on empty, gives JOSE CRUZ.
    e.d.press("cmdDoctor");
    QCOMPARE(e.s.codeSearch.searches.last(), qMakePair(QString(), 1));
    QCOMPARE(e.d.find<QLineEdit>("txtDoctor")->text(), QString("JOSE CRUZ"));

    // Outpatient: Enter searches with an empty text whatever was typed; "..." does nothing.
    charges::frmOutpatient window;
    // The inpatient entry e is still alive, so this window shares its session's code search and
    // its record of searches.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.setPatientType("O");
    window.setIdnumber("OP77");
    EntryDriver d(window);
    d.show();
    // The count is taken so the "..." press can be shown to add no search.
    const qsizetype before = e.s.codeSearch.searches.size();
    d.press("cmdDoctor");
    QCOMPARE(e.s.codeSearch.searches.size(), before);
    d.typeIn("txtDoctorID", "D001");
    // Enter searched with an empty text although D001 was typed, so the name comes from D010, the
    // choice made on empty.
    QCOMPARE(e.s.codeSearch.searches.last(), qMakePair(QString(), 1));
    QCOMPARE(d.find<QLineEdit>("txtDoctor")->text(), QString("JOSE CRUZ"));
}

QTEST_MAIN(tst_ChargeEntry)
#include "tst_chargeentry.moc"
