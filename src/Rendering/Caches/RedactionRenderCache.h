#pragma once

#include "Document/Document/CanvasSettings.h"
#include "Document/Element/CanvasElement.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QTransform>
#include <mutex>
#include <optional>
#include <utility>

// What a blurred or pixelated redaction shows: a picture of what lies beneath it, and where it goes.
struct RedactionPicture {
    // Device pixels; null when nothing could be made (a pixelate redaction then shows black).
    QImage image;
    // Where the picture is drawn, in the coordinates `placement` maps to canvas points.
    QRectF rect;
    QTransform placement;
    // Pixel blocks are enlarged without smoothing; a blur is drawn smoothly.
    bool blocks = false;
};

// What the picture is made for: the target's density, whether a transparent canvas stays clear on
// it (a picture with an alpha channel) or shows its checkerboard (an opaque screen), and its text
// resolution.
struct RedactionTarget {
    double pixelScale = 1;
    bool clearTransparentBackground = true;
    int dotsPerMeterX = 3780;
    int dotsPerMeterY = 3780;

    bool operator==(const RedactionTarget& other) const = default;
};

// Everything a redaction picture is made from: equal inputs give the same picture.
struct RedactionPictureInputs {
    CanvasElement item;
    // The elements drawn beneath the redaction, or its host picture's element.
    QList<CanvasElement> sources;
    CanvasSettings settings;
    // The picture blurred backdrops of the canvas background derive from.
    qint64 backgroundSourceKey = 0;
    RedactionTarget target;

    bool operator==(const RedactionPictureInputs& other) const = default;
};

// The last pictures made for the redactions on the canvas, so that repainting an unchanged canvas
// (the editor does so on every pointer move) does not render and blur again. One picture is kept
// per redaction and target; a change of its inputs replaces it. Safe to use from any thread.
class RedactionRenderCache {
public:
    // Enough for every redaction a canvas may hold, at two densities, while their pictures stay
    // within `capacityBytes`: a redaction over others asks for theirs while it is made, and one
    // dropped too early would be made again and again.
    static constexpr qsizetype capacity = 2048;
    static constexpr qint64 capacityBytes = qint64(256) << 20;

    static RedactionRenderCache& shared();

    std::optional<RedactionPicture> find(const RedactionPictureInputs& inputs) const;
    void insert(const RedactionPictureInputs& inputs, const RedactionPicture& picture);
    // Empties the cache (memory-pressure purge); it refills on the next paint.
    void purge();
    qsizetype count() const;

private:
    mutable std::mutex m_lock;
    QList<std::pair<RedactionPictureInputs, RedactionPicture>> m_entries;
    qint64 m_bytes = 0;
};
