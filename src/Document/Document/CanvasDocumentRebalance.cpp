/*
 * Changes the crop or the pixels of images so that a set margin of background surrounds the
 * detected subject, then fits canvas and content to each other. rebalanceImage handles one picture
 * and shifts its element so that the content which stays does not move. rebalance runs it over the
 * targets, then trims the canvas or scales the content into the padding, and gathers the result
 * into one undo step. rebalanceImage and fitContentToPadding do not call recordUndo themselves, so
 * a caller that wants a step has to see to it.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/Element/CropGeometry.h"
#include "Document/Element/CroppedPictureCache.h"
#include "Document/Layout/CanvasFit.h"
#include "Document/Layout/SubjectDetector.h"
#include "Platform/Preferences.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace {

// The background left around a subject, as a share of its longer side.
double subjectMargin() {
    // The result lies between 0 and 0.3: a setting of 0.5 gives 0.3, while a negative or NaN
    // setting fails the test below and gives 0.
    const double margin =
        Preferences::shared().doubleValue(QStringLiteral("vistrola.capture.subjectMargin"), 0.1);
    return margin > 0 ? std::min(0.3, margin) : 0.0;
}

QSizeF pixelSize(const QImage& picture) {
    return QSizeF(picture.width(), picture.height());
}

} // namespace

// Takes the unlocked images of the selection, or every unlocked image on the canvas when the
// selection has none. Selecting just a text or a locked image therefore rebalances all the
// unlocked images.
QList<CanvasElement> CanvasDocument::rebalanceTargets() const {
    const auto unlockedImage = [](const CanvasElement& e) {
        return e.isKind(CanvasElementKind::Type::image) && !e.isLocked;
    };
    QList<CanvasElement> targets;
    for (const CanvasElement& element : selectedImages()) {
        if (unlockedImage(element)) {
            targets.append(element);
        }
    }
    if (targets.isEmpty()) {
        for (const CanvasElement& element : m_elements) {
            if (unlockedImage(element)) {
                targets.append(element);
            }
        }
    }
    return targets;
}

// Works on a copy of the element and writes it back only at the end, so each false return leaves
// the document as it was. The steps are: pick the pixels to search, find the subject, get the
// target rectangle, then turn it into a crop or an extended picture.
bool CanvasDocument::rebalanceImage(const QUuid& id) {
    const ChangeBatch batch(*this);
    const std::optional<int> index = indexOfElement(id);
    if (!index || !m_elements[*index].isKind(CanvasElementKind::Type::image)) {
        return false;
    }
    CanvasElement element = m_elements[*index];
    const QImage& full = element.kind.image;

    QImage source;
    std::optional<SubjectDetector::Subject> subject;
    // The part of source that the element shows now, in unit coordinates. It is the whole when
    // source is the cropped picture, and the crop rectangle when source is the full one.
    QRectF view(0, 0, 1, 1);
    if (element.cropRect) {
        // A subject inside the crop may win back background the crop cut away, from the picture itself.
        const std::optional<SubjectDetector::Subject> fullSubject = SubjectDetector::detect(full);
        // One pixel of slack on each side, which is 0.001 for a picture 1000 pixels wide, lets a
        // subject that touches the crop edge still count as inside it.
        const QRectF grown = element.cropRect->adjusted(-1.0 / full.width(), -1.0 / full.height(),
                                                        1.0 / full.width(), 1.0 / full.height());
        // A subject that reaches beyond the crop has been cut by it, so the search falls back to
        // the cropped pixels and the parts cut away stay out.
        if (fullSubject && grown.contains(fullSubject->rect)) {
            source = full;
            subject = fullSubject;
            view = *element.cropRect;
        }
    }
    if (!subject) {
        source = element.cropRect ? cachedCroppedImage(full, *element.cropRect) : full;
        if (source.isNull()) {
            return false;
        }
        subject = SubjectDetector::detect(source);
        view = QRectF(0, 0, 1, 1);
        if (!subject) {
            return false;
        }
    }

    const QSizeF pixels = pixelSize(source);
    const QRectF viewPixels(view.x() * pixels.width(), view.y() * pixels.height(),
                            view.width() * pixels.width(), view.height() * pixels.height());
    const std::optional<QRectF> target =
        CanvasFit::subjectTarget(subject->rect, pixels.width(), pixels.height(), subjectMargin(), viewPixels);
    if (!target) {
        return false;
    }

    // The new frame in the element's own unrotated frame; points per source pixel stay as they were.
    const QSizeF old = element.size;
    // Pixel distances become points through the scale of the shown part. If 400 points show 800
    // pixels, a target from -40 with a width of 880 gives an offset of -20 and a width of 440.
    const QPointF offset((target->left() - viewPixels.left()) / viewPixels.width() * old.width(),
                         (target->top() - viewPixels.top()) / viewPixels.height() * old.height());
    const QSizeF size(target->width() / viewPixels.width() * old.width(),
                      target->height() / viewPixels.height() * old.height());
    if (size.width() < 1 || size.height() < 1) {
        return false;
    }

    if (QRectF(QPointF(0, 0), pixels).contains(*target)) {
        // The target lies within the pixels there are, so only the crop changes and the picture is
        // kept. When source is the full picture, the offset can be negative, which is how the crop
        // widens again.
        element.cropRect = composedCropRect(element.cropRect, QRectF(offset, size), old);
    } else {
        const QImage extended = extendedCanvas(source, *target, subject->background);
        if (extended.isNull()) {
            return false;
        }
        // The extended picture is cut to the target already, so the old crop no longer applies and
        // has to go; the natural size follows the new pixels.
        element.kind = CanvasElementKind::ofImage(extended);
        element.cropRect.reset();
        element.naturalSize = picturePointSize(extended);
    }

    // The content that stays does not move on the canvas.
    const QPointF d =
        offset + QPointF(size.width() / 2, size.height() / 2) - QPointF(old.width() / 2, old.height() / 2);
    // The shift of the centre was worked out in the unrotated frame and must be turned before it
    // is added to the position. At 90 degrees a shift of (20, 0) becomes (0, 20). Growing from 400
    // to 440 with an offset of -20 gives no shift at all.
    const double c = std::cos(element.rotation);
    const double s = std::sin(element.rotation);
    element.position += QPointF(d.x() * c - d.y() * s, d.x() * s + d.y() * c);
    element.size = size;

    QList<CanvasElement> elements = m_elements;
    elements[*index] = element;
    setElements(elements);
    // The content did not move, so the annotations on it stay put; only their records follow the frame.
    for (const CanvasElement& follower : elements) {
        // The loop runs over the local list, so updates that refreshAnchor makes to the document
        // do not disturb it.
        if (follower.anchoredTo == id) {
            refreshAnchor(follower.id);
        }
    }
    return true;
}

void CanvasDocument::rebalance(bool trims) {
    const ChangeBatch batch(*this);
    if (!contentBounds()) {
        return;
    }
    // The kept copies serve twice: to tell whether trimming changed anything, and to put the old
    // state back for the undo step.
    const QList<CanvasElement> keptElements = m_elements;
    const CanvasSettings keptSettings = m_settings;
    const std::optional<CanvasArrangement> keptArrangement = m_arrangement;

    bool changed = false;
    for (const CanvasElement& target : rebalanceTargets()) {
        // The call stands left of the || so that it runs for each target; the other way round, the
        // first success would skip the remaining images.
        changed = rebalanceImage(target.id) || changed;
    }
    if (trims) {
        trimCanvas(false, !m_viewport.isAdjustingCanvasFit);
        if (m_settings.size != keptSettings.size) {
            changed = true;
        }
        // What trimming did is found by comparing elements index by index, and a moved or resized
        // one is enough to count as a change.
        for (qsizetype i = 0; i < m_elements.size() && i < keptElements.size(); ++i) {
            if (m_elements[i].position != keptElements[i].position ||
                m_elements[i].size != keptElements[i].size) {
                changed = true;
            }
        }
    } else {
        changed = fitContentToPadding() || changed;
    }
    // Leaving here, before recordUndo, means that a rebalance without effect adds no undo step.
    if (!changed) {
        return;
    }
    // The step must hold the state from before the rebalance, although the work is done first.
    const QList<CanvasElement> newElements = m_elements;
    const CanvasSettings newSettings = m_settings;
    const std::optional<CanvasArrangement> newArrangement = m_arrangement;
    setElements(keptElements);
    setSettings(keptSettings);
    setArrangement(keptArrangement);
    recordUndo(QStringLiteral("Rebalance"));
    setElements(newElements);
    setSettings(newSettings);
    setArrangement(newArrangement);
}

bool CanvasDocument::fitContentToPadding() {
    const ChangeBatch batch(*this);
    const std::optional<QRectF> bounds = contentBounds();
    if (!bounds) {
        return false;
    }
    const std::optional<CanvasFit::Placement> placement =
        CanvasFit::fitPlacement(*bounds, m_settings.size, m_settings.padding);
    if (!placement) {
        return false;
    }
    const double scale = placement->scale;
    const QPointF centre = placement->centre;
    const QPointF middle = bounds->center();
    // A scale within 0.0005 of 1 and a centre within half a point count as fitted, so content that
    // is already in place is not rewritten. A scale of 1.0004 with a shift of 0.3 points returns
    // false.
    if (std::abs(scale - 1) <= 0.0005 && QLineF(centre, middle).length() <= 0.5) {
        return false;
    }
    QList<CanvasElement> elements = m_elements;
    for (CanvasElement& e : elements) {
        // Everything scales about the middle of the content, which then lands on the new centre.
        // With a middle of (300, 200), a centre of (400, 300) and a scale of 0.5, an element at
        // (500, 200) goes to (500, 300).
        e.position = (e.position - middle) * scale + centre;
        // Sizes and line widths stop at 1 and font sizes stay within 8 to 400, so very small items
        // shrink less than the rest. The border width has no floor, so a border of 0 stays 0.
        e.size = QSizeF(std::max(1.0, e.size.width() * scale), std::max(1.0, e.size.height() * scale));
        e.lineWidth = std::max(1.0, e.lineWidth * scale);
        e.borderWidth = e.borderWidth * scale;
        if (e.isKind(CanvasElementKind::Type::text)) {
            e.fontSize = std::min(400.0, std::max(8.0, e.fontSize * scale));
            if (e.textWrapWidth) {
                *e.textWrapWidth *= scale;
            }
        }
        // The callout target is a canvas point of its own, so it needs the same mapping as the
        // position or it would point at the wrong place.
        if (e.calloutTarget) {
            *e.calloutTarget = (*e.calloutTarget - middle) * scale + centre;
        }
    }
    setElements(elements);
    setPanOffset(QSizeF(0, 0));
    requestFit();
    return true;
}
