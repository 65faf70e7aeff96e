#include "src/charges/frmAssessStatus.h"

#include "src/charges/ChargeSlip.h"
#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/data/StoredProcs.h"
#include "src/ui/Desktop.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"
#include "src/ui/WaitCursor.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace charges {

namespace {

// The list's columns by position, as spMammo_AssessmentStatus gives them
// after the grid's fixed column.
enum Column {
    RowHeader = 0,
    PatientId = 1,  // hidden: names the patient to the revocation
    Patient = 2,    // PATIENT on the reprinted slip
    Code = 3,       // hidden
    Exam = 4,       //
    Number = 5,     // the assessment number
    Amount = 6,     //
    OpenSince = 7,  // a date while the assessment can be revoked
    ColumnCount = 8 //
};

// Widths in twips, one per column.
constexpr int kWidths[ColumnCount] = {250, 0, 4000, 0, 3250, 1250, 1000, 1250};

const char* const kSection = "MM";

// A date as the list writes one: month/day/year.
bool isDate(const QString& text) {
    return QDate::fromString(text.trimmed(), "M/d/yyyy").isValid();
}

QString revokeCommand(const QString& patientId, const QString& number) {
    return "spAssess_Revoke '" + data::DoubleQuotes(patientId) + "','" +
           data::DoubleQuotes(number) + "','" + kSection + "'";
}

} // namespace

frmAssessStatus::frmAssessStatus(QWidget* parent)
    : QDialog(parent)
    , lblHeader(new QLabel("Assessment Status", this))
    , grdTable(new controls::FlexGrid(this))
    , lblNote(new QLabel("Double-click on the entry you want to be revoked.", this))
    , cmdReprint(new QPushButton("Re&Print", this))
    , cmdRevoke(new QPushButton("&Revoke", this))
    , cmdClose(new QPushButton("&Close", this)) {
    setObjectName("frmAssessStatus");
    setWindowTitle("Assessment Status");

    lblHeader->setObjectName("lblHeader");
    QFont band = lblHeader->font();
    band.setBold(true);
    band.setPointSizeF(band.pointSizeF() * 1.4);
    lblHeader->setFont(band);
    lblHeader->setAutoFillBackground(true);
    lblHeader->setStyleSheet("QLabel#lblHeader { background: #000080; color: white; "
                             "padding: 4px 8px; }");
    lblHeader->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grdTable->setObjectName("grdTable");
    grdTable->setShowsAllColumns(true);
    lblNote->setObjectName("lblNote");
    cmdReprint->setObjectName("cmdReprint");
    cmdRevoke->setObjectName("cmdRevoke");
    cmdClose->setObjectName("cmdClose");
    for (QPushButton* button : {cmdReprint, cmdRevoke, cmdClose})
        button->setAutoDefault(false);
    cmdRevoke->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblNote, 1);
    buttons->addWidget(cmdReprint);
    buttons->addWidget(cmdRevoke);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addWidget(grdTable, 1);
    layout->addLayout(buttons);
    int width = 0;
    for (int twips : kWidths)
        width += twips;
    resize(ui::twips(width + 600), ui::twips(5400));

    connect(cmdReprint, &QPushButton::clicked, this, [this] { reprint(); });
    connect(cmdRevoke, &QPushButton::clicked, this, [this] { revoke(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(grdTable, &controls::FlexGrid::currentCellChanged, this,
            [this] { currentRowChanged(); });
    connect(grdTable, &controls::FlexGrid::cellDoubleClicked, this, [this](int row) {
        if (row >= grdTable->fixedRows())
            revokeIfAllowed();
    });
    connect(grdTable, &controls::FlexGrid::enterPressed, this, [this] { revokeIfAllowed(); });

    ui::guard([this] { load(); });
}

QWidget* frmAssessStatus::create() {
    return new frmAssessStatus;
}

void frmAssessStatus::load() {
    data::Recordset rs =
        data::currentSession().componentConnection().open("spMammo_AssessmentStatus");
    grdTable->setRedraw(false);
    grdTable->bind(rs);
    rs.close();
    grdTable->setCols(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c) {
        // The shown columns widen where their texts need it, so that names,
        // numbers and dates are not cut short in a wider font.
        if (kWidths[c] > 0 && c != RowHeader)
            grdTable->widenToFit(c, kWidths[c]);
        else
            grdTable->setColWidth(c, kWidths[c]);
        grdTable->setCellBold(0, c, true);
    }
    grdTable->setRedraw(true);
    currentRowChanged();
}

bool frmAssessStatus::hasCurrentRow() const {
    const int row = grdTable->row();
    return row >= grdTable->fixedRows() && row < grdTable->rows();
}

QString frmAssessStatus::current(int column) const {
    return hasCurrentRow() ? grdTable->textMatrix(grdTable->row(), column) : QString();
}

void frmAssessStatus::currentRowChanged() {
    cmdRevoke->setEnabled(hasCurrentRow() && isDate(current(OpenSince)));
}

void frmAssessStatus::revokeIfAllowed() {
    if (cmdRevoke->isEnabled())
        revoke();
}

void frmAssessStatus::revoke() {
    if (!hasCurrentRow())
        return;
    if (ui::MsgBox("Are you sure to revoke the assessment entry?", ui::vbQuestion | ui::vbYesNo) !=
        ui::vbYes)
        return;
    const bool revoked = ui::guard([this] {
        ui::WaitCursor wait;
        data::currentSession().componentConnection().execute(
            revokeCommand(current(PatientId), current(Number)));
    });
    if (!revoked)
        return;
    ui::MsgBox("Assessment has been revoked.", ui::vbInformation);
    close();
}

void frmAssessStatus::ClearChargeSlip() {
    data::StoredProcs::ClearChargeSlipDump();
}

// The chosen row's slip, in a viewer of its own that stays open.
void frmAssessStatus::reprint() {
    if (!hasCurrentRow())
        return;
    ui::guard([this] {
        ui::WaitCursor wait;
        {
            // The user's earlier slip gives way to this one whole, or not at all.
            data::TransactionGuard dump(data::currentSession().componentConnection());
            ClearChargeSlip();
            DumpAssessmentReprintLine(current(Code), current(Exam), current(Amount));
            dump.commit();
        }
        PrintChargeSlip(SlipKind::Assessment, current(Number), current(Patient), QString(),
                        QString(), SlipOutput::ModelessViewer);
    });
}

void frmAssessStatus::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmAssessStatus::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !m_placing) {
        // The window goes to the top left corner of the main window's work
        // area each time it is activated, and the list takes the focus.
        m_placing = true;
        ui::moveToWorkAreaCorner(*this);
        grdTable->setFocus();
        m_placing = false;
    }
    return QDialog::event(event);
}

} // namespace charges
