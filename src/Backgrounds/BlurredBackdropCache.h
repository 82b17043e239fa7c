#pragma once

#include "Document/Document/BackgroundTypes.h"

#include <QHash>
#include <QImage>
#include <mutex>
#include <utility>

// Strongly blurred, colour-boosted and darkened or lightened copies of a screenshot, for the
// "blurred" canvas background and the swatches that show it. One small picture (at most 320 pixels
// on its longer side; views stretch it) per source picture and tone, so a redraw never blurs again.
//
// The key is the source's QImage::cacheKey(), its identity: a picture with other pixels has another
// key, and keys are never reused, so a later picture can never be taken for a freed one. Entries of
// pictures that have gone away are dropped by the sweep at 13 entries or by purge().
class BlurredBackdropCache {
public:
    static constexpr int capacity = 13;
    static constexpr int longestSide = 320;
    // Standard deviation of the blur, in pixels of the reduced copy.
    static constexpr double blurRadius = 28;

    static BlurredBackdropCache& shared();

    // The blurred copy, from the cache or made now; null for a null or empty source.
    QImage image(const QImage& source, BlurredBackdropTone tone);
    // One blurred copy, without the cache.
    static QImage renderBlurred(const QImage& source, BlurredBackdropTone tone);
    // Forgets everything (memory pressure).
    void purge();
    int count() const;

private:
    using Key = std::pair<qint64, int>; // the source's cacheKey() and the tone

    mutable std::mutex m_lock;
    QHash<Key, QImage> m_images;
};
