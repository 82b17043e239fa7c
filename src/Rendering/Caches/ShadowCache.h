#pragma once

#include "Rendering/Caches/KeptImages.h"

#include <QSize>
#include <cstddef>

// Blurred shadows and the content that casts them, kept so that a canvas painted again (after a
// paste, a nudge of many elements, or when its size changes) blurs and draws again only content
// that changed. The content counts by the key its painter gives (what it looks like, never where
// it is); its layer by the transform's scale and turn, where the content lies in it (to the exact
// fraction of a pixel), its size and its resolution (text sizes follow it): a kept picture is the
// very one a new drawing would give.
struct ShadowKey {
    std::size_t content = 0;
    double m11 = 0;
    double m12 = 0;
    double m21 = 0;
    double m22 = 0;
    double placeX = 0;
    double placeY = 0;
    QSize layer;
    int dotsPerMeter = 0;
    double sigma = 0;
    double opacity = 0;

    bool operator==(const ShadowKey&) const = default;
};

std::size_t qHash(const ShadowKey& key, std::size_t seed = 0);

// The shared shadows: at most 96 MiB, a few shadows for each of 20 000 elements.
KeptImages<ShadowKey>& keptShadows();
// The content of the layers those shadows were cast from, cut to what the content covers, its
// place in the layer as the offset: at most 160 MiB.
KeptImages<ShadowKey>& keptGroupContent();
