/*
 * Hashes a shadow key over the same fields its equality compares, and hands out two separate
 * stores, each built on first use and shared by later callers.
 */
#include "Rendering/Caches/ShadowCache.h"

#include <QHashFunctions>

std::size_t qHash(const ShadowKey& key, std::size_t seed) {
    return qHashMulti(seed, key.content, key.m11, key.m12, key.m21, key.m22, key.placeX, key.placeY,
                      key.layer.width(), key.layer.height(), key.dotsPerMeter, key.sigma, key.opacity);
}

KeptImages<ShadowKey>& keptShadows() {
    static KeptImages<ShadowKey> kept(qint64(96) << 20);
    return kept;
}

KeptImages<ShadowKey>& keptGroupContent() {
    static KeptImages<ShadowKey> kept(qint64(160) << 20);
    return kept;
}
