/*
 * Builds new canvas elements from the current tool style and puts them into the document. Emoji
 * and steps are built in place, while drags and freehand strokes go through const make functions
 * that leave the document alone and return nothing when the input can't form an element. Both
 * routes end in addBuiltElement, which records undo, appends, then optionally anchors and selects.
 * Shapes are stored as a centre and size, with line ends and stroke points as positions relative
 * to that frame.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/Element/ArrowRender.h"

#include <algorithm>

namespace {

using Type = CanvasElementKind::Type;

} // namespace

QUuid CanvasDocument::addEmoji(const std::optional<QString>& emoji, std::optional<QPointF> point,
                               bool select) {
    CanvasElement e(QUuid::createUuid(), CanvasElementKind::ofEmoji(emoji.value_or(m_toolStyle.emoji)),
                    point.value_or(canvasCenter()), QSizeF(m_toolStyle.emojiSize, m_toolStyle.emojiSize));
    e.naturalSize = QSizeF(1, 1);
    return addBuiltElement(e, QStringLiteral("Add Emoji"), std::nullopt, select);
}

// The number comes from counting the counters present, not from a stored sequence: with
// counterStart 1 and three counters on the canvas, the next step is 4. Hidden counters count too,
// and changing counterStart shifts the numbers of later steps without touching existing ones.
int CanvasDocument::nextStepNumber() const {
    const auto counters = std::count_if(m_elements.begin(), m_elements.end(),
                                        [](const CanvasElement& e) { return e.isKind(Type::counter); });
    return m_toolStyle.counterStart + int(counters);
}

QUuid CanvasDocument::addStep(QPointF point, bool select) {
    CanvasElement e(QUuid::createUuid(), CanvasElementKind::ofCounter(nextStepNumber()), point,
                    QSizeF(m_toolStyle.counterSize, m_toolStyle.counterSize));
    e.color = m_toolStyle.annotationColor;
    e.material = m_toolStyle.material;
    e.naturalSize = QSizeF(1, 1);
    return addBuiltElement(e, QStringLiteral("Add Step"), std::nullopt, select);
}

// Turns a drag into an element without adding it. The frame is the drag's bounds, grown to at
// least 8 for arrows and lines and 16 for the other tools, so a perfectly horizontal line still
// has a frame with height. A tool that draws none of these shapes gives nullopt.
std::optional<CanvasElement> CanvasDocument::makeDrawnElement(EditorTool tool, QPointF start,
                                                              QPointF end) const {
    const double minimum = (tool == EditorTool::arrow || tool == EditorTool::line) ? 8 : 16;
    const QRectF frame = grownToMinimum(*pointsBounds({start, end}), minimum);
    // The frame alone can't tell which way the drag went, so the start and end are kept as
    // separate points relative to it.
    const QPointF s = unitPointIn(frame, start);
    const QPointF u = unitPointIn(frame, end);
    CanvasElementKind kind;
    switch (tool) {
    case EditorTool::arrow:
        kind = CanvasElementKind::ofArrow(s, u);
        break;
    case EditorTool::line:
        kind = CanvasElementKind::ofLine(s, u);
        break;
    case EditorTool::rectangle:
        kind = CanvasElementKind::of(Type::rectangle);
        break;
    case EditorTool::ellipse:
        kind = CanvasElementKind::of(Type::ellipse);
        break;
    case EditorTool::blur:
        kind = CanvasElementKind::of(Type::blur);
        break;
    default:
        return std::nullopt;
    }
    CanvasElement e(QUuid::createUuid(), kind, frame.center(), frame.size());
    e.color = m_toolStyle.annotationColor;
    e.lineWidth = m_toolStyle.lineWidth;
    e.arrowStyle = m_toolStyle.arrowStyle;
    e.arrowHeadStyle = m_toolStyle.arrowHeadStyle;
    e.material = m_toolStyle.material;
    e.arrowReversed = m_toolStyle.arrowReversed;
    e.arrowheadAngle = m_toolStyle.arrowheadAngle;
    // A bend is worked out from the drag and canvas size for non-straight arrows; other tools, and
    // straight arrows, carry the style's bend unchanged.
    e.arrowBend = (tool == EditorTool::arrow && m_toolStyle.arrowStyle != ArrowStyle::straight)
                      ? suggestedArrowBend(start, end, m_settings.size, m_toolStyle.arrowBend)
                      : m_toolStyle.arrowBend;
    e.fill = m_toolStyle.shapeFill;
    e.shadow = 0;
    // Redactions override the annotation colour set above, and pixelating uses twice the radius of
    // the other modes, 36 against 18.
    if (tool == EditorTool::blur) {
        e.cornerRadius = 10;
        e.blurRadius = m_toolStyle.redactionMode == RedactionMode::pixelate ? 36 : 18;
        e.redaction = m_toolStyle.redactionMode;
        e.color = Qt::black;
    } else {
        e.cornerRadius = 12;
    }
    // Must come last, once the kind, ends, style and bend it may depend on are in place.
    e.normalizeArrowFrame();
    return e;
}

std::optional<QUuid> CanvasDocument::addDrawnElement(EditorTool tool, QPointF start, QPointF end,
                                                     const std::optional<QUuid>& hostID) {
    const std::optional<CanvasElement> built = makeDrawnElement(tool, start, end);
    if (!built) {
        return std::nullopt;
    }
    // A redaction whose drag began beside a picture must still go wherever that picture goes
    // (layouts, tidy-ups, moves), or what it hides comes out from under it.
    std::optional<QUuid> host = hostID;
    if (!host && built->isKind(Type::blur)) {
        // May still be empty when the redaction covers no picture; the element is then added
        // without a host.
        host = pictureCoveredMostBy(*built);
    }
    return addBuiltElement(*built, QStringLiteral("Add ") + built->kindTitle(), host);
}

// A stroke needs two points or more. Its width is 2.6 times the line width but never under 14: a
// line width of 4 gives 10.4 and so 14, while 10 gives 26.
std::optional<CanvasElement> CanvasDocument::makeHighlightElement(const QList<QPointF>& points) const {
    if (points.size() < 2) {
        return std::nullopt;
    }
    const QRectF frame = grownToMinimum(*pointsBounds(points), std::max(12.0, 3 * m_toolStyle.lineWidth));
    QList<QPointF> units;
    for (QPointF p : points) {
        units.append(unitPointIn(frame, p));
    }
    CanvasElement e(QUuid::createUuid(), CanvasElementKind::ofHighlight(units), frame.center(), frame.size());
    e.color = m_toolStyle.annotationColor;
    e.lineWidth = std::max(14.0, 2.6 * m_toolStyle.lineWidth);
    e.opacity = 1;
    e.shadow = 0;
    return e;
}

// Reuses the highlight's frame and points, then switches the type and puts back the plain line
// width, so changes to highlight geometry reach drawings as well.
std::optional<CanvasElement> CanvasDocument::makeDrawingElement(const QList<QPointF>& points) const {
    std::optional<CanvasElement> e = makeHighlightElement(points);
    if (e) {
        e->kind.type = Type::draw;
        e->lineWidth = m_toolStyle.lineWidth;
    }
    return e;
}

std::optional<QUuid> CanvasDocument::addHighlight(const QList<QPointF>& points,
                                                  const std::optional<QUuid>& hostID) {
    const std::optional<CanvasElement> built = makeHighlightElement(points);
    if (!built) {
        return std::nullopt;
    }
    return addBuiltElement(*built, QStringLiteral("Add Highlight"), hostID);
}

std::optional<QUuid> CanvasDocument::addDrawing(const QList<QPointF>& points,
                                                const std::optional<QUuid>& hostID) {
    const std::optional<CanvasElement> built = makeDrawingElement(points);
    if (!built) {
        return std::nullopt;
    }
    return addBuiltElement(*built, QStringLiteral("Add Drawing"), hostID);
}

// Undo is recorded before the list changes, so it captures the state without the element. The
// append must precede anchoring, because anchorElement looks the element up by id in m_elements.
// If anchoring is declined, the element stays in the document unanchored. Appending puts it on
// top, since hit tests search from the end of the list.
QUuid CanvasDocument::addBuiltElement(const CanvasElement& element, const QString& undoName,
                                      const std::optional<QUuid>& hostID, bool select) {
    const ChangeBatch batch(*this);
    recordUndo(undoName);
    QList<CanvasElement> elements = m_elements;
    elements.append(element);
    setElements(elements);
    if (hostID) {
        anchorElement(element.id, *hostID);
    }
    if (select) {
        setSelectedIDs({element.id});
    }
    return element.id;
}
