#include "Backgrounds/BackgroundRenderCache.h"

#include "Chromafold/GpuMeshRenderer.h"
#include "Chromafold/MeshRenderer.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <future>
#include <tbb/task_arena.h>

namespace {

// Rounds halves away from zero and keeps at least 1; anything not finite counts as 1.
int pixelSide(double v) {
    if (!std::isfinite(v))
        return 1;
    return int(std::clamp(std::round(v), 1.0, double(1 << 30)));
}

template <typename T> void removeAll(std::vector<T>& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Each render already spreads its rows over every core; a few at once keep the queue moving.
int renderWorkers() {
    return std::max(2, QThread::idealThreadCount() / 2);
}

// Renders spread their rows over an arena of their own. A thread that waits for its own parallel
// work (the GUI thread blurring a shadow while it paints) then takes on none of a render's rows,
// which would hold it for much of a large render; and at low priority a render leaves the cores to
// that work first. A thread finding every place of the arena taken waits for one, so there are
// places for all the pool's renders and two callers of their own (the GUI thread, an export), even
// where the machine has fewer cores. The places beyond the machine's own workers are kept for such
// callers: oneTBB never gives an arena more workers than cores less one, and says so on standard
// error when asked for more.
tbb::task_arena& renderArena() {
    static tbb::task_arena arena = [] {
        const int cores = std::max(1, QThread::idealThreadCount());
        const int places = std::max(cores, renderWorkers() + 2);
        return tbb::task_arena(places, places - (cores - 1), tbb::task_arena::priority::low);
    }();
    return arena;
}

} // namespace

size_t qHash(const BackgroundRenderCache::Key& key, size_t seed) {
    return qHashMulti(seed, key.id, key.width, key.height);
}

BackgroundRenderCache::BackgroundRenderCache(RenderFunction render) : m_render(std::move(render)) {
    if (!m_render) {
        m_render = [](const MeshDocument& document, int width, int height) {
            // A small picture costs the CPU less than a round trip to the GPU, and far less than
            // starting OpenGL: swatches and on-screen placeholders never wait for a GL context.
            if (!Key{QString(), width, height}.isLarge()) {
                const std::optional<MeshFrame> frame = MeshRenderer::render(document, width, height);
                return frame ? frame->toImage() : QImage();
            }
            return MeshRenderer::renderImage(document, width, height);
        };
    }
    m_queue.setObjectName(QStringLiteral("vistrola.background-render"));
    m_queue.setMaxThreadCount(renderWorkers());
}

BackgroundRenderCache::~BackgroundRenderCache() {
    m_queue.waitForDone();
}

BackgroundRenderCache& BackgroundRenderCache::shared() {
    static BackgroundRenderCache* cache = [] {
        // Lives until the process ends, but renders nothing once the application object goes.
        auto* made = new BackgroundRenderCache;
        qAddPostRoutine([] { shared().shutDown(); });
        return made;
    }();
    return *cache;
}

BackgroundRenderCache::Key BackgroundRenderCache::makeKey(const QString& id, double cap, QSizeF size) {
    double w = size.width();
    double h = size.height();
    if (!std::isfinite(w) || w < 0)
        w = 1;
    if (!std::isfinite(h) || h < 0)
        h = 1;
    if (!std::isfinite(cap) || cap < 1)
        cap = 1;
    const double s = std::min(cap / std::max({w, h, 1.0}), 1.0);
    return Key{id, pixelSide(w * s), pixelSide(h * s)};
}

void BackgroundRenderCache::touch(const Key& key) {
    if (!m_order.empty() && m_order.back() == key)
        return;
    removeAll(m_order, key);
    m_order.push_back(key);
}

QImage BackgroundRenderCache::cachedImage(const BackgroundPreset& preset, double cap, QSizeF size) {
    const Key key = makeKey(preset.id, cap, size);
    std::lock_guard lock(m_lock);
    const auto it = m_images.constFind(key);
    if (it == m_images.constEnd())
        return {};
    touch(key);
    return *it;
}

QImage BackgroundRenderCache::render(const BackgroundPreset& preset, const Key& key) const {
    QImage image;
    renderArena().execute([&] { image = m_render(preset.document, key.width, key.height); });
    if (image.isNull() || image.width() != key.width || image.height() != key.height)
        return {};
    return image;
}

struct BackgroundRenderCache::Job {
    bool started = false;
    std::promise<QImage> done;
    std::shared_future<QImage> result = done.get_future().share();
};

// Caches a picture, ends the key's render and hands back the asynchronous requests waiting for it.
std::vector<BackgroundRenderCache::Completion> BackgroundRenderCache::finish(const QImage& image,
                                                                             const Key& key) {
    std::lock_guard lock(m_lock);
    m_jobs.remove(key);
    std::vector<Completion> completions = m_waiters.take(key);
    if (image.isNull())
        return completions;
    m_images.insert(key, image);
    removeAll(m_order, key);
    m_order.push_back(key);
    evict(true, largeBudget);
    evict(false, smallBudget);
    return completions;
}

QImage BackgroundRenderCache::run(const BackgroundPreset& preset, const Key& key,
                                  const std::shared_ptr<Job>& job) {
    QImage image;
    try {
        image = render(preset, key);
    } catch (...) {
        // Whoever joined this render must not wait for good.
        job->done.set_exception(std::current_exception());
        deliver(finish(QImage(), key), QImage());
        throw;
    }
    std::vector<Completion> completions = finish(image, key);
    job->done.set_value(image);
    deliver(std::move(completions), image);
    return image;
}

void BackgroundRenderCache::evict(bool large, qint64 budget) {
    std::vector<Key> candidates;
    qint64 total = 0;
    for (const Key& key : m_order) {
        if (key.isLarge() == large) {
            candidates.push_back(key);
            total += key.bytes();
        }
    }
    for (size_t i = 0; total > budget && candidates.size() - i >= 2; ++i) {
        const Key& oldest = candidates[i];
        total -= oldest.bytes();
        m_images.remove(oldest);
        removeAll(m_order, oldest);
    }
}

void BackgroundRenderCache::deliver(std::vector<Completion> completions, const QImage& image) {
    if (completions.empty() || QCoreApplication::instance() == nullptr)
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [completions = std::move(completions), image] {
            for (const Completion& completion : completions)
                completion(image);
        },
        Qt::QueuedConnection);
}

