/*
 * Builds the registry of every procedure once and finds procedures by database and name, ignoring
 * case. Keys compare case-insensitively and hash case-folded text, so keys that differ only in
 * case land in the same slot. A name registered twice is an error.
 */
#include "server/ProcedureRegistry.h"

#include "server/Error.h"

namespace server {

const ProcedureRegistry& ProcedureRegistry::standard() {
    // A function-local static is built once, on first use, even across threads. A duplicate thrown
    // by add surfaces at that first call.
    static const ProcedureRegistry registry = [] {
        ProcedureRegistry r;
        addRadiologyProcedures(r);
        addReportsProcedures(r);
        addPasswordProcedures(r);
        addMonitorProcedures(r);
        addPatientListProcedures(r);
        addCashierProcedures(r);
        addChargeProcedures(r);
        addResultProcedures(r);
        addAssessmentProcedures(r);
        addCancellationProcedures(r);
        addNurseRequestProcedures(r);
        addDischargeProcedures(r);
        addRequestStatusProcedures(r);
        addReprintProcedures(r);
        addLedgerProcedures(r);
        addOpdRequestProcedures(r);
        addSectionReportProcedures(r);
        return r;
    }();
    return registry;
}

bool operator==(const ProcedureRegistry::Key& a, const ProcedureRegistry::Key& b) {
    return a.database.compare(b.database, Qt::CaseInsensitive) == 0 &&
           a.name.compare(b.name, Qt::CaseInsensitive) == 0;
}

namespace {

// Folds each character's case, so that "Lab" and "LAB" hash alike, which is needed because
// operator== treats them as equal.
size_t foldedHash(const QString& text, size_t seed) {
    for (const QChar c : text)
        seed = seed * 31 + c.toCaseFolded().unicode();
    return seed;
}

} // namespace

size_t qHash(const ProcedureRegistry::Key& key, size_t seed) {
    // This is the same as hashing database, ".", name as one text, so ("AB", "C") and ("A", "BC")
    // hash differently.
    return foldedHash(key.name, foldedHash(key.database, seed) * 31 + '.');
}

void ProcedureRegistry::add(ProcedureSpec procedure) {
    const Key k{procedure.database, procedure.name};
    // Compared ignoring case, so "Lab".."x" and "LAB".."X" count as the same procedure.
    if (m_procedures.contains(k))
        throw Error("The procedure " + procedure.database + ".." + procedure.name +
                    " is registered twice.");
    m_procedures.insert(k, std::move(procedure));
}

const ProcedureSpec* ProcedureRegistry::find(const QString& database, const QString& name) const {
    const auto it = m_procedures.constFind(Key{database, name});
    return it == m_procedures.cend() ? nullptr : &it.value();
}

// The pointers point into the hash and stay valid only while no procedure is added; the order is
// the hash's order.
QList<const ProcedureSpec*> ProcedureRegistry::all() const {
    QList<const ProcedureSpec*> list;
    for (const ProcedureSpec& procedure : m_procedures)
        list << &procedure;
    return list;
}

} // namespace server
