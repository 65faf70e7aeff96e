/*
 * Lays a report definition's bands out on pages, using the results of its queries.
 * Renderer::render runs Layout twice. The first pass has no page count and only counts pages; the
 * second knows the total, so {!PageCount} can print it, and it gathers rows through a
 * RowCollector. Layout::run walks the main query's rows and compares group keys to close and open
 * groups. It then accumulates totals and places the detail band. place splits bands across pages,
 * while startPage and finishPage add the headers and footers. Layout is also the EvaluationContext
 * that answers references from the current row, parameters, formulas, totals and page state.
 */
#include "reportengine/Renderer.h"

#include "reportengine/BandLayout.h"
#include "reportengine/Expression.h"
#include "reportengine/ReportError.h"
#include "reportengine/RowCollector.h"
#include "reportengine/ValueFormat.h"

#include <optional>

namespace reportengine {

namespace {

// With this slack, a band 100.004 points tall still fits 100 points of room.
const qreal kSlack = 0.01; // points: lengths read from a file need not add up exactly

// The model, the totals, the current row and the height on the page are all state of one pass.
// run() appends to the model it holds, so render uses a fresh Layout for each pass.
class Layout final : public EvaluationContext {
public:
    // Without a page count the pass only counts the pages: the fields whose
    // text cannot move anything (all but growing text) are not written.
    // `rows` gathers the report's rows as the bands are placed.
    Layout(const RenderInput& input, std::optional<int> pageCount, RowCollector* rows = nullptr)
        : m_in(input)
        , m_def(*input.definition)
        , m_pageCount(pageCount)
        , m_rows(rows) {
        if (!m_def.queries.isEmpty()) {
            // The first query is the main query that drives the rows, and results are keyed by
            // upper-case name. When it has no result, m_main stays null and run places no rows.
            const auto main = m_in.results.constFind(m_def.queries.first().name.toUpper());
            if (main != m_in.results.constEnd())
                m_main = &*main;
        }
        // One running total for each TotalDef, at the same index.
        m_totals.fill(0.0, m_def.totals.size());
        const QSizeF size = m_def.pageSizePoints();
        m_model.pageSize = m_def.pageSize;
        m_model.orientation = m_def.orientation;
        m_model.size = size;
        m_model.title = m_in.title;
        m_bodyTop = m_def.margins.top();
        // The page footer's height is reserved, so body bands stop above it. For example, a page
        // 792 tall with a bottom margin of 36 and a 20-point footer leaves 736.
        m_bodyBottom = size.height() - m_def.margins.bottom() -
                       (m_def.pageFooter.present ? m_def.pageFooter.height : 0);
    }

    PageModel run() {
        // The first page also carries the report header.
        startPage(true);
        const int rows = m_main ? int(m_main->rows.size()) : 0;
        QList<QVariant> previous;
        for (int i = 0; i < rows; ++i) {
            m_row = i;
            QList<QVariant> keys;
            for (const GroupDef& g : m_def.groups)
                keys << evaluate(g.onExpression, g.line);
            // changed is the index of the outermost group whose key differs from the previous
            // row's key, or -1 when none does. On the first row every group starts, so it is 0.
            int changed = -1;
            if (i == 0 && !m_def.groups.isEmpty()) {
                changed = 0;
            } else {
                for (int g = 0; g < keys.size() && changed < 0; ++g)
                    if (plainText(keys[g]) != plainText(previous[g]))
                        changed = g;
            }
            // Footers close innermost first, while m_row still points at the closing group's last
            // row, so their fields show that row's values.
            if (changed >= 0 && i > 0) {
                m_row = i - 1;
                for (int g = int(m_def.groups.size()) - 1; g >= changed; --g)
                    place(m_def.groups[g].footer, ReportRow::GroupFooter, g);
                m_row = i;
            }
            if (changed >= 0) {
                // A group's totals are reset before its header and before its first row is added,
                // so a total reset at that group covers only that group's rows.
                for (int g = changed; g < m_def.groups.size(); ++g) {
                    resetTotals(m_def.groups[g].name);
                    place(m_def.groups[g].header, ReportRow::GroupHeader, int(g),
                          plainText(keys[g]));
                }
            }
            // Accumulating before the detail band means the band sees running totals that include
            // its own row.
            accumulate();
            place(m_def.detail, ReportRow::Detail);
            previous = keys;
        }
        if (rows > 0) {
            // After the last row, every group closes with that row current. Then come the report
            // footer and the last page's footer.
            m_row = rows - 1;
            for (int g = int(m_def.groups.size()) - 1; g >= 0; --g)
                place(m_def.groups[g].footer, ReportRow::GroupFooter, g);
        }
        place(m_def.reportFooter, ReportRow::ReportFooter);
        finishPage();
        return m_model;
    }

