/*
 * Drives the thumbnail card's drag, settle and slide-out on a fake clock, so that no test waits
 * for real time. An interaction runs through begin(), track() and end(); end() picks an animation
 * from offset and velocity, and advancing the clock plays it. The motion touches its window only
 * through callbacks, which here read and write fields of the fixture. Two tests check the static
 * decision and easing functions on their own.
 */
#include "Capture/ThumbnailMotion.h"
#include "support/FakeViewTimers.h"

#include <gtest/gtest.h>

namespace {

using Kind = ThumbnailMotion::Kind;

// A 260-point card standing at (1000, 700), moved by a motion that runs on a hand-stepped clock.
class ThumbnailMotionTest : public ::testing::Test {
protected:
    // The callbacks hold a pointer to the fixture, so the motion must not outlive it; the tests
    // keep it in a local variable. The fake clock counts milliseconds while the motion wants
    // seconds, hence the division.
    std::unique_ptr<ThumbnailMotion> makeMotion() {
        auto motion = std::make_unique<ThumbnailMotion>(
            ThumbnailMotion::Window{[this] { return origin; }, [this](QPoint p) { origin = p; },
                                    [] { return 260; }, [this](double o) { opacity = o; }},
            [this] { return clock.now() / 1000.0; }, clock.factory(), [this] { return reduced; });
        motion->dismiss = [this] { ++dismissals; };
        motion->interactionChanged = [this](bool active) { changes.push_back(active); };
        return motion;
    }

