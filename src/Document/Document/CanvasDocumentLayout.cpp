/*
 * Lays pictures out in rows, grids or before/after pairs and keeps the result adjustable. The
 * entry points pack the pictures' ids, their sizes and the canvas size into an arrangement, and
 * applyArrangement places them, adds a divider and captions where asked, and stores the
 * arrangement with the boxes it produced. Later spacing changes run the stored arrangement again
 * from those first sizes, so repeated changes do not compound. The stored boxes also tell whether
 * a picture was moved by hand since.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/Element/TextMetrics.h"
#include "Document/Layout/ArrangementFrames.h"

#include <algorithm>
#include <cmath>

namespace {

using ArrangementType = CanvasArrangement::Kind::Type;

constexpr double maxGap = 160;
constexpr double maxPadding = 200;
// The size captions start from at least; captionFontSize may still go below it for a small
// picture.
constexpr double minCaptionFontSize = 28;
constexpr double captionBandFactor = 1.6;
constexpr double captionLift = 8;
// A caption is at most this share of its picture's height.
constexpr double captionHeightShare = 0.25;

// The largest size up to `fontSize` at which `text` fits within `frame`'s width and a quarter of its
// height: a small picture keeps a small caption that never reaches over its neighbour's.
double captionFontSize(const QString& text, const QRectF& frame, double fontSize, TextFontStyle style,
                       const TextTraits& traits) {
    double size = fontSize;
    // The padding does not shrink with the font, so a few rounds close in on the fit.
    for (int round = 0; round < 8 && size > 1; ++round) {
        const QSizeF box = textBoxSize(text, size, style, traits, std::nullopt);
        const double fit = std::min(frame.width() / std::max(1.0, box.width()),
                                    frame.height() * captionHeightShare / std::max(1.0, box.height()));
        if (fit >= 1) {
            break;
        }
        // Rounding down makes every round at least a little smaller until 1 is reached: 28 at a
        // fit of 0.9 gives 25.2, so 25 is measured next.
        size = std::max(1.0, std::floor(size * fit));
    }
    return size;
}

} // namespace

void CanvasDocument::arrange(ImageLayout layout, bool labels, bool trims) {
    const ChangeBatch batch(*this);
    QList<CanvasElement> targets = selectedImages();
    // A single selected picture cannot be arranged against anything, so fewer than two means all
    // pictures on the canvas, hidden and locked ones included.
    if (targets.size() < 2) {
        targets.clear();
        for (const CanvasElement& element : m_elements) {
            if (element.isKind(CanvasElementKind::Type::image)) {
                targets.append(element);
            }
        }
    }
    if (targets.isEmpty()) {
        return;
    }
    recordUndo(QStringLiteral("Arrange"));
    CanvasArrangement arrangement;
    arrangement.kind.type = ArrangementType::layout;
    arrangement.kind.layout = layout;
    arrangement.kind.labels = labels;
    // The canvas and picture sizes are taken before anything is placed; a later run starts from
    // these, not from the scaled and trimmed result.
    arrangement.canvasSize = m_settings.size;
    arrangement.trimsCanvas = trims;
    for (const CanvasElement& target : targets) {
        arrangement.targets.append(target.id);
        arrangement.sizes.append(target.size);
    }
    applyArrangement(arrangement);
}

void CanvasDocument::tidyUp(bool trimsCanvas, bool recordsUndo) {
    const ChangeBatch batch(*this);
    QList<CanvasElement> images;
    for (const CanvasElement& element : m_elements) {
        if (element.isKind(CanvasElementKind::Type::image)) {
            images.append(element);
        }
    }
    if (images.isEmpty()) {
        return;
    }
    // autoArrangeFirstPair passes false here, so its tidy-up records no step of its own.
    if (recordsUndo) {
        recordUndo(QStringLiteral("Tidy Up"));
    }
    CanvasArrangement arrangement;
    arrangement.kind.type = ArrangementType::tidy;
    arrangement.canvasSize = m_settings.size;
    arrangement.trimsCanvas = trimsCanvas;
    for (const CanvasElement& image : images) {
        arrangement.targets.append(image.id);
        arrangement.sizes.append(image.size);
    }
    applyArrangement(arrangement);
}

// Taken by value because callers pass the stored arrangement itself, which trimCanvas overwrites
// while this method is still using it.
void CanvasDocument::applyArrangement(CanvasArrangement arrangement) {
    const ChangeBatch batch(*this);
    // The divider and captions of the last run go first, from the selection too, or each new run
    // would add another set.
    if (!arrangement.dressing.isEmpty()) {
        const QList<QUuid> dressing = arrangement.dressing;
        QList<CanvasElement> elements = m_elements;
        elements.removeIf([&dressing](const CanvasElement& e) { return dressing.contains(e.id); });
        setElements(elements);
        QSet<QUuid> selection = m_selectedIDs;
        for (const QUuid& id : dressing) {
            selection.remove(id);
        }
        setSelectedIDs(selection);
        arrangement.dressing.clear();
    }

    if (arrangement.kind.type == ArrangementType::fitted) {
        trimCanvas(false, true);
        // The trim stores an arrangement of its own, so the given one is put back after it.
        setArrangement(arrangement);
        return;
    }
    const ImageLayout layout =
        arrangement.kind.type == ArrangementType::tidy ? ImageLayout::grid : arrangement.kind.layout;
    const bool labels = arrangement.kind.type == ArrangementType::layout && arrangement.kind.labels;

    QList<QUuid> targets;
    QList<QSizeF> sizes;
    // Pictures deleted since are dropped together with their sizes, which keeps both lists matched
    // by index.
    for (qsizetype i = 0; i < arrangement.targets.size() && i < arrangement.sizes.size(); ++i) {
        if (containsElement(arrangement.targets[i])) {
            targets.append(arrangement.targets[i]);
            sizes.append(arrangement.sizes[i]);
        }
    }
    if (targets.isEmpty()) {
        setArrangement(std::nullopt);
        return;
    }
    arrangement.targets = targets;
    arrangement.sizes = sizes;

    const QSizeF canvas = arrangement.canvasSize.value_or(m_settings.size);
    arrangement.canvasSize = canvas;
    // A canvas too small for its padding keeps at least 40 points for the pictures.
    const double padding =
        std::max(0.0, std::min(m_settings.padding, (std::min(canvas.width(), canvas.height()) - 40) / 2));
    // On a 100 by 300 canvas a padding of 60 is cut to (100 - 40) / 2 = 30, leaving an area of 40
    // by 240. Below 40 points the padding is 0.
    QRectF area = QRectF(QPointF(0, 0), canvas).adjusted(padding, padding, -padding, -padding);
    if (layout == ImageLayout::beforeAfter && labels) {
        // Room above the pictures for the captions: at font size 28 the band is 28 * 1.6 = 44.8
        // points.
        const double band = std::max(minCaptionFontSize, m_toolStyle.fontSize) * captionBandFactor;
        area.setTop(area.top() + band);
        // Moving the top down keeps the bottom in place, so a band taller than the area would
        // leave a negative height.
        area.setHeight(std::max(1.0, area.height()));
    }

    const QList<QRectF> frames = layoutFrames(sizes, layout, area, m_settings.gap);
    // Through the placement, so followers and tied ends go with each picture.
    for (qsizetype i = 0; i < targets.size(); ++i) {
        placeElementInRect(targets[i], frames[i]);
    }

    // Added before the trim, so that the trim counts the divider and captions as content and
    // shifts them along with the pictures.
    if (layout == ImageLayout::beforeAfter && frames.size() >= 2) {
        arrangement.dressing = addBeforeAfterDressing(frames, labels);
    }
    if (arrangement.trimsCanvas) {
        trimCanvas(false, true);
    }
    // Read only after the trim, which moves every element. A picture that is gone still gets an
    // empty box, as matchesArrangement needs one box per target.
    arrangement.applied.clear();
    for (const QUuid& id : targets) {
        const std::optional<CanvasElement> element = this->element(id);
        arrangement.applied.append(element ? element->bounds() : QRectF());
    }
    // Also undoes the trim's replacement of the stored arrangement.
    setArrangement(arrangement);
}

QList<QUuid> CanvasDocument::addBeforeAfterDressing(const QList<QRectF>& frames, bool labels) {
    const ChangeBatch batch(*this);
    if (frames.size() < 2) {
        return {};
    }
    const QRectF& a = frames[0];
    const QRectF& b = frames[1];
    const double top = std::min(a.top(), b.top());
    const double bottom = std::max(a.bottom(), b.bottom());
    QList<CanvasElement> elements = m_elements;
    QList<QUuid> added;

    // Stands midway between the facing edges, rounded to a whole point: edges at 100 and 121 give
    // 110.5, so 111. It spans from the higher top to the lower bottom of the two frames.
    CanvasElement divider(QUuid::createUuid(), CanvasElementKind::ofLine(QPointF(0.5, 0), QPointF(0.5, 1)),
                          QPointF(std::round((a.right() + b.left()) / 2), (top + bottom) / 2),
                          QSizeF(8, bottom - top));
    divider.color = QColor(Qt::white);
    divider.lineWidth = 3;
    divider.shadow = 0;
    elements.append(divider);
    added.append(divider.id);

    if (labels) {
        const auto captions = {std::pair{QStringLiteral("Before"), a}, std::pair{QStringLiteral("After"), b}};
        // Both captions take the size that fits the smaller one's picture.
        double fontSize = std::max(minCaptionFontSize, m_toolStyle.fontSize);
        // Each result is the upper limit for the next caption, so the second can only lower it: 28
        // may become 20 for the first, and the second then starts at 20.
        for (const auto& [text, frame] : captions) {
            fontSize = captionFontSize(text, frame, fontSize, m_toolStyle.textStyle, m_toolStyle.textTraits);
        }
        for (const auto& [text, frame] : captions) {
            const QSizeF size =
                textBoxSize(text, fontSize, m_toolStyle.textStyle, m_toolStyle.textTraits, std::nullopt);
            // The caption's lower edge ends about 8 points above the picture: with a frame top of
            // 100 and a text height of 40 the centre is at 72 and the lower edge at 92.
            CanvasElement caption(
                QUuid::createUuid(), CanvasElementKind::ofText(text),
                QPointF(frame.center().x(), std::round(frame.top() - size.height() / 2 - captionLift)), size);
            caption.color = QColor(Qt::white);
            caption.fontSize = fontSize;
            caption.textStyle = m_toolStyle.textStyle;
            caption.textTraits = m_toolStyle.textTraits;
            caption.shadow = 0;
            elements.append(caption);
            added.append(caption.id);
        }
    }
    setElements(elements);
    return added;
}

void CanvasDocument::setSpacing(double gap) {
    const ChangeBatch batch(*this);
    // A negative gap or NaN fails the comparison and becomes 0; anything above 160 is cut to 160.
    const double g = std::min(maxGap, gap > 0 ? gap : 0.0);
    CanvasSettings settings = m_settings;
    settings.gap = g;
    if (!m_arrangement) {
        setSettings(settings);
        return;
    }
    recordUndo(QStringLiteral("Spacing"));
    setSettings(settings);
    // Runs without asking whether the pictures still stand where they were put, so moves made by
    // hand are overridden; setGap does ask.
    applyArrangement(*m_arrangement);
}

// Unlike setSpacing, records no undo step here and leaves pictures alone once one of them has been
// moved, turned or resized.
void CanvasDocument::setGap(double gap) {
    const ChangeBatch batch(*this);
    const double g = std::min(maxGap, gap > 0 ? gap : 0.0);
    if (g == m_settings.gap) {
        return;
    }
    CanvasSettings settings = m_settings;
    settings.gap = g;
    setSettings(settings);
    reapplyArrangementIfIntact();
}

void CanvasDocument::setPadding(double padding) {
    const ChangeBatch batch(*this);
    const double p = std::min(maxPadding, padding > 0 ? padding : 0.0);
    if (p == m_settings.padding) {
        return;
    }
    CanvasSettings settings = m_settings;
    settings.padding = p;
    setSettings(settings);
    // The trim applies the new padding around the content. The view is not refitted while the
    // viewport is already adjusting its fit.
    trimCanvas(false, !m_viewport.isAdjustingCanvasFit);
}

void CanvasDocument::fitToPadding() {
    const ChangeBatch batch(*this);
    if (!contentBounds()) {
        return;
    }
    const QList<CanvasElement> kept = m_elements;
    // The fit runs first because only its result tells whether there is anything to undo; the old
    // elements are then put back just long enough to record the step.
    if (!fitContentToPadding()) {
        return;
    }
    // The step holds the state from before the fit.
    const QList<CanvasElement> fitted = m_elements;
    setElements(kept);
    recordUndo(QStringLiteral("Fit to Padding"));
    setElements(fitted);
}

bool CanvasDocument::matchesArrangement(const CanvasArrangement& arrangement) const {
    if (arrangement.kind.type == ArrangementType::fitted) {
        return true;
    }
    // The lists differ in length until applyArrangement has filled in the boxes, and such an
    // arrangement does not count as matching.
    if (arrangement.applied.size() != arrangement.targets.size()) {
        return false;
    }
    for (qsizetype i = 0; i < arrangement.targets.size(); ++i) {
        const std::optional<CanvasElement> element = this->element(arrangement.targets[i]);
        if (!element) {
            // A deleted picture does not break the arrangement; the next run leaves it out.
            continue;
        }
        const QRectF& applied = arrangement.applied[i];
        // Any rotation counts as a change, while position and size may drift by less than half a
        // point: a centre of 100.4 still matches 100, 100.5 does not.
        if (element->rotation != 0 || std::abs(element->position.x() - applied.center().x()) >= 0.5 ||
            std::abs(element->position.y() - applied.center().y()) >= 0.5 ||
            std::abs(element->size.width() - applied.width()) >= 0.5 ||
            std::abs(element->size.height() - applied.height()) >= 0.5) {
            return false;
        }
    }
    return true;
}

// A fitted arrangement matches at all times, so it is ruled out here; reapplyArrangementIfIntact
// lets it through and trims the canvas again.
bool CanvasDocument::isArrangementIntact() const {
    return m_arrangement && m_arrangement->kind.type != ArrangementType::fitted &&
           matchesArrangement(*m_arrangement);
}

bool CanvasDocument::reapplyArrangementIfIntact() {
    const ChangeBatch batch(*this);
    if (!m_arrangement) {
        return false;
    }
    const bool matches = matchesArrangement(*m_arrangement);
    if (matches) {
        applyArrangement(*m_arrangement);
    }
    return matches;
}

bool CanvasDocument::hasArrangement() const {
    return m_arrangement.has_value();
}

bool CanvasDocument::hasLayoutArrangement() const {
    return m_arrangement && m_arrangement->kind.type != ArrangementType::fitted;
}
