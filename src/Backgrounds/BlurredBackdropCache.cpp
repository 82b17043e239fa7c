/*
 * Shrinks a picture, blurs it and shifts its colours for one of two tones, then keeps the result
 * so that the next request for the same picture and tone is a lookup. A request takes the lock to
 * look, releases it to render, and takes it again to store. Rendering itself touches no shared
 * state, so it can also be called without the cache.
 */
#include "Backgrounds/BlurredBackdropCache.h"

#include "Backgrounds/BoxBlur.h"

#include <algorithm>
#include <cmath>

namespace {

struct ToneControls {
    double saturation;
    double brightness;
    double contrast;
};

ToneControls controlsFor(BlurredBackdropTone tone) {
    switch (tone) {
    case BlurredBackdropTone::lighten:
        // Mid grey (0.5) becomes (0.78 - 0.5) * 0.85 + 0.5 = 0.738 here, or 188 of 255; the
        // darkening values below take it to 0.298, or 76.
        return {1.25, 0.28, 0.85};
    case BlurredBackdropTone::darken:
        break;
    }
    return {1.25, -0.22, 0.92};
}

// Saturation about the luma, then brightness added, then contrast about mid grey, on the
// picture's own (unpremultiplied) sRGB values.
void applyToneControls(QImage& image, const ToneControls& controls) {
    for (int y = 0; y < image.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = pixels[x];
            double rgb[3] = {qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0};
            const double luma = 0.2125 * rgb[0] + 0.7154 * rgb[1] + 0.0721 * rgb[2];
            int out[3];
            for (int c = 0; c < 3; ++c) {
                // The value may leave 0 to 1 between these steps and is clamped only at the end,
                // so a bright colour keeps its differences until contrast has pulled it back.
                double v = luma + (rgb[c] - luma) * controls.saturation;
                v += controls.brightness;
                v = (v - 0.5) * controls.contrast + 0.5;
                out[c] = int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            }
            pixels[x] = qRgba(out[0], out[1], out[2], qAlpha(pixel));
        }
    }
}

} // namespace

BlurredBackdropCache& BlurredBackdropCache::shared() {
    static BlurredBackdropCache cache;
    return cache;
}

QImage BlurredBackdropCache::renderBlurred(const QImage& source, BlurredBackdropTone tone) {
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        return {};
    // Capped at 1, so a small picture is never enlarged: 3200 x 1800 becomes 320 x 180, while 200
    // x 100 stays as it is.
    const double scale = std::min(double(longestSide) / std::max(source.width(), source.height()), 1.0);
    // At least one pixel a side: 4000 x 5 would otherwise round to a height of 0.
    const QSize reduced(std::max(1, int(std::lround(source.width() * scale))),
                        std::max(1, int(std::lround(source.height() * scale))));
    QImage small = reduced == source.size()
                       ? source
                       : source.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Unpremultiplied for the tone step, which would otherwise shift translucent pixels by their
    // alpha as well.
    QImage image = BoxBlur::blurred(small, blurRadius).convertToFormat(QImage::Format_ARGB32);
    applyToneControls(image, controlsFor(tone));
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    return image;
}

QImage BlurredBackdropCache::image(const QImage& source, BlurredBackdropTone tone) {
    if (source.isNull())
        return {};
    const Key key{source.cacheKey(), int(tone)};
    {
        std::lock_guard lock(m_lock);
        if (const auto it = m_images.constFind(key); it != m_images.constEnd())
            return *it;
    }
    // Rendered without the lock, so other threads can still read the cache. Two threads may render
    // the same key at once; the later insert replaces an equal picture.
    const QImage blurred = renderBlurred(source, tone);
    if (blurred.isNull())
        return {};
    std::lock_guard lock(m_lock);
    // Everything goes at once, with no order of use kept. The sweep comes before the insert, so
    // the new picture survives it and the count stays within the capacity.
    if (m_images.size() >= capacity)
        m_images.clear();
    m_images.insert(key, blurred);
    return blurred;
}

void BlurredBackdropCache::purge() {
    std::lock_guard lock(m_lock);
    m_images = {};
}

int BlurredBackdropCache::count() const {
    std::lock_guard lock(m_lock);
    return int(m_images.size());
}
