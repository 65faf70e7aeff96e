#pragma once

#include <QString>
#include <QVariantList>

// The request form (RadioConsultation.rpt) that goes with a patient to the
// section: printed from the status board, the OPD request lines and the
// nursing stations' requests.

namespace tracking {

// The form's file in the application folder.
QString requestFormPath();

// The values of an outpatient's or a board line's form, in the form's order:
// the hospital's name and address, the acting user's name, the admission
// number, "OPD", the section code "MM" and the hospital number.
QVariantList outpatientFormValues(const QString& idNum, const QString& hospNum);

// Shows the form with VALUES in a modal viewer captioned "REQUESTFORM" and
// waits for it to close. A missing file shows the missing-report message and
// prints nothing; a form that cannot be read or run is shown as an error.
// False when nothing was shown.
bool printRequestForm(const QVariantList& values);

} // namespace tracking
