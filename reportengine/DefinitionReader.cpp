/*
 * Turns a report definition's XML into a ReportDefinition in one forward pass of a
 * QXmlStreamReader. read finds the root element and hands each top-level element to readSection,
 * which passes it to the reader for a list, the page, the default font, a group or a band; each of
 * these consumes its element up to its end tag before returning. The attribute helpers (attr, has,
 * length, flag, color) look at the element the stream stands on, so they must run before text() or
 * a child loop moves the stream on. Every problem goes through fail, and the finished definition
 * passes DefinitionCheck before it is returned.
 */
#include "reportengine/DefinitionReader.h"

#include "reportengine/DefinitionCheck.h"
#include "reportengine/ReportError.h"
#include "server/InputLimits.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace reportengine {

namespace {

// 200 inches at 72 points an inch, that is 14400 points; length refuses anything beyond it,
// negative or positive.
const qreal kLongestLength = 200 * 72; // points

class Reader {
public:
    Reader(const QByteArray& content, QString fileName, QString folder)
        : m_xml(content)
        , m_fileName(std::move(fileName))
        , m_folder(std::move(folder)) {}

    ReportDefinition read() {
        if (!readRoot())
            failXml("the file holds no report");
        if (m_xml.name() != QLatin1String("report"))
            fail("the file must begin with <report>, not <" + m_xml.name().toString() + ">");
        allow({"title", "version"});
        m_def.title = attr("title");
        while (m_xml.readNextStartElement())
            readSection();
        // readNextStartElement returns false both at </report> and on a parse error, so any error
        // is reported here; with an empty fallback, a clean end adds nothing.
        failXml("");
        // Names are checked only once the whole file is read, because sections may come in any
        // order and a field may name a formula or total declared further down.
        DefinitionCheck(m_def, m_fileName).run();
        return m_def;
    }

private:
    // The line of the token the stream read last, which is the start tag of the current element
    // only while nothing after it has been consumed.
    int line() const { return int(m_xml.lineNumber()); }

