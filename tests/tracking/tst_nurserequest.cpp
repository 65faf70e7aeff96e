/*
 * Drives the nursing request window against a test database holding four requests, and checks
 * listing, particulars, hand-over into charge entry, revoking, printing and saving. NurseDesk
 * loads the requests and hospital details before any window exists, because a new
 * frmNursingRequest runs the list procedure as it is built. handedOver chooses a request through
 * the modal window, builds an inpatient or outpatient entry window to match it, and passes the
 * request in with tracking::handOverTo. The tests then read grid cells, box texts, recorded
 * commands, message boxes and table rows.
 */
#include "server/Backend.h"
#include "server/demo/DemoData.h"
#include "src/charges/frmInpatient.h"
#include "src/charges/frmOutpatient.h"
#include "src/controls/FlexGrid.h"
#include "src/tracking/frmNursingRequest.h"
#include "src/ui/MsgBox.h"
#include "tests/charges/ChargeEntryDriver.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ResultText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using testsupport::ChargeSession;
using tracking::frmNursingRequest;

namespace {

// Three pending requests, oldest first: a stat ward request of admission
// 5001, a visit's request of two spot views (800.00 for both), and a ward
// request of admission 5009 sent with quantity 0; a revoked one is not listed.
const char* const kNurseRequests =
    "INSERT INTO RADIOLOGY.tbNurseRequest (IdNum, ItemID, RequestDate, HospNum, RevenueID, "
    "Quantity, Amount, Remarks, RequestingNurse, Station, Stat, PatientType, Status) VALUES "
    "('5001', 'MM01', '2026-12-12 07:00:00', 'H1', 'MM', 1, 1500, 'PLEASE DO TODAY', "
    "'R. SALVADOR, RN', '3RD FLOOR STATION', 'Y', 'I', 'P'), "
    "('OP77', 'MM02', '2026-12-12 08:00:00', 'H2', 'MM', 2, 800, NULL, 'M. DIZON, RN', "
    "'OPD STATION', 'N', 'O', 'P'), "
    "('5009', 'MM02', '2026-12-12 09:00:00', 'H1', 'MM', 0, 400, NULL, 'L. PASCUAL, RN', "
    "'3RD FLOOR STATION', 'N', 'I', 'P'), "
    "('5001', 'MM02', '2026-12-11 09:00:00', 'H1', 'MM', 1, 400, NULL, 'R. SALVADOR, RN', "
    "'3RD FLOOR STATION', 'N', 'I', 'R')";

// The list procedure: building a window runs it, and so does a successful revoke, which is why the
// tests expect it among the recorded commands.
const QString kList = "RADIOLOGY..spMammo_NurseRequest";

// The db, session, commandsStarting and count members used below come from ChargeSession; messages
// records each message box shown and gives the answers queued with answer().
struct NurseDesk : ChargeSession {
    ui::MsgBoxRecorder messages;

    // The requests go in before any window is built, so its list shows them; the hospital name and
    // address are the first two values of the printed request form.
    NurseDesk() {
        db.load(kNurseRequests);
        data::SessionValues& values = data::currentSession();
        values.hospitalName = "CITY GENERAL HOSPITAL";
        values.hospitalAddress = "12 Rizal Avenue";
    }

