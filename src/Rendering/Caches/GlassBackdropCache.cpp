/*
 * Makes the picture beneath a glass element in two steps: an upright region of the canvas around
 * it, then a crop of that region turned into the element's frame. Both are stored by element id
 * beside a key of what they were made from, and are reused while the key still fits. Rendering a
 * region asks for the backdrops of glass further down, so the public entry point is entered again
 * on the same thread, under a recursive lock, and the maps can change meanwhile. After each store,
 * the least recently used elements give way to the byte budget.
 */
#include "Rendering/Caches/GlassBackdropCache.h"

#include "Backgrounds/BackgroundPreset.h"
#include "Backgrounds/GalleryBackground.h"
#include "Document/File/HexColor.h"
#include "Rendering/Geometry/CalloutGeometry.h"
#include "Rendering/Geometry/Degrees.h"
#include "Rendering/Painters/CanvasPainter.h"

#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

using Type = CanvasElementKind::Type;

// A region bitmap holds about this many pixels at most, unless the region is larger in points.
constexpr double regionPixelBudget = 3'200'000;

bool isGlass(const CanvasElement& element) {
    return element.material == SurfaceMaterial::liquidGlass && element.kind.takesMaterial() &&
           element.size.width() > 0 && element.size.height() > 0;
}

// What an element covers on the canvas, its callout tail included.
QRectF coveredArea(const CanvasElement& element) {
    QRectF area = element.bounds();
    if (element.isKind(Type::text) && element.calloutTarget) {
        const double reach = 1.5 * calloutLeaderWidth(element.fontSize);
        const QPointF target = *element.calloutTarget;
        // The united rectangle takes in the way from the box to the target too. A leader 4 points
        // wide adds 6 points on each side of the target.
        area |= QRectF(target - QPointF(reach, reach), target + QPointF(reach, reach));
    }
    return area;
}

// The elements drawn before `index` that show inside `rect`, with their places in the list. Hidden
// elements draw nothing.
QList<int> elementsBeneath(const QList<CanvasElement>& elements, int index, const QRectF& rect) {
    QList<int> beneath;
    for (int i = 0; i < std::min<qsizetype>(index, elements.size()); ++i) {
        const CanvasElement& element = elements.at(i);
        if (!element.isHidden && coveredArea(element).intersects(rect)) {
            beneath.append(i);
        }
    }
    return beneath;
}

// Their signatures, and those of the pictures magnifiers among them enlarge (which may lie
// elsewhere on the canvas).
std::vector<ElementRenderSignature> signaturesOf(const QList<CanvasElement>& elements,
                                                 const QList<int>& beneath) {
    std::vector<ElementRenderSignature> signatures;
    signatures.reserve(std::size_t(beneath.size()));
    for (const int i : beneath) {
        const CanvasElement& element = elements.at(i);
        signatures.emplace_back(element, true);
        if (element.isKind(Type::magnifier)) {
            // An anchor that is not found adds no signature, so a host that appears or goes
            // changes the list, and the region is rendered again.
            if (const CanvasElement* host = findElement(elements, element.anchoredTo)) {
                signatures.emplace_back(*host, true);
            }
        }
    }
    return signatures;
}

// Rounds outward so that nothing is cut off: edges at 10.3 and 20.2 become 10 and 21.
QRectF wholePoints(const QRectF& rect) {
    return QRectF(QPointF(std::floor(rect.left()), std::floor(rect.top())),
                  QPointF(std::ceil(rect.right()), std::ceil(rect.bottom())));
}

// Counts the padding of the rows, and widens to 64 bits before multiplying.
qint64 imageBytes(const QImage& image) {
    return qint64(image.bytesPerLine()) * image.height();
}

} // namespace

GlassBackdropCache& GlassBackdropCache::shared() {
    static GlassBackdropCache cache;
    return cache;
}

GlassBackdropCache::GlassBackdropCache(qint64 byteBudget, int capacity)
    : m_byteBudget(byteBudget), m_capacity(capacity) {}

