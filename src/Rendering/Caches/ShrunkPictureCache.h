#pragma once

#include "Rendering/Caches/KeptImages.h"

#include <QRect>
#include <QSize>
#include <cstddef>

// Pictures scaled down smoothly for drawing, kept by the picture's data (`QImage::cacheKey`), the
// part of it drawn and the size in pixels it is drawn at: the same screenshot pasted many times, or
// painted again at the same zoom, is shrunk once.
struct ShrunkPictureKey {
    qint64 picture = 0;
    QRect part;
    QSize size;

    bool operator==(const ShrunkPictureKey&) const = default;
};

std::size_t qHash(const ShrunkPictureKey& key, std::size_t seed = 0);

// The shared shrunk pictures: at most 64 MiB.
KeptImages<ShrunkPictureKey>& keptShrunkPictures();
