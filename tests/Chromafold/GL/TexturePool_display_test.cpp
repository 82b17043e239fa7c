// The texture pool's budget, eviction order and delayed purge, with textures that hold no GL
// object and a clock the test moves by hand.
#include "Chromafold/GL/TexturePool.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using namespace std::chrono_literals;

// Runs the pool's delayed purges when the test moves time past their deadlines.
class ManualScheduler {
public:
    // The returned function keeps a pointer to this scheduler, so the scheduler must outlive every
    // pool that may still call it. Deadlines count from the test's time: a delay of 2000 ms asked
    // for at 1500 ms falls due at 3500 ms.
    TexturePool::Scheduler scheduler() {
        return [this](std::chrono::milliseconds delay, std::function<void()> task) {
            m_tasks.emplace(m_now + delay, std::move(task));
        };
    }
    // Runs what is due up to and including the given time, earliest first. The clock stands at a
    // task's own deadline while it runs, so a task that schedules another gets a delay counted
    // from that moment and not from the final time.
    void advanceTo(std::chrono::milliseconds time) {
        while (!m_tasks.empty() && m_tasks.begin()->first <= time) {
            // The task is moved out and its entry erased before it runs, because it may schedule
            // another and so change the map. The deadline has to be read before the erase.
            auto task = std::move(m_tasks.begin()->second);
            m_now = m_tasks.begin()->first;
            m_tasks.erase(m_tasks.begin());
            task();
        }
        // Set even when nothing was due, so that later releases are timed from here.
        m_now = time;
    }

private:
    std::chrono::milliseconds m_now{0};
    // A multimap, since two releases at the same moment give equal deadlines; a plain map would
    // drop the second task.
    std::multimap<std::chrono::milliseconds, std::function<void()>> m_tasks;
};

// Each test builds its pool as a local variable, so the pool goes before the clock and the
// counters that its callbacks refer to.
class TexturePoolTest : public ::testing::Test {
protected:
    std::shared_ptr<TexturePool> makePool() {
        return TexturePool::make(
            [this](int width, int height, MeshPixelFormat format) {
                // Counts only textures really created; a reused one leaves it unchanged, which is
                // how the tests tell the two apart.
                ++made;
                return std::make_shared<MeshTexture>(MeshTexture{0, width, height, format});
            },
            clock.scheduler(),
            [this] {
                ++emptied;
                // Looked up inside the callback, so it records whether the texture was already
                // gone at that moment, not merely by the end of the test.
                droppedBeforeEmptied = watched.expired();
            });
    }
    ManualScheduler clock;
    int made = 0;
    int emptied = 0;
    // A pooled texture, and whether it was gone when the pool said it had emptied.
    std::weak_ptr<MeshTexture> watched;
    bool droppedBeforeEmptied = false;
};

// Sizes in the tests follow from the formats: 8 bytes a pixel for wide, 4 for narrow.
constexpr MeshPixelFormat wide = MeshPixelFormat::rgba16Unorm;
constexpr MeshPixelFormat narrow = MeshPixelFormat::rgba8Unorm;

} // namespace

TEST_F(TexturePoolTest, ATextureOverTheBudgetOnItsOwnIsNotKept) {
    auto pool = makePool();
    // 4096 * 4096 * 8 bytes is far over the budget of 48 MiB, so the texture is let go at once.
    pool->releaseTexture(pool->acquireTexture(4096, 4096, wide)); // 128 MiB
    EXPECT_EQ(pool->pooledCount(), 0u);
    EXPECT_EQ(pool->pooledBytes(), 0);
}

TEST_F(TexturePoolTest, EvictsTheOldestWhileOverBudget) {
    auto pool = makePool();
    // 20 MiB each: a third one takes the pool to 60 MiB, so the oldest goes.
    MeshTextureRef first = pool->acquireTexture(2560, 2048, narrow);
    // All three are acquired before any is released; otherwise the pool would hand the same
    // texture out again.
    MeshTextureRef second = pool->acquireTexture(2560, 2048, narrow);
    MeshTextureRef third = pool->acquireTexture(2560, 2048, narrow);
    // A plain pointer for comparing later, as the reference itself is moved into the pool.
    MeshTexture* secondRaw = second.get();
    pool->releaseTexture(std::move(first));
    pool->releaseTexture(std::move(second));
    EXPECT_EQ(pool->pooledBytes(), 40 * 1024 * 1024);
    pool->releaseTexture(std::move(third));
    EXPECT_EQ(pool->pooledCount(), 2u);
    EXPECT_EQ(pool->pooledBytes(), 40 * 1024 * 1024);
    EXPECT_EQ(pool->acquireTexture(2560, 2048, narrow).get(),
              secondRaw); // the oldest left is handed out first
}

