#pragma once

#include "Backgrounds/BackgroundPreset.h"
#include "Backgrounds/BackgroundRenderCache.h"
#include "Platform/ViewTimer.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <memory>
#include <optional>

// One gallery tile's picture: the preset's mean colour, covered by a small render from the cache
// as soon as one exists (asked for off the GUI thread when the tile appears, delivered once).
// Resting the pointer on the tile for 0.14 s renders the preset at the canvas size in the
// background, so choosing it shows the full picture at once. Main thread.
class PresetThumbnailModel : public QObject {
    Q_OBJECT

public:
    static constexpr int hoverMilliseconds = 140;
    static QSizeF thumbnailSize() { return QSizeF(168, 112); }

    // `canvasSize` (points) absent: no prefetch on hover. `displayScale` is the canvas's pixels per
    // point, so the prefetch renders the size the canvas will ask for.
    PresetThumbnailModel(const BackgroundPreset& preset, std::optional<QSizeF> canvasSize,
                         const ViewTimerFactory& timers = qtViewTimers(),
                         BackgroundRenderCache* cache = nullptr, QObject* parent = nullptr);
    ~PresetThumbnailModel() override;

    // The tile came on screen: asks for the thumbnail unless it is cached.
    void appear();
    // Another preset for the tile; one the library does not know asks for nothing.
    void setPreset(const BackgroundPreset& preset);
    void setCanvasSize(std::optional<QSizeF> canvasSize, double displayScale = 1);
    void setHovered(bool hovered);

    const BackgroundPreset& preset() const { return m_preset; }
    QColor swatchColor() const { return m_preset.swatchColor(); }
    // The cached thumbnail, or a null image while there is none.
    QImage thumbnail() const;
    // The thumbnail for a tile being painted. While there is none (not rendered yet, or given
    // back by a memory release since) it is asked for, once until it lands, and `changed` follows.
    QImage thumbnailToPaint();
    // Thumbnail renders delivered to this tile.
    int landed() const { return m_landed; }

Q_SIGNALS:
    void changed();

private:
    void requestThumbnail(const BackgroundPreset& preset);
    void restartHover();
    void prefetch();

    BackgroundRenderCache& m_cache;
    std::unique_ptr<ViewTimer> m_hover;
    BackgroundPreset m_preset;
    std::optional<QSizeF> m_canvasSize;
    double m_displayScale = 1;
    bool m_hovered = false;
    // A render of the thumbnail is on its way to this tile.
    bool m_asking = false;
    // The last render gave no picture: painting does not ask again (a new preset or appearing does).
    bool m_failed = false;
    int m_landed = 0;
};
