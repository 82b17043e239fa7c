#include "Editor/Overlays/CanvasDamage.h"

#include "Rendering/Geometry/MagnifierGeometry.h"

#include <QHash>
#include <QSet>
#include <QTransform>
#include <algorithm>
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

// What an element that is drawn from what lies beneath it reads elsewhere than where it paints;
// none for other elements. A highlighter multiplies each pixel into the one beneath it, so where
// nothing beneath changed, it looks the same: it reads nothing else.
std::optional<QRectF> readArea(const CanvasElement& element, const QList<CanvasElement>& elements) {
    if (element.isKind(Type::magnifier)) {
        const CanvasElement* host = magnifierHost(element, elements);
        return host ? magnifiedArea(element, *host).united(element.bounds()) : element.bounds();
    }
    if (element.isKind(Type::blur))
        return grown(element.bounds(), 3 * std::abs(finiteOr(element.blurRadius, 0)) + 2);
    if (element.material == SurfaceMaterial::liquidGlass)
        return grown(element.bounds(), paintReach(element));
    return std::nullopt;
}

// The changed areas found so far, by the cells of a coarse grid they cover, so that asking whether
// a reader touches any of them looks at its neighbours only: a large selection moved or pasted
// gives tens of thousands of areas, and as many readers may ask.
class AreaIndex {
public:
    void add(const QRectF& area) { m_areas.append(area); }
    bool isEmpty() const { return m_areas.isEmpty(); }
    const QList<QRectF>& areas() const { return m_areas; }
    // Areas go into the grid when a question comes: most changes have no reader to ask.
    bool touches(const QRectF& area) {
        for (; m_placed < m_areas.size(); ++m_placed)
            place(m_areas[m_placed]);
        const auto any = [&area](const QList<QRectF>& areas) {
            return std::any_of(areas.begin(), areas.end(),
                               [&area](const QRectF& other) { return area.intersects(other); });
        };
        if (any(m_unplaced))
            return true;
        const std::optional<Cells> cells = cellsOf(area);
        if (!cells)
            return any(m_areas);
        for (qint64 y = cells->top; y <= cells->bottom; ++y)
            for (qint64 x = cells->left; x <= cells->right; ++x)
                if (const auto found = m_cells.constFind(key(x, y)); found != m_cells.cend() && any(*found))
                    return true;
        return false;
    }

private:
    static constexpr double cellSide = 256;
    // An area over more cells than this is kept aside and compared with every area asked about.
    static constexpr qint64 maxCells = 256;
    struct Cells {
        qint64 left = 0;
        qint64 top = 0;
        qint64 right = 0;
        qint64 bottom = 0;
    };
    static std::optional<Cells> cellsOf(const QRectF& area) {
        const double limit = 1e12;
        if (!(std::abs(area.left()) < limit && std::abs(area.right()) < limit &&
              std::abs(area.top()) < limit && std::abs(area.bottom()) < limit))
            return std::nullopt;
        const Cells cells{
            qint64(std::floor(area.left() / cellSide)), qint64(std::floor(area.top() / cellSide)),
            qint64(std::floor(area.right() / cellSide)), qint64(std::floor(area.bottom() / cellSide))};
        if ((cells.right - cells.left + 1) * (cells.bottom - cells.top + 1) > maxCells)
            return std::nullopt;
        return cells;
    }
    static quint64 key(qint64 x, qint64 y) { return (quint64(x) << 32) ^ quint64(quint32(y)); }
    void place(const QRectF& area) {
        const std::optional<Cells> cells = cellsOf(area);
        if (!cells) {
            m_unplaced.append(area);
            return;
        }
        for (qint64 y = cells->top; y <= cells->bottom; ++y)
            for (qint64 x = cells->left; x <= cells->right; ++x)
                m_cells[key(x, y)].append(area);
    }

    QList<QRectF> m_areas;
    // How many of m_areas, from the first, are in the grid.
    qsizetype m_placed = 0;
    QList<QRectF> m_unplaced;
    QHash<quint64, QList<QRectF>> m_cells;
};

bool sameElementsInOrder(const QList<CanvasElement>& before, const QList<CanvasElement>& after) {
    if (before.size() != after.size())
        return false;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (before[i].id != after[i].id)
            return false;
    return true;
}

// The areas of the elements added, removed or changed, paired by their IDs; false when elements
// changed places in the stack or one changed has no finite frame.
bool addChangesByID(const QList<CanvasElement>& before, const QList<CanvasElement>& after, AreaIndex& areas) {
    QHash<QUuid, qsizetype> beforeIndex;
    for (qsizetype i = 0; i < before.size(); ++i)
        beforeIndex.insert(before[i].id, i);
    QSet<QUuid> afterIDs;
    qsizetype lastKept = -1;
    for (const CanvasElement& element : after) {
        afterIDs.insert(element.id);
        const auto kept = beforeIndex.constFind(element.id);
        if (kept == beforeIndex.cend()) {
            if (!element.hasFiniteFrame())
                return false;
            areas.add(paintedArea(element, after));
            continue;
        }
        // Elements that changed places in the stack change what covers what anywhere.
        if (*kept < lastKept)
            return false;
        lastKept = *kept;
        const CanvasElement& old = before[*kept];
        if (old == element)
            continue;
        if (!old.hasFiniteFrame() || !element.hasFiniteFrame())
            return false;
        areas.add(paintedArea(old, before));
        areas.add(paintedArea(element, after));
    }
    for (const CanvasElement& element : before)
        if (!afterIDs.contains(element.id)) {
            if (!element.hasFiniteFrame())
                return false;
            areas.add(paintedArea(element, before));
        }
    return true;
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
    AreaIndex areas;
    if (sameElementsInOrder(before, after)) {
        // An edit of some elements (a nudge of many) keeps the list's order: pair them by place.
        for (qsizetype i = 0; i < after.size(); ++i) {
            const CanvasElement& old = before[i];
            const CanvasElement& element = after[i];
            if (old == element)
                continue;
            if (!old.hasFiniteFrame() || !element.hasFiniteFrame())
                return std::nullopt;
            areas.add(paintedArea(old, before));
            areas.add(paintedArea(element, after));
        }
    } else if (!addChangesByID(before, after, areas)) {
        return std::nullopt;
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
            if (!reads || !areas.touches(*reads))
                continue;
            if (!element.hasFiniteFrame())
                return std::nullopt;
            readers.insert(element.id);
            areas.add(paintedArea(element, after));
            grew = true;
        }
    }
    return areas.areas();
}

} // namespace CanvasDamage
