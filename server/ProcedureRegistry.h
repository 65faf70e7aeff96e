#pragma once

#include "server/Procedure.h"

#include <QHash>

namespace server {

// Every procedure of the section's server, found by database and name without
// regard to case.
class ProcedureRegistry {
public:
    // The registry with every procedure of the server.
    static const ProcedureRegistry& standard();

    void add(ProcedureSpec procedure);
    const ProcedureSpec* find(const QString& database, const QString& name) const;
    QList<const ProcedureSpec*> all() const;

    // A procedure's database and name, compared and hashed without regard
    // to case, so that a look-up builds no text.
    struct Key {
        QString database;
        QString name;
        friend bool operator==(const Key& a, const Key& b);
        friend size_t qHash(const Key& key, size_t seed);
    };

private:
    QHash<Key, ProcedureSpec> m_procedures;
};

// Each database's procedures are added by one function of its own file.
void addRadiologyProcedures(ProcedureRegistry& registry);
void addReportsProcedures(ProcedureRegistry& registry);  // procedures/ReportsProcedures.cpp
void addPasswordProcedures(ProcedureRegistry& registry); // procedures/PasswordProcedures.cpp
void addMonitorProcedures(ProcedureRegistry& registry);  // procedures/MonitorProcedures.cpp
void addPatientListProcedures(ProcedureRegistry& registry); // procedures/PatientListProcedures.cpp
void addCashierProcedures(ProcedureRegistry& registry);     // procedures/CashierProcedures.cpp
void addChargeProcedures(ProcedureRegistry& registry);      // procedures/ChargeProcedures.cpp
void addResultProcedures(ProcedureRegistry& registry);      // procedures/ResultProcedures.cpp
// procedures/AssessmentProcedures.cpp
void addAssessmentProcedures(ProcedureRegistry& registry);
void addCancellationProcedures(ProcedureRegistry& registry); // procedures/CancellationProcedures.cpp
void addNurseRequestProcedures(ProcedureRegistry& registry); // procedures/NurseRequestProcedures.cpp
// procedures/DischargeProcedures.cpp
void addDischargeProcedures(ProcedureRegistry& registry);
// procedures/RequestStatusProcedures.cpp
void addRequestStatusProcedures(ProcedureRegistry& registry);
// procedures/ReprintProcedures.cpp
void addReprintProcedures(ProcedureRegistry& registry);
// procedures/LedgerProcedures.cpp
void addLedgerProcedures(ProcedureRegistry& registry);
// procedures/OpdRequestProcedures.cpp
void addOpdRequestProcedures(ProcedureRegistry& registry);
// procedures/SectionReportProcedures.cpp
void addSectionReportProcedures(ProcedureRegistry& registry);

} // namespace server