    FakeClock clock;
    QPoint origin{1000, 700};
    double opacity = 1;
    bool reduced = false;
    int dismissals = 0;
    // Gets true when an interaction begins and false when a settle has come to rest.
    std::vector<bool> changes;
};

// The release point is projected as offset + 0.18 × velocity and compared with 0.3 × 260 = 78 on
// either side. Beyond it the card moves a further 1.25 × 260 = 325 from where it is: -40 with
// velocity -300 projects to -94, so the target is -365.
TEST_F(ThumbnailMotionTest, AReleaseSlidesOutOnlyBeyondThreeTenthsOfTheWidth) {
    const struct {
        double offset, velocity;
        bool settleOnly;
        Kind kind;
        double target, duration;
    } cases[] = {
        // 0 + 0.18 × 450 = 81 > 78: out to the right by 1.25 widths.
        {0, 450, false, Kind::slideOut, 325, 0.24},
        // Exactly 78 settles.
        {78, 0, false, Kind::settle, 0, 0.48},
        {-40, -300, false, Kind::slideOut, -40 - 325, 0.24},
        // Fast to the left but far to the right: the projection decides the side.
        {100, -100, false, Kind::slideOut, 425, 0.24},
        // A cancelled scroll always settles.
        {200, 3000, true, Kind::settle, 0, 0.48},
    };
    for (const auto& c : cases) {
        const ThumbnailMotion::Animation a =
            ThumbnailMotion::animationFor(c.offset, c.velocity, c.settleOnly, 260, false);
        EXPECT_EQ(a.kind, c.kind) << c.offset << " " << c.velocity;
        EXPECT_DOUBLE_EQ(a.target, c.target) << c.offset << " " << c.velocity;
        EXPECT_DOUBLE_EQ(a.duration, c.duration) << c.offset << " " << c.velocity;
        // With reduced motion both kinds take 0.12 seconds.
        EXPECT_DOUBLE_EQ(
            ThumbnailMotion::animationFor(c.offset, c.velocity, c.settleOnly, 260, true).duration, 0.12);
    }
}

TEST_F(ThumbnailMotionTest, TheSettleSpringOvershootsHomeAndTheSlideEasesOut) {
    EXPECT_NEAR(ThumbnailMotion::easedFraction(Kind::settle, 0.31), 1.08, 0.01);
    EXPECT_DOUBLE_EQ(ThumbnailMotion::easedFraction(Kind::settle, 0), 0);
    EXPECT_NEAR(ThumbnailMotion::easedFraction(Kind::settle, 1), 1, 0.001);
    // The slide follows a cubic curve: 1 - 0.5³ = 0.875. Fractions beyond 1, from a late timer,
    // stay at 1.
    EXPECT_DOUBLE_EQ(ThumbnailMotion::easedFraction(Kind::slideOut, 0.5), 0.875);
    EXPECT_DOUBLE_EQ(ThumbnailMotion::easedFraction(Kind::slideOut, 1.7), 1);
}

TEST_F(ThumbnailMotionTest, ASettlePassesHomeAndComesToRestExactlyThere) {
    const auto motion = makeMotion();
    motion->begin();
    // 60 points out, less than 0.3 × 260: it settles.
    motion->track(-60);
    EXPECT_EQ(origin, QPoint(940, 700));
    motion->end(0, false);
    // 150 of the 480 milliseconds are a fraction of about 0.31, where the spring is near its peak.
    // 8 % of 60 points is nearly 5, so the card stands past 1004.
    clock.advance(150);
    // About t = 0.31: 8 % of the way past home, on the far side.
    EXPECT_GE(origin.x(), 1004);
    EXPECT_TRUE(motion->isActive());
    // 490 milliseconds in total, just over the duration. The spring only comes close to home, yet
    // the last step must land on it exactly.
    clock.advance(340);
    EXPECT_EQ(origin, QPoint(1000, 700));
    EXPECT_FALSE(motion->isActive());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(dismissals, 0);
    EXPECT_DOUBLE_EQ(opacity, 1);
}

TEST_F(ThumbnailMotionTest, AFlingSlidesOutFadingAndDismissesAfterAQuarterSecond) {
    const auto motion = makeMotion();
    motion->begin();
    motion->end(450, false);
    // Half of the 240 milliseconds brings the card 0.875 × 325, about 284 points, out, well past
    // the halfway mark tested here.
    clock.advance(120);
    EXPECT_GT(origin.x(), 1000 + 325 / 2);
    EXPECT_LT(opacity, 1);
    EXPECT_EQ(dismissals, 0);
    clock.advance(130);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(origin, QPoint(1325, 700));
    EXPECT_DOUBLE_EQ(opacity, 0);
    // No settle happened: the countdown is the panel's to decide.
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

TEST_F(ThumbnailMotionTest, WithReducedMotionNothingMovesUntilTheEnd) {
    reduced = true;
    const auto motion = makeMotion();
    motion->begin();
    motion->track(60);
    motion->end(0, false);
    // The reduced settle lasts 120 milliseconds: at 100 the card still stands where it was
    // released, at 130 it has jumped home.
    clock.advance(100);
    EXPECT_EQ(origin, QPoint(1060, 700));
    clock.advance(30);
    EXPECT_EQ(origin, QPoint(1000, 700));

    motion->begin();
    // Projects to -360, a clear slide-out, but only the opacity changes and the card is dismissed
    // from its place.
    motion->end(-2000, false);
    clock.advance(60);
    EXPECT_EQ(origin, QPoint(1000, 700));
    EXPECT_LT(opacity, 1);
    clock.advance(70);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(origin, QPoint(1000, 700));
}

TEST_F(ThumbnailMotionTest, APressDuringTheSettleStopsItAndKeepsTheOldHome) {
    const auto motion = makeMotion();
    motion->begin();
    motion->track(50);
    motion->end(0, false);
    clock.advance(50);
    const QPoint stopped = origin;
    motion->begin();
    clock.advance(500);
    EXPECT_EQ(origin, stopped);
    // The offset counts from the original home at 1000, not from the point where the settle was
    // stopped. Otherwise each press during a settle would shift the home.
    motion->track(10);
    EXPECT_EQ(origin, QPoint(1010, 700));
    // Outside an interaction tracking does nothing.
    motion->stop();
    motion->track(90);
    EXPECT_EQ(origin, QPoint(1010, 700));
    // A velocity of 5000 would project to 900 and dismiss the card, but after stop() there is no
    // interaction left to end.
    motion->end(5000, false);
    clock.advance(1000);
    EXPECT_EQ(dismissals, 0);
}

} // namespace
