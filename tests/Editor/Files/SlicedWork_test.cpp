/*
 * Queues small steps on a work queue that runs them in slices from the event loop, then checks
 * what happens between slices and how steps are shared out among them. The first test pairs the
 * queue with the shared memory watch and render cache, which keep their state across tests, so it
 * purges the cache before each render it leaves. The second records the step count of each slice
 * through the slice scope. Both wait for the drained signal before they judge the results.
 */
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/GalleryBackground.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/SlicedWork.h"
#include "Rendering/Caches/MemoryPressureWatch.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(SlicedWork, WorkWaitingPutsTheReleaseAfterWorkOffUntilTheLastStepHasRun) {
    CanvasDocument document;
    CanvasSettings settings;
    settings.size = QSizeF(32, 20);
    settings.background = CanvasBackground::preset;
    settings.setPresetID(BackgroundPreset::all().front().id);
    document.setSettings(settings);
    MemoryPressureWatch& watch = MemoryPressureWatch::shared();
    watch.start(&document);
    BackgroundRenderCache& renders = BackgroundRenderCache::shared();
    // A render of a look the canvas no longer shows: what the release gives back.
    const auto leaveRender = [&renders] {
        // Purging first leaves exactly one entry, so a count of 1 means the render survived and 0
        // means it was released.
        renders.purge({});
        renders.image(BackgroundPreset::all().back(), BackgroundRenderCache::fullSizeCap, QSizeF(24, 16));
    };

    // A limit of one step per slice spreads the three steps over three slices, so two of them run
    // with work still waiting.
    SlicedWork work(nullptr, 1);
    std::vector<std::size_t> keptBetweenSteps;
    for (int i = 0; i < 3; ++i) {
        work.queue([&] {
            leaveRender();
            watch.pictureArrived();
            keptBetweenSteps.push_back(renders.cachedKeys().size());
        });
    }
    QSignalSpy drained(&work, &SlicedWork::drained);
    ASSERT_TRUE(drained.wait(stateBoundMs));
    EXPECT_EQ(keptBetweenSteps, std::vector<std::size_t>(3, 1));

    // The same two calls as in a step now empty the cache at once, because nothing is queued any
    // more.
    leaveRender();
    watch.pictureArrived();
    EXPECT_TRUE(renders.cachedKeys().empty());
}

TEST(SlicedWork, ASliceTakesNoStepThatWouldCarryItPastItsWeightBudgetButAlwaysTakesOne) {
    struct Case {
        std::vector<qint64> weights;
        std::vector<int> stepsPerSlice;
    };
    // With a budget of 4, weights 3, 3, 3, 1, 1 run as 3, then 3, then 3 + 1, then 1. A 9 runs
    // alone, and weightless steps stop at the limit of five.
    const std::vector<Case> cases = {
        {{3, 3, 3, 1, 1}, {1, 1, 2, 1}},
        {{9, 1, 1, 1, 1, 1}, {1, 4, 1}},
        {{2, 2, 2, 2}, {2, 2}},
        {{0, 0, 0, 0, 0, 0}, {5, 1}},
    };
    for (const Case& c : cases) {
        SlicedWork work(nullptr, 5);
        work.setWeightBudget(4);
        std::vector<int> stepsPerSlice;
        work.setSliceScope([&stepsPerSlice](const std::function<void()>& slice) {
            // The counter must exist before the slice runs, since its steps add to the last entry.
            stepsPerSlice.push_back(0);
            slice();
        });
        for (const qint64 weight : c.weights) {
            work.queue([&stepsPerSlice] { ++stepsPerSlice.back(); }, weight);
        }
        QSignalSpy drained(&work, &SlicedWork::drained);
        ASSERT_TRUE(drained.wait(stateBoundMs));
        EXPECT_EQ(stepsPerSlice, c.stepsPerSlice) << "weights " << ::testing::PrintToString(c.weights);
    }
}
