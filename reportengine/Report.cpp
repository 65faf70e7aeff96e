/*
 * Loads a report definition, keeps the tables and parameters it declares, and turns it into pages.
 * open reads the file once, copies its bytes to a temporary file and parses them. The objects that
 * table and parameterField return are the ones commandText and render read from. render expands
 * each query with commandText, runs it through m_runner against the database defaultDatabase
 * picks, checks its columns and passes everything to Renderer. print and exportPdf each render
 * afresh, so each runs the queries again.
 */
#include "reportengine/Report.h"

#include "reportengine/DefinitionReader.h"
#include "reportengine/Expression.h"
#include "reportengine/PagePainter.h"
#include "reportengine/PrintService.h"
#include "reportengine/Renderer.h"
#include "reportengine/ReportError.h"
#include "server/InputLimits.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>

namespace reportengine {

namespace {

// Renders a value as an SQL literal for commandText. Invalid and null values become the bare word
// NULL, booleans become '1' or '0', and other non-date types go through plainText. Single quotes
// inside are doubled, so O'Neil becomes 'O''Neil'.
QString quotedValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return "NULL";
    QString text;
    if (value.typeId() == QMetaType::QDate)
        text = value.toDate().toString("yyyy-MM-dd");
    else if (value.typeId() == QMetaType::QDateTime)
        text = value.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
    else if (value.typeId() == QMetaType::Bool)
        text = value.toBool() ? "1" : "0";
    else
        text = plainText(value);
    return "'" + text.replace('\'', "''") + "'";
}

// Captures what lies between one pair of braces; a body holding another brace never matches. It is
// built once and shared by commandText and defaultDatabase.
const QRegularExpression& referencePattern() {
    static const QRegularExpression pattern("\\{([^{}]*)\\}");
    return pattern;
}

} // namespace

std::shared_ptr<Report> Report::open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError("The report file " + QDir::toNativeSeparators(path) +
                          " cannot be opened: " + file.errorString());
    // One byte past the limit is enough for the reader to refuse a file too long.
    const QByteArray content = file.read(server::limits::kMaxInputLength + 1);

    std::shared_ptr<Report> report(new Report);
    report->m_fileName = QFileInfo(path).absoluteFilePath();
    report->m_copy = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/report-XXXXXX.rpt");
    // A short write counts as failure, so the copy is either the whole content read above or an
    // error.
    if (!report->m_copy->open() || report->m_copy->write(content) != content.size())
        throw ReportError("A temporary copy of " + QDir::toNativeSeparators(path) +
                          " cannot be written: " + report->m_copy->errorString());
    report->m_copy->flush();

    // The definition is parsed from the same bytes that were copied, not from a second read of the
    // file.
    report->m_definition =
        DefinitionReader::read(content, QFileInfo(path).fileName(), QFileInfo(path).absolutePath());
    report->m_title = report->m_definition.title;
    for (const TableDef& t : report->m_definition.tables)
        report->m_tables.emplace_back(t.name, t.location);
    for (const ParameterDef& p : report->m_definition.parameters)
        report->m_parameters.emplace_back(p.name, p.type);
    return report;
}

Report::~Report() = default;

