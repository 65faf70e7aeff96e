#include "server/schema/Schema.h"

namespace server::schema {

namespace {

// 1 when a row of TABLE matches CONDITION for the patient HOSPNUM, else 0.
QString anyOf(const QString& table, const QString& condition, const QString& hospNum) {
    return "CASE WHEN EXISTS (SELECT 1 FROM " + table + " a WHERE a.HospNum = " + hospNum +
           condition + ") THEN 1 ELSE 0 END";
}

const char* const kBilled = " AND a.BillingDate IS NOT NULL";

// Sets FLAG, 1 or 0, where it differs from what SHOULD gives for the patient
// (a flip, since a flag is one or the other), for every patient.
QString flagEveryPatient(const QString& flag, const QString& table, const QString& condition) {
    return "UPDATE PATIENT_DATA.tbMaster SET " + flag + " = 1 - " + flag + " WHERE " + flag +
           " <> " + anyOf(table, condition, "PATIENT_DATA.tbMaster.HospNum");
}

} // namespace

// The lists of billed patients and of outpatient visits by name walk the
// patients in name order and look up each one's accounts: for a common
// surname thousands of patients, most of whom have none. Each patient carries
// flags kept by triggers on admissions and visits, whoever writes them; a
// name index of the patients flagged walks only those, and a flag tells
// whether looking up the patient's admissions or visits can find anything.
Migration migration0007AccountFlags() {
    const QString row = "{ROW}.HospNum";
    const QString admissions = "PATIENT_DATA.tbPatient";
    const QString visits = "PATIENT_DATA.tbOutPatient";
    const QString setPatient = "UPDATE PATIENT_DATA.tbMaster SET %1 WHERE HospNum = " + row;
    const QString nameOrder = "(LastNameKey, COALESCE(LastName, ''), COALESCE(FirstName, ''), "
                              "COALESCE(MiddleName, ''), HospNum)";
    return {
        7,
        "Patients flagged as having billed accounts and outpatient visits",
        {
            "ALTER TABLE PATIENT_DATA.tbMaster ADD COLUMN HasBilledAdmission INTEGER NOT NULL "
            "DEFAULT 0",
            "ALTER TABLE PATIENT_DATA.tbMaster ADD COLUMN HasBilledVisit INTEGER NOT NULL "
            "DEFAULT 0",
            "ALTER TABLE PATIENT_DATA.tbMaster ADD COLUMN HasOutpatientVisit INTEGER NOT NULL "
            "DEFAULT 0",
            "CREATE INDEX ix_tbMaster_BilledByName ON PATIENT_DATA.tbMaster " + nameOrder +
                " WHERE HasBilledAdmission = 1 OR HasBilledVisit = 1",
            "CREATE INDEX ix_tbMaster_VisitedByName ON PATIENT_DATA.tbMaster " + nameOrder +
                " WHERE HasOutpatientVisit = 1",
        },
        {
            flagEveryPatient("HasBilledAdmission", admissions, kBilled),
            flagEveryPatient("HasBilledVisit", visits, kBilled),
            flagEveryPatient("HasOutpatientVisit", visits, QString()),
        },
        {
            {"tr_tbPatient_FlagPatient",
             admissions,
             {"HospNum", "BillingDate"},
             setPatient.arg("HasBilledAdmission = " + anyOf(admissions, kBilled, row))},
            {"tr_tbOutPatient_FlagPatient",
             visits,
             {"HospNum", "BillingDate"},
             setPatient.arg("HasBilledVisit = " + anyOf(visits, kBilled, row) +
                            ", HasOutpatientVisit = " + anyOf(visits, QString(), row))},
        },
    };
}

} // namespace server::schema
