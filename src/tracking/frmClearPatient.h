#pragma once

#include "src/tracking/frmDischargeNotice.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tracking {

// "Clear Patient": one discharge notice, and the section's clearance of it
// with the clearing user and remarks. A notice already cleared is only
// shown, with who cleared it and when. The opener sets IdNum (the notice's
// admission number) before the window is shown.
class frmClearPatient final : public QDialog {
    Q_OBJECT

public:
    explicit frmClearPatient(QWidget* parent = nullptr);

    void setMonitors(NoticeMonitors monitors) { m_monitors = std::move(monitors); }
    const QString& IdNum() const { return m_idNum; }
    void setIdNum(const QString& idNum) { m_idNum = idNum; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void load();
    void showClearance(const QString& clearedBy, const QString& clearedDate, bool cleared);
    void save();
    // The pending test, the clearance and its log line, in one transaction:
    // true when the patient has been cleared.
    bool clear();

    QLineEdit* txtLastName;
    QLineEdit* txtFirstName;
    QLineEdit* txtMiddleName;
    QLineEdit* txtHospNum;
    QLineEdit* txtIdNum;
    QLineEdit* txtAdmDate;
    QLineEdit* txtRoomID;
    QLineEdit* txtDoctor;
    QLineEdit* txtNoticeDate;
    QLineEdit* txtOrderedDate;
    QLineEdit* txtDischargeNurse;
    QLineEdit* txtRemarks;
    QLineEdit* txtClearedBy;
    QLineEdit* txtClearedDate;
    QLineEdit* txtClearRemarks;
    QPushButton* cmdSave;
    QPushButton* cmdIgnore;

    NoticeMonitors m_monitors;
    QString m_idNum;
    bool m_loaded = false;
};

} // namespace tracking