ReportTable* Report::table(const QString& name) {
    for (ReportTable& t : m_tables)
        if (t.name().compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

ParameterField* Report::parameterField(const QString& name) {
    for (ParameterField& p : m_parameters)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// Text outside braces is copied as is, {?name} becomes the parameter's quoted value and {table}
// becomes that table's location. For example, SELECT * FROM {Orders} WHERE on = {?@ACTIVE}, with
// Orders at sales.dbo.orders and @ACTIVE set to true, gives SELECT * FROM sales.dbo.orders WHERE
// on = '1'.
QString Report::commandText(int queryIndex) const {
    const QString& text = m_definition.queries.at(queryIndex).text;
    QString out;
    qsizetype last = 0;
    for (auto it = referencePattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString body = m.captured(1).trimmed();
        // A leading ? marks a parameter; spaces after it are allowed, as in {? @REFNUM}.
        if (body.startsWith('?')) {
            const QString name = body.mid(1).trimmed();
            QVariant value;
            for (const ParameterField& p : m_parameters)
                if (p.name().compare(name, Qt::CaseInsensitive) == 0)
                    value = p.currentValue();
            // With no current value, the definition's default text is used; with neither, the
            // literal is NULL.
            if (value.isNull())
                for (const ParameterDef& p : m_definition.parameters)
                    if (p.name.compare(name, Qt::CaseInsensitive) == 0 && p.defaultValue)
                        value = *p.defaultValue;
            out += quotedValue(value);
        } else {
            // A body naming no table adds nothing, so the reference disappears from the command.
            for (const ReportTable& t : m_tables)
                if (t.name().compare(body, Qt::CaseInsensitive) == 0)
                    out += t.location();
        }
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// Returns the database of the first table the query's text refers to, in the order the references
// appear. Otherwise it returns the first declared table's database, or an empty string when there
// are no tables.
QString Report::defaultDatabase(int queryIndex) const {
    const QString& text = m_definition.queries.at(queryIndex).text;
    for (auto it = referencePattern().globalMatch(text); it.hasNext();) {
        const QString body = it.next().captured(1).trimmed();
        for (const ReportTable& t : m_tables)
            if (t.name().compare(body, Qt::CaseInsensitive) == 0)
                return t.logOnInfo().database;
    }
    return m_tables.empty() ? QString() : m_tables.front().logOnInfo().database;
}

PageModel Report::render() const {
    RenderInput input;
    input.definition = &m_definition;
    input.fileName = QFileInfo(m_fileName).fileName();
    input.title = m_title;
    for (const ParameterField& p : m_parameters)
        if (p.hasCurrentValue())
            input.parameters.insert(p.name().toUpper(), p.currentValue());
    for (int i = 0; i < m_definition.queries.size(); ++i) {
        const QueryDef& q = m_definition.queries[i];
        // The check sits inside the loop, so a report without queries renders with no runner at
        // all.
        if (!m_runner)
            throw ReportError("The report " + input.fileName +
                              " has no connection to read its rows from.");
        server::Result result = m_runner(commandText(i), defaultDatabase(i));
        // Each column the definition lists for the query must come back. A missing one stops
        // rendering with the query's line and the columns that did come back.
        for (const QString& column : q.columns)
            if (result.columnIndex(column) < 0)
                throw ReportError(input.fileName + ", line " + QString::number(q.line) +
                                      ": the query '" + q.name + "' returned no column '" + column +
                                      "' (it returned " + result.columns.join(", ") + ")",
                                  q.line);
        input.results.insert(q.name.toUpper(), std::move(result));
    }
    return Renderer::render(input);
}

// The queries run before any printer is chosen, even when the user then cancels. Without the
// dialog, it returns false after reporting that there is no default printer. With the dialog, it
// returns false when the dialog is cancelled.
bool Report::print(bool withDialog, QWidget* parent) const {
    const PageModel model = render();
    QPrinter printer(QPrinter::HighResolution);
    PrintService& service = PrintService::current();
    if (!withDialog && !service.useDefaultPrinter(printer)) {
        service.reportNoPrinter(parent);
        return false;
    }
    PagePainter::preparePrinter(printer, model);
    // from and to stay 0 unless the user chose a page range in the dialog.
    int from = 0;
    int to = 0;
    if (withDialog) {
        if (!service.choosePrinter(printer, model.pageCount(), parent))
            return false;
        if (printer.printRange() == QPrinter::PageRange) {
            from = printer.fromPage();
            to = printer.toPage();
        }
    }
    PagePainter::print(model, printer, from, to);
    return true;
}

// Renders again, so the PDF reflects the data as it is now.
void Report::exportPdf(const QString& path) const {
    PagePainter::writePdf(render(), path);
}

} // namespace reportengine
