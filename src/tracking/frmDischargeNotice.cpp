/*
 * Lists the discharge notices of section "MM", each marked cleared or not cleared, and lets the
 * user pick one for clearing. On its first show, the dialog pauses the notice monitors and loads
 * the list. choose runs the pending-request test on the picked admission number and accepts only
 * when nothing is pending, leaving m_idNum and m_valid for the opener. noticeTimeText and
 * refusedWithPending are also used by the Clear Patient window.
 */
#include "src/tracking/frmDischargeNotice.h"

#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"
#include "src/ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tracking {

namespace {

// The list's columns, with their widths in twips (0: as wide as the heading).
struct Column {
    const char* heading;
    const char* field;
    int width;
};
// The first four columns are read straight from their fields; the notice time is formatted
// separately in load.
const Column kColumns[] = {
    {"Patient", "PatientName", 3000},
    {"Room", "RoomID", 0},
    {"Adm. #", "IdNum", 0},
    {"Discharge Nurse", "DischargeNurse", 0},
    {"Notice Time", "NoticeDate", 2100},
};
// kAdmissionColumn indexes the "Adm. #" column, whose text is the admission number that choose
// hands on.
constexpr int kAdmissionColumn = 2;
constexpr int kNoticeTimeColumn = 4;

// A round 16-pixel mark of COLOUR; a tick on it when TICKED.
QIcon mark(const QColor& colour, bool ticked) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QPen stroke(Qt::white, 2.0);
    painter.setPen(stroke);
    // A tick marks cleared notices; open notices get a short vertical bar instead.
    if (ticked)
        painter.drawPolyline(QPolygonF{{4.5, 8.5}, {7, 11}, {11.5, 5}});
    else
        painter.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
    // The painter is ended before the pixmap is turned into the icon.
    painter.end();
    return QIcon(picture);
}

QWidget* legendEntry(QWidget* parent, const QIcon& icon, const QString& caption) {
    auto* entry = new QWidget(parent);
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(entry);
    picture->setPixmap(icon.pixmap(16, 16));
    row->addWidget(picture);
    row->addWidget(new QLabel(caption, entry));
    return entry;
}

} // namespace

QString noticeTimeText(const QDateTime& when) {
    // An invalid time gives an empty string. A notice at exactly midnight shows only its date; any
    // other time shows date and time, both in the system locale's short format.
    if (!when.isValid())
        return {};
    const QLocale regional;
    const QString date = regional.toString(when.date(), QLocale::ShortFormat);
    return when.time() == QTime(0, 0)
               ? date
               : date + " " + regional.toString(when.time(), QLocale::ShortFormat);
}

bool refusedWithPending(const QString& admission) {
    const data::Recordset test = data::currentSession().componentConnection().open(
        "LABORATORY..Lab_CheckWithPending " + data::quoted(admission.trimmed()) + "," +
        data::quoted("MM"));
    // No answer counts as nothing pending.
    if (test.eof() || test["Total"].number() <= 0)
        return false;
    // A positive Total shows the message here, so callers act only on the returned flag.
    ui::MsgBox("Sorry, but you cannot clear patient with pending requests.\n"
               "Please process the request/s first.",
               ui::vbInformation, "With Pending");
    return true;
}

QIcon frmDischargeNotice::clearedIcon() {
    // Each icon is drawn once and then reused for every row and for the legend.
    static const QIcon icon = mark(QColor(0x2e, 0x8b, 0x3c), true);
    return icon;
}

QIcon frmDischargeNotice::openIcon() {
    static const QIcon icon = mark(QColor(0xd9, 0x7a, 0x1c), false);
    return icon;
}