    // Up to the first element. A document type declaration could define
    // entities that grow without end; a report has no use for one.
    bool readRoot() {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isDTD())
                fail("a report definition has no document type declaration (<!DOCTYPE>)");
            if (m_xml.isStartElement())
                return true;
        }
        return false;
    }

    // Another entry in a list of the report (parameters, queries, items of a band, …).
    void countEntry(qsizetype entriesSoFar, const QString& what) {
        // entriesSoFar counts the entries already read, so with kMaxEntries at 1000 the 1001st
        // entry (entriesSoFar 1000) is refused.
        if (entriesSoFar >= DefinitionReader::kMaxEntries)
            fail(
                QString("a report has at most %1 %2").arg(DefinitionReader::kMaxEntries).arg(what));
    }

    [[noreturn]] void fail(const QString& problem, int at = 0) const {
        // A positive at pins the message to a line remembered earlier, needed once text() has
        // moved the stream to the end tag; 0 uses the current line.
        const int where = at > 0 ? at : line();
        throw ReportError(m_fileName + ", line " + QString::number(where) + ": " + problem + ".",
                          where);
    }

    void failXml(const QString& fallback) {
        // Qt's message carries its own full stop, which is removed because fail appends one.
        if (m_xml.hasError())
            fail(m_xml.errorString().trimmed().remove(QRegularExpression("\\.$")));
        if (!fallback.isEmpty())
            fail(fallback);
    }

    QString attr(const char* name) const {
        return m_xml.attributes().value(QLatin1String(name)).toString();
    }
    bool has(const char* name) const {
        return m_xml.attributes().hasAttribute(QLatin1String(name));
    }

    // Refuses attributes the element does not know, so that a misspelt one is not ignored.
    void allow(const QStringList& names) {
        for (const QXmlStreamAttribute& a : m_xml.attributes())
            if (!names.contains(a.name().toString()))
                fail("<" + m_xml.name().toString() + "> has no attribute '" + a.name().toString() +
                     "'");
    }

    void required(const char* name) {
        if (attr(name).trimmed().isEmpty())
            fail("<" + m_xml.name().toString() + "> needs the attribute '" + name + "'");
    }

    qreal length(const char* name, qreal fallback = 0) {
        if (!has(name))
            return fallback;
        const QString text = attr(name).trimmed().toLower();
        // A number with an optional sign and decimal part, then an optional unit, with no unit
        // meaning points; ".5in" matches, while "5." and "1e3" do not.
        static const QRegularExpression form("^(-?[0-9]*\\.?[0-9]+)\\s*(pt|in|mm|cm|tw)?$");
        const QRegularExpressionMatch m = form.match(text);
        if (!m.hasMatch())
            fail("'" + attr(name) + "' is not a length (write e.g. 12pt, 0.5in, 10mm, 1cm, 720tw)");
        const qreal value = m.captured(1).toDouble();
        const QString unit = m.captured(2);
        // Example: "10mm" is 10 × 72 / 25.4 ≈ 28.35pt, "0.5in" is 36pt and "720tw" is 720 / 20 =
        // 36pt.
        const qreal points = unit == "in"   ? value * 72
                             : unit == "mm" ? value * 72 / 25.4
                             : unit == "cm" ? value * 72 / 2.54
                             : unit == "tw" ? value / 20
                                            : value;
        // Nothing on paper is longer; a size beyond it would only exhaust the painter.
        if (qAbs(points) > kLongestLength)
            fail("'" + attr(name) + "' is longer than a report's longest length, 200in");
        return points;
    }

    bool flag(const char* name, bool fallback = false) {
        if (!has(name))
            return fallback;
        const QString v = attr(name).trimmed().toLower();
        // true/yes/1 and false/no/0 are accepted in any case and with surrounding spaces; any
        // other text is refused rather than taken as false.
        if (v == "true" || v == "yes" || v == "1")
            return true;
        if (v == "false" || v == "no" || v == "0")
            return false;
        fail("'" + attr(name) + "' is not true or false");
    }

    QColor color(const char* name, const QColor& fallback) {
        if (!has(name))
            return fallback;
        // An unknown colour name or malformed hex value gives an invalid QColor, which is refused.
        const QColor c = QColor::fromString(attr(name).trimmed());
        if (!c.isValid())
            fail("'" + attr(name) + "' is not a colour (write e.g. #336699 or gray)");
        return c;
    }

    QString text() {
        // Reads up to the element's end tag and fails on any child element, so an element read
        // this way needs no skipEmpty afterwards.
        const QString t = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        failXml("");
        return t;
    }

    // Expression::parse reports the problem without a place; fail rethrows it with the file and
    // the line of the element holding the expression.
    Expression expression(const QString& text, int at) {
        try {
            return Expression::parse(text);
        } catch (const ReportError& e) {
            fail(e.description(), at);
        }
    }

    // page and font overwrite what an earlier occurrence set, while the list sections and groups
    // add to what is already there.
    void readSection() {
        const QString name = m_xml.name().toString();
        if (name == "page")
            readPage();
        else if (name == "font")
            m_def.defaultFont = readFont({}, m_def.defaultFont, true);
        else if (name == "parameters")
            readList("parameter", [this] { readParameter(); });
        else if (name == "tables")
            readList("table", [this] { readTable(); });
        else if (name == "queries")
            readList("query", [this] { readQuery(); });
        else if (name == "formulas")
            readList("formula", [this] { readFormula(); });
        else if (name == "totals")
            readList("total", [this] { readTotal(); });
        else if (name == "reportHeader")
            readBand(m_def.reportHeader);
        else if (name == "pageHeader")
            readBand(m_def.pageHeader);
        else if (name == "group")
            readGroup();
        else if (name == "detail")
            readBand(m_def.detail);
        else if (name == "pageFooter")
            readBand(m_def.pageFooter);
        else if (name == "reportFooter")
            readBand(m_def.reportFooter);
        else
            fail("<" + name + "> is not a part of a report");
    }

    // allow({}) refuses any attribute on the list element itself. Each child must carry the given
    // name, is counted before it is read, and each() must consume it up to its end tag.
    template <typename F> void readList(const char* child, F each) {
        allow({});
        qsizetype count = 0;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String(child))
                fail("<" + m_xml.name().toString() + "> does not belong here; <" + child +
                     "> was expected");
            countEntry(count++, "<" + QString(child) + "> elements in one list");
            each();
        }
        failXml("");
    }

    void readPage() {
        allow({"size", "orientation", "width", "height", "margin", "marginLeft", "marginTop",
               "marginRight", "marginBottom"});
        const QString size = attr("size").trimmed().toLower();
        static const QHash<QString, QPageSize::PageSizeId> sizes{
            {"letter", QPageSize::Letter}, {"halfletter", QPageSize::Statement},
            {"legal", QPageSize::Legal},   {"a4", QPageSize::A4},
            {"a5", QPageSize::A5},         {"executive", QPageSize::Executive},
        };
        // A width or height wins over size. Giving only one of them leaves the other at 0, which
        // is refused; width="8in" height="4in" makes a 576 × 288pt page.
        if (has("width") || has("height")) {
            const qreal w = length("width");
            const qreal h = length("height");
            if (w <= 0 || h <= 0)
                fail("a page of its own size needs a width and a height");
            m_def.pageSize = QPageSize(QSizeF(w, h), QPageSize::Point, "Custom");
        } else if (!size.isEmpty()) {
            if (!sizes.contains(size))
                fail("the page size '" + attr("size") +
                     "' is not known (Letter, HalfLetter, Legal, A4, A5, Executive)");
            // With neither width, height nor size, pageSize is left as it was.
            m_def.pageSize = QPageSize(sizes.value(size));
        }
        const QString orientation = attr("orientation").trimmed().toLower();
        if (orientation == "landscape")
            m_def.orientation = QPageLayout::Landscape;
        else if (orientation.isEmpty() || orientation == "portrait")
            m_def.orientation = QPageLayout::Portrait;
        else
            fail("the orientation must be portrait or landscape");
        // Each side falls back to margin, which falls back to 36pt (half an inch): margin="1in"
        // marginTop="0" gives 72pt on three sides and 0 on top.
        const qreal all = length("margin", 36);
        m_def.margins = QMarginsF(length("marginLeft", all), length("marginTop", all),
                                  length("marginRight", all), length("marginBottom", all));
        skipEmpty();
    }

    void skipEmpty() {
        // Refuses any child element of an element meant to be empty; plain text inside it is
        // passed over.
        if (m_xml.readNextStartElement())
            fail("<" + m_xml.name().toString() + "> does not belong here");
        failXml("");
    }

    // Starts from base and overrides only the attributes present. own means a <font> element of
    // its own, whose family attribute is "family" and which must be empty; otherwise the
    // attributes sit on an item, the family attribute is prefix + "font", and the item's own allow
    // list governs.
    FontStyle readFont(const QString& prefix, const FontStyle& base, bool own) {
        FontStyle font = base;
        const QString familyName = own ? "family" : prefix + "font";
        if (has(familyName.toLatin1().constData()))
            font.family = attr(familyName.toLatin1().constData());
        if (has("size")) {
            // Sizes go through length, so "10pt" and "0.5in" both work; zero or a negative size is
            // refused.
            font.size = length("size");
            if (font.size <= 0)
                fail("a font size must be above 0");
        }
        font.bold = flag("bold", font.bold);
        font.italic = flag("italic", font.italic);
        font.underline = flag("underline", font.underline);
        if (own) {
            allow({"family", "size", "bold", "italic", "underline"});
            skipEmpty();
        }
        return font;
    }

    void readParameter() {
        allow({"name", "type", "prompt", "default"});
        required("name");
        ParameterDef p;
        p.line = line();
        p.name = attr("name").trimmed();
        // A reference is written in braces and ends at the first '}', so a name holding a brace
        // could not be written as a reference.
        if (p.name.contains('}') || p.name.contains('{'))
            fail("a parameter name cannot hold braces");
        const QString type = attr("type").trimmed();
        // An empty type leaves ParameterDef's own type in place; a non-empty one must be a name
        // valueTypeFromName recognises.
        if (!type.isEmpty() && !valueTypeFromName(type, p.type))
            fail("the value type '" + type +
                 "' is not known (text, number, currency, boolean, date, time, datetime)");
        p.prompt = attr("prompt");
        // Checked with has() rather than for emptiness, so default="" is still stored.
        if (has("default"))
            p.defaultValue = attr("default");
        m_def.parameters << p;
        skipEmpty();
    }

    void readTable() {
        allow({"name", "location"});
        required("name");
        TableDef t;
        t.line = line();
        t.name = attr("name").trimmed();
        t.location = attr("location").trimmed();
        // A table without a location is looked up under its own name.
        if (t.location.isEmpty())
            t.location = t.name;
        m_def.tables << t;
        skipEmpty();
    }

    void readQuery() {
        allow({"name", "columns"});
        required("name");
        required("columns");
        QueryDef q;
        q.line = line();
        q.name = attr("name").trimmed();
        // Columns may be separated by commas, spaces or both: "Id, Name Amount" gives three
        // columns.
        q.columns = attr("columns").split(QRegularExpression("[\\s,]+"), Qt::SkipEmptyParts);
        q.text = text().trimmed();
        if (q.text.isEmpty())
            fail("the query '" + q.name + "' has no command text", q.line);
        m_def.queries << q;
    }

    void readFormula() {
        allow({"name"});
        required("name");
        FormulaDef f;
        f.line = line();
        f.name = attr("name").trimmed();
        // The formula's text is stored as written, untrimmed, and the whole of it is parsed.
        f.text = text();
        f.expression = expression(f.text, f.line);
        m_def.formulas << f;
    }

    void readTotal() {
        allow({"name", "kind", "of", "reset"});
        required("name");
        TotalDef t;
        t.line = line();
        t.name = attr("name").trimmed();
        const QString kind = attr("kind").trimmed().toLower();
        if (kind == "count")
            t.kind = TotalDef::Count;
        else if (kind.isEmpty() || kind == "sum")
            t.kind = TotalDef::Sum;
        else
            fail("a total is a sum or a count, not '" + attr("kind") + "'");
        t.of = attr("of");
        if (t.kind == TotalDef::Sum && t.of.trimmed().isEmpty())
            fail("a sum needs 'of', the value it adds up");
        // For a count, of may be blank, and blank text parses to an empty expression rather than
        // an error.
        t.ofExpression = expression(t.of, t.line);
        t.reset = attr("reset").trimmed();
        m_def.totals << t;
        skipEmpty();
    }

    void readGroup() {
        // Groups nest inside each other when the report is rendered.
        if (m_def.groups.size() >= server::limits::kMaxNesting)
            fail(QString("a report has at most %1 groups, which nest")
                     .arg(server::limits::kMaxNesting));
        // The group limit is checked before anything else, so a group is refused as soon as the
        // report already holds kMaxNesting groups.
        allow({"name", "on"});
        required("name");
        required("on");
        GroupDef g;
        g.line = line();
        g.name = attr("name").trimmed();
        g.on = attr("on");
        g.onExpression = expression(g.on, g.line);
        // A group holds only a header and a footer band; both are fresh in each GroupDef, so every
        // group may have one of each.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("groupHeader"))
                readBand(g.header);
            else if (m_xml.name() == QLatin1String("groupFooter"))
                readBand(g.footer);
            else
                fail("<" + m_xml.name().toString() +
                     "> does not belong in a group; <groupHeader> or <groupFooter> was expected");
        }
        failXml("");
        m_def.groups << g;
    }

    void readBand(BandDef& band) {
        allow({"height"});
        // present marks a band as read, so a second <detail>, or a second <groupHeader> in one
        // group, is refused.
        if (band.present)
            fail("<" + m_xml.name().toString() + "> is given twice");
        band.present = true;
        band.height = length("height");
        while (m_xml.readNextStartElement()) {
            // band.items.size() is taken before the append, so the 1001st item in a band is
            // refused.
            countEntry(band.items.size(), "items in a band");
            band.items << readItem();
        }
        failXml("");
    }

    ItemDef readItem() {
        ItemDef item;
        // The line is taken before any attribute or text is read, because text() moves the stream
        // to the end tag.
        item.line = line();
        const QString name = m_xml.name().toString();
        // Attribute sets shared by several item kinds; each kind builds its allow list from them,
        // so an attribute on the wrong kind is refused.
        const QStringList box{"x", "y", "w", "h"};
        const QStringList style{"font",  "size",   "bold", "italic", "underline",
                                "align", "valign", "wrap", "grow",   "color"};
        auto readRect = [&] {
            item.rect = QRectF(length("x"), length("y"), length("w"), length("h"));
            // Width and height must be above zero; x and y may be any length, negative ones
            // included.
            if (item.rect.width() <= 0 || item.rect.height() <= 0)
                fail("<" + name + "> needs a width w and a height h above 0");
        };
        auto readStyle = [&] {
            // An item's font starts from the report's default font, so an item states only what
            // differs; its family attribute is "font".
            item.style.font = readFont("", m_def.defaultFont, false);
            item.style.color = color("color", Qt::black);
            item.style.wrap = flag("wrap");
            item.grow = flag("grow");
            Qt::Alignment h = Qt::AlignLeft;
            const QString a = attr("align").trimmed().toLower();
            if (a == "center")
                h = Qt::AlignHCenter;
            else if (a == "right")
                h = Qt::AlignRight;
            else if (a == "justify")
                h = Qt::AlignJustify;
            else if (!a.isEmpty() && a != "left")
                fail("align is left, center, right or justify");
            Qt::Alignment v = Qt::AlignTop;
            const QString va = attr("valign").trimmed().toLower();
            if (va == "middle")
                v = Qt::AlignVCenter;
            else if (va == "bottom")
                v = Qt::AlignBottom;
            else if (!va.isEmpty() && va != "top")
                fail("valign is top, middle or bottom");
            // Missing align and valign give left and top.
            item.style.alignment = h | v;
        };
        auto readPen = [&] {
            // Without width a pen is 0.75pt wide.
            item.style.penWidth = length("width", 0.75);
            item.style.color = color("color", Qt::black);
            const QString s = attr("style").trimmed().toLower();
            if (s == "dash")
                item.style.penStyle = Qt::DashLine;
            else if (s == "dot")
                item.style.penStyle = Qt::DotLine;
            else if (!s.isEmpty() && s != "solid")
                fail("a line style is solid, dash or dot");
        };
        if (name == "text") {
            item.kind = ItemDef::Text;
            allow(box + style);
            readRect();
            readStyle();
            item.text = text().trimmed();
        } else if (name == "field") {
            item.kind = ItemDef::Field;
            allow(box + style + QStringList{"format"});
            readRect();
            readStyle();
            item.format = attr("format");
            item.text = text().trimmed();
            if (item.text.isEmpty())
                fail("a <field> needs an expression, e.g. {Amount}", item.line);
            item.expression = expression(item.text, item.line);
        } else if (name == "line") {
            item.kind = ItemDef::Line;
            allow({"x1", "y1", "x2", "y2", "width", "style", "color"});
            readPen();
            // A line has no rectangle, so its end points may lie anywhere, even on each other.
            item.segment = QLineF(length("x1"), length("y1"), length("x2"), length("y2"));
            skipEmpty();
        } else if (name == "box") {
            item.kind = ItemDef::Box;
            allow(box + QStringList{"width", "style", "color", "fill"});
            readRect();
            readPen();
            // Fill is set only when given; without it the box keeps the fill its style starts
            // with.
            if (has("fill"))
                item.style.fill = color("fill", Qt::white);
            skipEmpty();
        } else if (name == "image") {
            item.kind = ItemDef::Image;
            allow(box + QStringList{"src"});
            readRect();
            required("src");
            const QString src = attr("src");
            const QString inside = QDir::cleanPath(src);
            // cleanPath folds "." and ".." first, so "img/../../logo.png" becomes "../logo.png"
            // and is refused, while "img/../logo.png" becomes "logo.png" and is accepted.
            if (QDir::isAbsolutePath(src) || inside == ".." || inside.startsWith("../"))
                fail("the image '" + src + "' must be named relative to the report's folder");
            const QString path = QDir(m_folder).filePath(src);
            // The image is loaded while the file is read, so a missing or unreadable image is
            // reported with the item's line rather than during rendering.
            if (!QFileInfo(path).isFile() || !item.image.load(path))
                fail("the image '" + attr("src") + "' cannot be read from " +
                     QDir::toNativeSeparators(m_folder));
            skipEmpty();
        } else {
            fail("<" + name + "> is not an item of a band (text, field, line, box, image)");
        }
        return item;
    }

    QXmlStreamReader m_xml;
    QString m_fileName;
    QString m_folder;
    ReportDefinition m_def;
};

} // namespace

ReportDefinition DefinitionReader::read(const QByteArray& content, const QString& fileName,
                                        const QString& folder) {
    // The byte size is checked before any XML is parsed, so an oversized file costs no parsing
    // work.
    if (content.size() > server::limits::kMaxInputLength)
        throw ReportError(fileName + ": the file " +
                          server::limits::tooLong(content.size(), "bytes") + ".");
    return Reader(content, fileName, folder).read();
}

} // namespace reportengine