    // Names are matched without regard to case, and an unknown name gives a null QVariant. A
    // formula is evaluated each time it is referenced, with this context, so it can refer to other
    // formulas and to totals.
    QVariant value(const Reference& r) const override {
        switch (r.kind) {
        case Reference::Column:
            return column(r.query, r.name);
        case Reference::Parameter:
            return parameter(r.name);
        case Reference::Formula:
            for (const FormulaDef& f : m_def.formulas)
                if (f.name.compare(r.name, Qt::CaseInsensitive) == 0)
                    return f.expression.evaluate(*this);
            return {};
        case Reference::Total:
            for (int i = 0; i < m_def.totals.size(); ++i)
                if (m_def.totals[i].name.compare(r.name, Qt::CaseInsensitive) == 0)
                    return m_totals[i];
            return {};
        case Reference::Special:
            return special(r.name);
        }
        return {};
    }

private:
    // A supplied value, keyed by upper-case name, comes before the definition's default; with
    // neither, the result is null.
    QVariant parameter(const QString& name) const {
        const QString key = name.toUpper();
        if (m_in.parameters.contains(key))
            return m_in.parameters.value(key);
        for (const ParameterDef& p : m_def.parameters)
            if (p.name.compare(name, Qt::CaseInsensitive) == 0 && p.defaultValue)
                return *p.defaultValue;
        return {};
    }

    // An empty query name, or the first query's name, reads the main query at the current row; any
    // other query is read from its first row. A query without a result gives null, while an
    // unknown column throws and lists the columns that came back.
    QVariant column(const QString& query, const QString& name) const {
        const bool isMain = query.isEmpty() ||
                            (!m_def.queries.isEmpty() &&
                             m_def.queries.first().name.compare(query, Qt::CaseInsensitive) == 0);
        const QString queryName =
            isMain && !m_def.queries.isEmpty() ? m_def.queries.first().name : query;
        const auto found = m_in.results.constFind(queryName.toUpper());
        if (found == m_in.results.constEnd())
            return {};
        const server::Result& result = *found;
        const int index = result.columnIndex(name);
        if (index < 0)
            throw ReportError("the query '" + queryName + "' returned no column '" + name +
                              "' (it returned " + result.columns.join(", ") + ")");
        // Before the first row (the report and page headers) the first row stands.
        const int row = isMain ? qMax(m_row, 0) : 0;
        // A result with no rows, for example, gives null here.
        if (row < 0 || row >= result.rows.size())
            return {};
        return result.rows[row].value(index);
    }

    // PageNumber counts the pages so far, the current one included, so it starts at 1. PageCount
    // is 0 in the counting pass, and RecordNumber is 0 before the first row.
    QVariant special(const QString& name) const {
        if (name.compare("PageNumber", Qt::CaseInsensitive) == 0)
            return double(m_model.pages.size());
        if (name.compare("PageCount", Qt::CaseInsensitive) == 0)
            return double(m_pageCount.value_or(0));
        if (name.compare("PrintDate", Qt::CaseInsensitive) == 0)
            return m_in.printedAt.date();
        if (name.compare("PrintTime", Qt::CaseInsensitive) == 0)
            return m_in.printedAt.time().toString("hh:mm AP");
        if (name.compare("Title", Qt::CaseInsensitive) == 0)
            return m_in.title;
        if (name.compare("RecordNumber", Qt::CaseInsensitive) == 0)
            return double(m_row + 1);
        return {};
    }

    // Evaluation errors are thrown again with the file name and the definition's line in front.
    QVariant evaluate(const Expression& e, int line) const {
        try {
            return e.evaluate(*this);
        } catch (const ReportError& error) {
            throw ReportError(m_in.fileName + ", line " + QString::number(line) + ": " +
                                  error.description(),
                              line);
        }
    }

    void resetTotals(const QString& group) {
        for (int i = 0; i < m_def.totals.size(); ++i)
            if (m_def.totals[i].reset.compare(group, Qt::CaseInsensitive) == 0)
                m_totals[i] = 0;
    }

    void accumulate() {
        for (int i = 0; i < m_def.totals.size(); ++i) {
            const TotalDef& t = m_def.totals[i];
            const QVariant v = evaluate(t.ofExpression, t.line);
            // Count adds 1 for every row when it has no expression, and otherwise for each row
            // whose value as text is not empty. Every other kind adds the value as a number and
            // throws on text that is no number.
            if (t.kind == TotalDef::Count) {
                if (t.ofExpression.isEmpty() || !plainText(v).isEmpty())
                    m_totals[i] += 1;
                continue;
            }
            bool ok = false;
            const double n = numberOf(v, &ok);
            if (!ok)
                throw ReportError(m_in.fileName + ", line " + QString::number(t.line) +
                                      ": the total '" + t.name + "' cannot add '" + plainText(v) +
                                      "', which is not a number",
                                  t.line);
            m_totals[i] += n;
        }
    }

    // The page's body starts at the top margin. The report header stands only on the first page,
    // above the page header, and m_pageBodyTop records where this page's body begins, for
    // pageIsEmpty.
    void startPage(bool first) {
        m_model.pages << Page{};
        m_y = m_bodyTop;
        if (first)
            emitBand(m_def.reportHeader, true);
        emitBand(m_def.pageHeader, first);
        m_pageBodyTop = m_y;
    }

