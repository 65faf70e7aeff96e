#pragma once

#include "src/data/Recordset.h"
#include "src/tracking/NurseRequest.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace controls {
class FlexGrid;
}

namespace tracking {

// "Pending Requests": the exams the nursing stations requested of the
// section. It shows the chosen patient's particulars, revokes a request,
// prints its request form, and closes with the request chosen for the
// section's request entry (a double click or Enter); the opener reads
// Chosen() and hands it over.
class frmNursingRequest final : public QDialog {
    Q_OBJECT

public:
    // Prints a request form with the parameter values given, in order.
    using FormPrinter = std::function<void(QWidget* parent, const QVariantList& values)>;
    // Where the request form is printed; without one "&Print RequestForm"
    // is disabled.
    static void setFormPrinter(FormPrinter printer);

    explicit frmNursingRequest(QWidget* parent = nullptr);

    const std::optional<NurseRequest>& Chosen() const { return m_chosen; }

private:
    QWidget* buildParticulars();
    void loadList();
    // The request on the list's row; nullopt for none.
    std::optional<NurseRequest> requestAt(int row);
    void showParticulars(int row);
    void revoke();
    void printForm();
    void choose(int row);
    void setFrameStyle();

    controls::FlexGrid* grdList;
    QPushButton* cmdPrint;
    QPushButton* cmdRevoke;
    QPushButton* cmdClose;
    QList<QLabel*> m_particulars; // in the order of the panel's captions
    data::Recordset m_list;
    std::optional<NurseRequest> m_chosen;
};

// Gives the entry window the request and sets its nursing-request
// properties; false when the window kept an entry it held (nothing changed).
template <class EntryWindow>
bool handOverTo(EntryWindow& window, const NurseRequest& request, const QString& clientCode) {
    if (!window.takeHandOver(handOver(request, clientCode)))
        return false;
    window.setNursingRequest(true);
    window.setIdNum(request.text(IdNum));
    window.setRequestingNurse(request.text(RequestingNurse));
    return true;
}

} // namespace tracking
