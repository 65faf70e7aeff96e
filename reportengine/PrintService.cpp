/*
 * Carries out the standard, interactive print and export choices, and keeps one process-wide slot
 * where a replacement service can be installed. current() returns the installed service when there
 * is one, and otherwise a function-local standard instance. install only stores the pointer, so
 * the caller must keep its service alive until it installs nullptr again.
 */
#include "reportengine/PrintService.h"

#include "src/ui/MsgBox.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace reportengine {

namespace {

PrintService*& installed() {
    // A function-local static is nullptr from its first use, whatever the order in which static
    // objects are initialised.
    static PrintService* service = nullptr;
    return service;
}

} // namespace

QString noPrinterMessage() {
    return "No printer is installed on this workstation, so the report was not printed. "
           "Please install a printer or ask Technical Support.";
}

bool PrintService::choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    // The range stays at least 1..1, so a model with no pages still gives the dialog a valid
    // range.
    dialog.setMinMax(1, qMax(1, pageCount));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintService::useDefaultPrinter(QPrinter& printer) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Without a default printer, the first available one is used; false comes back only when the
    // workstation has none.
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (all.isEmpty())
            return false;
        printer.setPrinterName(all.first().printerName());
        return true;
    }
    printer.setPrinterName(info.printerName());
    return true;
}

QString PrintService::chooseExportFile(ExportFormat format, const QString& suggestedName,
                                       QWidget* parent) {
    QFileDialog dialog(parent, exportCaption(format), suggestedName, fileFilter(format));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix is added when the user types a name without one.
    dialog.setDefaultSuffix(fileSuffix(format));
    // Cancelling, or accepting with no file selected, gives an empty string.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
}

void PrintService::reportNoPrinter(QWidget* /*parent*/) {
    ui::MsgBox(noPrinterMessage(), ui::vbExclamation);
}

PrintService& PrintService::current() {
    static PrintService standard;
    return installed() ? *installed() : standard;
}

void PrintService::install(PrintService* service) {
    installed() = service;
}

} // namespace reportengine
