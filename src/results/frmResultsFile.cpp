#include "src/results/frmResultsFile.h"

#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/results/ResultInquiry.h"
#include "src/ui/Desktop.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

namespace results {

namespace {

// Twips of the fixed column, the hidden request number, the request and
// result dates and the exam.
constexpr int kWidths[] = {300, 0, 1500, 1500, 4000};
constexpr int kSearchByRow = 0;
constexpr int kSearchBoxRow = 1;

} // namespace

frmResultsFile::frmResultsFile(QWidget* parent)
    : PatientPicker(parent, "frmResultsFile", "Results File", {})
    , m_patientName(new QLabel("Patient's Name", this)) {
    makeTitleBand(*header(), "Patient's Results File    ");
    frame()->setTitle("Results");
    // The list is the patient's whole file: nothing to search by.
    fields()->setRowVisible(kSearchBoxRow, false);
    fields()->setRowVisible(kSearchByRow, false);
    m_patientName->setObjectName("lblPatientName");
    QFont bold = m_patientName->font();
    bold.setBold(true);
    m_patientName->setFont(bold);
    fields()->insertRow(0, m_patientName);
    setFirstFocus(grid());
    grid()->clearRows(2);
}

QString frmResultsFile::PatientName() const {
    return m_patientName->text();
}

void frmResultsFile::setPatientName(const QString& name) {
    m_patientName->setText(name);
}

void frmResultsFile::load() {
    runSearch();
}

void frmResultsFile::search() {
    data::Recordset rs = data::currentSession().sessionConnection().open(
        "spMammo_ResultFile " + data::quoted(m_hospNum), data::adOpenDynamic,
        data::adLockOptimistic, data::adUseClient);
    controls::FlexGrid& list = *grid();
    list.setRedraw(false);
    list.bind(rs);
    list.setCols(int(std::size(kWidths)));
    // The fixed column and the hidden request number take their widths
    // exactly; the dates and the exam at least theirs.
    for (int c = 0; c < int(std::size(kWidths)); ++c) {
        if (kWidths[c] == 0 || c == 0)
            list.setColWidth(c, kWidths[c]);
        else
            list.widenToFit(c, kWidths[c]);
    }
    list.setRedraw(true);
    const bool found = list.rows() > list.fixedRows();
    if (found)
        list.setRow(list.fixedRows());
    setSelectable(found);
}

void frmResultsFile::showEvent(QShowEvent* event) {
    PatientPicker::showEvent(event);
    ui::centreOnScreen(*this);
}

} // namespace results
