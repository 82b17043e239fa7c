/*
 * Aligns, nudges and locks the selected elements, and supplies the titles and symbol names for the
 * alignment choices. The edits share one shape: open a change batch, leave early if nothing is
 * selected, record undo, then change the selection through a helper. Aligning first picks a
 * reference rectangle, then shifts the elements so that the chosen edge or centre of their bounds
 * meets it.
 */
#include "Document/Document/CanvasDocument.h"

#include <algorithm>

namespace {

// Keyboard edits within this many milliseconds of each other form one undo step.
constexpr qint64 nudgeMergeWindow = 700;

} // namespace

QString CanvasDocument::alignmentTitle(Alignment alignment) {
    switch (alignment) {
    case Alignment::left:
        return QStringLiteral("Align left");
    case Alignment::centerX:
        return QStringLiteral("Align centre");
    case Alignment::right:
        return QStringLiteral("Align right");
    case Alignment::top:
        return QStringLiteral("Align top");
    case Alignment::centerY:
        return QStringLiteral("Align middle");
    case Alignment::bottom:
        return QStringLiteral("Align bottom");
    }
    // Reached only for a value outside the enumeration. With no default case, a compiler can warn
    // when a new alignment lacks a title.
    return {};
}

QString CanvasDocument::alignmentSymbolName(Alignment alignment) {
    switch (alignment) {
    case Alignment::left:
        return QStringLiteral("align.horizontal.left");
    case Alignment::centerX:
        return QStringLiteral("align.horizontal.center");
    case Alignment::right:
        return QStringLiteral("align.horizontal.right");
    case Alignment::top:
        return QStringLiteral("align.vertical.top");
    case Alignment::centerY:
        return QStringLiteral("align.vertical.center");
    case Alignment::bottom:
        return QStringLiteral("align.vertical.bottom");
    }
    return {};
}

void CanvasDocument::nudgeSelection(double dx, double dy) {
    const ChangeBatch batch(*this);
    if (m_selectedIDs.isEmpty()) {
        return;
    }
    // The empty check comes first so that a key press with no selection adds no undo step.
    recordUndo(QStringLiteral("Move"), UndoMerge{QStringLiteral("nudge"), now(), nudgeMergeWindow});
    offsetSelectedElements(dx, dy);
    // Checked after the move, so the suggestion goes away again once a nudge brings the content
    // back inside.
    setShowsCanvasExpansionSuggestion(contentOverflowsCanvas());
}

void CanvasDocument::toggleLockSelection() {
    const ChangeBatch batch(*this);
    if (m_selectedIDs.isEmpty()) {
        return;
    }
    const QList<CanvasElement> selected = selectedElements();
    // One unlocked element is enough to lock the whole selection; unlocking happens only when
    // every selected element is already locked. A mixed selection therefore ends up uniform.
    const bool lock =
        std::any_of(selected.begin(), selected.end(), [](const CanvasElement& e) { return !e.isLocked; });
    recordUndo(lock ? QStringLiteral("Lock") : QStringLiteral("Unlock"));
    updateSelectedElements([&](CanvasElement& e) { e.isLocked = lock; });
}

// The padding is capped so that at least 40 units remain on the shorter side. A 200 by 100 canvas
// with padding 64 gets an inset of (100 - 40) / 2 = 30, leaving 140 by 40. On a canvas with a side
// under 40 the cap turns negative and the inset becomes 0.
QRectF CanvasDocument::paddedCanvasRect() const {
    const double w = m_settings.size.width();
    const double h = m_settings.size.height();
    const double inset = std::max(0.0, std::min(m_settings.padding, (std::min(w, h) - 40) * 0.5));
    return QRectF(0, 0, w, h).adjusted(inset, inset, -inset, -inset);
}

void CanvasDocument::align(Alignment alignment) {
    const ChangeBatch batch(*this);
    const QList<CanvasElement> selected = selectedElements();
    if (selected.isEmpty()) {
        return;
    }
    // A single element aligns to the padded canvas; several align to the box around them all, so
    // they line up with one another and the canvas plays no part.
    QRectF reference = paddedCanvasRect();
    if (selected.size() > 1) {
        QList<QRectF> boxes;
        for (const CanvasElement& e : selected) {
            boxes.append(e.bounds());
        }
        reference = *unitedRect(boxes);
    }
    recordUndo(QStringLiteral("Align"));
    alignSelectedElements(alignment, reference);
}

// Adds the gap between the bounds and the reference to the position, rather than assigning an edge
// to it, because the position isn't an edge of the bounds. Aligning left to 100 with bounds
// starting at 130 moves x by -30 and leaves y as it was.
void CanvasDocument::alignSelectedElements(Alignment alignment, const QRectF& r) {
    updateSelectedGeometry([](const CanvasElement&) { return true; },
                           [&](CanvasElement& e) {
                               const QRectF b = e.bounds();
                               switch (alignment) {
                               case Alignment::left:
                                   e.position.rx() += r.left() - b.left();
                                   break;
                               case Alignment::centerX:
                                   e.position.rx() += r.center().x() - b.center().x();
                                   break;
                               case Alignment::right:
                                   e.position.rx() += r.right() - b.right();
                                   break;
                               case Alignment::top:
                                   e.position.ry() += r.top() - b.top();
                                   break;
                               case Alignment::centerY:
                                   e.position.ry() += r.center().y() - b.center().y();
                                   break;
                               case Alignment::bottom:
                                   e.position.ry() += r.bottom() - b.bottom();
                                   break;
                               }
                           });
}