frmDischargeNotice::frmDischargeNotice(QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmDischargeNotice");
    setWindowTitle("Discharge Notice");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    lvwNotice = new QTreeWidget(this);
    lvwNotice->setObjectName("lvwNotice");
    lvwNotice->setRootIsDecorated(false);
    lvwNotice->setUniformRowHeights(true);
    lvwNotice->setAllColumnsShowFocus(true);
    lvwNotice->setColumnCount(int(std::size(kColumns)));
    QStringList headings;
    for (const Column& column : kColumns)
        headings << column.heading;
    lvwNotice->setHeaderLabels(headings);
    lvwNotice->setMinimumSize(ui::twips(9600, 3600));

    cmdSelect = ui::commandButton(this, "cmdSelect", "&Select");
    cmdClose = ui::commandButton(this, "cmdClose", "&Close");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(legendEntry(this, clearedIcon(), "Cleared"));
    bottom->addSpacing(ui::twips(240));
    bottom->addWidget(legendEntry(this, openIcon(), "Not Cleared"));
    bottom->addStretch(1);
    for (QPushButton* button : {cmdSelect, cmdClose}) {
        button->setMinimumWidth(ui::twips(1200));
        bottom->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvwNotice, 1);
    layout->addLayout(bottom);

    connect(cmdSelect, &QPushButton::clicked, this, &frmDischargeNotice::choose);
    connect(cmdClose, &QPushButton::clicked, this, &frmDischargeNotice::reject);
    connect(lvwNotice, &QTreeWidget::itemDoubleClicked, this, &frmDischargeNotice::choose);
}

void frmDischargeNotice::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list loads only on the first show.
    if (m_loaded)
        return;
    m_loaded = true;
    // The character is hidden and both timers are paused; done later resumes only the notice
    // timer.
    if (m_monitors.hideCharacter)
        m_monitors.hideCharacter();
    if (m_monitors.characterTimer)
        m_monitors.characterTimer(false);
    if (m_monitors.noticeTimer)
        m_monitors.noticeTimer(false);
    ui::guard([this] { load(); });
}

void frmDischargeNotice::load() {
    // The choice is reset before loading, so a reload never leaves an earlier admission number
    // marked valid.
    m_idNum.clear();
    m_valid = false;
    ui::WaitCursor busy;
    data::Recordset rs = data::currentSession().componentConnection().open(
        "Radiology..spRadio_LoadDischargeNotice " + data::quoted("MM"));
    lvwNotice->clear();
    // The notice time column keeps its fixed width; only the other columns are sized to their
    // content below.
    lvwNotice->setColumnWidth(kNoticeTimeColumn, ui::twips(kColumns[kNoticeTimeColumn].width));
    QList<QTreeWidgetItem*> items;
    // Items are gathered first and added together once the recordset has been read.
    for (; !rs.eof(); rs.moveNext()) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < kNoticeTimeColumn; ++c)
            item->setText(c, rs[kColumns[c].field].text());
        const data::Field noticeDate = rs["NoticeDate"];
        item->setText(kNoticeTimeColumn,
                      noticeDate.isNull() ? QString() : noticeTimeText(noticeDate.dateTime()));
        const bool cleared = !rs["ClearDate"].isNull();
        // A non-null ClearDate means cleared. The mark and its tooltip go on the first column.
        item->setIcon(0, cleared ? clearedIcon() : openIcon());
        item->setToolTip(0, cleared ? "Cleared" : "Not Cleared");
        items << item;
    }
    rs.close();
    lvwNotice->addTopLevelItems(items);
    // A long name widens its column rather than being cut.
    for (int c = 0; c < kNoticeTimeColumn; ++c) {
        lvwNotice->resizeColumnToContents(c);
        // Example: the Room column, with width 0, takes its content width, while Patient stays at
        // least 3000 twips.
        lvwNotice->setColumnWidth(
            c, std::max(ui::twips(kColumns[c].width), lvwNotice->columnWidth(c)));
    }
}

void frmDischargeNotice::choose() {
    QTreeWidgetItem* item = lvwNotice->currentItem();
    // A current item that is not selected counts as no choice.
    if (!item || !item->isSelected())
        return;
    m_idNum = item->text(kAdmissionColumn);
    // pending starts true, so a test that throws inside ui::guard also keeps the dialog open.
    bool pending = true;
    ui::guard([&] { pending = refusedWithPending(m_idNum); });
    if (pending)
        return;
    // Only here is the choice marked valid, just before accepting.
    m_valid = true;
    accept();
}

void frmDischargeNotice::reject() {
    // Cancelling empties the admission number that choose may have set before a pending refusal,
    // and clears the valid flag.
    m_idNum.clear();
    m_valid = false;
    QDialog::reject();
}

// Whenever the list goes, the notice count resumes; the character stays quiet.
void frmDischargeNotice::done(int result) {
    if (m_monitors.noticeTimer)
        m_monitors.noticeTimer(true);
    QDialog::done(result);
}

} // namespace tracking