TEST_F(TexturePoolTest, ExactlyTheBudgetIsKept) {
    auto pool = makePool();
    MeshTextureRef a = pool->acquireTexture(2048, 1536, wide); // 24 MiB
    MeshTextureRef b = pool->acquireTexture(2048, 1536, wide);
    // 24 + 24 MiB is exactly the budget: eviction starts above it, not at it.
    pool->releaseTexture(std::move(a));
    pool->releaseTexture(std::move(b));
    EXPECT_EQ(pool->pooledBytes(), TexturePool::budget);
    EXPECT_EQ(pool->pooledCount(), 2u);
}

TEST_F(TexturePoolTest, AcquireMatchesSizeAndFormat) {
    auto pool = makePool();
    MeshTextureRef older = pool->acquireTexture(64, 32, wide);
    MeshTextureRef newer = pool->acquireTexture(64, 32, wide);
    MeshTexture* olderRaw = older.get();
    pool->releaseTexture(std::move(older));
    pool->releaseTexture(std::move(newer));
    // Neither texture was in the pool when the other was acquired, so two had to be made. The
    // counts below build on this.
    ASSERT_EQ(made, 2);

    MeshTextureRef other = pool->acquireTexture(64, 32, narrow); // same size, other format: a new one
    EXPECT_EQ(made, 3);
    EXPECT_EQ(other->format, narrow);
    EXPECT_EQ(pool->pooledCount(), 2u);
    MeshTextureRef again = pool->acquireTexture(64, 32, wide); // two match: the older one
    EXPECT_EQ(again.get(), olderRaw);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool->pooledCount(), 1u);
}

TEST_F(TexturePoolTest, EmptiesTwoSecondsAfterTheLastRelease) {
    auto pool = makePool();
    pool->releaseTexture(pool->acquireTexture(16, 16, wide));
    clock.advanceTo(1500ms);
    // Moves the deadline from 2000 ms to 1500 + 2000 = 3500 ms. The task from the first release
    // still comes due at 2000 ms and must leave the pool alone.
    pool->releaseTexture(pool->acquireTexture(8, 8, wide));
    clock.advanceTo(2000ms);
    EXPECT_EQ(pool->pooledCount(), 2u) << "a release at 1.5 s postpones the purge";
    clock.advanceTo(3499ms);
    EXPECT_EQ(pool->pooledCount(), 2u);
    clock.advanceTo(3500ms);
    EXPECT_EQ(pool->pooledCount(), 0u);
}

TEST_F(TexturePoolTest, AcquiringDoesNotPostponeThePurge) {
    auto pool = makePool();
    MeshTextureRef a = pool->acquireTexture(16, 16, wide);
    MeshTextureRef b = pool->acquireTexture(16, 16, wide);
    pool->releaseTexture(std::move(a));
    pool->releaseTexture(std::move(b));
    clock.advanceTo(1000ms);
    // Taking a texture at 1000 ms leaves the deadline at 2000 ms, where the one still pooled is
    // dropped.
    MeshTextureRef taken = pool->acquireTexture(16, 16, wide);
    EXPECT_EQ(pool->pooledCount(), 1u);
    clock.advanceTo(2000ms);
    EXPECT_EQ(pool->pooledCount(), 0u);
}

TEST_F(TexturePoolTest, PurgeDropsOnlyThePoolsReferences) {
    auto pool = makePool();
    MeshTextureRef inUse = pool->acquireTexture(32, 32, wide);
    pool->releaseTexture(pool->acquireTexture(16, 16, wide));
    pool->purgeTexturePool();
    EXPECT_EQ(pool->pooledBytes(), 0);
    // The test holds the only reference: the pool keeps none to textures that are handed out, so a
    // purge cannot take them away.
    EXPECT_EQ(inUse.use_count(), 1);
    EXPECT_EQ(inUse->width, 32);
    EXPECT_TRUE(pool->acquireTexture(16, 16, wide)); // made anew

    // A purge still pending when the pool is gone does nothing.
    pool->releaseTexture(std::move(inUse));
    pool.reset();
    // 10 s is well past the 2 s delay, so the waiting tasks do run here, after the pool has been
    // destroyed.
    clock.advanceTo(10s);
}

TEST_F(TexturePoolTest, SaysSoAfterEachEmptyingThatDroppedTextures) {
    auto pool = makePool();
    pool->purgeTexturePool();
    EXPECT_EQ(emptied, 0) << "nothing was pooled";
    const auto pool16 = [&] {
        MeshTextureRef texture = pool->acquireTexture(16, 16, wide);
        // A weak reference, so that watching the texture does not keep it alive. After the move
        // the pool is its only owner.
        watched = texture;
        pool->releaseTexture(std::move(texture));
    };
    pool16();
    pool->purgeTexturePool();
    EXPECT_EQ(emptied, 1);
    EXPECT_TRUE(droppedBeforeEmptied);
    pool16();
    // Cleared so that the purge by the clock has to set it again.
    droppedBeforeEmptied = false;
    clock.advanceTo(2000ms);
    // However many tasks fall due by 2000 ms, one emptying is reported once.
    EXPECT_EQ(emptied, 2) << "the purge two seconds after the last release";
    EXPECT_TRUE(droppedBeforeEmptied);
}
