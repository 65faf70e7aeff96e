#pragma once

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QDateTime;
class QLabel;
class QLineEdit;
class QTimeEdit;

namespace data {
class Recordset;
}

namespace films {

// "Film Inventory": the hand-over of one request's films and result to the
// patient or a representative, with when, to whom, by whom and what. Set the
// request with setRequestNum() before showing it modally. A release whose
// receiver is recorded keeps its date and time. The releaser saved is always
// the user logged in.
class frmFilmsReleased final : public QDialog {
    Q_OBJECT

public:
    explicit frmFilmsReleased(QWidget* parent = nullptr);

    void setRequestNum(const QString& request) { m_requestNum = request; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void fillFromRelease(const data::Recordset& release);
    void showReleaseTime(const QDateTime& when);
    void showReleaser(const QString& code, const QString& name);
    void save();

    QLabel* m_lastName;
    QLabel* m_firstName;
    QLabel* m_middleName;
    QLabel* m_request;
    QLabel* m_hospitalNumber;
    QLabel* m_admission;
    QLineEdit* m_receivedBy;
    QDateEdit* m_date;
    QTimeEdit* m_time;
    QCheckBox* m_resultOnly;
    QCheckBox* m_filmOnly;
    QCheckBox* m_filmAndResult;
    QLineEdit* m_releaserCode;
    QLabel* m_releaserName;
    QLabel* m_slip;
    QString m_requestNum;
    bool m_opened = false;
};

} // namespace films