    void finishPage() {
        if (m_def.pageFooter.present) {
            // The footer always stands at the same height, however far the body reached.
            m_y = m_bodyBottom;
            emitBand(m_def.pageFooter);
        }
    }

    // The page counts as empty while nothing has been placed below its headers.
    bool pageIsEmpty() const { return m_y <= m_pageBodyTop + kSlack; }

    // While rows are gathered, m_printed holds what the band laid out last printed.
    BandLayout layOut(const BandDef& band) const {
        // m_printed is cleared so that it holds only this band's items; it is mutable because
        // layOut is const.
        m_printed.clear();
        return layOutBand(band, [this](const ItemDef& item) {
            if (item.kind != ItemDef::Field) {
                if (m_rows)
                    m_printed << PrintedItem{&item, {}, item.text};
                return item.text;
            }
            // In the counting pass, a field that cannot grow gets no text: it cannot change a
            // band's height, so the page count stays the same without evaluating it.
            if (!m_pageCount && !item.grow)
                return QString();
            QVariant value = evaluate(item.expression, item.line);
            QString text = formatValue(value, item.format);
            if (m_rows)
                m_printed << PrintedItem{&item, std::move(value), text};
            return text;
        });
    }

    // A body band, below what this page holds. A band that does not fit starts
    // the next page; one with growing text fills this page first, up to a line
    // of its text, and goes on below the next page's header, as often as it
    // takes. On an empty page a band taller than the page is printed up to its
    // first such line (or whole when it has none), so every page moves on.
    void place(const BandDef& band, ReportRow::Kind kind, int level = 0,
               const QString& outlineText = {}) {
        if (!band.present)
            return;
        BandLayout layout = layOut(band);
        // The band moves to a new page only when it is taller than the room, the page already
        // holds body bands, and none of its breaks fits in the room.
        if (layout.height > room() + kSlack && !pageIsEmpty() &&
            layout.lastBreakWithin(0, 0, room()) < 0) {
            finishPage();
            startPage(false);
            layout = layOut(band); // on its own page, e.g. for {!PageNumber}
        }
        // Rows are recorded once for each band, even when the band is split over pages.
        if (m_rows)
            m_rows->addBand(kind, level, m_printed);
        if (kind == ReportRow::GroupHeader)
            m_model.outline << OutlineEntry{level, outlineText, int(m_model.pages.size()) - 1};
        qsizetype from = 0;
        qreal offset = 0;
        // While the rest is taller than the room, the band is cut at the last break that fits, or
        // else at its first break. Example: a band 300 tall with 200 of room and a break at 180
        // emits the part above 180, starts a page, and places the remaining 120 at that page's
        // body top.
        while (layout.height - offset > room() + kSlack) {
            qsizetype cut = layout.lastBreakWithin(from, offset, room());
            if (cut < 0)
                cut = layout.firstBreak(from);
            // A band without breaks is emitted whole from here on.
            if (cut < 0)
                break;
            emitPieces(layout, from, cut, offset);
            finishPage();
            startPage(false);
            from = cut;
            offset = layout.pieces[cut].top;
        }
        emitPieces(layout, from, layout.pieces.size(), offset);
        // The page's height moves down by the part of the band placed on this page.
        m_y += layout.height - offset;
    }

    qreal room() const { return m_bodyBottom - m_y; }

    // A band that stands where it is put, whole; the headers of the first page
    // are the rows' preamble.
    void emitBand(const BandDef& band, bool preamble = false) {
        if (!band.present)
            return;
        const BandLayout layout = layOut(band);
        if (m_rows && preamble)
            m_rows->addPreamble(band, m_printed);
        emitPieces(layout, 0, layout.pieces.size(), 0);
        m_y += layout.height;
    }

    // Pieces [from, to) of a band, the band's point `offset` at the page's current height.
    void emitPieces(const BandLayout& layout, qsizetype from, qsizetype to, qreal offset) {
        // A piece at band position offset lands at the current height m_y, after the left margin.
        const QPointF origin(m_def.margins.left(), m_y - offset);
        Page& page = m_model.pages.last();
        for (const BandPiece* piece : layout.drawn(from, to)) {
            PageElement e = piece->element;
            e.rect.translate(origin);
            e.segment.translate(origin);
            page.elements << e;
        }
    }

    const RenderInput& m_in;
    const ReportDefinition& m_def;
    const std::optional<int> m_pageCount;
    RowCollector* const m_rows;
    mutable QList<PrintedItem> m_printed;
    const server::Result* m_main = nullptr;
    PageModel m_model;
    QList<double> m_totals;
    // -1 before the first row; column then reads row 0.
    int m_row = -1;
    qreal m_y = 0;
    qreal m_bodyTop = 0;
    qreal m_bodyBottom = 0;
    qreal m_pageBodyTop = 0;
};

} // namespace

PageModel Renderer::render(const RenderInput& input) {
    // The page count is known once the pages are laid out; the second pass prints it.
    const int pages = Layout(input, std::nullopt).run().pageCount();
    RowCollector rows(*input.definition);
    PageModel model = Layout(input, pages, &rows).run();
    model.rows = rows.take(input.title);
    return model;
}

} // namespace reportengine
