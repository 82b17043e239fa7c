#include "Chromafold/MeshFrame.h"
#include "Rendering/Caches/IdleMemoryRelease.h"
#include "support/FakeViewTimers.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t width = 64;
constexpr std::int64_t height = 40;
constexpr std::size_t frameBytes = std::size_t(width * height * 3) * sizeof(float);

// The render buffers a drag leaves behind: frames of the canvas's size and of other sizes (the
// thumbnails and previews it passed by), all handed back to the pool.
void leaveRenderBuffers() {
    MeshFrame::emptyPool();
    std::vector<MeshFrame> frames;
    for (int i = 0; i < 4; ++i) {
        frames.emplace_back(width, height, MeshFrame::uninitialized);
        frames.emplace_back(16 + i, 9, MeshFrame::uninitialized);
        frames.emplace_back(width * 3, height * 3, MeshFrame::uninitialized);
    }
}

class IdleMemoryReleaseTest : public testing::Test {
protected:
    void SetUp() override {
        m_limit = MeshFrame::poolLimit();
        MeshFrame::setPoolLimit(std::size_t(64) << 20);
        leaveRenderBuffers();
        m_held = MeshFrame::pooledBytes();
        ASSERT_GT(m_held, 4 * frameBytes);
    }
    void TearDown() override {
        MeshFrame::emptyPool();
        MeshFrame::setPoolLimit(m_limit);
    }

    FakeClock clock;
    bool dragging = false;
    IdleMemoryRelease release{[this] { return dragging; }, [] { MeshFrame::trimPool(width, height, 2); },
                              clock.factory()};
    std::size_t m_held = 0;

private:
    std::size_t m_limit = 0;
};

TEST_F(IdleMemoryReleaseTest, ThePoolKeepsWhatTheNextRendersNeedOnceWorkHasRested) {
    release.noteWork();
    clock.advance(IdleMemoryRelease::delayMilliseconds - 1);
    EXPECT_EQ(MeshFrame::pooledBytes(), m_held) << "released before the work rested";
    clock.advance(1);
    EXPECT_EQ(MeshFrame::pooledBytes(), 2 * frameBytes) << "two frames of the current size stay";
    // They are the ones a render at that size takes.
    const std::size_t before = MeshFrame::pooledBytes();
    { const MeshFrame reused(width, height, MeshFrame::uninitialized); }
    EXPECT_EQ(MeshFrame::pooledBytes(), before);
}

TEST_F(IdleMemoryReleaseTest, LaterWorkPostponesTheRelease) {
    release.noteWork();
    clock.advance(3000);
    release.noteWork();
    clock.advance(IdleMemoryRelease::delayMilliseconds - 1);
    EXPECT_EQ(MeshFrame::pooledBytes(), m_held);
    clock.advance(1);
    EXPECT_EQ(MeshFrame::pooledBytes(), 2 * frameBytes);
}

TEST_F(IdleMemoryReleaseTest, EditsThatComeBackSoonAfterAReleasePutTheNextOneOffLonger) {
    const int wait = IdleMemoryRelease::delayMilliseconds;
    const auto workLeavingBuffers = [&](bool repeats = true) {
        leaveRenderBuffers();
        release.noteWork(repeats);
    };
    workLeavingBuffers();
    clock.advance(wait);
    ASSERT_EQ(MeshFrame::pooledBytes(), 2 * frameBytes);
    // Presses a little further apart than the wait: each after the first finds the release done.
    for (const int longer : {2 * wait, 4 * wait, 8 * wait, IdleMemoryRelease::longestDelayMilliseconds}) {
        clock.advance(wait / 5);
        workLeavingBuffers();
        clock.advance(longer - 1);
        EXPECT_EQ(MeshFrame::pooledBytes(), m_held) << "put off to " << longer << " ms";
        clock.advance(1);
        EXPECT_EQ(MeshFrame::pooledBytes(), 2 * frameBytes) << "released after " << longer << " ms";
    }
    // Once a wait after a release passes without work, the next release follows the short wait.
    clock.advance(IdleMemoryRelease::longestDelayMilliseconds);
    workLeavingBuffers();
    clock.advance(wait);
    EXPECT_EQ(MeshFrame::pooledBytes(), 2 * frameBytes);
    // Other work (a slider) soon after a release gets the short wait too, even after edits.
    clock.advance(wait / 5);
    workLeavingBuffers();
    EXPECT_EQ(release.delay(), 2 * wait);
    clock.advance(wait / 5);
    workLeavingBuffers(false);
    clock.advance(wait);
    EXPECT_EQ(MeshFrame::pooledBytes(), 2 * frameBytes);
}

TEST_F(IdleMemoryReleaseTest, NothingIsReleasedWhileASliderIsHeld) {
    dragging = true;
    release.noteWork();
    clock.advance(6 * IdleMemoryRelease::delayMilliseconds);
    EXPECT_EQ(MeshFrame::pooledBytes(), m_held) << "a held slider renders again at once";
    EXPECT_TRUE(release.isPending());
    dragging = false;
    clock.advance(IdleMemoryRelease::delayMilliseconds);
    EXPECT_EQ(MeshFrame::pooledBytes(), 2 * frameBytes);
    EXPECT_FALSE(release.isPending());
}

TEST_F(IdleMemoryReleaseTest, WorkEndingAsideReleasesAtOnceUnlessASliderIsHeld) {
    release.noteWork();
    clock.advance(IdleMemoryRelease::delayMilliseconds);
    { const MeshFrame late(16, 9, MeshFrame::uninitialized); }
    // A render that was under way when work rested lands: its buffers go at once.
    release.noteLateWork();
    EXPECT_EQ(MeshFrame::pooledBytes(), 2 * frameBytes);
    EXPECT_FALSE(release.isPending());

    // One landing before the release that is due goes at once too, and the release still comes.
    release.noteWork();
    { const MeshFrame late(16, 9, MeshFrame::uninitialized); }
    release.noteLateWork();
    EXPECT_EQ(MeshFrame::pooledBytes(), 2 * frameBytes);
    EXPECT_TRUE(release.isPending());

    // While a slider is held nothing goes; the release follows the drag.
    dragging = true;
    release.noteLateWork();
    EXPECT_TRUE(release.isPending());
    dragging = false;
}

} // namespace
