#include "Editor/Overlays/CanvasDamage.h"

#include "Rendering/Geometry/MagnifierGeometry.h"

#include <QHash>
#include <QSet>
#include <QTransform>
#include <cmath>

namespace CanvasDamage {

namespace {

using Type = CanvasElementKind::Type;

double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

QRectF grown(const QRectF& rect, double by) {
    return rect.adjusted(-by, -by, by, by);
}

const CanvasElement* magnifierHost(const CanvasElement& magnifier, const QList<CanvasElement>& elements) {
    if (!magnifier.isKind(Type::magnifier))
        return nullptr;
    const CanvasElement* host = findElement(elements, magnifier.anchoredTo);
    return host && host->hasFiniteFrame() ? host : nullptr;
}

// The area of the picture a magnifier enlarges, turned with the picture.
QRectF magnifiedArea(const CanvasElement& magnifier, const CanvasElement& host) {
    const QRectF source = magnifierSourceRect(magnifier, host);
    QTransform turn;
    turn.translate(source.center().x(), source.center().y());
    turn.rotateRadians(host.rotation);
    turn.translate(-source.center().x(), -source.center().y());
    return turn.mapRect(source);
}

// What an element that is drawn from what lies beneath it reads; none for other elements.
std::optional<QRectF> readArea(const CanvasElement& element, const QList<CanvasElement>& elements) {
    if (element.isKind(Type::magnifier)) {
        const CanvasElement* host = magnifierHost(element, elements);
        return host ? magnifiedArea(element, *host).united(element.bounds()) : element.bounds();
    }
    if (element.isKind(Type::blur))
        return grown(element.bounds(), 3 * std::abs(finiteOr(element.blurRadius, 0)) + 2);
    if (element.isKind(Type::highlight))
        return element.bounds();
    if (element.material == SurfaceMaterial::liquidGlass)
        return grown(element.bounds(), paintReach(element));
    return std::nullopt;
}

bool touches(const QRectF& area, const QList<QRectF>& areas) {
    for (const QRectF& other : areas)
        if (area.intersects(other))
            return true;
    return false;
}

const CanvasElement* firstPicture(const QList<CanvasElement>& elements) {
    for (const CanvasElement& element : elements)
        if (element.isKind(Type::image))
            return &element;
    return nullptr;
}

} // namespace

double paintReach(const CanvasElement& element) {
    const double shadow = std::abs(finiteOr(element.shadow, 0));
    const double stroke =
        std::abs(finiteOr(element.lineWidth, 0)) + std::abs(finiteOr(element.borderWidth, 0));
    return 3 * shadow + 2 * stroke + 0.35 * std::max(element.size.width(), element.size.height()) + 16;
}

QRectF paintedArea(const CanvasElement& element, const QList<CanvasElement>& elements) {
    const double reach = paintReach(element);
    QRectF area = grown(element.bounds(), reach);
    if (element.calloutTarget)
        area = area.united(grown(QRectF(*element.calloutTarget, QSizeF(0, 0)), reach));
    if (const CanvasElement* host = magnifierHost(element, elements)) {
        const double outline = 2 * std::abs(finiteOr(element.lineWidth, 0)) + 4;
        area = area.united(grown(magnifiedArea(element, *host), outline));
    }
    return area;
}

std::optional<QList<QRectF>> changedAreas(const QList<CanvasElement>& before,
                                          const QList<CanvasElement>& after, bool wholeOnFirstPicture) {
    QHash<QUuid, qsizetype> beforeIndex;
    for (qsizetype i = 0; i < before.size(); ++i)
        beforeIndex.insert(before[i].id, i);
    QList<QRectF> areas;
    QSet<QUuid> afterIDs;
    qsizetype lastKept = -1;
    for (const CanvasElement& element : after) {
        afterIDs.insert(element.id);
        const auto kept = beforeIndex.constFind(element.id);
        if (kept == beforeIndex.cend()) {
            if (!element.hasFiniteFrame())
                return std::nullopt;
            areas.append(paintedArea(element, after));
            continue;
        }
        // Elements that changed places in the stack change what covers what anywhere.
        if (*kept < lastKept)
            return std::nullopt;
        lastKept = *kept;
        const CanvasElement& old = before[*kept];
        if (old == element)
            continue;
        if (!old.hasFiniteFrame() || !element.hasFiniteFrame())
            return std::nullopt;
        areas.append(paintedArea(old, before));
        areas.append(paintedArea(element, after));
    }
    for (const CanvasElement& element : before)
        if (!afterIDs.contains(element.id)) {
            if (!element.hasFiniteFrame())
                return std::nullopt;
            areas.append(paintedArea(element, before));
        }
    if (wholeOnFirstPicture) {
        const CanvasElement* was = firstPicture(before);
        const CanvasElement* is = firstPicture(after);
        if ((was == nullptr) != (is == nullptr) || (was && !(*was == *is)))
            return std::nullopt;
    }
    // What is drawn from beneath changes with what lies there, and may itself be read by another.
    QSet<QUuid> readers;
    for (bool grew = !areas.isEmpty(); grew;) {
        grew = false;
        for (const CanvasElement& element : after) {
            if (readers.contains(element.id))
                continue;
            const std::optional<QRectF> reads = readArea(element, after);
            if (!reads || !touches(*reads, areas))
                continue;
            if (!element.hasFiniteFrame())
                return std::nullopt;
            readers.insert(element.id);
            areas.append(paintedArea(element, after));
            grew = true;
        }
    }
    return areas;
}

} // namespace CanvasDamage
