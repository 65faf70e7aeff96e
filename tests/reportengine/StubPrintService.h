#pragma once

#include "reportengine/PrintService.h"

#include <QPrinter>
#include <QStringList>

#include <functional>

namespace testsupport {

// Stands in for the print dialog, the default printer and the file chooser:
// "printing" writes a PDF file, and every choice is recorded.
class StubPrintService final : public reportengine::PrintService {
public:
    StubPrintService() { install(this); }
    ~StubPrintService() override { install(nullptr); }
    StubPrintService(const StubPrintService&) = delete;
    StubPrintService& operator=(const StubPrintService&) = delete;

    bool choosePrinter(QPrinter& printer, int pageCount, QWidget*) override {
        calls << "dialog:" + QString::number(pageCount);
        if (!acceptDialog)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
        return true;
    }
    bool useDefaultPrinter(QPrinter& printer) override {
        calls << "default";
        if (beforePrinting)
            beforePrinting();
        if (!hasPrinter)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
        return true;
    }
    QString chooseExportFile(reportengine::ExportFormat format, const QString& suggested,
                             QWidget*) override {
        calls << reportengine::fileSuffix(format) + ":" + suggested;
        return outputFile;
    }
    void reportNoPrinter(QWidget* parent) override {
        calls << "no printer";
        if (showMessage)
            PrintService::reportNoPrinter(parent);
    }

    QString outputFile;
    bool acceptDialog = true;
    bool hasPrinter = true;
    bool showMessage = false;
    QStringList calls;
    // Runs as the default printer is asked for, while the report is current.
    std::function<void()> beforePrinting;
};

} // namespace testsupport
