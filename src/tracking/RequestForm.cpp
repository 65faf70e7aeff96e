/*
 * Locates, fills and shows the request form report. Its values come from outpatientFormValues,
 * which reads the current session, or from callers such as requestFormValues, which use the same
 * order.
 */
#include "src/tracking/RequestForm.h"

#include "src/data/ReportPrinting.h"
#include "src/data/SessionValues.h"
#include "src/ui/Guard.h"

#include <QDir>

namespace tracking {

QString requestFormPath() {
    return QDir(data::ApplicationFolder()).filePath("RadioConsultation.rpt");
}

QVariantList outpatientFormValues(const QString& idNum, const QString& hospNum) {
    const data::SessionValues& session = data::currentSession();
    // With no signed-in user, the employee name is left empty.
    const QString employee = session.user ? session.user->EmployeeName() : QString();
    return {session.hospitalName, session.hospitalAddress, employee, idNum, "OPD", "MM", hospNum};
}

bool printRequestForm(const QVariantList& values) {
    const QString path = requestFormPath();
    if (!data::ReportFileExists(path))
        return false;
    return ui::guard([&] {
        data::PrepareReport(path, "RADIOLOGY", values);
        data::ShowReport("REQUESTFORM");
    });
}

} // namespace tracking