// A box of 100 by 60 would get 50 and is raised to 96; 400 by 300 gets 200; 1000 by 200 is held to
// 320.
double GlassBackdropCache::regionMargin(const QRectF& bounds) {
    return std::min(320.0, std::max(96.0, 0.5 * std::max(bounds.width(), bounds.height())));
}

double GlassBackdropCache::regionScale(const QRectF& rect, double pixelScale) {
    // A density that is not finite, or is below one, counts as one.
    const double wanted = std::isfinite(pixelScale) ? std::max(1.0, pixelScale) : 1.0;
    const double area = rect.width() * rect.height();
    if (!(area > 0) || wanted * wanted * area <= regionPixelBudget) {
        return wanted;
    }
    // A region of 1000 by 800 points wanted at 3 would take 7.2 million pixels, so it gets
    // sqrt(3.2 million / 800,000) = 2. Past 3.2 million square points the floor of one wins over
    // the budget.
    return std::max(1.0, std::min(wanted, std::sqrt(regionPixelBudget / area)));
}

QString GlassBackdropCache::settingsText(const CanvasSettings& settings, const QImage& sourceImage) {
    // Seventeen significant digits tell any two different doubles apart, so the smallest change
    // alters the text.
    const auto number = [](double value) { return QString::number(value, 'g', 17); };
    QStringList parts;
    parts << number(settings.size.width()) + QLatin1Char('x') + number(settings.size.height());
    parts << rawValue(settings.background);
    parts << settings.solidColor.name(QColor::HexArgb);
    parts << (settings.background == CanvasBackground::preset ? canvasPreset(settings).id
                                                              : settings.presetID());
    parts << rawValue(settings.blurredTone);
    // Pictures by identity: another picture (even at the same place) is another background.
    parts << (settings.customImage ? QString::number(settings.customImage->image().cacheKey())
                                   : QStringLiteral("none"));
    if (settings.savedGradient) {
        parts << settings.savedGradient->id.toString() +
                     settings.savedGradient->hexColors.join(QLatin1Char(',')) + QLatin1Char('@') +
                     number(settings.savedGradient->angle);
    } else {
        parts << QStringLiteral("none");
    }
    // The source picture counts for the blurred background alone; under the other kinds a new one
    // leaves the regions valid.
    parts << (settings.background == CanvasBackground::blurred && !sourceImage.isNull()
                  ? QString::number(sourceImage.cacheKey())
                  : QStringLiteral("none"));
    return parts.join(QLatin1Char('|'));
}

QImage GlassBackdropCache::backdrop(const CanvasElement& element, const QList<CanvasElement>& elements,
                                    int index, const CanvasSettings& settings, const QImage& sourceImage,
                                    double pixelScale) {
    if (!isGlass(element)) {
        return {};
    }
    // Held during rendering as well, so another thread waits instead of rendering the same region
    // a second time.
    std::lock_guard lock(m_mutex);
    const Region* region = regionFor(element, elements, index, settings, sourceImage, pixelScale);
    if (region == nullptr) {
        return {};
    }
    // Marks the element as just used, which also keeps evict below from dropping what is being
    // returned.
    touch(element.id);
    // Holds a copy of the region's whole key, so a crop never outlives a change in what lies
    // beneath.
    const CropKey cropKey{region->key, element.position, element.size, element.rotation * degreesPerRadian};
    if (const auto found = m_crops.constFind(element.id); found != m_crops.cend() && found->key == cropKey) {
        return found->image;
    }
    // The element's own frame, turned to its rotation, cut from the region.
    const double s = region->key.scale;
    // Rounded up so that the last part of a pixel is covered: 33.4 points at scale 2 take 67
    // pixels.
    const int width = int(std::ceil(s * element.size.width()));
    const int height = int(std::ceil(s * element.size.height()));
    if (width <= 0 || height <= 0) {
        return {};
    }
    QImage crop(width, height, QImage::Format_ARGB32_Premultiplied);
    if (crop.isNull()) {
        return {};
    }
    crop.fill(Qt::transparent);
    {
        QPainter painter(&crop);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // These steps act on the canvas in reverse order: the element's position moves to the
        // origin, its rotation is undone, the origin moves to the middle of the box, and points
        // become pixels. For a box of 100 by 60 at scale 2, the position lands on pixel (100, 60).
        painter.scale(s, s);
        painter.translate(element.size.width() / 2, element.size.height() / 2);
        painter.rotate(-element.rotation * degreesPerRadian);
        painter.translate(-element.position);
        // The drawn size comes from the pixels because they were rounded up: 101 points at 1.5
        // gave 152 pixels, which span 101.33 points. Using the rectangle's own size would squeeze
        // the picture slightly.
        painter.drawImage(QRectF(region->key.rect.topLeft(), QSizeF(region->image.size()) / s),
                          region->image);
    }
    crop.setDevicePixelRatio(s);
    m_crops.insert(element.id, Crop{cropKey, crop, imageBytes(crop)});
    // May erase from m_regions, so the region pointer must not be used after this.
    evict();
    return crop;
}

