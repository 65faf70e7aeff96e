#pragma once

#include <QDialog>
#include <QIcon>

#include <functional>

class QPushButton;
class QTreeWidget;

namespace tracking {

// What the discharge windows do to the main window's notice monitors: while
// a window is open no announcement runs. Each part may be left empty.
struct NoticeMonitors {
    std::function<void()> hideCharacter;
    std::function<void(bool on)> noticeTimer;
    std::function<void(bool on)> characterTimer;
};

// A notice's date as the windows show it: the workstation's short date, and
// its time when it has one; "" for none.
QString noticeTimeText(const QDateTime& when);

// Whether the section still has requests pending for ADMISSION; when it has,
// the user has been told ("With Pending") that the patient cannot be cleared.
bool refusedWithPending(const QString& admission);

// "Discharge Notice": the notices addressed to the section, each marked
// cleared or not. Run modally; the opener reads Valid and IdNum (the chosen
// notice's admission number) after it closes.
class frmDischargeNotice final : public QDialog {
    Q_OBJECT

public:
    explicit frmDischargeNotice(QWidget* parent = nullptr);

    void setMonitors(NoticeMonitors monitors) { m_monitors = std::move(monitors); }

    bool Valid() const { return m_valid; }
    const QString& IdNum() const { return m_idNum; }

    // The small icons of a cleared and of a not cleared notice.
    static QIcon clearedIcon();
    static QIcon openIcon();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    void load();
    void choose();

    QTreeWidget* lvwNotice;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;
    NoticeMonitors m_monitors;
    QString m_idNum;
    bool m_valid = false;
    bool m_loaded = false;
};

} // namespace tracking
