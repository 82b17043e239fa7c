/*
 * Hashes a shrunk picture's key field by field and hands out the one shared store, built on the
 * first call.
 */
#include "Rendering/Caches/ShrunkPictureCache.h"

#include <QHashFunctions>

std::size_t qHash(const ShrunkPictureKey& key, std::size_t seed) {
    return qHashMulti(seed, key.picture, key.part.x(), key.part.y(), key.part.width(), key.part.height(),
                      key.size.width(), key.size.height());
}

KeptImages<ShrunkPictureKey>& keptShrunkPictures() {
    static KeptImages<ShrunkPictureKey> kept(qint64(64) << 20);
    return kept;
}
