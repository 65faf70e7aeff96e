/*
 * Builds the particulars a request window shows, either from an admission record or from an
 * outpatient master row, and puts them into a window's boxes or clears them. Both builders turn
 * the stored civil status into a combo position with civilStatusPosition, format dates with
 * shownDate and join the address parts into one line. PatientBoxes::show then drops a position the
 * civil-status combo has no item for.
 */
#include "src/controls/PatientParticulars.h"

#include "src/controls/PatientProperties.h"
#include "src/data/Recordset.h"

#include <QComboBox>
#include <QLineEdit>

namespace controls {

QString particularsPatientType(const QString& patientType, const QString& idNum) {
    // Example: type "O" with ID "T0012" gives "C"; "O" with "0012", or "I" with "T0012", stays as
    // given.
    return patientType == "O" && idNum.startsWith('T') ? QString("C") : patientType;
}

const QStringList& civilStatusNames() {
    static const QStringList names{"Child",     "Single",    "Married",
                                   "Widow(er)", "Separated", "Divorced"};
    return names;
}

int civilStatusPosition(const QString& stored) {
    const QString text = stored.trimmed();
    qsizetype end = 0;
    // At most nine digits are read, which always fit an int: "2 - Married" gives 2, "12x" gives
    // 12, "Married" gives 0.
    while (end < text.size() && end < 9 && text[end].isDigit())
        ++end;
    return end == 0 ? 0 : text.left(end).toInt();
}

PatientParticulars admissionParticulars(const data::AdmissionInfo& a) {
    const data::PatientInfo& p = a.Patient;
    return {p.LastName,   p.FirstName,
            p.MiddleName, civilStatusPosition(p.CivilStatus),
            p.Sex,        shownDate(p.BirthDate),
            p.Age,        admissionAddress(p.Address),
            a.Idnumber,   a.HospitalNumber,
            a.Room.Room,  shownDate(a.AdmissionDate)};
}

PatientParticulars outpatientParticulars(const data::Recordset& r) {
    const auto text = [&r](const char* name) { return r[name].text(); };
    // A null civil status gives position 1 ("Single" in civilStatusNames) instead of being parsed.
    return {
        text("LastName"),
        text("FirstName"),
        text("MiddleName"),
        r["CivilStatus"].isNull() ? 1 : civilStatusPosition(text("CivilStatus")),
        text("Sex"),
        shownDate(r["BirthDate"].dateTime()),
        text("Age"),
        outpatientAddress(text("HouseStreet"), text("Barangay"), text("Town"), text("Province")),
        text("IdNum"),
        text("HospNum"),
        text("RoomID"),
        shownDate(r["AdmDate"].dateTime())};
}

QString admissionAddress(const data::PatientAddress& a) {
    QString line;
    if (!a.HouseStreet.isEmpty())
        line += a.HouseStreet + ", ";
    if (!a.Barangay.isEmpty())
        line += a.Barangay + ", ";
    // Town and province are always joined: house "12 Main", no barangay, town "T" and province "P"
    // give "12 Main, T, P".
    return line + a.Town + ", " + a.Province;
}

QString outpatientAddress(const QString& house, const QString& barangay, const QString& town,
                          const QString& province) {
    QString line;
    // Only the first three parts are skipped when empty; the province always ends the line, so all
    // four empty give "".
    for (const QString& part : {house, barangay, town})
        if (!part.isEmpty())
            line += part + ", ";
    return line + province;
}

void PatientBoxes::show(const PatientParticulars& p) const {
    lastName->setText(p.lastName);
    firstName->setText(p.firstName);
    middleName->setText(p.middleName);
    // A position the combo has no item for, such as 12 from "12x", shows no selection.
    civilStatus->setCurrentIndex(
        p.civilStatus >= 0 && p.civilStatus < civilStatus->count() ? p.civilStatus : -1);
    // Only exactly "M" selects index 0; "", "m" or "F" all select index 1.
    sex->setCurrentIndex(p.sex == "M" ? 0 : 1);
    birthDate->setText(p.birthDate);
    age->setText(p.age);
    address->setText(p.address);
    idNum->setText(p.idNum);
    hospNum->setText(p.hospNum);
    room->setText(p.room);
    admissionDate->setText(p.admissionDate);
}

void PatientBoxes::clear() const {
    for (QLineEdit* box : {lastName, firstName, middleName, birthDate, age, address, idNum, hospNum,
                           room, admissionDate})
        box->clear();
    // Both combos go to -1 so nothing shows selected, unlike show(), which always picks a sex.
    civilStatus->setCurrentIndex(-1);
    sex->setCurrentIndex(-1);
}

} // namespace controls
