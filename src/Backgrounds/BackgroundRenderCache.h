#pragma once

#include "Backgrounds/BackgroundPreset.h"

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// The process-wide store of rendered preset pictures. Renders are kept for reuse within two byte
// budgets (large pictures 48 MiB, small ones of at most 320 x 320 pixels 32 MiB), the least
// recently used going first; the newest picture of each class always stays. Asynchronous requests
// render on a pool of their own, one render per key however many callers ask, and answer on the
// main thread. A synchronous request for a key already on its way joins that render: it waits for
// one that is running, and renders one still queued itself. One lock guards the tables; it is
// never held while rendering or calling back.
//
// A render that fails (the renderer gives no picture) is not cached: every caller of that render
// gets a null image and the next request tries again.
class BackgroundRenderCache {
public:
    using Completion = std::function<void(const QImage&)>;
    using RenderFunction = std::function<QImage(const MeshDocument&, int width, int height)>;

    struct Key {
        QString id;
        int width = 1;
        int height = 1;

        qint64 bytes() const { return qint64(width) * height * 4; }
        bool isLarge() const { return qint64(width) * height > smallPixelLimit; }
        friend bool operator==(const Key&, const Key&) = default;
    };

    static constexpr qint64 smallPixelLimit = 320 * 320;
    static constexpr qint64 largeBudget = 48ll * 1024 * 1024;
    static constexpr qint64 smallBudget = 32ll * 1024 * 1024;
    static constexpr double fullSizeCap = 4096;

    // The renderer is MeshRenderer::renderImage, small pictures on the CPU, unless a test gives its own.
    explicit BackgroundRenderCache(RenderFunction render = {});
    ~BackgroundRenderCache(); // waits for renders in progress
    BackgroundRenderCache(const BackgroundRenderCache&) = delete;
    BackgroundRenderCache& operator=(const BackgroundRenderCache&) = delete;

    static BackgroundRenderCache& shared();

    // The pixel size a request is rendered at: the wanted size scaled down so that its longer side
    // is at most cap, rounded, each side at least 1. A size that is not finite counts as 1.
    static Key makeKey(const QString& id, double cap, QSizeF size);

    // The cached picture or a null image; never renders. A hit becomes the most recently used.
    QImage cachedImage(const BackgroundPreset& preset, double cap, QSizeF size);
    // The cached picture, rendered on the calling thread when missing, or the picture of the render
    // of that key already running; null when the render fails.
    QImage image(const BackgroundPreset& preset, double cap, QSizeF size);
    // The completion gets the picture later on the main thread, never before this returns.
    void requestImage(const BackgroundPreset& preset, double cap, QSizeF size, Completion completion);
    // Renders in the background at the full-size cap unless the key is cached or on its way.
    void prefetch(const BackgroundPreset& preset, QSizeF size);
    // Drops every picture but those of the listed presets at those sizes (full-size cap).
    void purge(const std::vector<std::pair<BackgroundPreset, QSizeF>>& keep);
    // Makes the GPU renderer exist before the first background needs it; returns at once.
    static void warmUp();

    // For tests and the memory readout: what is cached, oldest first, and waiting.
    std::vector<Key> cachedKeys() const;
    bool isPending(const Key& key) const;
    // The last key a caller of image() waited for, rendering it or joining its render.
    std::optional<Key> lastWaitedFor() const;
    // How many renders run at once; the rest wait in the queue.
    int workerCount() const { return m_queue.maxThreadCount(); }
    // Blocks until the pool is idle (the deliveries may still be queued on the main thread).
    void waitForRenders();
    // For the application's end: renders not yet started never start, nor do later ones, and this
    // returns once the running ones are done, so that none outlives the application object. The
    // shared cache does it as the application object goes away.
    void shutDown();
    bool isShutDown() const { return m_shutDown.load(); }

private:
    struct Job; // one render of a key, queued or running

    QImage render(const BackgroundPreset& preset, const Key& key) const;
    QImage run(const BackgroundPreset& preset, const Key& key, const std::shared_ptr<Job>& job);
    std::vector<Completion> finish(const QImage& image, const Key& key);
    void touch(const Key& key);
    void evict(bool large, qint64 budget);
    static void deliver(std::vector<Completion> completions, const QImage& image);

    RenderFunction m_render;
    mutable std::mutex m_lock;
    QHash<Key, QImage> m_images;
    std::vector<Key> m_order; // least recently used first
    QHash<Key, std::vector<Completion>> m_waiters;
    QHash<Key, std::shared_ptr<Job>> m_jobs;
    std::atomic<bool> m_shutDown{false};
    std::optional<Key> m_lastWaitedFor;
    QThreadPool m_queue;
};

size_t qHash(const BackgroundRenderCache::Key& key, size_t seed = 0);
