/*
 * Drives the main window's command routes end to end against a ChargeSession database. Each test
 * calls frmMain::runCommand or toolbarKey and answers the modal windows that open. It registers
 * whenModalOpens handlers before the action that opens each window, nesting them when one modal
 * opens another. It then checks which child windows sit in the MDI area, their frame flags, field
 * values and the message boxes MsgBoxRecorder captured. initTestCase registers the routes once and
 * turns off native dialogs for the whole run.
 */
#include "src/charges/frmInpatient.h"
#include "src/charges/frmOutpatient.h"
#include "src/charges/frmReceivableEntry.h"
#include "src/shell/ScreenRoutes.h"
#include "src/shell/frmMain.h"
#include "src/tracking/frmNursingRequest.h"
#include "src/ui/MsgBox.h"
#include "tests/charges/ChargeEntryDriver.h"
#include "tests/support/ModalDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

using testsupport::ChargeSession;

namespace {

// Selects the first row of the picker that is open now.
void selectFirstRow(QWidget* picker, const QString& search = {}, int searchBy = 0) {
    // A null search skips searching entirely; an empty but non-null string, as the result-entry
    // test passes, still runs a search with no text. Grid row index 1 is then chosen before
    // pressing Select.
    if (!search.isNull()) {
        picker->findChild<QComboBox*>("cmbSearchBy")->setCurrentIndex(searchBy);
        auto* box = picker->findChild<QLineEdit*>("txtSearch");
        box->setText(search);
        QTest::keyClick(box, Qt::Key_Return);
    }
    auto* list = picker->findChild<controls::FlexGrid*>("grdList");
    list->setRow(1);
    QTest::mouseClick(picker->findChild<QPushButton*>("cmdSelect"), Qt::LeftButton);
}

// Opens the child window of a route: a registered outpatient's charge, or a
// paid request from the cashier's first communication.
void openChildWindow(shell::frmMain& main, const QString& route) {
    // The charge route opens one picker. Any other route opens the communications list first, and
    // choosing "OR1" there (search mode 1) opens the patient picker. Its handler is therefore
    // registered inside the outer one, before that choice is made.
    if (route == "charge") {
        testsupport::whenModalOpens([](QWidget* picker) { selectFirstRow(picker); });
    } else {
        testsupport::whenModalOpens([](QWidget* communications) {
            testsupport::whenModalOpens([](QWidget* picker) { selectFirstRow(picker, "DIAZ"); });
            selectFirstRow(communications, "OR1", 1);
        });
    }
    main.runCommand(route);
}

// A registered outpatient visit of today, which the outpatient list offers first.
void addTodaysVisit(ChargeSession& s) {
    // The admission date is built from the current date at run time, so the visit counts as
    // today's whenever the test runs.
    s.db.load("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, AdmDate, DoctorID1) "
              "VALUES ('OP90', 'H2', '" +
              QDate::currentDate().toString("yyyy-MM-dd") + " 08:00:00', 'D001')");
}

// Collects only the MDI frames whose widget is an outpatient entry, ignoring any other child
// windows.
QList<charges::frmOutpatient*> outpatientWindows(shell::frmMain& main) {
    QList<charges::frmOutpatient*> windows;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (auto* w = qobject_cast<charges::frmOutpatient*>(sub->widget()))
            windows << w;
    return windows;
}

} // namespace

