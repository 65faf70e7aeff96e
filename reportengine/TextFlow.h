#pragma once

#include "reportengine/ReportDefinition.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

namespace reportengine {

// Growing text: how a text runs into lines within a box of a given width.
class TextFlow {
public:
    explicit TextFlow(const FontStyle& font);

    // The flow of a font, made once and kept for the next texts in it (the
    // fonts used last, a few at a time, for each thread).
    static const TextFlow& of(const FontStyle& font);

    // The lines of `text` within `boxWidth` points. Every line break of the text
    // (CR LF, LF or CR) starts a line; a line is otherwise broken at a blank,
    // between words, the blanks at the break dropped. A word wider than the box
    // alone is broken at the box's edge (between characters, never inside
    // one); no other word is cut. Blank lines inside the text are kept, those at
    // its end are not. The work grows with the text's length.
    QStringList lines(const QString& text, qreal boxWidth) const;

    // The distance from one line's top to the next one's, in points.
    qreal lineHeight() const { return m_metrics.lineSpacing(); }

    // The width of the text printed on one line, in points.
    qreal width(QStringView text) const;

    // Whether the text surely stands on one line within `boxWidth` with a
    // point to spare: its letters' advances added up, without shaping it,
    // which kerning could only shorten by a fraction of that point. Cheap
    // enough for every text of a long report; false says nothing.
    bool surelyFits(QStringView text, qreal boxWidth) const;

private:
    void flowParagraph(QStringView paragraph, qreal boxWidth, QStringList& out) const;
    // Cuts `word` at the box's edge: appends the full lines to `out`, returns the rest.
    QStringView breakWord(QStringView word, qreal boxWidth, QStringList& out) const;

    QFontMetricsF m_metrics;
    mutable QHash<char16_t, qreal> m_advances; // of the letters measured
};

} // namespace reportengine