    // The pending requests as "id|exam|status".
    QStringList nurseRequests() {
        // Ordering by date puts the revoked 2026-12-11 request first, which the revoke test's
        // expected order relies on.
        return testsupport::rowTexts(session.connection().run(
            "SELECT IdNum, ItemID, Status FROM RADIOLOGY..tbNurseRequest ORDER BY RequestDate"));
    }
};

// The window's request list, the grid named grdList.
controls::FlexGrid* list(QWidget* window) {
    return window->findChild<controls::FlexGrid*>("grdList");
}

QString box(QWidget* window, const char* name) {
    return window->findChild<QLineEdit*>(name)->text();
}

// The entry window a request of the list is handed over into, shown.
std::unique_ptr<charges::ChargeEntryWindow> handedOver(int row, const QString& client) {
    data::currentSession().clientCode = client;
    frmNursingRequest pending;
    testsupport::whenModalOpens([&](QWidget*) {
        list(&pending)->setRow(row);
        emit list(&pending)->cellDoubleClicked(row, 2);
    });
    pending.exec();
    // Returns null when the double-click chose nothing, and each caller checks that with QVERIFY.
    if (!pending.Chosen())
        return nullptr;
    std::unique_ptr<charges::ChargeEntryWindow> window;
    // The request's patient type picks the window class, and both kinds get the same hand-over
    // with the same client code.
    if (pending.Chosen()->isInpatient()) {
        auto inpatient = std::make_unique<charges::frmInpatient>();
        tracking::handOverTo(*inpatient, *pending.Chosen(), client);
        window = std::move(inpatient);
    } else {
        auto outpatient = std::make_unique<charges::frmOutpatient>();
        tracking::handOverTo(*outpatient, *pending.Chosen(), client);
        window = std::move(outpatient);
    }
    // Shown so that a later save can be checked to leave it open.
    window->show();
    return window;
}

// Columns 1 to 6 of an entry line read, as the expected lists show, revenue, item code,
// description, price, quantity and amount.
QStringList line(QWidget* window, int row) {
    auto* grid = window->findChild<controls::FlexGrid*>("grdTable");
    QStringList cells;
    for (int c = 1; c <= 6; ++c)
        cells << grid->textMatrix(row, c);
    return cells;
}

} // namespace