class tst_ScreenRoutes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        shell::registerScreenRoutes();
    }

    // The toolbar key and the command are both invoked, yet exactly one visible inpatient entry
    // window must result; it is closed so it does not linger.
    void inpatientRequestOpensOneWindow() {
        ChargeSession s;
        shell::frmMain main;
        main.toolbarKey("INPATIENT");
        main.runCommand("inpatient");
        QList<charges::frmInpatient*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* entry = qobject_cast<charges::frmInpatient*>(w); entry && entry->isVisible())
                open << entry;
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first()->windowTitle(), QString("Inpatient Request Entry"));
        open.first()->close();
    }

    void outpatientChargeOpensAWindowPerPatient() {
        ChargeSession s;
        addTodaysVisit(s);
        ui::MsgBoxRecorder messages;
        shell::frmMain main;
        main.show();
        // Each toolbar press opens its own picker, so a handler is registered per press. Choosing
        // the same visit twice must give two separate windows, both for OP90 as a non-cash "O"
        // patient.
        for (int i = 0; i < 2; ++i) {
            testsupport::whenModalOpens([](QWidget* picker) { selectFirstRow(picker); });
            main.toolbarKey("OUTPATIENT");
        }
        const QList<charges::frmOutpatient*> windows = outpatientWindows(main);
        QCOMPARE(windows.size(), 2);
        for (charges::frmOutpatient* w : windows) {
            QCOMPARE(w->findChild<QLineEdit*>("txtAdmNo")->text(), QString("OP90"));
            QCOMPARE(w->PatientType(), QString("O"));
            QVERIFY(!w->CashPatient());
        }
        QVERIFY(messages.texts().isEmpty());
    }

    void paidRequestGoesFromTheCommunicationToThePaidItems() {
        ChargeSession s;
        ui::MsgBoxRecorder messages;
        shell::frmMain main;
        main.show();
        // Captures the picker label that starts with the OR number, to check the picker shows the
        // receipt with the patient's name.
        QString pickerRecord;
        testsupport::whenModalOpens([&](QWidget* communications) {
            testsupport::whenModalOpens([&](QWidget* picker) {
                for (QLabel* label : picker->findChildren<QLabel*>())
                    if (label->text().startsWith("OR1"))
                        pickerRecord = label->text();
                selectFirstRow(picker, "DIAZ");
            });
            selectFirstRow(communications, "OR1", 1);
        });
        main.toolbarKey("LINK");
        QCOMPARE(pickerRecord, QString("OR1 DIAZ, LEA"));
        const QList<charges::frmOutpatient*> windows = outpatientWindows(main);
        QCOMPARE(windows.size(), 1);
        charges::frmOutpatient* paid = windows.first();
        QCOMPARE(paid->windowTitle(), QString("Paid Request Entry"));
        QVERIFY(paid->CashPatient());
        QCOMPARE(paid->ORNumber(), QString("OR1"));
        QCOMPARE(paid->PatientType(), QString("C"));
        auto* grid = paid->findChild<controls::FlexGrid*>("grdTable");
        // The paid items of receipt OR1 fill grid rows 1 and 2, item column 2, in that order.
        QCOMPARE(grid->textMatrix(1, 2), QString("MM01"));
        QCOMPARE(grid->textMatrix(2, 2), QString("MM02"));
        QVERIFY(messages.texts().isEmpty());
    }

    // However a child window is closed, its frame goes with it; a fixed
    // window's frame offers neither minimise nor maximise. Each route's
    // window is opened and closed three ways in one main window, the save
    // last (it uses up the paid receipt).
    void childWindowsLeaveNoFrameBehind_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("outpatient charge") << "charge";
        QTest::newRow("paid request") << "cash";
    }
    void childWindowsLeaveNoFrameBehind() {
        QFETCH(QString, route);
        ChargeSession s;
        addTodaysVisit(s);
        ui::MsgBoxRecorder messages;
        shell::frmMain main;
        main.show();
        // Every pass must start with exactly one frame, which proves the previous pass's frame
        // went away. Save runs last, as the comment above explains.
        for (const QString way : {"Close button", "frame's close box", "Save"}) {
            openChildWindow(main, route);
            const QList<QMdiSubWindow*> frames = main.mdiArea()->subWindowList();
            QCOMPARE(frames.size(), 1);
            QMdiSubWindow* frame = frames.first();
            QVERIFY(!(frame->windowFlags() & Qt::WindowMinimizeButtonHint));
            QVERIFY(!(frame->windowFlags() & Qt::WindowMaximizeButtonHint));
            QVERIFY(frame->windowFlags() & Qt::WindowCloseButtonHint);
            auto* entry = qobject_cast<charges::frmOutpatient*>(frame->widget());
            QVERIFY(entry);
            testsupport::EntryDriver d(*entry);
            if (way == "Save") {
                // Only the charge route needs an item typed into the first cell before saving; the
                // paid request arrives with its two items. That is why the master table ends with
                // 1 row for charge and 2 for cash.
                if (route == "charge") {
                    d.click(1, 1);
                    d.type("MM01");
                    d.type("1");
                }
                d.press("cmdSave");
                QCOMPARE(s.count("RADIOLOGY..tbMammoMaster"), route == "charge" ? 1 : 2);
            } else {
                // Answers Yes to the abandon prompt that both closing ways raise.
                messages.answer(ui::vbYes); // "Abandon current entry?"
                if (way == "Close button")
                    d.press("cmdClose");
                else
                    frame->close();
            }
            // Polls the event loop, since the frame may be removed only after queued events run;
            // the way name labels any failure.
            QTRY_VERIFY2(main.mdiArea()->subWindowList().isEmpty(), qPrintable(way));
        }
    }

    // "No" to the closing question keeps both the entry and its frame.
    void anEntryKeptOpenKeepsItsFrame() {
        ChargeSession s;
        addTodaysVisit(s);
        ui::MsgBoxRecorder messages;
        shell::frmMain main;
        main.show();
        openChildWindow(main, "charge");
        QMdiSubWindow* frame = main.mdiArea()->subWindowList().first();
        messages.answer(ui::vbNo);
        frame->close();
        // Lets any deferred close run before checking that the frame and its entry survived the No
        // answer.
        QCoreApplication::processEvents();
        QCOMPARE(messages.texts(), QStringList{"Abandon current entry?"});
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QVERIFY(frame->widget() && frame->widget()->isVisible());
    }

    // The registered-outpatient list waits for the clerk without the hourglass.
    void theHourglassNeverCoversAWindowWaitingForTheClerk() {
        ChargeSession s;
        addTodaysVisit(s);
        shell::frmMain main;
        main.show();
        // Starts true so the check fails if the picker handler never runs. It records whether an
        // override cursor is set at the moment the picker is waiting.
        bool hourglassWhileWaiting = true;
        testsupport::whenModalOpens([&](QWidget* picker) {
            hourglassWhileWaiting = QApplication::overrideCursor() != nullptr;
            selectFirstRow(picker);
        });
        main.runCommand("charge");
        QVERIFY(!hourglassWhileWaiting);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Result entry starts from the list of waiting requests: a chosen request
    // opens the one result entry window, a request chosen while it is open is
    // loaded into it, and closing the list opens nothing.
    void resultEntryStartsFromTheRequestList() {
        ChargeSession s;
        s.db.load("INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, "
                  "ItemID, Amount, PatientType, ChargeType, RequestDate, Status) VALUES "
                  "('R1', 'OP1', 'H2', 'S1', 'MM01', 1500, 'O', 'D', '2026-03-01 09:00:00', 'N')");
        ui::MsgBoxRecorder messages;
        shell::frmMain main;
        main.show();
        // Finds result entry windows by object name among the MDI frames.
        const auto resultWindows = [&main] {
            QList<QWidget*> open;
            for (QMdiSubWindow* frame : main.mdiArea()->subWindowList())
                if (frame->widget() && frame->widget()->objectName() == "frmResultEntry")
                    open << frame->widget();
            return open;
        };
        QString caption;
        // The first run closes the request list without choosing, and no result window may open.
        testsupport::whenModalOpens([&](QWidget* list) {
            caption = list->windowTitle();
            list->findChild<QPushButton*>("cmdClose")->click();
        });
        main.runCommand("resultEntry");
        QCOMPARE(caption, QString("List of Requests"));
        QVERIFY(resultWindows().isEmpty());

        // Two passes: the first opens the result window, the second loads R1 into that same
        // window, so the count stays at one both times.
        for (int chosen = 0; chosen < 2; ++chosen) {
            testsupport::whenModalOpens([](QWidget* list) { selectFirstRow(list, ""); });
            main.runCommand("resultEntry");
            QCOMPARE(resultWindows().size(), 1);
            QCOMPARE(resultWindows().first()->property("strRequestnumber").toString(),
                     QString("R1"));
        }
        QCOMPARE(main.statusBar()->currentMessage(), QString());
    }

    // The blinking "OPD Requests" indicator opens the request form printing
    // modally; the nurse list prints its forms through the same printer.
    void opdRequestsOpenTheRequestFormPrinting() {
        ChargeSession s;
        shell::frmMain main;
        QString opened;
        bool modal = false;
        // Records the opened window's name and modality, then closes it so runCommand can return.
        testsupport::whenModalOpens([&](QWidget* window) {
            opened = window->objectName();
            modal = window->isModal();
            window->close();
        });
        main.runCommand("opdRequests");
        QCOMPARE(opened, QString("frmRequestPrinting"));
        QVERIFY(modal);
        // The nursing request list must have its print button enabled.
        tracking::frmNursingRequest pending;
        QVERIFY(pending.findChild<QPushButton*>("cmdPrint")->isEnabled());
    }

    void receivableEntryNeedsThePasswordAndTheRight() {
        ChargeSession s;
        // Sets the OPD password and a billing date for patient 5009. A fake session holding right
        // "A" is installed as the current session and cleared again at the end of the test.
        s.db.load("UPDATE PATIENT_DATA.tbHospitalInfo SET OPDPassword = 'Opd1';\n"
                  "UPDATE PATIENT_DATA.tbPatient SET BillingDate = '2026-12-10 17:00:00' "
                  "WHERE IDNum = '5009'");
        testsupport::FakeSessionComponent sessionComponent(s.db);
        sessionComponent.rights = {"A"};
        data::currentSession().sessionComponent = &sessionComponent;
        ui::MsgBoxRecorder messages;
        shell::frmMain main;
        QString entryAdmission;
        QString entryPatient;
        // The chain runs password prompt, then search, then entry. Each inner handler is
        // registered before the action that opens the next window; pressing Return in the password
        // box opens the search.
        testsupport::whenModalOpens([&](QWidget* prompt) {
            auto* box = prompt->findChild<QLineEdit*>("txtPassword");
            box->setText("Opd1");
            testsupport::whenModalOpens([&](QWidget* search) {
                testsupport::whenModalOpens([&](QWidget* entry) {
                    entryAdmission = entry->findChild<QLineEdit*>("txtAdmNo")->text();
                    entryPatient = entry->findChild<QLineEdit*>("txtSname")->text();
                    entry->findChild<QLineEdit*>("txtSname")->clear();
                    entry->close();
                });
                selectFirstRow(search, "SANTOS");
            });
            QTest::keyClick(box, Qt::Key_Return);
        });
        main.runCommand("receivable");
        QCOMPARE(entryAdmission, QString("5009"));
        QCOMPARE(entryPatient, QString("SANTOS"));
        QVERIFY(messages.texts().isEmpty());

        // Without the right the search never opens.
        sessionComponent.rights.clear();
        testsupport::whenModalOpens([](QWidget* prompt) {
            auto* box = prompt->findChild<QLineEdit*>("txtPassword");
            box->setText("Opd1");
            QTest::keyClick(box, Qt::Key_Return);
        });
        main.runCommand("receivable");
        QCOMPARE(messages.texts(), QStringList({"Unauthorized Access."}));
        data::currentSession().sessionComponent = nullptr;
    }
};

QTEST_MAIN(tst_ScreenRoutes)
#include "tst_screenroutes.moc"
