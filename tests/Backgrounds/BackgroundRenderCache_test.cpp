/*
 * Pins down how a cache of rendered mesh pictures behaves under memory budgets, purges, shared
 * requests, failures and shutdown. FakeRenderer supplies the render function: it counts calls and
 * can hold a render at a semaphore, so a test can stop workers in the middle of a render and look
 * at the cache in that state. Pictures come back in two ways: image() returns one to its caller
 * directly, while requestImage() answers through the main thread's event loop, so a test must let
 * events run before it expects the answer. Equal cacheKey() values prove that two callers got one
 * shared picture.
 */
#include "Backgrounds/BackgroundRenderCache.h"
#include "PresetFixtures.h"
#include "support/WaitingAssertions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

namespace {

using Key = BackgroundRenderCache::Key;

// Renders a plain picture of the asked size, counting calls; can be held at a gate, or made to fail.
struct FakeRenderer {
    std::atomic<int> calls{0};
    std::atomic<bool> fails{false};
    // Set it before the first request: workers read this pointer without a lock.
    std::shared_ptr<QSemaphore> gate; // when set, every render waits for one release
    bool onlyWorkersWait = false;     // renders on the main thread pass the gate

    BackgroundRenderCache::RenderFunction function() {
        // The function keeps a pointer to this object, so the renderer must outlive the cache. The
        // tests declare it before the cache, which makes it the last of the two to be destroyed.
        return [this](const MeshDocument&, int width, int height) {
            // Counted before the gate, so a test can wait for the count to learn that a render has
            // begun and is being held.
            ++calls;
            if (gate && (!onlyWorkersWait || QThread::currentThread() != qApp->thread()))
                gate->acquire();
            if (fails)
                return QImage();
            QImage image(width, height, QImage::Format_RGB32);
            // The red level follows the call count: 30 on the third call, 4 on the 26th, as 260 %
            // 256 is 4.
            image.fill(QColor::fromRgb(calls * 10 % 256, 0, 0));
            return image;
        };
    }
};

// Waits for the workers first and runs events second, since the finished renders hand their
// answers to the main thread's event loop.
void settle(BackgroundRenderCache& cache) {
    cache.waitForRenders();
    QCoreApplication::processEvents();
}

// The picture an asynchronous request is answered with.
QImage requestAndWait(BackgroundRenderCache& cache, const QString& id, QSizeF size) {
    // The optional tells "no answer yet" from an answer with a null picture, which is what a
    // failed render gives.
    std::optional<QImage> answer;
    cache.requestImage(presetNamed(id), 4096, size, [&](const QImage& image) { answer = image; });
    becomesTrueWithin([&] { return answer.has_value(); });
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(QImage());
}

// Keeps the order of cachedKeys(), which runs from the least to the most recently used; several
// tests read recency from it.
QStringList idsOf(const std::vector<Key>& keys) {
    QStringList ids;
    for (const Key& key : keys)
        ids.append(key.id);
    return ids;
}

} // namespace