// Tries the stored region first, then the one the element would get now, and renders only when
// neither fits. The pointer returned leads into m_regions and holds only until that map changes;
// null means that there is nothing to show or no image could be made.
const GlassBackdropCache::Region*
GlassBackdropCache::regionFor(const CanvasElement& element, const QList<CanvasElement>& elements, int index,
                              const CanvasSettings& settings, const QImage& sourceImage, double pixelScale) {
    const QRectF bounds = element.bounds();
    const QString text = settingsText(settings, sourceImage);
    if (const auto found = m_regions.constFind(element.id); found != m_regions.cend()) {
        const RegionKey& key = found->key;
        // The old rectangle need only contain the element, which is what lets it move within the
        // margin. What lies beneath is compared over that same old rectangle, and last, since
        // collecting the signatures walks the elements.
        if (key.settings == text && key.showShadow == settings.showShadow && key.rect.contains(bounds) &&
            key.scale == regionScale(key.rect, pixelScale) &&
            key.beneath == signaturesOf(elements, elementsBeneath(elements, index, key.rect))) {
            return &*found;
        }
    }
    const double margin = regionMargin(bounds);
    // The margin is added before the cut to the canvas, so an element just outside still gets a
    // region if its margin reaches in.
    const QRectF rect =
        wholePoints(bounds.adjusted(-margin, -margin, margin, margin) & QRectF(QPointF(0, 0), settings.size));
    if (rect.isEmpty() || !(rect.width() > 0) || !(rect.height() > 0)) {
        return nullptr;
    }
    RegionKey key{rect, regionScale(rect, pixelScale),
                  signaturesOf(elements, elementsBeneath(elements, index, rect)), text, settings.showShadow};
    // An element that sticks out of the canvas fails the containment test above, as its region
    // ends at the canvas edge; while nothing changes, its picture is found here instead.
    if (const auto found = m_regions.constFind(element.id); found != m_regions.cend() && found->key == key) {
        return &*found;
    }
    // Glass beneath stores regions of its own during this call, so no iterator or reference into
    // the maps may be carried across it.
    QImage image = renderRegion(key, elements, index, settings, sourceImage, pixelScale);
    if (image.isNull()) {
        return nullptr;
    }
    // Elements still in the list keep their regions, so the count can pass m_capacity; the byte
    // budget is what bounds them.
    if (m_regions.size() >= m_capacity) {
        // Drop what belongs to elements that are gone.
        QSet<QUuid> present;
        for (const CanvasElement& other : elements) {
            present.insert(other.id);
        }
        const auto gone = [&](const QUuid& id) { return !present.contains(id); };
        m_regions.removeIf([&](const auto& entry) { return gone(entry.key()); });
        m_crops.removeIf([&](const auto& entry) { return gone(entry.key()); });
        m_order.erase(std::remove_if(m_order.begin(), m_order.end(), gone), m_order.end());
    }
    m_regions.insert(element.id, Region{std::move(key), std::move(image)});
    // The old crop was cut from the replaced picture; removing it now keeps its bytes out of the
    // sum in evict.
    m_crops.remove(element.id);
    // Must come before evict, which spares the last id in the order; otherwise the new region
    // could be erased and the lookup below would find nothing.
    touch(element.id);
    evict();
    return &*m_regions.constFind(element.id);
}

