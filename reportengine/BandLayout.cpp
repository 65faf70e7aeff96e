/*
 * Lays out one band for one row. Items are taken in order of their top, and each becomes a
 * PageElement piece; growing text becomes one piece per wrapped line. A growing box pushes down
 * each later item whose top is at or below its bottom, and it pushes down the band's bottom. The
 * pieces are then sorted by top so the page code can look for break points with lastBreakWithin
 * and firstBreak, while drawn puts them back into item order for painting.
 */
#include "reportengine/BandLayout.h"

#include "reportengine/TextFlow.h"

#include <algorithm>

namespace reportengine {

namespace {

const qreal kSlack = 0.01; // points: lengths read from a file need not add up exactly

// A line's top is its higher end, whichever of its two points that is.
qreal topOf(const ItemDef& item) {
    return item.kind == ItemDef::Line ? qMin(item.segment.y1(), item.segment.y2())
                                      : item.rect.top();
}

PageElement elementOf(const ItemDef& item, const QString& text) {
    PageElement e;
    e.rect = item.rect;
    e.style = item.style;
    switch (item.kind) {
    case ItemDef::Text:
    case ItemDef::Field:
        e.kind = PageElement::Text;
        e.text = text;
        break;
    case ItemDef::Line:
        e.kind = PageElement::Line;
        e.segment = item.segment;
        break;
    case ItemDef::Box:
        e.kind = PageElement::Box;
        break;
    case ItemDef::Image:
        e.kind = PageElement::Image;
        e.image = item.image;
        break;
    }
    return e;
}

BandPiece pieceOf(PageElement e, qreal shift) {
    // Both the rect and the segment are moved; only the one that matches the kind sets top and
    // bottom.
    e.rect.translate(0, shift);
    e.segment.translate(0, shift);
    const bool isLine = e.kind == PageElement::Line;
    const qreal top = isLine ? qMin(e.segment.y1(), e.segment.y2()) : e.rect.top();
    const qreal bottom = isLine ? qMax(e.segment.y1(), e.segment.y2()) : e.rect.bottom();
    // The piece is not marked as growing text here; layOutBand marks the lines itself.
    return BandPiece{std::move(e), top, bottom, false};
}

// The lines of a growing item, one piece each, before any shift.
QList<BandPiece> linesOf(const ItemDef& item, const QString& text) {
    const TextFlow& flow = TextFlow::of(item.style.font);
    const QStringList lines = flow.lines(text, item.rect.width());
    const qreal lineHeight = flow.lineHeight();
    const qreal block = lineHeight * qreal(lines.size());
    // Empty text may give no lines at all, and then no pieces are returned.
    if (lines.size() == 1 && block <= item.rect.height()) {
        // One line that fits prints as a text of its box does.
        PageElement whole = elementOf(item, lines.first());
        whole.style.wrap = false;
        return {BandPiece{whole, item.rect.top(), item.rect.bottom(), true}};
    }
    qreal y = item.rect.top();
    // The lines are placed within the box only while they take less than its height. For a box 30
    // high with two lines of 12, the block is 24, so VCenter starts 3 below the top and Bottom
    // starts 6 below it.
    if (block < item.rect.height()) {
        if (item.style.alignment & Qt::AlignVCenter)
            y += (item.rect.height() - block) / 2;
        else if (item.style.alignment & Qt::AlignBottom)
            y += item.rect.height() - block;
    }
    PageElement line = elementOf(item, {});
    line.style.wrap = false;
    // Each line keeps the item's horizontal alignment and sits at the top of its own line box.
    line.style.alignment = (item.style.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    QList<BandPiece> pieces;
    pieces.reserve(lines.size());
    for (const QString& text : lines) {
        line.text = text;
        line.rect = QRectF(item.rect.left(), y, item.rect.width(), lineHeight);
        pieces << BandPiece{line, y, y + lineHeight, true};
        y += lineHeight;
    }
    return pieces;
}

} // namespace

BandLayout layOutBand(const BandDef& band, const std::function<QString(const ItemDef&)>& textOf) {
    struct Grown {
        qreal bottom; // of its box as defined
        qreal moved;  // by how much it and what is below it move down
    };
    QList<const ItemDef*> order;
    for (const ItemDef& item : band.items)
        order << &item;
    // The sort is stable, so items with the same top keep their order in the band.
    std::stable_sort(order.begin(), order.end(),
                     [](const ItemDef* a, const ItemDef* b) { return topOf(*a) < topOf(*b); });

    // Items are taken from the top: what grows above an item has grown before it is placed.
    QList<Grown> grown;
    // The shift is the largest move among the grown boxes whose bottom is at or above the given
    // top. For example, if a box ending at 20 has moved 15, an item with top 20 moves 15 and an
    // item with top 10 (beside the box) does not move. Because moved already includes the box's
    // own shift, moves cascade down the band.
    const auto shiftAt = [&grown](qreal top) {
        qreal shift = 0;
        for (const Grown& g : grown)
            if (g.bottom <= top + kSlack)
                shift = qMax(shift, g.moved);
        return shift;
    };
    BandLayout layout;
    for (const ItemDef* item : order) {
        const bool printsText = item->kind == ItemDef::Text || item->kind == ItemDef::Field;
        const QString text = printsText ? textOf(*item) : QString();
        // An empty field leaves nothing at all: no piece and no growth. An empty text item is
        // still placed.
        if (item->kind == ItemDef::Field && text.isEmpty())
            continue;
        const qreal shift = shiftAt(topOf(*item));
        // The pointer difference is the item's index in band.items.
        const qsizetype drawOrder = item - band.items.constData();
        if (!item->grow) {
            layout.pieces << pieceOf(elementOf(*item, text), shift);
            layout.pieces.last().drawOrder = drawOrder;
            continue;
        }
        const QList<BandPiece> lines = linesOf(*item, text);
        const qreal linesBottom = lines.isEmpty() ? item->rect.top() : lines.last().bottom;
        // A box that needs less than its height does not shrink, so growth is never negative.
        const qreal growth = qMax<qreal>(0, linesBottom - item->rect.bottom());
        grown << Grown{item->rect.bottom(), shift + growth};
        for (const BandPiece& line : lines) {
            BandPiece piece = pieceOf(line.element, shift);
            piece.lineOfGrowingText = true;
            piece.drawOrder = drawOrder;
            layout.pieces << piece;
        }
    }
    // The band's bottom moves like an item whose top is at the band's height.
    layout.height = band.height + shiftAt(band.height);
    // The stable sort by top keeps pieces with the same top in the order they were made.
    std::stable_sort(layout.pieces.begin(), layout.pieces.end(),
                     [](const BandPiece& a, const BandPiece& b) { return a.top < b.top; });
    return layout;
}

QList<const BandPiece*> BandLayout::drawn(qsizetype from, qsizetype to) const {
    QList<const BandPiece*> out;
    out.reserve(to - from);
    for (qsizetype i = from; i < to; ++i)
        out << &pieces[i];
    // Drawing goes back to band order, so a later item covers an earlier one even after sorting by
    // top.
    std::stable_sort(out.begin(), out.end(), [](const BandPiece* a, const BandPiece* b) {
        return a->drawOrder < b->drawOrder;
    });
    return out;
}

qsizetype BandLayout::lastBreakWithin(qsizetype from, qreal offset, qreal room) const {
    qsizetype found = -1;
    qreal reached = from < pieces.size() ? pieces[from].bottom : 0;
    // The scan stops at the first piece whose top lies more than room (plus slack) below offset.
    // Pieces before `from` are not counted in reached.
    for (qsizetype i = from + 1; i < pieces.size() && pieces[i].top - offset <= room + kSlack;
         ++i) {
        // A piece qualifies if it is a line of growing text and nothing from `from` up to it
        // reaches below its top. For example, with lines at tops 0, 12 and 24, each 12 high,
        // offset 0 and room 20, piece 1 qualifies and piece 2 is past the room, so the answer is
        // 1.
        if (pieces[i].lineOfGrowingText && reached <= pieces[i].top + kSlack)
            found = i;
        reached = qMax(reached, pieces[i].bottom);
    }
    return found;
}

qsizetype BandLayout::firstBreak(qsizetype from) const {
    qreal reached = from < pieces.size() ? pieces[from].bottom : 0;
    // This is the same test as lastBreakWithin without the room limit, and the first match is
    // returned.
    for (qsizetype i = from + 1; i < pieces.size(); ++i) {
        if (pieces[i].lineOfGrowingText && reached <= pieces[i].top + kSlack)
            return i;
        reached = qMax(reached, pieces[i].bottom);
    }
    return -1;
}

} // namespace reportengine
