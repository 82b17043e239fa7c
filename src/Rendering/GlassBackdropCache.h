#pragma once

#include "Document/CanvasElement.h"
#include "Document/CanvasSettings.h"

#include <QImage>
#include <QList>
#include <mutex>

// The picture of the canvas beneath each liquid-glass element: the background and every element
// drawn before it, in the element's own unrotated frame. Rendering what lies beneath is costly,
// so the cache keeps, per glass element, a region of the canvas rendered around it (with a margin,
// so that the element can move a little) and the crop cut from it, and reuses both while what they
// show is unchanged. Bounded by a byte budget, least recently used element first.
class GlassBackdropCache {
public:
    static GlassBackdropCache& shared();

    // The picture of the canvas beneath element `index` of `elements` (everything drawn before
    // it), covering the element's box, at `pixelScale` device pixels per point at most; null
    // unless the element is glass of a kind that draws glass (text, arrow, line, counter,
    // rectangle, ellipse) with a positive size, or when the region lies outside the canvas.
    QImage backdrop(const CanvasElement& element, const QList<CanvasElement>& elements, int index,
                    const CanvasSettings& settings, const QImage& sourceImage, double pixelScale);
    // Drops every region and crop (memory pressure).
    void purge();

private:
    std::recursive_mutex m_mutex;
};
