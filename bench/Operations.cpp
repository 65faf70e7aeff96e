#include "bench/Operations.h"

#include "bench/MonitorPanel.h"
#include "bench/ProgramSession.h"
#include "bench/Workload.h"
#include "src/charges/ChargeSlip.h"
#include "src/controls/PatientQueries.h"
#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/StoredProcs.h"

#include <tuple>

namespace bench {

namespace {

using CommandOf = std::function<QString(const QString& text)>;

// The patient list of the regular and walk-in pickers, as RegisteredPatientSearch
// sets it up: current registrations ("1", the box hidden), by last name ("0").
CommandOf patientList(const QString& procedure) {
    return [procedure](const QString& text) {
        return controls::PatientQueries::spPatientList(procedure + " '#1','#2','#3'", "1", "0",
                                                       text);
    };
}

Goal searchGoal(bool commonSurname) {
    Goal goal;
    goal.maxRatio = 2;
    goal.indexed = true;
    if (commonSurname) {
        goal.sqliteLimit = 10;
        goal.postgresLimit = 20;
    }
    return goal;
}

// A search of a picker, each case with its goal: the search sends COMMAND_OF
// the text and the window lists the rows.
void addSearch(QList<Operation>& ops, data::Connection& connection, const QString& name,
               const SearchTexts& texts, const CommandOf& commandOf,
               const std::function<Goal(bool commonSurname)>& goalOf = searchGoal) {
    const struct {
        const char* label;
        QString text;
        bool common;
    } cases[] = {{"prefix", texts.prefix, false},
                 {"common surname", texts.commonSurname, true},
                 {"no match", texts.noMatch, false}};
    for (const auto& c : cases) {
        const QString command = commandOf(c.text);
        ops << Operation{name + ", " + c.label + " '" + c.text + "'", goalOf(c.common),
                         [&connection, command] { return connection.open(command).recordCount(); }};
    }
}

Goal limitGoal(double sqliteMs, double postgresMs, bool indexed) {
    Goal goal;
    goal.sqliteLimit = sqliteMs;
    goal.postgresLimit = postgresMs;
    goal.indexed = indexed;
    return goal;
}

// What the inpatient entry's Save and Print does with ten lines: the slip
// number (ChargeEntryWindow::slipNumber), the requests and charges in one
// transaction (ChargeEntryWindow::save), then the slip's dump
// (ChargeEntryWindow::printSlip) before the report prints.
int saveTenLines(data::Connection& connection, const Workload& w) {
    namespace procs = data::StoredProcs;
    const QString section = "MM";
    const QString slip = procs::NextChargeSlipNo(connection);
    data::TransactionGuard transaction(connection);
    QList<charges::ChargeSlipLine> slipLines;
    for (const ChargeLine& line : w.lines) {
        connection.execute(procs::spSaveRequest(w.hospNum, w.idNum, slip, line.code, "1",
                                                line.amount, "I", w.doctor, w.room, section));
        connection.execute(procs::spSaveCharges("I", w.idNum, w.hospNum, slip, section, line.code,
                                                "1", line.amount, w.doctor, w.room));
        slipLines << charges::ChargeSlipLine{line.code, line.description, "1", line.amount,
                                             line.amount};
    }
    transaction.commit();
    charges::DumpChargeEntryLines(slipLines);
    return int(w.lines.size());
}

} // namespace

QList<Operation> databaseOperations(ProgramSession& session, const Workload& w,
                                    MonitorPanel& monitors) {
    data::Connection& connection = session.connection();
    QList<Operation> ops;

    addSearch(ops, connection, "Regular patients (spGlobal_RegularPatients)", w.masterNames,
              patientList("RADIOLOGY..spGlobal_RegularPatients"));
    addSearch(ops, connection, "Walk-in patients (spGlobal_CashPatients)", w.walkInNames,
              patientList("RADIOLOGY..spGlobal_CashPatients"));
    // The visit picker with "Current Registration Only" cleared: every visit.
    addSearch(
        ops, connection, "Registered outpatients (spGlobal_RegisteredOPD)", w.masterNames,
        [](const QString& text) { return controls::PatientQueries::spOutpatient("0", "0", text); });
    addSearch(ops, connection, "Cash picker, outpatients (spGlobal_Outpatient)", w.masterNames,
              [](const QString& text) { return data::StoredProcs::spOutpatientSearch(0, text); });
    addSearch(ops, connection, "Cash picker, walk-ins (spGlobal_WalkIn)", w.walkInNames,
              [](const QString& text) { return data::StoredProcs::spWalkIn(0, text); });
    // The patient search component's list of admissions (clsPatientSearch).
    addSearch(ops, connection, "Admitted patients (spMaster_SearchAdmissions)", w.masterNames,
              [](const QString& text) {
                  return "PATIENT_DATA..spMaster_SearchAdmissions " + data::quoted(text) + "," +
                         data::quoted("");
              });
    // The receivable entry's search (frmReceivableSearch).
    addSearch(
        ops, connection, "Billed patients (spGlobal_BilledPatients)", w.masterNames,
        [](const QString& text) {
            return "LABORATORY..spGlobal_BilledPatients " + data::quoted(text);
        },
        [](bool) { return limitGoal(20, 20, true); });
    // Result entry's request list (frmRequestList): the exam lines waiting
    // for a result, of the master file's patients and the walk-ins.
    addSearch(
        ops, connection, "Request list (spMammo_RequestList)", w.masterNames,
        [](const QString& text) { return data::StoredProcs::spRequestList(text); },
        [](bool) { return limitGoal(20, 20, true); });

    // The cancellation search (frmCancelList): the lines still cancellable,
    // by the patient's name.
    addSearch(
        ops, connection, "Cancellation search (spMammo_CancelList)", w.masterNames,
        [](const QString& text) { return data::StoredProcs::spCancelList(0, text); },
        [](bool) { return limitGoal(20, 20, true); });

    // The OPD request lines of the request form printing (frmRequestPrinting):
    // the list it opens on, every line not yet printed and the printed ones
    // last requested, and its search by last name on every keystroke.
    const QString opdLines = "RADIOLOGY..spRadio_OPDRequestPrinting '0', 'MM', ''";
    ops << Operation{"OPD request lines (spRadio_OPDRequestPrinting), full list",
                     limitGoal(10, 10, true),
                     [&connection, opdLines] { return connection.open(opdLines).recordCount(); }};
    addSearch(
        ops, connection, "OPD request lines (spRadio_OPDRequestPrinting), by last name",
        w.masterNames,
        [](const QString& text) {
            return "RADIOLOGY..spRadio_OPDRequestPrinting '1', 'MM', " + data::quoted(text);
        },
        [](bool) { return limitGoal(10, 20, true); });

    // Result inquiry's patient list (frmResultMaster): patients who have
    // results, by last name.
    addSearch(
        ops, connection, "Result inquiry (spMammo_ResultMaster)", w.masterNames,
        [](const QString& text) { return "spMammo_ResultMaster '1', " + data::quoted(text); },
        [](bool) { return limitGoal(20, 20, true); });

    // Result inquiry's results file (frmResultsFile) of the patient with the
    // most results.
    const QString resultFile = "spMammo_ResultFile " + data::quoted(w.mostResultsHospNum);
    ops << Operation{"Results file (spMammo_ResultFile), the patient with the most results '" +
                         w.mostResultsHospNum + "'",
                     limitGoal(20, 20, true), [&connection, resultFile] {
                         return connection.open(resultFile).recordCount();
                     }};
    // The result viewing window loading a result: the stored result, then
    // its versions.
    const QString retrieve = "spMammo_ResultRetrieve " + data::quoted(w.mostVersionsRequest);
    const QString versions = "Radiology..ViewingVersions " + data::quoted(w.mostVersionsRequest);
    ops << Operation{QString("Result with %1 versions (spMammo_ResultRetrieve, ViewingVersions) "
                             "'%2'")
                         .arg(w.mostVersions)
                         .arg(w.mostVersionsRequest),
                     limitGoal(20, 20, true), [&connection, retrieve, versions] {
                         return connection.open(retrieve).recordCount() +
                                connection.open(versions).recordCount();
                     }};

    // The request status board (frmRequestStatus): a day's lines and a
    // month's, then the nurse request and discharge notice lists.
    const auto board = [](const QDate& from, const QDate& to) {
        return "Radiology..spMammo_RequestStatus '" + from.toString("MM/dd/yyyy") + "','" +
               to.toString("MM/dd/yyyy") + "',''";
    };
    for (const auto& [label, from, goal] :
         {std::tuple{QString("a day"), w.boardDay, limitGoal(20, 20, true)},
          std::tuple{QString("a month"), w.boardDay.addMonths(-1).addDays(1),
                     limitGoal(200, 200, true)}}) {
        const QString command = board(from, w.boardDay);
        ops << Operation{"Status board, " + label + " (spMammo_RequestStatus) " +
                             from.toString("MM/dd/yyyy") + "-" + w.boardDay.toString("MM/dd/yyyy"),
                         goal,
                         [&connection, command] { return connection.open(command).recordCount(); }};
    }
    ops << Operation{
        "Nurse request list (spMammo_NurseRequest)", limitGoal(10, 10, true),
        [&connection] { return connection.open("RADIOLOGY..spMammo_NurseRequest").recordCount(); }};
    ops << Operation{
        "Discharge notice list (spRadio_LoadDischargeNotice)", limitGoal(10, 10, true),
        [&connection] {
            return connection.open("Radiology..spRadio_LoadDischargeNotice 'MM'").recordCount();
        }};

    const Goal monitorGoal = limitGoal(5, 5, true);
    ops << Operation{"Monitor: OPD requests check", monitorGoal, [&monitors] {
                         monitors.check(&shell::Monitors::opdRequestCheck);
                         return -1;
                     }};
    ops << Operation{"Monitor: pending check (spRadio_CheckPending, then the OPD check)",
                     monitorGoal, [&monitors] {
                         monitors.check(&shell::Monitors::pendingCheck);
                         return -1;
                     }};
    ops << Operation{"Monitor: discharge notices (spRadio_LoadDischargeNoticeCount)", monitorGoal,
                     [&monitors] {
                         monitors.check(&shell::Monitors::noticeCheck);
                         return -1;
                     }};
    ops << Operation{"Monitor: endoscopy notices (sp_Endo_LoadDischargeNoticeCount)", monitorGoal,
                     [&monitors] {
                         monitors.check(&shell::Monitors::announcerCheck);
                         return -1;
                     }};

    ops << Operation{"NextChargeSlipNo", Goal{},
                     [&connection] {
                         data::StoredProcs::NextChargeSlipNo(connection);
                         return -1;
                     },
                     true};
    ops << Operation{"Charge save, ten lines (requests, charges, slip dump)",
                     limitGoal(20, 50, false),
                     [&connection, &w] { return saveTenLines(connection, w); }, true};
    return ops;
}

} // namespace bench
