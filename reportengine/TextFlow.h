#pragma once

#include "reportengine/ReportDefinition.h"

#include <QFontMetricsF>
#include <QStringList>

namespace reportengine {

// Growing text: how a text runs into lines within a box of a given width.
class TextFlow {
public:
    explicit TextFlow(const FontStyle& font);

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

private:
    void flowParagraph(QStringView paragraph, qreal boxWidth, QStringList& out) const;
    // Cuts `word` at the box's edge: appends the full lines to `out`, returns the rest.
    QStringView breakWord(QStringView word, qreal boxWidth, QStringList& out) const;

    QFontMetricsF m_metrics;
};

} // namespace reportengine