QImage BackgroundRenderCache::image(const BackgroundPreset& preset, double cap, QSizeF size) {
    const Key key = makeKey(preset.id, cap, size);
    std::shared_ptr<Job> job;
    bool joined = false;
    {
        std::lock_guard lock(m_lock);
        if (const auto it = m_images.constFind(key); it != m_images.constEnd()) {
            touch(key);
            return *it;
        }
        job = m_jobs.value(key);
        if (!job) {
            job = std::make_shared<Job>();
            m_jobs.insert(key, job);
        }
        joined = job->started;
        job->started = true;
        m_lastWaitedFor = key;
    }
    return joined ? job->result.get() : run(preset, key, job);
}

std::optional<BackgroundRenderCache::Key> BackgroundRenderCache::lastWaitedFor() const {
    std::lock_guard lock(m_lock);
    return m_lastWaitedFor;
}

void BackgroundRenderCache::requestImage(const BackgroundPreset& preset, double cap, QSizeF size,
                                         Completion completion) {
    const Key key = makeKey(preset.id, cap, size);
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(m_lock);
        if (const auto it = m_images.constFind(key); it != m_images.constEnd()) {
            touch(key);
            deliver({std::move(completion)}, *it);
            return;
        }
        m_waiters[key].push_back(std::move(completion));
        if (m_jobs.contains(key))
            return;
        job = std::make_shared<Job>();
        m_jobs.insert(key, job);
    }
    if (m_shutDown)
        return;
    m_queue.start([this, preset, key, job] {
        if (m_shutDown)
            return;
        {
            // A synchronous request may have taken the render over while it waited here.
            std::lock_guard lock(m_lock);
            if (job->started)
                return;
            job->started = true;
        }
        try {
            run(preset, key, job);
        } catch (...) {
            // Out of memory, say: the waiting requests got a null picture, as for a failed render.
        }
    });
}

void BackgroundRenderCache::prefetch(const BackgroundPreset& preset, QSizeF size) {
    const Key key = makeKey(preset.id, fullSizeCap, size);
    {
        std::lock_guard lock(m_lock);
        if (m_images.contains(key) || m_jobs.contains(key))
            return;
    }
    requestImage(preset, fullSizeCap, size, [](const QImage&) {});
}

void BackgroundRenderCache::purge(const std::vector<std::pair<BackgroundPreset, QSizeF>>& keep) {
    std::vector<Key> kept;
    for (const auto& [preset, size] : keep)
        kept.push_back(makeKey(preset.id, fullSizeCap, size));
    auto isKept = [&](const Key& key) { return std::find(kept.begin(), kept.end(), key) != kept.end(); };
    std::lock_guard lock(m_lock);
    for (auto it = m_images.begin(); it != m_images.end();) {
        it = isKept(it.key()) ? std::next(it) : m_images.erase(it);
    }
    m_order.erase(
        std::remove_if(m_order.begin(), m_order.end(), [&](const Key& key) { return !isKept(key); }),
        m_order.end());
}

void BackgroundRenderCache::warmUp() {
    QThreadPool::globalInstance()->start([] { sharedGpuMeshRenderer(); });
}

std::vector<BackgroundRenderCache::Key> BackgroundRenderCache::cachedKeys() const {
    std::lock_guard lock(m_lock);
    return m_order;
}

bool BackgroundRenderCache::isPending(const Key& key) const {
    std::lock_guard lock(m_lock);
    return m_jobs.contains(key);
}

void BackgroundRenderCache::shutDown() {
    m_shutDown = true;
    m_queue.clear();
    m_queue.waitForDone();
}

void BackgroundRenderCache::waitForRenders() {
    m_queue.waitForDone();
}
