#include "src/shell/ScreenRoutes.h"

#include "src/charges/WalkInHook.h"
#include "src/charges/frmAssess.h"
#include "src/charges/frmAssessStatus.h"
#include "src/charges/frmCancelList.h"
#include "src/charges/frmCancellation.h"
#include "src/charges/frmInpatient.h"
#include "src/charges/frmOutpatient.h"
#include "src/charges/frmReceivableEntry.h"
#include "src/controls/clsOutpatientSearch.h"
#include "src/controls/frmCashPatients.h"
#include "src/data/SessionValues.h"
#include "src/films/frmFilmsReleased.h"
#include "src/films/frmFilmsUsedEntry.h"
#include "src/reports/frmLedger.h"
#include "src/reports/frmReceivableSearch.h"
#include "src/reports/frmReprint.h"
#include "src/reports/frmReportRange.h"
#include "src/results/ResultInquiry.h"
#include "src/results/frmMammoIntrepretation.h"
#include "src/results/frmResultEntry.h"
#include "src/results/frmResultViewing.h"
#include "src/shell/Announcer.h"
#include "src/shell/MainMenu.h"
#include "src/shell/Monitors.h"
#include "src/shell/Routes.h"
#include "src/shell/frmAccess.h"
#include "src/shell/frmMain.h"
#include "src/tracking/RequestForm.h"
#include "src/tracking/frmCashComm.h"
#include "src/tracking/frmClearPatient.h"
#include "src/tracking/frmDischargeNotice.h"
#include "src/tracking/frmNursingRequest.h"
#include "src/tracking/frmRequestList.h"
#include "src/tracking/frmRequestPrinting.h"
#include "src/tracking/frmRequestStatus.h"

#include <QApplication>
#include <QStatusBar>

