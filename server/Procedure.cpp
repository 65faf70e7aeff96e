/*
 * Turns call values into numbers and passes a procedure's SQL to the backend after checkedValues
 * has checked its values. Writes from a procedure marked as read-only are refused.
 */
#include "server/Procedure.h"

#include "server/Backend.h"
#include "server/Decimal.h"
#include "server/Error.h"
#include "server/StoredValues.h"

#include <QDateTime>

namespace server {

double Arguments::number(int i) const {
    const QString t = trimmed(i);
    if (t.isEmpty())
        return 0;
    // The message counts values from 1: index 0 is reported as "Value 1".
    const std::optional<double> n = parseDecimal(t);
    if (!n)
        throw Error(QString("Value %1 of the call, %2, is not a number: %3.")
                        .arg(i + 1)
                        .arg(quotedExcerpt(t), kDecimalForm));
    return *n;
}

Result ProcedureContext::query(const QString& sql, const QVariantMap& params) {
    return m_backend.query(sql, checkedValues(sql, params));
}

int ProcedureContext::exec(const QString& sql, const QVariantMap& params) {
    // A procedure that reads only has no transaction to keep its writes whole.
    if (m_access == Access::ReadsOnly)
        raise("It only reads and cannot change the database.");
    return m_backend.exec(sql, checkedValues(sql, params));
}

QVariant ProcedureContext::scalar(const QString& sql, const QVariantMap& params) {
    return m_backend.scalar(sql, checkedValues(sql, params));
}

QString ProcedureContext::now() const {
    return Backend::timestampText(QDateTime::currentDateTime());
}

void ProcedureContext::raise(const QString& message) const {
    throw Error(message);
}

} // namespace server
