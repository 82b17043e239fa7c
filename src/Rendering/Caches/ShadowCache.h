#pragma once

#include "Rendering/Caches/KeptImages.h"

#include <QSize>
#include <cstddef>

// Blurred shadows, kept so that a canvas painted again whole (after a paste, or when its size
// changes) blurs only the shadows of content that changed. The content counts by the key its
// painter gives (what it looks like, never where it is); its layer by the transform's scale and
// turn, where the content lies in it (to the exact fraction of a pixel) and its size: a kept shadow
// is the very one a new blur would give.
struct ShadowKey {
    std::size_t content = 0;
    double m11 = 0;
    double m12 = 0;
    double m21 = 0;
    double m22 = 0;
    double placeX = 0;
    double placeY = 0;
    QSize layer;
    double sigma = 0;
    double opacity = 0;

    bool operator==(const ShadowKey&) const = default;
};

std::size_t qHash(const ShadowKey& key, std::size_t seed = 0);

// The shared shadows: at most 64 MiB.
KeptImages<ShadowKey>& keptShadows();
