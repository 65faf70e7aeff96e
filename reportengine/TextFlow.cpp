#include "reportengine/TextFlow.h"

#include "reportengine/PrintFont.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextBoundaryFinder>

#include <memory>
#include <vector>

namespace reportengine {

namespace {

// A device of 72 dots to the inch: a dot is a point, so what it measures is in points.
const QImage& pointDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(72 / 0.0254));
        image.setDotsPerMeterY(int(72 / 0.0254));
        return image;
    }();
    return device;
}

bool isBlank(QChar c) {
    return c == u' ';
}

// Advances of sums of parts may differ a little from the part's whole (kerning
// across a blank); near the edge the line is measured whole.
const qreal kNearTheEdge = 1.0;

} // namespace

TextFlow::TextFlow(const FontStyle& font)
    : m_metrics(printFont(font, pointDevice()), &pointDevice()) {}

const TextFlow& TextFlow::of(const FontStyle& font) {
    // Few fonts stand in one report; the oldest goes when a page of many comes.
    const size_t kKept = 16;
    thread_local std::vector<std::pair<FontStyle, std::unique_ptr<TextFlow>>> flows;
    for (const auto& [style, flow] : flows)
        if (style == font)
            return *flow;
    if (flows.size() >= kKept)
        flows.erase(flows.begin());
    flows.emplace_back(font, std::make_unique<TextFlow>(font));
    return *flows.back().second;
}

bool TextFlow::surelyFits(QStringView text, qreal boxWidth) const {
    const qreal room = boxWidth - kNearTheEdge;
    qreal summed = 0;
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c.isSurrogate())
            return false;
        auto known = m_advances.constFind(c.unicode());
        if (known == m_advances.constEnd())
            known = m_advances.insert(c.unicode(), m_metrics.horizontalAdvance(c));
        summed += *known;
        if (summed > room)
            return false;
    }
    return true;
}

qreal TextFlow::width(QStringView text) const {
    return m_metrics.horizontalAdvance(text.toString());
}

QStringList TextFlow::lines(const QString& given, qreal boxWidth) const {
    QString text = given;
    text.replace(u'\t', u' '); // a tab prints as a blank: a box has no tab stops
    QStringList out;
    qsizetype begin = 0;
    while (begin <= text.size()) {
        qsizetype end = begin;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        flowParagraph(QStringView(text).mid(begin, end - begin), boxWidth, out);
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() &&
            text[end + 1] == u'\n')
            ++end;
        begin = end + 1;
    }
    while (!out.isEmpty() && out.last().trimmed().isEmpty())
        out.removeLast();
    return out;
}

void TextFlow::flowParagraph(QStringView paragraph, qreal boxWidth, QStringList& out) const {
    // A paragraph that fits whole with room to spare is its one line, without
    // the blanks after its last word: measured once, not word by word.
    if (surelyFits(paragraph, boxWidth) || width(paragraph) <= boxWidth - kNearTheEdge) {
        qsizetype end = paragraph.size();
        while (end > 0 && isBlank(paragraph[end - 1]))
            --end;
        out << paragraph.left(end).toString();
        return;
    }
    const auto measure = [this](QStringView part) { return width(part); };
    // What lies within [boxWidth - kNearTheEdge, boxWidth + kNearTheEdge] is measured whole.
    const auto fits = [&](qreal summed, QStringView whole) {
        if (summed <= boxWidth - kNearTheEdge)
            return true;
        if (summed > boxWidth + kNearTheEdge)
            return false;
        return measure(whole) <= boxWidth;
    };
    const auto endLine = [&out](QStringView line) { out << line.toString(); };

    qsizetype lineBegin = 0;
    qsizetype lineEnd = -1; // no word on the line yet
    qreal lineWidth = 0;
    qsizetype pos = 0;
    bool firstLine = true;
    while (pos < paragraph.size()) {
        qsizetype wordBegin = pos;
        while (wordBegin < paragraph.size() && isBlank(paragraph[wordBegin]))
            ++wordBegin;
        if (wordBegin == paragraph.size())
            break;
        qsizetype wordEnd = wordBegin;
        while (wordEnd < paragraph.size() && !isBlank(paragraph[wordEnd]))
            ++wordEnd;
        const QStringView word = paragraph.mid(wordBegin, wordEnd - wordBegin);
        const qreal wordWidth = measure(word);

        if (lineEnd >= 0) {
            const QStringView gap = paragraph.mid(pos, wordBegin - pos);
            const qreal summed = lineWidth + measure(gap) + wordWidth;
            if (fits(summed, paragraph.mid(lineBegin, wordEnd - lineBegin))) {
                lineEnd = wordEnd;
                lineWidth = summed;
                pos = wordEnd;
                continue;
            }
            endLine(paragraph.mid(lineBegin, lineEnd - lineBegin));
            lineEnd = -1;
            firstLine = false;
        }
        // The word opens a line: the paragraph's first keeps its indent when it fits.
        const qreal indent = firstLine ? measure(paragraph.left(wordBegin)) : 0;
        if (firstLine && fits(indent + wordWidth, paragraph.left(wordEnd))) {
            lineBegin = 0;
            lineWidth = indent + wordWidth;
        } else if (fits(wordWidth, word)) {
            lineBegin = wordBegin;
            lineWidth = wordWidth;
        } else {
            const QStringView rest = breakWord(word, boxWidth, out);
            lineBegin = wordEnd - rest.size();
            lineWidth = measure(rest);
        }
        lineEnd = wordEnd;
        firstLine = false;
        pos = wordEnd;
    }
    if (lineEnd >= 0)
        endLine(paragraph.mid(lineBegin, lineEnd - lineBegin));
    else if (firstLine)
        out << QString(); // an empty line of the text
}

QStringView TextFlow::breakWord(QStringView word, qreal boxWidth, QStringList& out) const {
    QHash<char16_t, qreal> advances; // a long word repeats its letters
    const auto advance = [&](QStringView character) {
        if (character.size() != 1)
            return m_metrics.horizontalAdvance(character.toString());
        const char16_t code = character[0].unicode();
        auto known = advances.constFind(code);
        if (known == advances.constEnd())
            known = advances.insert(code, m_metrics.horizontalAdvance(character[0]));
        return *known;
    };
    // The characters' advances are added up one by one.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word.toString());
    qsizetype start = 0;
    qsizetype previous = 0;
    qreal pieceWidth = 0;
    for (qsizetype next = characters.toNextBoundary(); next != -1;
         next = characters.toNextBoundary()) {
        const qreal w = advance(word.mid(previous, next - previous));
        if (pieceWidth + w > boxWidth && previous > start) {
            out << word.mid(start, previous - start).toString();
            start = previous;
            pieceWidth = 0;
        }
        pieceWidth += w;
        previous = next;
    }
    return word.mid(start);
}

} // namespace reportengine