TEST(BackgroundRenderCacheKey, CapsTheLongerSideAndRounds) {
    struct Case {
        double cap, w, h;
        int width, height;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Both sides shrink by one factor: 5000 x 2500 under a cap of 4096 is scaled by 0.8192 to 4096
    // x 2048. Sides are rounded, 100.5 to 101, and are at least 1. A side that is not finite or is
    // negative also becomes 1, so infinity is not taken as the cap, and a bad width leaves the
    // height of 300 as it is.
    for (const Case& c :
         {Case{4096, 5000, 2500, 4096, 2048}, Case{4096, 0.4, 0.4, 1, 1}, Case{4096, 1280, 800, 1280, 800},
          Case{4096, 8192, 4096, 4096, 2048}, Case{320, 1280, 800, 320, 200}, Case{4096, 100.5, 0, 101, 1},
          Case{4096, nan, 300, 1, 300}, Case{4096, inf, -5, 1, 1}}) {
        const Key key = BackgroundRenderCache::makeKey("p", c.cap, QSizeF(c.w, c.h));
        EXPECT_EQ(key.width, c.width) << c.w << " x " << c.h;
        EXPECT_EQ(key.height, c.height) << c.w << " x " << c.h;
    }
    // The border between the two budget classes: 320 x 320 still counts as small, one more pixel
    // of width makes it large.
    EXPECT_FALSE(BackgroundRenderCache::makeKey("p", 4096, QSizeF(320, 320)).isLarge());
    EXPECT_TRUE(BackgroundRenderCache::makeKey("p", 4096, QSizeF(321, 320)).isLarge());
}

TEST(BackgroundRenderCacheBudgets, LargePicturesEvictTheLeastRecentlyUsed) {
    FakeRenderer renderer;
    BackgroundRenderCache cache(renderer.function());
    for (int i = 0; i < 12; ++i)
        cache.image(presetNamed(QString::number(i)), 4096, QSizeF(1280, 800));
    EXPECT_EQ(cache.cachedKeys().size(), 12u); // 12 x 4,096,000 bytes fit in 48 MiB
    // Using the oldest makes it recent, so the next store evicts the second oldest instead.
    EXPECT_FALSE(cache.cachedImage(presetNamed("0"), 4096, QSizeF(1280, 800)).isNull());
    // A thirteenth picture would bring the sum to 53,248,000 bytes, over the 50,331,648 of 48 MiB,
    // so one has to go.
    cache.image(presetNamed("12"), 4096, QSizeF(1280, 800));
    const QStringList ids = idsOf(cache.cachedKeys());
    EXPECT_EQ(ids.size(), 12);
    EXPECT_FALSE(ids.contains("1"));
    EXPECT_TRUE(ids.contains("0"));
    EXPECT_EQ(ids.back(), "12");
    // Twelve first renders and one for "12"; the cachedImage() lookup renders nothing.
    EXPECT_EQ(renderer.calls, 13);
}

TEST(BackgroundRenderCacheBudgets, TheNewestPictureStaysEvenOverBudget) {
    FakeRenderer renderer;
    BackgroundRenderCache cache(renderer.function());
    cache.image(presetNamed("huge"), 4096, QSizeF(4096, 4096)); // 64 MiB on its own
    EXPECT_EQ(idsOf(cache.cachedKeys()), QStringList{"huge"});
    // 640 x 400 is a large picture too and shares the budget with "huge". The sum is still over 48
    // MiB, but now "huge" is the older one and goes.
    cache.image(presetNamed("next"), 4096, QSizeF(640, 400));
    EXPECT_EQ(idsOf(cache.cachedKeys()), QStringList{"next"});
}

TEST(BackgroundRenderCacheBudgets, SmallAndLargePicturesKeepSeparateBudgets) {
    FakeRenderer renderer;
    BackgroundRenderCache cache(renderer.function());
    cache.image(presetNamed("big"), 4096, QSizeF(4096, 4096));
    // 820 thumbnails of 100 x 100 fill the 32 MiB small budget; the large picture is untouched.
    for (int i = 0; i < 840; ++i)
        cache.image(presetNamed(QString("t%1").arg(i)), 4096, QSizeF(100, 100));
    const QStringList ids = idsOf(cache.cachedKeys());
    EXPECT_TRUE(ids.contains("big"));
    EXPECT_EQ(ids.size(), 1 + 838); // 838 x 40,000 bytes is the most that fits in 32 MiB
    // 33,554,432 / 40,000 is 838.9, so of 840 stored thumbnails the two oldest, t0 and t1, were
    // evicted.
    EXPECT_FALSE(ids.contains("t0"));
    // Two pictures of 64 MiB cannot share the large budget, so "big2" pushes out "big" while the
    // number of thumbnails stays the same.
    cache.image(presetNamed("big2"), 4096, QSizeF(4096, 4096));
    EXPECT_EQ(idsOf(cache.cachedKeys()).size(), 1 + 838);
}

TEST(BackgroundRenderCachePurge, KeepsOnlyWhatTheCanvasShows) {
    FakeRenderer renderer;
    BackgroundRenderCache cache(renderer.function());
    cache.image(presetNamed("shown"), 4096, QSizeF(1280, 800));
    cache.image(presetNamed("shown"), 4096, QSizeF(640, 400));
    cache.image(presetNamed("other"), 4096, QSizeF(1280, 800));
    // A picture stays only if both preset and size match: "shown" at 640 x 400 goes as well as
    // "other".
    cache.purge({{presetNamed("shown"), QSizeF(1280, 800)}});
    ASSERT_EQ(cache.cachedKeys().size(), 1u);
    EXPECT_EQ(cache.cachedKeys()[0], (Key{"shown", 1280, 800}));
    cache.purge({});
    EXPECT_TRUE(cache.cachedKeys().empty());
}

TEST(BackgroundRenderCacheRequests, ConcurrentRequestsShareOneRenderAndAnswerOnTheMainThread) {
    FakeRenderer renderer;
    renderer.gate = std::make_shared<QSemaphore>();
    BackgroundRenderCache cache(renderer.function());
    std::vector<int> order;
    std::vector<qint64> keys;
    bool onMainThread = true;
    auto completion = [&](int tag) {
        // The tag must be copied, because the outer lambda's parameter is gone by the time the
        // completion runs; the variables taken by reference belong to the test and live longer.
        return [&, tag](const QImage& image) {
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
            order.push_back(tag);
            keys.push_back(image.cacheKey());
        };
    };
    cache.requestImage(presetNamed("p"), 4096, QSizeF(200, 100), completion(1));
    cache.requestImage(presetNamed("p"), 4096, QSizeF(200, 100), completion(2));
    EXPECT_TRUE(cache.isPending(Key{"p", 200, 100}));
    // One release would do for one shared render. The spare ones let a wrong second render finish
    // too, so that it shows in the count instead of hanging.
    renderer.gate->release(10);
    becomesTrueWithin([&] { return order.size() == 2; });
    EXPECT_EQ(renderer.calls, 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Copies of a QImage keep its cache key, so equal keys mean one picture was handed to both,
    // not two that look alike.
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_TRUE(onMainThread);
    EXPECT_FALSE(cache.isPending(Key{"p", 200, 100}));
}

TEST(BackgroundRenderCacheRequests, ACachedPictureStillAnswersLaterAndBecomesRecent) {
    FakeRenderer renderer;
    BackgroundRenderCache cache(renderer.function());
    cache.image(presetNamed("a"), 4096, QSizeF(400, 400));
    cache.image(presetNamed("b"), 4096, QSizeF(400, 400));
    bool answered = false;
    cache.requestImage(presetNamed("a"), 4096, QSizeF(400, 400),
                       [&](const QImage& image) { answered = !image.isNull(); });
    EXPECT_FALSE(answered); // never on the caller's stack
    // The request marks "a" as recent at once, before its answer has been delivered.
    EXPECT_EQ(idsOf(cache.cachedKeys()), (QStringList{"b", "a"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(answered);
    EXPECT_EQ(renderer.calls, 2);
}

TEST(BackgroundRenderCacheRequests, PrefetchRendersOnceAndLeavesRecencyAlone) {
    FakeRenderer renderer;
    BackgroundRenderCache cache(renderer.function());
    cache.image(presetNamed("a"), 4096, QSizeF(400, 400));
    cache.image(presetNamed("b"), 4096, QSizeF(400, 400));
    // A prefetch of a cached picture neither renders nor moves it, unlike requestImage(), so "a"
    // stays the older one.
    cache.prefetch(presetNamed("a"), QSizeF(400, 400));
    EXPECT_EQ(idsOf(cache.cachedKeys()), (QStringList{"a", "b"}));
    // No cap is passed here; prefetch applies 4096 itself, which halves 8192 x 4096 to 4096 x
    // 2048. The repeat finds the first render under way or done, so "c" adds a single call.
    cache.prefetch(presetNamed("c"), QSizeF(8192, 4096));
    cache.prefetch(presetNamed("c"), QSizeF(8192, 4096));
    settle(cache);
    EXPECT_EQ(renderer.calls, 3);
    EXPECT_EQ(cache.cachedKeys().back(), (Key{"c", 4096, 2048}));
    // The capped render serves a request at the capped size.
    EXPECT_FALSE(cache.cachedImage(presetNamed("c"), 4096, QSizeF(4096, 2048)).isNull());
}

TEST(BackgroundRenderCacheFailures, AFailedRenderIsNotCachedAndIsTriedAgain) {
    FakeRenderer renderer;
    renderer.fails = true;
    BackgroundRenderCache cache(renderer.function());
    EXPECT_TRUE(cache.image(presetNamed("p"), 4096, QSizeF(300, 200)).isNull());
    EXPECT_TRUE(requestAndWait(cache, "p", QSizeF(300, 200)).isNull());
    EXPECT_TRUE(cache.cachedKeys().empty());
    EXPECT_FALSE(cache.isPending(Key{"p", 300, 200}));

    renderer.fails = false;
    EXPECT_FALSE(cache.image(presetNamed("p"), 4096, QSizeF(300, 200)).isNull());
    // The failed synchronous try, the failed asynchronous one and the success: a failure is not
    // remembered, so each try renders anew.
    EXPECT_EQ(renderer.calls, 3);
    EXPECT_EQ(cache.cachedKeys().size(), 1u);
}

TEST(BackgroundRenderCacheRequests, ASynchronousRequestJoinsTheRunningRender) {
    FakeRenderer renderer;
    renderer.gate = std::make_shared<QSemaphore>();
    // With this, a second render on the main thread would pass the gate and show up as a second
    // call, not as a hang.
    renderer.onlyWorkersWait = true;
    BackgroundRenderCache cache(renderer.function());
    QImage delivered;
    cache.requestImage(presetNamed("p"), 4096, QSizeF(200, 100),
                       [&](const QImage& image) { delivered = image; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return renderer.calls == 1; })); // held at the gate
    // The gate opens a moment after this thread asks; had it rendered on its own, it would not wait.
    std::thread opener([&] {
        QThread::msleep(50);
        // Exactly one release, for the one render the worker is holding.
        renderer.gate->release(1);
    });
    const QImage now = cache.image(presetNamed("p"), 4096, QSizeF(200, 100));
    opener.join();
    // image() has already returned the picture, but the answer to the earlier request still needs
    // the event loop.
    becomesTrueWithin([&] { return !delivered.isNull(); });
    EXPECT_EQ(renderer.calls, 1);
    EXPECT_EQ(delivered.cacheKey(), now.cacheKey());
    EXPECT_EQ(cache.cachedImage(presetNamed("p"), 4096, QSizeF(200, 100)).cacheKey(), now.cacheKey());
}

TEST(BackgroundRenderCacheRequests, ASynchronousRequestRendersAQueuedOneAndAnswersItsWaiters) {
    FakeRenderer renderer;
    renderer.gate = std::make_shared<QSemaphore>();
    renderer.onlyWorkersWait = true;
    BackgroundRenderCache cache(renderer.function());
    // Every worker is busy, so the request for "p" waits in the queue.
    const int workers = cache.workerCount();
    for (int i = 0; i < workers; ++i)
        cache.requestImage(presetNamed(QStringLiteral("busy%1").arg(i)), 64, QSizeF(8, 8),
                           [](const QImage&) {});
    // Each request has its own id, so none are shared and the count reaches the number of workers
    // only when all of them are held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return renderer.calls == workers; }));
    QImage delivered;
    cache.requestImage(presetNamed("p"), 4096, QSizeF(200, 100),
                       [&](const QImage& image) { delivered = image; });
    // The main thread passes the gate, so it can take over the queued render and make the picture
    // itself while the workers stay held.
    const QImage now = cache.image(presetNamed("p"), 4096, QSizeF(200, 100));
    // The waiter is answered before any worker is released, so its answer can only come from the
    // render on this thread.
    becomesTrueWithin([&] { return !delivered.isNull(); });
    EXPECT_EQ(delivered.cacheKey(), now.cacheKey());
    EXPECT_FALSE(cache.isPending(Key{"p", 200, 100}));
    // One release for each held render and none for the queued "p", which must not render again.
    renderer.gate->release(workers);
    settle(cache);
    // The queued render, once a worker reached it, found its work done.
    EXPECT_EQ(renderer.calls, workers + 1);
    EXPECT_EQ(cache.cachedImage(presetNamed("p"), 4096, QSizeF(200, 100)).cacheKey(), now.cacheKey());
}

TEST(BackgroundRenderCacheFailures, ARenderThatThrowsAnswersWithNothingAndLeavesTheKeyFree) {
    std::atomic<int> calls{0};
    BackgroundRenderCache cache([&](const MeshDocument&, int, int) -> QImage {
        ++calls;
        throw std::bad_alloc();
    });
    // On a worker the exception becomes a null answer; in image() below it reaches the caller.
    // Either way the key must not stay pending, or later requests would join a render that is no
    // longer running.
    EXPECT_TRUE(requestAndWait(cache, "p", QSizeF(300, 200)).isNull());
    EXPECT_FALSE(cache.isPending(Key{"p", 300, 200}));
    EXPECT_THROW(cache.image(presetNamed("p"), 4096, QSizeF(300, 200)), std::bad_alloc);
    EXPECT_FALSE(cache.isPending(Key{"p", 300, 200}));
    EXPECT_EQ(calls, 2);
}

TEST(BackgroundRenderCache, AtShutDownWaitingRendersNeverStartAndRunningOnesFinishFirst) {
    FakeRenderer renderer;
    renderer.gate = std::make_shared<QSemaphore>(0);
    auto cache = std::make_unique<BackgroundRenderCache>(renderer.function());
    std::atomic<int> delivered{0};
    const int asked = 4 * cache->workerCount() + 8; // more than the pool runs at once
    for (int i = 0; i < asked; ++i)
        cache->requestImage(presetNamed(QStringLiteral("p%1").arg(i)), 64, QSizeF(8, 8),
                            [&](const QImage&) { ++delivered; });
    // Every worker holds a render at the gate; the rest wait in the queue.
    const int workers = cache->workerCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return renderer.calls == workers; }));

    // shutDown() blocks until the running renders end, and those wait for a gate that this thread
    // opens. It therefore needs a thread of its own, or the test would lock up.
    std::thread ending([&] { cache->shutDown(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache->isShutDown(); }));
    // Read while the renders are still held, after the cache has marked itself as shut down, so
    // the count cannot grow from finishing work.
    const int running = renderer.calls;
    // Enough releases for every request, so a waiting render that started by mistake would run
    // through and raise the count.
    renderer.gate->release(asked);
    ending.join();
    // Only the renders already running when the end came were made; nothing runs any more.
    EXPECT_EQ(running, workers);
    EXPECT_EQ(renderer.calls, running);
    // A request after the end is accepted but starts no render, as the unchanged count below
    // shows.
    cache->requestImage(presetNamed(QStringLiteral("late")), 64, QSizeF(8, 8),
                        [&](const QImage&) { ++delivered; });
    cache.reset();
    EXPECT_EQ(renderer.calls, running);
    QCoreApplication::processEvents(); // the finished renders' answers
}
