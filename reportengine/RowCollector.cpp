/*
 * Builds a table of rows from a report while it prints. The constructor lays out one column per
 * detail field, in printed-line order and then left to right, and takes headings from the
 * best-matching text line of the page header, or else the report header, filling gaps from the
 * fields themselves. addPreamble gathers header text lines until it reaches that heading line.
 * addBand turns each detail print into one row keyed by field, and each printed line of any other
 * band into one row whose items go to columns by their alignment anchors. take hands the gathered
 * rows over with a title.
 */
#include "reportengine/RowCollector.h"

#include "reportengine/Expression.h"
#include "reportengine/ValueFormat.h"

#include <algorithm>
#include <cmath>

namespace reportengine {

namespace {

// Tolerance in points for comparing tops: a top within this of a line's middle already starts a
// new line, and a preamble line this close above the heading line counts as the heading line.
const qreal kSlack = 0.01;
// How far beside a column a heading's edge may stand (points).
const qreal kHeadingReach = 4;

// Items that stand side by side on one printed line, left to right; the
// lines from the top. An item belongs to a line when its top is above the
// middle of the line's first item.
template <typename T, typename RectOf> QList<QList<T>> linesOf(QList<T> items, RectOf rectOf) {
    // The stable sort keeps items with equal tops in their given order, so the later sort by left
    // edge breaks ties the same way each time; items is a by-value copy, so the caller's list
    // stays unsorted.
    std::stable_sort(items.begin(), items.end(),
                     [&](const T& a, const T& b) { return rectOf(a).top() < rectOf(b).top(); });
    QList<QList<T>> lines;
    qreal middle = 0;
    for (const T& item : items) {
        const QRectF r = rectOf(item);
        // Example: a first item with top 10 and height 12 sets the middle to 16, so an item with
        // top 15 joins its line and one with top 16 starts the next; a height below 1 counts as 1,
        // so a flat item at top 10 gives middle 10.5.
        if (lines.isEmpty() || r.top() >= middle - kSlack) {
            lines.append(QList<T>{});
            middle = r.top() + qMax<qreal>(r.height(), 1) / 2;
        }
        lines.last() << item;
    }
    for (QList<T>& line : lines)
        std::stable_sort(line.begin(), line.end(), [&](const T& a, const T& b) {
            return rectOf(a).left() < rectOf(b).left();
        });
    return lines;
}

// Whether an expression shows the page number or count, itself or through a formula.
bool showsPageNumber(const Expression& expression, const ReportDefinition& definition,
                     int depth = 0) {
    // Formula references are followed by name, case-insensitively, through every formula of that
    // name; the depth cap of 100 ends the search on formulas that refer to each other in a cycle.
    for (const Reference& r : expression.references()) {
        if (r.kind == Reference::Special &&
            (r.name.compare("PageNumber", Qt::CaseInsensitive) == 0 ||
             r.name.compare("PageCount", Qt::CaseInsensitive) == 0))
            return true;
        if (r.kind == Reference::Formula && depth < 100)
            for (const FormulaDef& f : definition.formulas)
                if (f.name.compare(r.name, Qt::CaseInsensitive) == 0 &&
                    showsPageNumber(f.expression, definition, depth + 1))
                    return true;
    }
    return false;
}

// Such fields never become a column, a cell or a preamble text.
bool isPagesOnly(const ItemDef& item, const ReportDefinition& definition) {
    return item.kind == ItemDef::Field && showsPageNumber(item.expression, definition);
}

bool printsText(const ItemDef& item) {
    return item.kind == ItemDef::Text || item.kind == ItemDef::Field;
}

// A heading for a column whose field has no text above it: the name of the
// column the field shows, when it shows one and nothing else.
QString fallbackHeading(const ItemDef& field, int index) {
    // Only a text that is exactly one brace pair, with a single column reference, yields that
    // column's name: "{Amount}" gives "Amount", while "Total {Amount}" at index 2 gives "Column
    // 3".
    const QList<Reference>& refs = field.expression.references();
    const QString text = field.text.trimmed();
    if (refs.size() == 1 && refs[0].kind == Reference::Column && text.startsWith('{') &&
        text.endsWith('}') && text.count('{') == 1)
        return refs[0].name;
    return "Column " + QString::number(index + 1);
}

// Only these value types count as numbers, so a string that reads as a number stays text in cellOf
// when the field has no format.
bool isNumeric(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Where an item's text stands on its line: the edge it is aligned to, or its middle.
qreal anchorOf(const ItemDef& item) {
    // Right alignment is tested before horizontal centring; any other alignment anchors at the
    // left edge.
    const Qt::Alignment a = item.style.alignment;
    if (a & Qt::AlignRight)
        return item.rect.right();
    if (a & Qt::AlignHCenter)
        return item.rect.center().x();
    return item.rect.left();
}

} // namespace

// Example: a string "12" with no format stays Text, while with format "0.00" it becomes Number 12;
// an empty printed text returns the cell with only its text set.
RowCell cellOf(const PrintedItem& printed) {
    RowCell cell;
    cell.text = printed.text;
    if (printed.text.isEmpty())
        return cell;
    cell.type = RowCell::Text;
    if (printed.item->kind != ItemDef::Field)
        return cell;
    const QVariant& value = printed.value;
    const QString format = printed.item->format.trimmed();
    cell.format = format;
    const std::optional<NumberPattern> pattern = numberPatternOf(format);
    bool isNumber = false;
    const double number = numberOf(value, &isNumber);
    // std::isfinite keeps NaN and infinities out, so they stay text; a number format also needs
    // the value's plain text to be non-blank.
    if (isNumber && std::isfinite(number) &&
        ((pattern && !plainText(value).trimmed().isEmpty()) ||
         (format.isEmpty() && isNumeric(value)))) {
        cell.type = RowCell::Number;
        cell.number = number;
        return cell;
    }
    const bool isDateValue =
        value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
    // A non-empty format that is not a number pattern is read as a date format, so a text value
    // that calendarTimeOf can read becomes a date too.
    if (isDateValue || (!format.isEmpty() && !pattern)) {
        if (const std::optional<CalendarTime> when = calendarTimeOf(value)) {
            cell.type = RowCell::Date;
            // Without a format a QDateTime shows its time and a QDate does not; with one, the
            // format decides.
            cell.showsTime =
                format.isEmpty() ? value.typeId() == QMetaType::QDateTime : formatShowsTime(format);
            // A time that is not shown is set to midnight, so the cell holds only what printed.
            cell.when = CalendarTime{when->date, cell.showsTime ? when->time : QTime(0, 0)};
        }
    }
    return cell;
}

RowCollector::RowCollector(const ReportDefinition& definition)
    : m_definition(definition) {
    QList<const ItemDef*> fields;
    for (const ItemDef& item : definition.detail.items)
        if (item.kind == ItemDef::Field && !isPagesOnly(item, definition))
            fields << &item;
    const auto rectOf = [](const ItemDef* item) { return item->rect; };
    for (const QList<const ItemDef*>& line : linesOf(fields, rectOf))
        for (const ItemDef* field : line) {
            // Column indexes follow the printed order: every field of the first line, left to
            // right, then those of the next line; each column spans its field's left and right
            // edges.
            m_detailColumn.insert(field, int(m_columns.size()));
            m_columns << Column{field->rect.left(), field->rect.right()};
            m_rows.headings << QString();
        }
    // With no detail fields, the one column spans everything, so every item's distance to it is 0
    // and each line's items gather in it.
    if (m_columns.isEmpty()) {
        // A report without detail fields still has its lines: in one column.
        m_columns << Column{-1e9, 1e9};
        m_rows.headings << definition.title;
        return;
    }
    // findHeadings may replace the headings whole; the fallback then fills only those still empty.
    findHeadings(definition);
    for (auto it = m_detailColumn.constBegin(); it != m_detailColumn.constEnd(); ++it)
        if (m_rows.headings[it.value()].isEmpty())
            m_rows.headings[it.value()] = fallbackHeading(*it.key(), it.value());
}

// The page header is searched first; the report header only when no page-header line places any
// heading.
void RowCollector::findHeadings(const ReportDefinition& definition) {
    const auto rectOf = [](const ItemDef* item) { return item->rect; };
    for (const BandDef* band : {&definition.pageHeader, &definition.reportHeader}) {
        QList<const ItemDef*> texts;
        for (const ItemDef& item : band->items)
            if (item.kind == ItemDef::Text && !item.text.trimmed().isEmpty())
                texts << &item;
        int bestScore = 0;
        QStringList best;
        for (const QList<const ItemDef*>& line : linesOf(texts, rectOf)) {
            // Columns no text of this line stands over keep an empty heading for the fallback to
            // fill.
            QStringList headings(m_columns.size());
            QList<qreal> anchors;
            for (const ItemDef* text : line)
                anchors << anchorOf(*text);
            const QList<int> columns = columnsFor(anchors);
            int score = 0;
            for (int i = 0; i < line.size(); ++i) {
                // Example: columns 100–150 and 200–260 with texts anchored at 152 and 300: the
                // first is 2 points off and scores, the second is 40 off, beyond kHeadingReach,
                // and is skipped.
                if (columns[i] < 0 || distance(columns[i], anchors[i]) > kHeadingReach)
                    continue;
                headings[columns[i]] = line[i]->text.simplified();
                ++score;
            }
            // The lowest of equally good lines: the one right above the rows.
            if (score > 0 && score >= bestScore) {
                bestScore = score;
                best = headings;
                // The band and top of the chosen line tell addPreamble where the preamble ends.
                m_headingBand = band;
                m_headingTop = line.first()->rect.top();
            }
        }
        if (bestScore > 0) {
            m_rows.headings = best;
            return;
        }
    }
}

// Example: for a column 100–150, x 90 and x 160 are both 10 away, and x 120 is 0.
qreal RowCollector::distance(int column, qreal x) const {
    const Column& c = m_columns[column];
    return x < c.left ? c.left - x : x > c.right ? x - c.right : 0;
}

// Greedy pairing: every item–column pair is sorted by distance, and the nearest free pair is taken
// first. The stable sort leaves equal distances in item-then-column order, so an earlier item and
// a left column win ties. Example: anchors 140 and 145 with one column 100–150 are both 0 away;
// item 0 gets the column and item 1 gets -1.
QList<int> RowCollector::columnsFor(const QList<qreal>& anchors) const {
    struct Pair {
        qreal distance;
        int item;
        int column;
    };
    QList<Pair> pairs;
    for (int i = 0; i < anchors.size(); ++i)
        for (int c = 0; c < m_columns.size(); ++c)
            pairs << Pair{distance(c, anchors[i]), i, c};
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
    QList<int> columns(anchors.size(), -1);
    QList<bool> taken(m_columns.size(), false);
    for (const Pair& p : pairs)
        if (columns[p.item] < 0 && !taken[p.column]) {
            columns[p.item] = p.column;
            taken[p.column] = true;
        }
    return columns;
}

// A strict comparison gives ties to the lowest index; the constructor leaves at least one column,
// so index 0 always exists.
int RowCollector::nearestColumn(qreal anchor) const {
    int best = 0;
    for (int c = 1; c < m_columns.size(); ++c)
        if (distance(c, anchor) < distance(best, anchor))
            best = c;
    return best;
}

void RowCollector::addPreamble(const BandDef& band, const QList<PrintedItem>& items) {
    // Once the heading line has been met, later header prints add nothing.
    if (m_preambleDone)
        return;
    QList<const PrintedItem*> shown;
    for (const PrintedItem& p : items)
        if (printsText(*p.item) && !p.text.trimmed().isEmpty() &&
            !isPagesOnly(*p.item, m_definition))
            shown << &p;
    const auto rectOf = [](const PrintedItem* p) { return p->item->rect; };
    for (const QList<const PrintedItem*>& line : linesOf(shown, rectOf)) {
        // Lines run top down; the heading line and everything below it in the heading band are
        // left out. A band that is not the heading band adds all its lines and leaves the preamble
        // open.
        if (&band == m_headingBand && line.first()->item->rect.top() >= m_headingTop - kSlack) {
            m_preambleDone = true;
            return;
        }
        QStringList texts;
        for (const PrintedItem* p : line)
            texts << p->text.simplified();
        // The texts of one printed line are joined by two blanks.
        m_rows.preamble << texts.join("  ");
    }
}

void RowCollector::addBand(ReportRow::Kind kind, int level, const QList<PrintedItem>& items) {
    // A detail print is one row at most: cells come from the field-to-column map, unmapped items
    // and empty texts are skipped, and a print that fills no cell adds no row. Its level is not
    // recorded.
    if (kind == ReportRow::Detail) {
        ReportRow row;
        row.kind = kind;
        row.cells.resize(m_columns.size());
        bool any = false;
        for (const PrintedItem& p : items) {
            const auto column = m_detailColumn.constFind(p.item);
            if (column == m_detailColumn.constEnd() || p.text.isEmpty())
                continue;
            row.cells[*column] = cellOf(p);
            any = true;
        }
        if (any)
            m_rows.rows << std::move(row);
        return;
    }
    // Every other band gives one row per printed line.
    QList<const PrintedItem*> shown;
    for (const PrintedItem& p : items)
        if (printsText(*p.item) && !p.text.isEmpty() && !isPagesOnly(*p.item, m_definition))
            shown << &p;
    const auto rectOf = [](const PrintedItem* p) { return p->item->rect; };
    for (const QList<const PrintedItem*>& line : linesOf(shown, rectOf)) {
        ReportRow row;
        row.kind = kind;
        row.level = level;
        row.cells.resize(m_columns.size());
        QList<qreal> anchors;
        for (const PrintedItem* p : line)
            anchors << anchorOf(*p->item);
        const QList<int> columns = columnsFor(anchors);
        for (int i = 0; i < line.size(); ++i)
            if (columns[i] >= 0)
                row.cells[columns[i]] = cellOf(*line[i]);
        // More items than columns: the rest join the text of the column they stand over.
        for (int i = 0; i < line.size(); ++i)
            if (columns[i] < 0) {
                // The leftover is appended after a blank and the cell turns to Text, so a number
                // or date already in it is lost as such.
                RowCell& cell = row.cells[nearestColumn(anchors[i])];
                cell = RowCell{RowCell::Text, cell.text + " " + line[i]->text, 0, {}, false, {}};
            }
        m_rows.rows << std::move(row);
    }
}

ReportRows RowCollector::take(const QString& title) {
    // The rows are moved out, so this belongs after the last band.
    m_rows.title = title;
    return std::move(m_rows);
}

} // namespace reportengine
