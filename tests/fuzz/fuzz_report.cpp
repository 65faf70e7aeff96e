// Fuzzes the report engine's definition reader, and renders what it reads.
// For every input:
//  - nothing crashes, leaks or misbehaves (the sanitizers watch);
//  - the file is refused with a ReportError that names it, or read whole;
//  - a definition read renders, over three rows of every query, into pages,
//    or stops with a ReportError that names the file.

#include "reportengine/DefinitionReader.h"
#include "reportengine/Renderer.h"
#include "reportengine/ReportError.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

const QString kFileName = "fuzz.rpt";

// The report's folder, for the whole run: one small picture a definition may name.
QString makeReportFolder() {
    static QTemporaryDir folder;
    QImage(4, 4, QImage::Format_RGB32).save(folder.filePath("logo.png"));
    return folder.path();
}

// Three rows of every query, each column a text, a number, a date or nothing in turn.
QHash<QString, server::Result> rowsOf(const reportengine::ReportDefinition& definition) {
    const QList<QVariant> values{QVariant("A"), QVariant(12.5), QVariant(QDate(2024, 2, 29)),
                                 QVariant()};
    QHash<QString, server::Result> results;
    for (const reportengine::QueryDef& query : definition.queries) {
        server::Result result;
        result.columns = query.columns;
        for (int row = 0; row < 3; ++row) {
            server::Row cells;
            for (int column = 0; column < query.columns.size(); ++column)
                cells << values[(row + column) % values.size()];
            result.rows << cells;
        }
        results.insert(query.name.toUpper(), result);
    }
    return results;
}

void refusalNamesTheFile(const reportengine::ReportError& error, const QString& input) {
    if (!error.description().startsWith(kFileName))
        fuzz::finding("a refusal does not name the file", input, error.description());
}

} // namespace

// Growing text is measured in its fonts: Qt with fonts, on the offscreen platform.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QString folder = makeReportFolder();
    reportengine::ReportDefinition definition;
    try {
        definition = reportengine::DefinitionReader::read(content, kFileName, folder);
    } catch (const reportengine::ReportError& error) {
        refusalNamesTheFile(error, QString::fromUtf8(content));
        return 0;
    }
    reportengine::RenderInput input;
    input.definition = &definition;
    input.fileName = kFileName;
    input.title = "Fuzz";
    input.results = rowsOf(definition);
    try {
        reportengine::Renderer::render(input);
    } catch (const reportengine::ReportError& error) {
        refusalNamesTheFile(error, QString::fromUtf8(content));
    }
    return 0;
}
