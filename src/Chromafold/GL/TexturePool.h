#pragma once

#include "Chromafold/GL/MeshTexture.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Idle intermediate textures of the GPU renderer, kept for reuse within a byte budget. Textures
// go back in the order they were released, the oldest are evicted first, and the whole pool is
// emptied 2 seconds after the last release, so memory held for a burst of renders is given back
// soon after it ends. Thread-safe: renders acquire and release from the GL thread while the purge
// and the memory-pressure handler empty the pool from their own.
//
// Emptying only drops the pool's references: a texture is deleted when its last user lets go.
// `emptied` runs after textures were dropped, on the thread that emptied the pool.
class TexturePool : public std::enable_shared_from_this<TexturePool> {
public:
    static constexpr std::int64_t budget = 48 * 1024 * 1024;
    static constexpr std::chrono::milliseconds purgeDelay{2000};

    // Makes a new texture; nullptr when the device makes none.
    using Factory = std::function<MeshTextureRef(int width, int height, MeshPixelFormat format)>;
    // Runs a task once, no earlier than the delay from now, on another thread.
    using Scheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> task)>;

    static std::shared_ptr<TexturePool> make(Factory factory, Scheduler scheduler,
                                             std::function<void()> emptied = {});

    // A texture of exactly this size and format: the oldest idle one that matches, else a new one.
    // A pooled texture keeps its old contents; every user overwrites it completely.
    MeshTextureRef acquireTexture(int width, int height, MeshPixelFormat format);
    // Hands a texture back. While the pool is over budget the oldest textures are evicted, the one
    // just released included: a texture over the budget on its own is never kept.
    void releaseTexture(MeshTextureRef texture);

    std::int64_t pooledBytes() const;
    std::size_t pooledCount() const;
    void purgeTexturePool();

private:
    TexturePool(Factory factory, Scheduler scheduler, std::function<void()> emptied);
    void purgeIfUnchanged(std::int64_t generation);
    void drop(std::vector<MeshTextureRef> textures) const;

    const Factory m_factory;
    const Scheduler m_scheduler;
    const std::function<void()> m_emptied;
    mutable std::mutex m_lock;
    std::vector<MeshTextureRef> m_textures; // oldest release first
    std::int64_t m_generation = 0;          // one more on every release
};