class NurseRequestTest : public QObject {
    Q_OBJECT

private slots:
    // The list shows what the procedure returns, in its order; a stat row
    // stands out in every cell, the others keep the grid's colours.
    void statRowsStandOut() {
        NurseDesk desk;
        frmNursingRequest pending;
        // Building the window sends exactly one command, the list procedure.
        QCOMPARE(desk.session.commands(), QStringList{kList});
        controls::FlexGrid* grid = list(&pending);
        // One header row and three pending requests; the revoked fourth request is left out, and
        // the rest keep their date order.
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(grid->cols(), 30);
        QCOMPARE(grid->textMatrix(1, 2), QString("5001"));
        QCOMPARE(grid->textMatrix(2, 2), QString("OP77"));
        QCOMPARE(grid->textMatrix(3, 2), QString("5009"));
        QCOMPARE(grid->textMatrix(1, 7), QString("SCREENING MAMMOGRAPHY"));
        QCOMPARE(grid->textMatrix(1, 25), QString("R. SALVADOR, RN"));
        QCOMPARE(grid->textMatrix(1, 28), QString("3RD FLOOR STATION"));
        // Column 1 is hidden; column 2 holds the admission number and column 7 the exam name.
        QCOMPARE(grid->colWidth(1), 0);
        // The date gets its 2100 twips at least, more when a bold date needs it.
        QVERIFY(grid->colWidth(9) >= 2100);
        QCOMPARE(grid->colWidth(8), 0);
        QCOMPARE(grid->colWidth(22), 5000);
        // The model's cells start after the fixed row and column.
        const QAbstractItemModel* model = grid->model();
        // Model row 0 is grid row 1, the stat request of 5001, and model row 1 is the visit's
        // request; each model column is the grid column less the fixed columns.
        for (int c = grid->fixedCols(); c < grid->cols(); ++c) {
            const QModelIndex stat = model->index(0, c - grid->fixedCols());
            QCOMPARE(stat.data(Qt::BackgroundRole).value<QColor>(), QColor(192, 255, 192));
            QCOMPARE(stat.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            QVERIFY(stat.data(Qt::FontRole).value<QFont>().bold());
            QVERIFY(!model->index(1, c - grid->fixedCols()).data(Qt::BackgroundRole).isValid());
        }
    }

    // A click shows the patient's particulars.
    void clickShowsTheParticulars() {
        NurseDesk desk;
        frmNursingRequest pending;
        // Clicking row 1 fills the patient frame; caption labels end in ':', so the remaining
        // labels are the values, in the frame's child order.
        emit list(&pending)->cellClicked(1, 3);
        QStringList shown;
        for (QLabel* value : pending.findChild<QWidget*>("fraPatient")->findChildren<QLabel*>())
            if (!value->text().endsWith(':'))
                shown << value->text();
        QCOMPARE(shown, (QStringList{"SANTOS, ANA REYES", "5001", "H1", "R1 / 3RD FLOOR STATION",
                                     "SCREENING MAMMOGRAPHY", "PLEASE DO TODAY", "12/12/2026",
                                     "03/07/1970", "56", "F"}));
    }

    // Price, quantity and amount of the handed-over line: the list's amount
    // is the request's total, so price = total / quantity for every patient;
    // an inpatient's amount is that total (plus 50 when stat) at client VKT
    // and 0 elsewhere; a quantity of 0 counts as 1.
    void handOverPricesTheLine_data() {
        // The price is total over quantity: row 1 gives 1500 / 1 = 1500.00, row 2 gives 800 / 2 =
        // 400.00 with amount 800.00, and row 3's quantity 0 becomes 1, so 400 / 1 = 400.00.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<bool>("holiday");
        // The screening line leaves its amount to each row: 1500 + 50 = 1550.00 for the stat
        // request at VKT, and 0.00 at another client.
        const QStringList screening{"MM", "MM01", "SCREENING MAMMOGRAPHY", "1500.00", "1.00"};
        const QStringList spots{"MM", "MM02", "SPOT VIEW", "400.00", "2.00", "800.00"};
        QTest::newRow("stat inpatient at VKT: holiday box and 50 more")
            << 1 << "VKT" << (screening + QStringList{"1550.00"}) << true;
        QTest::newRow("inpatient at another client: amount 0.00")
            << 1 << "TST" << (screening + QStringList{"0.00"}) << false;
        // The two outpatient rows expect the same line at both clients, because the client changes
        // only an inpatient's amount.
        QTest::newRow("outpatient of two films") << 2 << "TST" << spots << false;
        QTest::newRow("outpatient of two films at VKT") << 2 << "VKT" << spots << false;
        QTest::newRow("quantity 0 handed over as 1")
            << 3 << "VKT" << QStringList{"MM", "MM02", "SPOT VIEW", "400.00", "1.00", "400.00"}
            << false;
    }
    void handOverPricesTheLine() {
        QFETCH(int, row);
        QFETCH(QString, client);
        QFETCH(QStringList, line);
        QFETCH(bool, holiday);
        NurseDesk desk;
        const auto window = handedOver(row, client);
        QVERIFY(window);
        // The qualified call reaches the helper function, since the fetched QStringList named line
        // hides it here.
        QCOMPARE(::line(window.get(), 1), line);
        // A header row and exactly one entry line.
        QCOMPARE(window->findChild<controls::FlexGrid*>("grdTable")->rows(), 2);
        QCOMPARE(window->findChild<QCheckBox*>("chkHoliday")->isChecked(), holiday);
    }

    // The patient comes from the request and cannot be changed; an
    // admission's date is filled, a visit has none.
    void handOverFillsAndLocksThePatient_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("patient");
        QTest::addColumn<QString>("admitted");
        QTest::newRow("inpatient")
            << 1 << QStringList{"H1",         "5001",     "SANTOS",
                                "ANA",        "REYES",    "12 RIZAL ST, SAN ROQUE, MARIKINA",
                                "03/07/1970", "56",       "R1",
                                "D010",       "JOSE CRUZ"}
            << "12/01/2026";
        // The visit has no middle name, birth date or room; its address reads ", , " because three
        // empty parts are joined by ", ".
        QTest::newRow("outpatient")
            << 2 << QStringList{"H2", "OP77", "O'BRIEN", "MAE",  "",        ", , ",
                                "",   "40",   "",        "D001", "ROSA LIM"}
            << "";
    }
    void handOverFillsAndLocksThePatient() {
        QFETCH(int, row);
        QFETCH(QStringList, patient);
        QFETCH(QString, admitted);
        NurseDesk desk;
        const auto window = handedOver(row, "TST");
        QVERIFY(window);
        const char* const boxes[] = {"txtHospNo", "txtAdmNo",    "txtSname", "txtFname",
                                     "txtMname",  "txtAddress",  "txtBirth", "txtAge",
                                     "txtRoomNo", "txtDoctorID", "txtDoctor"};
        QStringList shown;
        for (const char* name : boxes)
            shown << box(window.get(), name);
        QCOMPARE(shown, patient);
        QCOMPARE(box(window.get(), "txtAdmDate"), admitted);
        // These boxes must be disabled after the hand-over; the address and doctor boxes are not
        // checked here.
        for (const char* name : {"txtHospNo", "txtAdmNo", "txtSname", "txtFname", "txtMname",
                                 "txtRoomNo", "txtBirth", "txtAge"})
            QVERIFY2(!window->findChild<QLineEdit*>(name)->isEnabled(), name);
        // The admission date box stays editable only when it is empty, as it is for a visit.
        QCOMPARE(window->findChild<QLineEdit*>("txtAdmDate")->isEnabled(), admitted.isEmpty());
        QCOMPARE(window->findChild<QComboBox*>("cmbSex")->currentText(), QString("Female"));
    }

