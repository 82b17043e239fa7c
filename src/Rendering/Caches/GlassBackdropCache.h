#pragma once

#include "Document/Document/CanvasSettings.h"
#include "Document/Element/CanvasElement.h"
#include "Rendering/ElementRenderSignature.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

// The picture of the canvas beneath each liquid-glass element: the background and everything
// drawn before it, in the element's own unrotated frame. Rendering what lies beneath is costly,
// so the cache keeps, per glass element, a region of the canvas rendered around it (with a margin,
// so that the element can move a little before it is rendered again) and the crop cut from it,
// and reuses both while what they show is unchanged. Bounded by a byte budget, least recently
// used element first; the element being drawn always stays.
class GlassBackdropCache {
public:
    static constexpr qint64 sharedByteBudget = 48 * 1024 * 1024;
    static constexpr int sharedCapacity = 32;

    static GlassBackdropCache& shared();
    // `capacity`: the number of stored regions at which regions of elements that no longer exist
    // are dropped.
    explicit GlassBackdropCache(qint64 byteBudget = sharedByteBudget, int capacity = sharedCapacity);

    // The picture of the canvas beneath element `index` of `elements` (everything drawn before
    // it), covering the element's box, at `pixelScale` device pixels per point (less for very
    // large regions, never less than one); null unless the element is glass of a kind that draws
    // glass (text, arrow, line, counter, rectangle, ellipse) with a positive size, and when the
    // region around it lies outside the canvas.
    QImage backdrop(const CanvasElement& element, const QList<CanvasElement>& elements, int index,
                    const CanvasSettings& settings, const QImage& sourceImage, double pixelScale);
    // Drops every region and crop (memory pressure).
    void purge();

    // What is held for an element, and how much in all.
    struct RegionInfo {
        QRectF rect;  // canvas points, whole-number edges
        double scale; // pixels per point
        QSize pixels;
    };
    std::optional<RegionInfo> region(const QUuid& id) const;
    int regionCount() const;
    qint64 storedBytes() const;
    // How many regions have been rendered since the cache was made.
    int regionsRendered() const;

    // The margin kept around an element's bounds: half its longer side, within 96...320 points.
    static double regionMargin(const QRectF& bounds);
    // Pixels per point of a region: the target's density, held to about 3.2 million pixels for
    // large regions, never below one.
    static double regionScale(const QRectF& rect, double pixelScale);
    // The canvas background as text, for comparison only: every setting that changes it, and the
    // picture the blurred kind is made from.
    static QString settingsText(const CanvasSettings& settings, const QImage& sourceImage);

private:
    struct RegionKey {
        QRectF rect;
        double scale = 1;
        std::vector<ElementRenderSignature> beneath;
        QString settings;
        bool showShadow = true;
        bool operator==(const RegionKey&) const = default;
    };
    struct Region {
        RegionKey key;
        QImage image;
    };
    struct CropKey {
        RegionKey region;
        QPointF position;
        QSizeF size;
        double rotation = 0;
        bool operator==(const CropKey&) const = default;
    };
    struct Crop {
        CropKey key;
        QImage image;
        qint64 bytes = 0;
    };

    const Region* regionFor(const CanvasElement& element, const QList<CanvasElement>& elements, int index,
                            const CanvasSettings& settings, const QImage& sourceImage, double pixelScale);
    QImage renderRegion(const RegionKey& key, const QList<CanvasElement>& elements, int index,
                        const CanvasSettings& settings, const QImage& sourceImage, double pixelScale);
    void touch(const QUuid& id);
    void evict();

    qint64 m_byteBudget;
    int m_capacity;
    mutable std::recursive_mutex m_mutex;
    QHash<QUuid, Region> m_regions;
    QHash<QUuid, Crop> m_crops;
    std::deque<QUuid> m_order;
    int m_regionsRendered = 0;
};
