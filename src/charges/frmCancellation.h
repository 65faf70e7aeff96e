#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace charges {

// "Request Cancellation Entry": shows a saved exam line and cancels it. The
// request is marked cancelled and its money side undone, together or not at
// all: a paid cash item is made usable again, a charge on the account is
// reversed by the negated charged amount under the same charge slip. The
// opener sets RequestNum before the window is shown.
class frmCancellation final : public QDialog {
    Q_OBJECT

public:
    explicit frmCancellation(QWidget* parent = nullptr);

    const QString& RequestNum() const { return m_requestNum; }
    void setRequestNum(const QString& requestNum) { m_requestNum = requestNum; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void reject() override;

private:
    // What the request holds, against which the boxes are checked.
    struct Charged {
        bool loaded = false;
        QString slip;
        double quantity = 0;
        double amount = 0;
    };

    void load();
    void loadRequest();
    void loadPatient();
    void cancelRequest();
    // The cancellation would not take back exactly what was charged: the
    // user has been told, and the box at fault has the focus.
    bool boxesDifferFromCharge();
    void undoMoneySide();
    bool isPaidCashItem() const;

    QLineEdit* txtSname;
    QLineEdit* txtFname;
    QLineEdit* txtMname;
    QLineEdit* txtAdmNo;
    QLineEdit* txtHospNo;
    QLineEdit* txtRoomNo;
    QLineEdit* txtRefNum;
    QLineEdit* txtExam;
    QLineEdit* txtQuantity;
    QLineEdit* txtAmount;
    QPushButton* cmdCancel;
    QPushButton* cmdClose;

    QString m_requestNum;
    QString m_patientType;
    QString m_itemId;
    Charged m_charged;
    bool m_loaded = false;
    bool m_placing = false;
};

} // namespace charges