    // The civil status code chooses the box's entry; a code outside 0 to 5
    // leaves what the box held.
    void civilStatus_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        // Code 3 chooses Widow(er) and 0 chooses Child; 9 leaves index 1, Single, which the test
        // selects before the hand-over.
        QTest::newRow("3") << "3"
                           << "Widow(er)";
        QTest::newRow("0") << "0"
                           << "Child";
        QTest::newRow("9 leaves the box") << "9"
                                          << "Single";
    }
    void civilStatus() {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        NurseDesk desk;
        // The master row changes before the window is built, so the chosen request carries the new
        // code.
        desk.db.load("UPDATE PATIENT_DATA.tbMaster SET CivilStatus = '" + code +
                     "' WHERE HospNum = 'H1'");
        frmNursingRequest pending;
        pending.show();
        list(&pending)->setRow(1);
        // Enter on the selected row chooses the request without a modal loop, so handOverTo can be
        // called directly on a window whose box has already been set.
        emit list(&pending)->enterPressed();
        QVERIFY(pending.Chosen());
        charges::frmInpatient window;
        window.findChild<QComboBox*>("cmbCivilStatus")->setCurrentIndex(1);
        tracking::handOverTo(window, *pending.Chosen(), "TST");
        QCOMPARE(window.findChild<QComboBox*>("cmbCivilStatus")->currentText(), shown);
    }

    // An inpatient window that holds an entry is handed a request only when
    // the user abandons that entry; kept, it is left as it was.
    void handOverAsksBeforeReplacingAnEntry_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("code");
        // With "No" the typed surname stays and the grid gets no line; with "Yes" the patient and
        // exam MM01 replace them.
        QTest::newRow("kept") << int(ui::vbNo) << "TYPED"
                              << "";
        QTest::newRow("abandoned") << int(ui::vbYes) << "SANTOS"
                                   << "MM01";
    }
    void handOverAsksBeforeReplacingAnEntry() {
        QFETCH(int, answer);
        QFETCH(QString, lastName);
        QFETCH(QString, code);
        NurseDesk desk;
        frmNursingRequest pending;
        list(&pending)->setRow(1);
        emit list(&pending)->enterPressed();
        QVERIFY(pending.Chosen());
        charges::frmInpatient window;
        // Typed text makes the window count as holding an entry, so the hand-over has to ask
        // first.
        window.findChild<QLineEdit*>("txtSname")->setText("TYPED");
        desk.messages.answer(answer);
        // The return value is true only when the entry was replaced, and the question is asked
        // once in both cases.
        QCOMPARE(tracking::handOverTo(window, *pending.Chosen(), "VKT"), answer == ui::vbYes);
        QCOMPARE(desk.messages.texts(), QStringList{"Abandon current entry?"});
        QCOMPARE(box(&window, "txtSname"), lastName);
        QCOMPARE(window.findChild<controls::FlexGrid*>("grdTable")->textMatrix(1, 2), code);
    }

    // The request form gets six values ending "VK" at client VKT, seven
    // ending "MM" and the hospital number elsewhere.
    void requestFormValues_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QVariantList>("values");
        // Hospital name, hospital address, session user, admission number and station start both
        // lists.
        const QVariantList common{"CITY GENERAL HOSPITAL", "12 Rizal Avenue", "CLERK, TEST", "5001",
                                  "3RD FLOOR STATION"};
        QTest::newRow("VKT") << "VKT" << (common + QVariantList{"VK"});
        QTest::newRow("other") << "TST" << (common + QVariantList{"MM", "H1"});
    }
    void requestFormValues() {
        QFETCH(QString, client);
        QFETCH(QVariantList, values);
        NurseDesk desk;
        data::currentSession().clientCode = client;
        QVariantList printed;
        // The hook captures the form's values in place of printing, and it is reset before the
        // comparison so a failed check cannot leave it set for later tests.
        frmNursingRequest::setFormPrinter(
            [&](QWidget*, const QVariantList& given) { printed = given; });
        frmNursingRequest pending;
        list(&pending)->setRow(1);
        pending.findChild<QPushButton*>("cmdPrint")->click();
        frmNursingRequest::setFormPrinter(nullptr);
        QCOMPARE(printed, values);
    }

    // "No" sends nothing; "Yes" revokes the request, says so and lists the
    // rest.
    void revoke() {
        NurseDesk desk;
        frmNursingRequest pending;
        list(&pending)->setRow(1);
        // Commands from building the window are cleared, so only commands sent by the revoke are
        // compared.
        desk.session.clearCommands();
        desk.messages.answer(ui::vbNo);
        pending.findChild<QPushButton*>("cmdRevoke")->click();
        QVERIFY(desk.session.commands().isEmpty());
        QCOMPARE(desk.messages.shown().first().text,
                 QString("Are you sure to revoke the request?"));
        QCOMPARE(desk.messages.shown().first().title, QString("Notification"));

        desk.messages.answer(ui::vbYes);
        pending.findChild<QPushButton*>("cmdRevoke")->click();
        // A confirmed revoke sends the procedure with admission, item and 'E001', then lists the
        // requests again.
        QCOMPARE(desk.session.commands(),
                 (QStringList{"RADIOLOGY..spRadio_MammoRevokeNurseRequest '5001','MM01','E001'",
                              kList}));
        QCOMPARE(desk.messages.texts().last(), QString("Request has been revoked."));
        // A header row and the two requests still pending.
        QCOMPARE(list(&pending)->rows(), 3);
        // Sorted by date, the older revoked MM02 request comes before 5001's newly revoked MM01.
        QCOMPARE(desk.nurseRequests(),
                 (QStringList{"5001|MM02|R", "5001|MM01|R", "OP77|MM02|P", "5009|MM02|P"}));
    }

    // A saved hand-over takes its nurse request in, in the same transaction:
    // the request line names it and it leaves the list.
    void chargedHandOverLeavesTheList_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("served");
        QTest::addColumn<QString>("line"); // "id|exam|nurse request's date"
        QTest::newRow("inpatient") << 1 << "5001|MM01|D"
                                   << "5001|MM01|2026-12-12 07:00:00";
        QTest::newRow("outpatient") << 2 << "OP77|MM02|D"
                                    << "OP77|MM02|2026-12-12 08:00:00";
    }
    void chargedHandOverLeavesTheList() {
        QFETCH(int, row);
        QFETCH(QString, served);
        QFETCH(QString, line);
        NurseDesk desk;
        const auto window = handedOver(row, "VKT");
        QVERIFY(window);
        // Only commands sent by the save are kept.
        desk.session.clearCommands();
        window->findChild<QPushButton*>("cmdSave")->click();
        // The serve procedure must be sent once, naming the request's admission, item and the new
        // slip's reference number.
        const QStringList serve = desk.commandsStarting("RADIOLOGY..spMammo_ServeNurseRequest");
        QCOMPARE(serve.size(), 1);
        // With one saved master row, joining the column yields that row's reference number alone.
        const QString slip =
            testsupport::rowTexts(
                desk.session.connection().run("SELECT RefNum FROM RADIOLOGY..tbMammoMaster"))
                .join(',');
        QCOMPARE(serve.first(), "RADIOLOGY..spMammo_ServeNurseRequest '" + line.section('|', 0, 0) +
                                    "','" + line.section('|', 1, 1) + "','" + slip + "'");
        // The served request's status becomes D.
        QVERIFY(desk.nurseRequests().contains(served));
        const server::Result saved = desk.session.connection().run(
            "SELECT IdNum, ItemID, NurseRequestDate FROM RADIOLOGY..tbMammoMaster");
        // The saved master row carries the nurse request's own date, compared as text.
        QCOMPARE(saved.rows.size(), 1);
        QCOMPARE(saved.rows[0][0].toString() + "|" + saved.rows[0][1].toString() + "|" +
                     saved.rows[0][2].toDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                 line);

        // A fresh list has a header and two rows; column 2 plus column 6 (the item code) of each
        // must differ from the served request.
        frmNursingRequest again;
        QCOMPARE(list(&again)->rows(), 3);
        for (int r = 1; r < 3; ++r)
            QVERIFY(list(&again)->textMatrix(r, 2) + "|" + list(&again)->textMatrix(r, 6) !=
                    line.section('|', 0, 1));
    }

    // A request revoked at another workstation after it was handed over is
    // not charged: the save is refused and writes nothing.
    void revokedMeanwhileIsNotCharged() {
        NurseDesk desk;
        const auto window = handedOver(1, "VKT");
        QVERIFY(window);
        // The request is revoked after the hand-over, as if from another workstation.
        desk.db.load("UPDATE RADIOLOGY.tbNurseRequest SET Status = 'R' WHERE IdNum = '5001' AND "
                     "ItemID = 'MM01'");
        window->findChild<QPushButton*>("cmdSave")->click();
        QVERIFY(desk.messages.texts().join('\n').contains("no longer pending"));
        // The refused save leaves no mammography master row and no patient charge, and the window
        // stays open.
        QCOMPARE(desk.count("RADIOLOGY..tbMammoMaster"), 0);
        QCOMPARE(desk.count("BILLING..tbPatientCharge"), 0);
        QVERIFY(window->isVisible());
    }

    // The demonstration data holds requests from more than one station, a
    // stat one, a visit's and one of two films; the list is pictured with them.
    void demoHoldsEveryKind() {
        testsupport::TestDatabase db;
        {
            // The block ends the backend's life before the session fixture opens the same
            // database.
            auto backend = server::Backend::open(db.target(), server::Backend::Mode::OpenExisting);
            server::loadDemoData(*backend, 20261211, QDate(2026, 12, 11));
        }
        testsupport::SessionFixture session(db);
        frmNursingRequest pending;
        pending.show();
        // The window must be exposed before its picture is saved.
        QVERIFY(QTest::qWaitForWindowExposed(&pending));
        controls::FlexGrid* grid = list(&pending);
        QSet<QString> stations;
        bool stat = false, visit = false, twoFilms = false;
        // Columns are addressed by the tracking names, and row 0 is the header.
        for (int r = 1; r < grid->rows(); ++r) {
            stations << grid->textMatrix(r, tracking::Station);
            stat = stat || grid->textMatrix(r, tracking::Stat) == "Y";
            visit = visit || grid->textMatrix(r, tracking::PatientType) == "O";
            twoFilms = twoFilms || grid->textMatrix(r, tracking::Quantity).toDouble() == 2;
        }
        QVERIFY(stations.size() >= 2);
        QVERIFY(stat);
        QVERIFY(visit);
        QVERIFY(twoFilms);
        // A click fills the patient frame, so the saved picture shows particulars.
        emit grid->cellClicked(1, 3);
        QVERIFY(QFileInfo::exists(testsupport::savePicture(&pending, "frmNursingRequest")));
    }
};

QTEST_MAIN(NurseRequestTest)
#include "tst_nurserequest.moc"