namespace shell {

namespace {

// One assessment window, inside the main window.
void openAssessment(frmMain& main, const MenuItem&) {
    main.openOnce(
        "frmAssess", [] { return new charges::frmAssess; }, true);
}

void openAssessmentStatus(frmMain& main, const MenuItem&) {
    main.openOnce("frmAssessStatus", charges::frmAssessStatus::create, true);
}

void openInpatientEntry(frmMain& main, const MenuItem&) {
    main.openOnce(
        "frmInpatient", [] { return new charges::frmInpatient; }, false);
}

// A registered outpatient picked from the list gets a window of its own. The
// list shows the hourglass while it searches, not while it waits for a choice.
void openOutpatientCharge(frmMain& main, const MenuItem&) {
    controls::clsOutpatientSearch search;
    QString text;
    if (!search.ValidatePatient(text, true))
        return;
    auto* window = new charges::frmOutpatient;
    window->setPatientType("O");
    window->setCashPatient(false);
    window->setIdnumber(search.Idnumber());
    main.addChild(window);
}

// A nurse request chosen from the pending list goes to the section's request
// entry, filled in: an inpatient's into the inpatient window (an entry it
// holds is replaced only when the user abandons it), a visit's into an
// outpatient window, shown modally.
void openNursingRequests(frmMain& main, const MenuItem&) {
    tracking::frmNursingRequest pending(&main);
    pending.exec();
    if (!pending.Chosen())
        return;
    const tracking::NurseRequest& request = *pending.Chosen();
    const QString client = data::currentSession().clientCode;
    if (request.isInpatient()) {
        QWidget* window = main.openOnce(
            "frmInpatient", [] { return new charges::frmInpatient; }, false);
        tracking::handOverTo(*static_cast<charges::frmInpatient*>(window), request, client);
        return;
    }
    charges::frmOutpatient entry(&main);
    tracking::handOverTo(entry, request, client);
    entry.exec();
}

// The OPD request lines, from the blinking indicator.
void openRequestPrinting(frmMain& main, const MenuItem&) {
    tracking::frmRequestPrinting requests(&main);
    requests.exec();
}

// The nurse list prints its request forms the way every window does.
void installRequestFormPrinter() {
    tracking::frmNursingRequest::setFormPrinter(
        [](QWidget*, const QVariantList& values) { tracking::printRequestForm(values); });
}

// The cashier's communication gives the receipt, the cash picker the patient.
void openPaidRequest(frmMain& main, const MenuItem&) {
    tracking::frmCashComm communications(&main);
    communications.exec();
    if (!communications.Valid())
        return;
    const QString receipt = communications.ResultCode();
    controls::frmCashPatients picker(&main);
    picker.setPatientRecord(receipt + " " + communications.Patient());
    picker.exec();
    if (!picker.Valid())
        return;
    auto* window = new charges::frmOutpatient;
    window->setCashPatient(true);
    window->setIdnumber(picker.ResultCode());
    window->setORNumber(receipt);
    window->setPatientType(picker.PatientType());
    window->setWindowTitle("Paid Request Entry");
    main.addChild(window);
}

void openReceivableEntry(frmMain& main, const MenuItem&) {
    if (!passwordAndRightsCheck(&main))
        return;
    reports::frmReceivableSearch search(&main);
    QObject::connect(&search, &reports::frmReceivableSearch::admissionChosen, &search,
                     [&search](const QString& idnumber) {
                         charges::frmReceivableEntry entry(&search);
                         entry.setIdnumber(idnumber);
                         entry.exec();
                     });
    search.exec();
}

// A line chosen from the cancellation search opens in a window of its own.
// The search asks for the section password itself when the account is billed.
void openCancellation(frmMain& main, const MenuItem&) {
    charges::frmCancelList search(&main);
    search.setPasswordPrompt([](QWidget* parent) {
        frmAccess access(parent);
        access.exec();
        return access.CanAccess();
    });
    search.exec();
    if (!search.Valid())
        return;
    auto* window = new charges::frmCancellation;
    window->setRequestNum(search.ResultCode());
    main.addChild(window);
}

// Result entry starts from the request it is for. There is one result entry
// window: a request chosen while it is open is loaded into it, in place of
// the one it showed.
void openResultEntry(frmMain& main, const MenuItem&) {
    tracking::frmRequestList requests(&main);
    requests.exec();
    if (!requests.Valid())
        return;
    QWidget* window = main.openOnce(
        "frmResultEntry", [] { return new results::frmResultEntry; }, true);
    static_cast<results::frmResultEntry*>(window)->openRequest(requests.ResultCode());
}

// Result inquiry leads from a patient to one of their results, shown in the
// one result viewing window (loaded again when it is open).
void openResultInquiry(frmMain& main, const MenuItem&) {
    const std::optional<QString> request = results::chooseResult(&main);
    if (!request)
        return;
    QWidget* window = main.openOnce(
        "frmResultViewing", [] { return new results::frmResultViewing; }, true);
    static_cast<results::frmResultViewing*>(window)->openRequest(*request);
}

// The interpretation templates, to keep them; with no result window open an
// insertion only closes the window.
void openInterpretationTemplates(frmMain& main, const MenuItem&) {
    results::frmMammoIntrepretation templates(&main);
    templates.exec();
}

// The result windows open the films windows through these.
void installFilmsOpeners() {
    results::ResultWindow::setFilmsUsedOpener([](QWidget* parent, const QString&) {
        films::frmFilmsUsedEntry window(parent);
        window.exec();
    });
    results::ResultWindow::setFilmsReleasedOpener([](QWidget* parent, const QString& request) {
        films::frmFilmsReleased window(parent);
        window.setRequestNum(request);
        window.exec();
    });
}

// What the discharge windows switch off while they are open: the character
// and the main window's two notice timers.
tracking::NoticeMonitors noticeMonitorsOf(frmMain& main) {
    const auto timer = [&main](QTimer& (Monitors::*which)(), bool on) {
        if (Monitors* monitors = main.monitors())
            on ? (monitors->*which)().start() : (monitors->*which)().stop();
    };
    return {[&main] {
                if (Announcer* character = main.announcer())
                    character->Hide();
            },
            [timer](bool on) { timer(&Monitors::noticeTimer, on); },
            [timer](bool on) { timer(&Monitors::announcerTimer, on); }};
}

// The notice list, then the clearing window for the notice chosen. The
// character's double click runs this too, and counts the notices after.
void openDischargeNotice(frmMain& main, const MenuItem&) {
    const tracking::NoticeMonitors monitors = noticeMonitorsOf(main);
    tracking::frmDischargeNotice notices(&main);
    notices.setMonitors(monitors);
    notices.exec();
    if (!notices.Valid())
        return;
    tracking::frmClearPatient clearing(&main);
    clearing.setMonitors(monitors);
    clearing.setIdNum(notices.IdNum());
    clearing.exec();
}

// Every "Re&ports" entry opens the one range window, or retargets it while
// it is open: its kind, the logbook's patient type where the entry gives
// one, and the entry's caption as it stands (with its "&") where it passes it.
void openReportRange(frmMain& main, const MenuItem& item) {
    auto* range = static_cast<reports::frmReportRange*>(
        main.openOnce("frmReportRange", reports::frmReportRange::create, true));
    range->setReportType(item.reportType);
    if (!item.patientType.isEmpty())
        range->setPatientType(item.patientType);
    if (item.passCaption)
        range->setWindowTitle(item.caption);
}

// The status board of the section's requests, from "Request Forms".
void openRequestStatus(frmMain& main, const MenuItem&) {
    tracking::frmRequestStatus board(&main);
    board.exec();
}

// Both slip entries of "Maintenance" open the one reprint window, inside the
// main window; the ledger opens once, as a window of its own.
void openReprint(frmMain& main, const MenuItem&) {
    main.openOnce(
        "frmReprint", [] { return new reports::frmReprint; }, true);
}

void openLedger(frmMain& main, const MenuItem&) {
    main.openOnce(
        "frmLedger", [] { return new reports::frmLedger; }, false);
}

} // namespace

void registerScreenRoutes() {
    charges::installWalkInOpener();
    installFilmsOpeners();
    installRequestFormPrinter();
    registerRoute("assess", openAssessment);
    registerRoute("assessStatus", openAssessmentStatus);
    registerRoute("inpatient", openInpatientEntry);
    registerRoute("charge", openOutpatientCharge);
    registerRoute("cash", openPaidRequest);
    registerRoute("nursingRequests", openNursingRequests);
    registerRoute("opdRequests", openRequestPrinting);
    registerRoute("receivable", openReceivableEntry);
    registerRoute("cancel", openCancellation);
    registerRoute("resultEntry", openResultEntry);
    registerRoute("resultInquiry", openResultInquiry);
    registerRoute("buildInterpretation", openInterpretationTemplates);
    registerRoute("dischargeNotice", openDischargeNotice);
    registerRoute("requestForms", openRequestStatus);
    registerRoute("reprint", openReprint);
    registerRoute("ledger", openLedger);
    registerRoute("report", openReportRange);
}

} // namespace shell
