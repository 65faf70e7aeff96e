/*
 * Modal password prompt for a text field. Enter compares the typed text with the stored OPD
 * password and closes the dialog. The outcome stays in m_canAccess for the caller.
 */
#include "src/shell/frmAccess.h"

#include "src/data/Connection.h"
#include "src/data/SharedComponents.h"
#include "src/ui/CaptionWidth.h"
#include "src/ui/Guard.h"
#include "src/ui/Units.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace shell {

frmAccess::frmAccess(QWidget* parent)
    : QDialog(parent)
    , m_password(new QLineEdit(this)) {
    setObjectName("frmAccess");
    setWindowTitle("ENTER PASSWORD : ");
    setModal(true);
    m_password->setObjectName("txtPassword");
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMinimumWidth(ui::twips(3600));
    // The filter catches Enter before the line edit handles it.
    m_password->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_password);
    setFixedSize(sizeHint());
    ui::fitFixedWidthToCaption(*this);
}

bool frmAccess::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_password && event->type() == QEvent::KeyPress) {
        // Any key press clears an earlier success, so only an Enter that matches grants access.
        m_canAccess = false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            checkPassword();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAccess::checkPassword() {
    ui::guard([this] {
        data::Recordset rs = data::currentSession().sessionComponent->SQLConnection().open(
            "SELECT OPDPassword FROM PATIENT_DATA..tbHospitalInfo", data::adOpenDynamic,
            data::adLockReadOnly);
        // With no row, access stays false.
        if (!rs.eof())
            m_canAccess = rs.field("OPDPassword").text() == m_password->text();
        rs.close();
    });
    // The dialog closes whether or not the password matched.
    accept();
}

} // namespace shell
