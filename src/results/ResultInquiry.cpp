/*
 * Runs the two-list result inquiry and supplies the name format and title band those lists share.
 */
#include "src/results/ResultInquiry.h"

#include "src/results/frmResultMaster.h"
#include "src/results/frmResultsFile.h"
#include "src/ui/Units.h"

#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace results {

std::optional<QString> chooseResult(QWidget* parent) {
    frmResultMaster patients(parent);
    patients.exec();
    // Both lists are modal; no valid pick at either step ends the inquiry with nothing.
    if (!patients.Valid())
        return std::nullopt;
    frmResultsFile exams(parent);
    // The patient list's ResultCode is handed to the results file as its hospital number.
    exams.setHospNum(patients.ResultCode());
    exams.setPatientName(patients.RecordName());
    exams.exec();
    if (!exams.Valid())
        return std::nullopt;
    return exams.ResultCode();
}

QString recordName(const QString& last, const QString& first, const QString& middle) {
    QString name = last + ", " + first + " " + middle;
    // Example: "DOE", "", "" gives "DOE,  " before trimming and "DOE," after.
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

void makeTitleBand(QLabel& band, const QString& text) {
    band.setText(text);
    band.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    band.setAutoFillBackground(true);
    QPalette colours = band.palette();
    colours.setColor(QPalette::Window, ui::bgr(0x00800000));
    colours.setColor(QPalette::WindowText, Qt::white);
    band.setPalette(colours);
}

} // namespace results
