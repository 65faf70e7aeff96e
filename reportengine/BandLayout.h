#pragma once

#include "reportengine/PageModel.h"
#include "reportengine/ReportDefinition.h"

#include <QList>

#include <functional>

namespace reportengine {

// One thing of a band as laid out: placed from the band's top-left corner,
// with the room it takes down the band.
struct BandPiece {
    PageElement element;
    qreal top = 0;
    qreal bottom = 0;
    bool lineOfGrowingText = false; // a page may end right above it
    qsizetype drawOrder = 0;        // its item's place in the band: a later item covers an earlier
};

// A band laid out for one row: its pieces by their top, and its height.
struct BandLayout {
    QList<BandPiece> pieces;
    qreal height = 0;

    // Pieces [from, to) in the order they are drawn.
    QList<const BandPiece*> drawn(qsizetype from, qsizetype to) const;

    // The last piece from `from` on (not `from` itself) above which a page may
    // end so that what comes before it takes no more than `room` below
    // `offset`: a line of growing text that no piece before it reaches into.
    // -1 when there is none.
    qsizetype lastBreakWithin(qsizetype from, qreal offset, qreal room) const;
    // The first such piece whatever the room; -1 when there is none.
    qsizetype firstBreak(qsizetype from) const;
};

// Lays a band's items out. A growing text or field runs into lines within its
// width (TextFlow), one piece per line, from the top of its box (or placed in
// it as `valign` says while the lines take less than its height; one line that
// fits prints as a fixed text of the same box would); the box grows
// by what the lines need beyond its height, and every item whose top is at or
// below the box's bottom moves down by as much, and so does the band's bottom.
// `textOf` gives a text item's or a field's printed text; an empty field
// prints nothing.
BandLayout layOutBand(const BandDef& band, const std::function<QString(const ItemDef&)>& textOf);

} // namespace reportengine
