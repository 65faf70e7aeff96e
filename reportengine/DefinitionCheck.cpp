/*
 * Checks a report definition before it is used, and throws a ReportError naming the file and line
 * at the first problem. run first indexes each named part by its upper-cased name, then checks the
 * query placeholders, the references of formulas, groups, totals and fields, and that growing text
 * stays out of the report header, page header and page footer. Only after that does it measure how
 * deep and long each expression gets with its formulas written out, since measuring looks formulas
 * up by name. The indexes hold pointers into the definition, so the definition must outlive the
 * check.
 */
#include "reportengine/DefinitionCheck.h"

#include "reportengine/ReportError.h"
#include "server/InputLimits.h"

#include <QRegularExpression>

namespace reportengine {

namespace {

using server::limits::kMaxInputLength;
using server::limits::kMaxNesting;

// These are the names accepted after {!, compared without regard to case.
const QStringList kSpecials{"PageNumber", "PageCount", "PrintDate",
                            "PrintTime",  "Title",     "RecordNumber"};

template <typename T> const T* found(const QHash<QString, const T*>& index, const QString& name) {
    // Keys are upper-cased names, so lookups ignore case; a missing name gives nullptr.
    return index.value(name.toUpper(), nullptr);
}

} // namespace

DefinitionCheck::DefinitionCheck(const ReportDefinition& definition, QString fileName)
    : m_def(definition)
    , m_fileName(std::move(fileName)) {}

void DefinitionCheck::run() {
    m_parameters = index(m_def.parameters, "parameter");
    m_tables = index(m_def.tables, "table");
    m_queries = index(m_def.queries, "query");
    m_formulas = index(m_def.formulas, "formula");
    m_totals = index(m_def.totals, "total");
    m_groups = index(m_def.groups, "group");
    for (const QueryDef& q : m_def.queries) {
        // Each query's columns are kept upper-cased and keyed by the query's address.
        QSet<QString>& columns = m_columns[&q];
        for (const QString& c : q.columns)
            columns.insert(c.toUpper());
    }

    for (const QueryDef& q : m_def.queries)
        checkQueryText(q);
    if (m_def.detail.present && m_def.queries.isEmpty())
        fail("the report has a detail band but no query to fill it", 1);

    for (const FormulaDef& f : m_def.formulas)
        checkReferences(f.expression, f.line);
    for (const GroupDef& g : m_def.groups)
        checkReferences(g.onExpression, g.line);
    for (const TotalDef& t : m_def.totals) {
        checkReferences(t.ofExpression, t.line);
        // An empty reset means no group resets the total.
        if (!t.reset.isEmpty() && !found(m_groups, t.reset))
            fail("the total '" + t.name + "' is reset by the group '" + t.reset +
                     "', which the report does not have",
                 t.line);
    }
    QList<const BandDef*> bands{&m_def.reportHeader, &m_def.pageHeader, &m_def.detail,
                                &m_def.pageFooter, &m_def.reportFooter};
    // Each group adds its header and footer after the five fixed bands.
    for (const GroupDef& g : m_def.groups)
        bands << &g.header << &g.footer;
    for (const BandDef* band : bands)
        for (const ItemDef& item : band->items)
            if (item.kind == ItemDef::Field)
                checkReferences(item.expression, item.line);
    // Growing text pushes what follows down the page; these bands keep their place and height.
    for (const BandDef* band : {&m_def.reportHeader, &m_def.pageHeader, &m_def.pageFooter})
        for (const ItemDef& item : band->items)
            if (item.grow)
                fail("growing text (grow=\"true\") stands in the detail, a group header or "
                     "footer or the report footer; the report header, page header and page "
                     "footer keep their height",
                     item.line);

    // With every name known: what each expression amounts to when it is evaluated.
    for (const FormulaDef& f : m_def.formulas)
        writtenOut(f);
    for (const GroupDef& g : m_def.groups)
        measure(g.onExpression, g.on.size(), g.line);
    for (const TotalDef& t : m_def.totals)
        measure(t.ofExpression, t.of.size(), t.line);
    for (const BandDef* band : bands)
        for (const ItemDef& item : band->items)
            if (item.kind == ItemDef::Field)
                measure(item.expression, item.text.size(), item.line);
}

// The list by upper-cased name; every name given, and given once.
template <typename T>
QHash<QString, const T*> DefinitionCheck::index(const QList<T>& list, const QString& what) {
    QHash<QString, const T*> byName;
    for (const T& item : list) {
        if (item.name.isEmpty())
            fail("a " + what + " needs a name", item.line);
        const QString key = item.name.toUpper();
        // Names differing only in case count as the same, so "Total1" and "TOTAL1" clash.
        if (byName.contains(key))
            fail("there are two of the " + what + " '" + item.name + "'", item.line);
        byName.insert(key, &item);
    }
    return byName;
}

void DefinitionCheck::checkQueryText(const QueryDef& q) {
    // Only the innermost braces match. "{?From}" names the parameter From, and "{ Orders }", once
    // trimmed, names the table Orders.
    static const QRegularExpression ref("\\{([^{}]*)\\}");
    for (auto it = ref.globalMatch(q.text); it.hasNext();) {
        const QString body = it.next().captured(1).trimmed();
        if (body.startsWith('?')) {
            if (!found(m_parameters, body.mid(1).trimmed()))
                fail("the query '" + q.name + "' uses the parameter {" + body +
                         "}, which the report does not have",
                     q.line);
        } else if (!found(m_tables, body)) {
            fail("the query '" + q.name + "' uses the table {" + body +
                     "}, which the report does not have",
                 q.line);
        }
    }
}

void DefinitionCheck::checkReferences(const Expression& e, int at) {
    for (const Reference& r : e.references()) {
        switch (r.kind) {
        case Reference::Column: {
            // A column without a query name belongs to the first query.
            const QueryDef* q = r.query.isEmpty()
                                    ? (m_def.queries.isEmpty() ? nullptr : &m_def.queries.first())
                                    : found(m_queries, r.query);
            if (!q)
                fail(r.query.isEmpty()
                         ? "the column {" + r.name + "} is used but the report has no query"
                         : "the query '" + r.query + "' of {" + r.query + "." + r.name +
                               "} is not in the report",
                     at);
            // fail always throws, so q is not null from here on.
            if (!m_columns.value(q).contains(r.name.toUpper()))
                fail("the column '" + r.name + "' is not one of the columns of the query '" +
                         q->name + "' (" + q->columns.join(", ") + ")",
                     at);
            break;
        }
        case Reference::Parameter:
            if (!found(m_parameters, r.name))
                fail("the parameter {?" + r.name + "} is not in the report", at);
            break;
        case Reference::Formula:
            if (!found(m_formulas, r.name))
                fail("the formula {@" + r.name + "} is not in the report", at);
            break;
        case Reference::Total:
            if (!found(m_totals, r.name))
                fail("the total {#" + r.name + "} is not in the report", at);
            break;
        case Reference::Special: {
            bool known = false;
            for (const QString& s : kSpecials)
                known = known || s.compare(r.name, Qt::CaseInsensitive) == 0;
            if (!known)
                fail("{!" + r.name + "} is not known (" + kSpecials.join(", ") + ")", at);
            break;
        }
        }
    }
}

// A formula written out, measured once; a formula met again while it is
// being measured uses itself.
DefinitionCheck::WrittenOut DefinitionCheck::writtenOut(const FormulaDef& f) {
    const QString key = f.name.toUpper();
    const auto known = m_writtenOut.constFind(key);
    if (known != m_writtenOut.constEnd())
        return *known;
    // m_expanding holds the formulas being measured right now. If A uses B and B uses A, measuring
    // A reaches B, then A again, and fails with A's name and line.
    if (m_expanding.contains(key))
        fail("the formula '" + f.name + "' uses itself", f.line);
    m_expanding.insert(key);
    const WrittenOut w = measure(f.expression, f.text.size(), f.line);
    m_expanding.remove(key);
    m_writtenOut.insert(key, w);
    return w;
}

// A formula used is one more level, and adds its own length, each time it is used.
DefinitionCheck::WrittenOut DefinitionCheck::measure(const Expression& e, qsizetype length,
                                                     int line) {
    // The count starts from the expression's own depth and length; each formula it uses then adds
    // to them.
    WrittenOut w{e.depth(), length};
    for (const Reference& r : e.references()) {
        if (r.kind != Reference::Formula)
            continue;
        // The formula is present, because every reference was checked before any measuring began.
        const WrittenOut used = writtenOut(*found(m_formulas, r.name));
        // A formula used at level 2 whose own depth is 3 makes the expression 2 + 1 + 3 = 6 deep.
        w.depth = qMax(w.depth, r.level + 1 + used.depth);
        // The sum is capped one above the limit, so long chains of formulas cannot overflow it and
        // still fail the length check.
        w.length = qMin(w.length + used.length, kMaxInputLength + 1);
    }
    if (w.depth > kMaxNesting)
        fail(QString("the expression, with the formulas it uses, nests too deeply (at most %1 "
                     "levels)")
                 .arg(kMaxNesting),
             line);
    if (w.length > kMaxInputLength)
        fail(QString("the expression, with the formulas it uses written out, is too long (at "
                     "most %1 characters)")
                 .arg(kMaxInputLength),
             line);
    return w;
}

void DefinitionCheck::fail(const QString& problem, int line) const {
    // The message reads "file, line N: problem.", and the line number also travels in the error.
    throw ReportError(m_fileName + ", line " + QString::number(line) + ": " + problem + ".", line);
}

} // namespace reportengine
