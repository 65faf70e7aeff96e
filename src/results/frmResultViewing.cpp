/*
 * Loads a stored result into the result window, lets the user revise it, and saves or prints it
 * again. load fills the patient boxes, exam, doctors, dates, interpretation, density and finding
 * ticks from one retrieval row, then shows the versions button only if earlier versions exist.
 * save checks the findings and the radiologist, writes the revision inside one transaction,
 * reports success, prints if asked and closes the window. Every query goes by m_requestNum.
 */
#include "src/results/frmResultViewing.h"

#include "src/controls/PatientParticulars.h"
#include "src/controls/PatientProperties.h"
#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/results/InterpretationBox.h"
#include "src/results/ResultPrinting.h"
#include "src/results/frmPrevious.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

namespace results {

namespace {

// A stored date as the result windows show one, "mm/dd/yyyy"; a text that
// is no date as it comes.
QString shownDay(const data::Field& field) {
    // An invalid date-time, such as a text that does not parse, falls back to the field's raw
    // text, so nothing stored is lost from view.
    const QDateTime when = field.dateTime();
    return when.isValid() ? controls::shownDate(when) : field.text();
}

// Empty parts are skipped together with their comma, and the town is always appended as it is. For
// example, house "12 Main St", an empty barangay and town "X" give "12 Main St, X".
QString storedAddress(const QString& house, const QString& barangay, const QString& town) {
    QString line;
    for (const QString& part : {house, barangay})
        if (!part.isEmpty())
            line += part + ", ";
    return line + town;
}

} // namespace

// The versions button stays hidden until showVersionsButton finds at least one earlier version.
frmResultViewing::frmResultViewing(QWidget* parent)
    : ResultWindow({"Result Viewing", "&Save/Print", true}, parent) {
    setObjectName("frmResultViewing");
    cmdVersions->hide();
    connect(cmdVersions, &QPushButton::clicked, this, [this] { openVersions(); });
}

// The loading and the versions lookup are each guarded separately, so a failure in one still lets
// the other steps run.
void frmResultViewing::load() {
    ui::guard([this] { loadResult(); });
    keepShownNumbers();
    ui::guard([this] { showVersionsButton(); });
}

// Every field of the stored result comes as a text, none null.
void frmResultViewing::loadResult() {
    const data::Recordset r =
        openClientSide("spMammo_ResultRetrieve " + data::quoted(m_requestNum));
    // With no stored row, the boxes keep whatever they showed before.
    if (r.eof())
        return;
    const auto text = [&r](const char* name) { return r[name].text(); };
    controls::PatientParticulars shown;
    shown.lastName = text("LastName");
    shown.firstName = text("FirstName");
    shown.middleName = text("MiddleName");
    shown.civilStatus = controls::civilStatusPosition(text("CivilStatus"));
    shown.sex = text("Sex");
    shown.birthDate = shownDay(r["BirthDate"]);
    shown.age = text("Age");
    shown.address = storedAddress(text("HouseStreet"), text("Barangay"), text("Town"));
    shown.idNum = text("IdNum");
    shown.hospNum = text("HospNum");
    shown.room = text("RoomID");
    shown.admissionDate = shownDay(r["AdmDate"]);
    patientBoxes().show(shown);
    txtExam->setText(text("Exam"));
    showRequestDate(r["RequestDate"].dateTime());
    setDoctor(Attending, text("DoctorID"), text("Doctor"));
    setDoctor(Radiologist, text("RadiologistID"), text("Radiologist"));
    dtpResultDate->setDateTime(r["ResultDate"].dateTime());
    rtfInterpretation->setPlainText(text("Interpretation"));

    // An empty code clears the density inclusion. Any other code is read as a number, and a
    // non-numeric text reads as 0.
    const QString density = text("DensityCode");
    if (density.isEmpty())
        setIncludeDensity(false);
    else
        selectDensity(density.toInt());
    // Each digit character ticks the category of that value and any other character is skipped, so
    // "1,3" ticks 1 and 3. An empty code clears the inclusion and ticks nothing. A non-empty code
    // leaves the inclusion as it was.
    const QString findings = text("FindingsCode");
    if (findings.isEmpty())
        setIncludeFindings(false);
    for (const QChar digit : findings)
        if (digit.isDigit())
            tickCategory(digit.digitValue());
    // The category derived from the stored birad is ticked as well, in addition to any categories
    // ticked from the findings digits.
    tickCategory(categoryOfBirad(text("birad")));
    m_slip = text("RefNum");
}

// The button shows only when the query returns at least one row.
void frmResultViewing::showVersionsButton() {
    const data::Recordset versions =
        openClientSide("Radiology..ViewingVersions " + data::quoted(m_requestNum));
    cmdVersions->setVisible(!versions.eof());
}

// Runs modally; this call returns only after the versions window closes.
void frmResultViewing::openVersions() {
    frmPrevious versions(m_requestNum, this);
    versions.exec();
}

// Both checks run before anything is written. If writeRevision throws, the guard returns false and
// the window stays open with no success message. The message comes before printing, and the window
// closes only after printing.
void frmResultViewing::save(bool print) {
    if (!checkFindings() ||
        !checkDoctor(Radiologist, "Cannot Save InComplete Data.Please Fill-Up the Radiologist",
                     ui::vbCritical, "Information"))
        return;
    if (!ui::guard([this] { writeRevision(); }))
        return;
    ui::MsgBox("Result has been updated.", ui::vbInformation);
    if (print)
        printResult(m_requestNum);
    close();
}

// The earlier wording is kept as a version only when the text or the
// category changed; the version and the revision are written together or
// not at all.
void frmResultViewing::writeRevision() {
    const auto q = [](const QString& value) { return data::quoted(value); };
    const QString interpretation = interpretationText();
    const QString resultDate = resultDateText();
    const QString code = birad();
    const QString radiologist = m_doctors[Radiologist].code->text();

    // An exception from either execute leaves the transaction uncommitted, because commit is the
    // last step.
    data::TransactionGuard transaction(connection());
    const data::Recordset stored = openClientSide("sp_Viewing " + q(m_requestNum));
    // With no stored row, both stored values compare as empty, so any non-empty text or code
    // counts as a change.
    const QString storedText = stored.eof() ? QString() : stored["Interpretation"].text();
    const QString storedBirad = stored.eof() ? QString() : stored["birad"].text();
    // The comparison uses the box's plain text, while the history command and the update are given
    // interpretationText().
    if (storedBirad != code || storedText != rtfInterpretation->toPlainText()) {
        // The history entry is named "Surname, First" from the two name boxes.
        const QString historyName = txtSname->text() + ", " + txtFname->text();
        connection().execute(historyCommand(historyName, interpretation, code, resultDate));
    }
    // The procedure takes its arguments in this order: request, result date, attending code,
    // radiologist code, interpretation, density code, findings code and birad code. The density
    // and findings codes are built with their inclusion boxes taken into account.
    connection().execute(
        "spMammo_ResultUpdate " + q(m_requestNum) + "," + q(resultDate) + "," +
        q(m_doctors[Attending].code->text()) + "," + q(radiologist) + "," + q(interpretation) +
        "," + q(densityCode(selectedDensity(), chkIncludeDensity->isChecked())) + "," +
        q(findingsCode(tickedCategories(), chkIncludeFindings->isChecked())) + "," + q(code));
    transaction.commit();
}

} // namespace results