// Paints in canvas points, with the rectangle's corner at the image's origin. Glass among the
// elements gets its picture from backdrop with its own place in the list, which is lower than
// index, so the recursion ends.
QImage GlassBackdropCache::renderRegion(const RegionKey& key, const QList<CanvasElement>& elements, int index,
                                        const CanvasSettings& settings, const QImage& sourceImage,
                                        double pixelScale) {
    const double s = key.scale;
    QImage image(int(std::ceil(key.rect.width() * s)), int(std::ceil(key.rect.height() * s)),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return {};
    }
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(s);
    ++m_regionsRendered;
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    painter.translate(-key.rect.topLeft());
    painter.setClipRect(key.rect);
    // Redactions and magnifiers beneath are drawn too, so that glass never shows what a redaction
    // hides.
    paintCanvasBeneath(
        painter, elements, elementsBeneath(elements, index, key.rect), settings, sourceImage, true,
        [&](int i) { return backdrop(elements.at(i), elements, i, settings, sourceImage, pixelScale); });
    painter.end();
    // backdrop divides the pixel size by the scale itself, so the stored image goes back to plain
    // pixels.
    image.setDevicePixelRatio(1);
    return image;
}

// Moves the id to the back, the most recently used end; removing it first keeps it in the queue
// only once.
void GlassBackdropCache::touch(const QUuid& id) {
    m_order.erase(std::remove(m_order.begin(), m_order.end(), id), m_order.end());
    m_order.push_back(id);
}

// Sums everything afresh, then drops the region and crop of the oldest id together. With a budget
// of 48 MB and elements of 30, 15 and 10 MB, oldest first, the 55 MB fall to 25 after one step.
void GlassBackdropCache::evict() {
    qint64 total = 0;
    for (const Region& region : std::as_const(m_regions)) {
        total += imageBytes(region.image);
    }
    for (const Crop& crop : std::as_const(m_crops)) {
        total += crop.bytes;
    }
    // The last id stays even when it alone is over the budget.
    while (total > m_byteBudget && m_order.size() >= 2) {
        const QUuid oldest = m_order.front();
        m_order.pop_front();
        if (const auto region = m_regions.constFind(oldest); region != m_regions.cend()) {
            total -= imageBytes(region->image);
            m_regions.erase(region);
        }
        if (const auto crop = m_crops.constFind(oldest); crop != m_crops.cend()) {
            total -= crop->bytes;
            m_crops.erase(crop);
        }
    }
}

void GlassBackdropCache::purge() {
    std::lock_guard lock(m_mutex);
    m_regions.clear();
    m_crops.clear();
    m_order.clear();
}

std::optional<GlassBackdropCache::RegionInfo> GlassBackdropCache::region(const QUuid& id) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_regions.constFind(id);
    if (found == m_regions.cend()) {
        return std::nullopt;
    }
    return RegionInfo{found->key.rect, found->key.scale, found->image.size()};
}

int GlassBackdropCache::regionCount() const {
    std::lock_guard lock(m_mutex);
    return int(m_regions.size());
}

// Counts pixels only, not the keys; it can exceed the budget when a single element is left.
qint64 GlassBackdropCache::storedBytes() const {
    std::lock_guard lock(m_mutex);
    qint64 total = 0;
    for (const Region& region : m_regions) {
        total += imageBytes(region.image);
    }
    for (const Crop& crop : m_crops) {
        total += crop.bytes;
    }
    return total;
}

// Includes regions rendered for glass beneath other glass; purge does not reset it.
int GlassBackdropCache::regionsRendered() const {
    std::lock_guard lock(m_mutex);
    return m_regionsRendered;
}
