/*
 * Keeps released textures in a list, oldest first, and hands them out again by exact size and
 * format. Each release trims the list to the byte budget and schedules a purge that carries that
 * release's generation number. References leave the list under the lock but are let go after it is
 * dropped, so neither texture deletion nor the callback runs while holding it.
 */
#include "Chromafold/GL/TexturePool.h"

#include <algorithm>

std::shared_ptr<TexturePool> TexturePool::make(Factory factory, Scheduler scheduler,
                                               std::function<void()> emptied) {
    return std::shared_ptr<TexturePool>(
        new TexturePool(std::move(factory), std::move(scheduler), std::move(emptied)));
}

TexturePool::TexturePool(Factory factory, Scheduler scheduler, std::function<void()> emptied)
    : m_factory(std::move(factory)), m_scheduler(std::move(scheduler)), m_emptied(std::move(emptied)) {}

MeshTextureRef TexturePool::acquireTexture(int width, int height, MeshPixelFormat format) {
    {
        std::lock_guard lock(m_lock);
        const auto match =
            std::find_if(m_textures.begin(), m_textures.end(), [&](const MeshTextureRef& texture) {
                return texture->width == width && texture->height == height && texture->format == format;
            });
        if (match != m_textures.end()) {
            MeshTextureRef texture = std::move(*match);
            m_textures.erase(match);
            return texture;
        }
    }
    // Runs outside the lock, so making a texture does not block other threads; a null result goes
    // to the caller.
    return m_factory(width, height, format);
}

void TexturePool::releaseTexture(MeshTextureRef texture) {
    if (!texture) {
        return;
    }
    std::vector<MeshTextureRef> evicted;
    std::int64_t generation = 0;
    {
        std::lock_guard lock(m_lock);
        m_textures.push_back(std::move(texture));
        std::int64_t total = 0;
        for (const MeshTextureRef& pooled : m_textures) {
            total += pooled->bytes();
        }
        auto keptFrom = m_textures.begin();
        // Seven idle 8 MiB textures total 56 MiB against the 48 MiB budget, so the loop marks only
        // the oldest.
        while (total > budget && keptFrom != m_textures.end()) {
            total -= (*keptFrom)->bytes();
            ++keptFrom;
        }
        evicted.assign(std::make_move_iterator(m_textures.begin()), std::make_move_iterator(keptFrom));
        m_textures.erase(m_textures.begin(), keptFrom);
        generation = ++m_generation;
    }
    // The evicted textures are let go here, outside the lock.
    evicted.clear();
    // The weak reference lets the pool be destroyed while a purge is still waiting.
    m_scheduler(purgeDelay, [weakPool = weak_from_this(), generation] {
        if (const std::shared_ptr<TexturePool> pool = weakPool.lock()) {
            pool->purgeIfUnchanged(generation);
        }
    });
}

void TexturePool::purgeIfUnchanged(std::int64_t generation) {
    std::vector<MeshTextureRef> dropped;
    {
        std::lock_guard lock(m_lock);
        // A later release has raised the number and scheduled its own purge. Acquiring leaves the
        // number alone, so it does not postpone one.
        if (m_generation == generation) {
            dropped.swap(m_textures);
        }
    }
    drop(std::move(dropped));
}

std::int64_t TexturePool::pooledBytes() const {
    std::lock_guard lock(m_lock);
    std::int64_t total = 0;
    for (const MeshTextureRef& texture : m_textures) {
        total += texture->bytes();
    }
    return total;
}

std::size_t TexturePool::pooledCount() const {
    std::lock_guard lock(m_lock);
    return m_textures.size();
}

void TexturePool::purgeTexturePool() {
    std::vector<MeshTextureRef> dropped;
    {
        std::lock_guard lock(m_lock);
        dropped.swap(m_textures);
    }
    drop(std::move(dropped));
}

void TexturePool::drop(std::vector<MeshTextureRef> textures) const {
    if (textures.empty()) {
        return;
    }
    // Let go before the callback, which thus sees the references already dropped. Evictions in
    // releaseTexture do not trigger it.
    textures.clear();
    if (m_emptied) {
        m_emptied();
    }
}
