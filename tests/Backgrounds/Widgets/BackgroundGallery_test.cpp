/*
 * Drives the background gallery with simulated clicks, drags, hovers and scrolling against a real
 * document and a hand-advanced clock. Each action goes through a tile, slider or button, and the
 * tests read the outcome back from the document's settings, the names on its undo stack and the
 * widgets' own state. Thumbnail and hover tests look instead at the process-wide render cache,
 * which they must drain and purge first so that earlier renders don't count as answers. The last
 * test needs no gallery and checks how adjustment values are written and spoken.
 */
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/PresetBackground.h"
#include "Backgrounds/PresetThumbnailModel.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentControls.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentSlider.h"
#include "Backgrounds/Widgets/BackgroundGallery.h"
#include "Backgrounds/Widgets/BackgroundTile.h"
#include "Document/Document/CanvasDocument.h"
#include "support/FakeViewTimers.h"
#include "support/WaitingAssertions.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Member order matters: the gallery takes references to the document, the clock and the chooser
// counter, so it is declared last, built after them and destroyed before them. The chooser
// callback drops its argument, so opening the chooser is counted but a picture is never delivered.
struct GalleryWidget : ::testing::Test {
    CanvasDocument document;
    FakeClock clock;
    int chooserOpened = 0;
    BackgroundGallery gallery{document, [this](auto) { ++chooserOpened; }, clock.factory()};

    // Thumbnails still rendering must land before the application goes away.
    void TearDown() override {
        BackgroundRenderCache::shared().waitForRenders();
        QCoreApplication::processEvents();
    }

    // Names come out in stack order, so last() is the newest step.
    QStringList undoNames() const {
        QStringList names;
        for (const CanvasDocument::Snapshot& step : document.undoStack()) {
            names << step.name;
        }
        return names;
    }
    // Finds the row by its slider's accessible name, which ties these tests to that label being
    // set from the control's title. Null means no row matched, so check it before use.
    BackgroundAdjustmentSlider* grainRow() const {
        for (BackgroundAdjustmentSlider* row : gallery.adjustmentControls()->sliders()) {
            if (row->slider()->accessibleName() == BackgroundControl::grain.title) {
                return row;
            }
        }
        return nullptr;
    }
};

} // namespace

TEST_F(GalleryWidget, ShowsTheFeaturedPresetsInTheirGroupsWithOneMarked) {
    gallery.show();
    const auto groups = gallery.groups();
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].first, QStringLiteral("Smooth"));
    qsizetype tiles = 0;
    // Every listed preset must have its group's name as its style, and the group sizes must add up
    // to the featured count, so a preset that is dropped or listed twice shows up in the total.
    for (const auto& [group, ids] : groups) {
        for (const QString& id : ids) {
            EXPECT_EQ(BackgroundPreset::presetWithID(id)->styleName(), group);
        }
        tiles += ids.size();
    }
    EXPECT_EQ(size_t(tiles), BackgroundPreset::featured().size());
    const BackgroundPreset& first = BackgroundPreset::featured().front();
    EXPECT_EQ(gallery.presetTile(first.id)->toolTip(), QStringLiteral("ColorFlow — ") + first.title);
    const QList<BackgroundTile*> all = gallery.presetTiles();
    const auto marked =
        std::count_if(all.begin(), all.end(), [](BackgroundTile* tile) { return tile->isSelected(); });
    // One tile is marked only if the document starts out on a preset; with another kind of
    // background the right count is 0.
    EXPECT_EQ(marked, document.settings().background == CanvasBackground::preset ? 1 : 0);
    EXPECT_TRUE(gallery.removeButton()->isHidden());
}

TEST_F(GalleryWidget, ClickingATileChangesTheBackgroundInOneStepAndClearsAdjustments) {
    gallery.show();
    CanvasSettings adjusted = document.settings();
    adjusted.backgroundAdjustments.values.insert(QStringLiteral("grain"), 0.3);
    // setSettings leaves no undo step of its own, which is why the click below is expected to be
    // the single entry on the stack.
    document.setSettings(adjusted);
    const BackgroundPreset& target = BackgroundPreset::featured().front();
    // If the target were already the current preset, the click would prove nothing about changing
    // it.
    ASSERT_NE(target.id, document.settings().presetID());

    QTest::mouseClick(gallery.presetTile(target.id), Qt::LeftButton);
    EXPECT_EQ(undoNames(), QStringList{"Change Background"});
    EXPECT_EQ(document.settings().presetID(), target.id);
    EXPECT_TRUE(document.settings().backgroundAdjustments.isEmpty());
    EXPECT_TRUE(gallery.presetTile(target.id)->isSelected());
    EXPECT_EQ(gallery.rebuildCount(), 1); // a featured preset: the grids stay

    QTest::mouseClick(gallery.transparentTile(), Qt::LeftButton);
    EXPECT_EQ(document.settings().background, CanvasBackground::transparent);
    EXPECT_FALSE(gallery.presetTile(target.id)->isSelected());
    EXPECT_TRUE(gallery.adjustmentControls()->isHidden());
    QTest::mouseClick(gallery.pictureTile(), Qt::LeftButton); // no picture yet: the chooser
    EXPECT_EQ(chooserOpened, 1);
    EXPECT_EQ(document.settings().background, CanvasBackground::transparent);
}

TEST_F(GalleryWidget, ResetIsEnabledOnlyWithAdjustmentsAndASliderDragIsOneStep) {
    gallery.show();
    // The button pointer is kept through the whole test, so the enabled state is checked on the
    // same button before the drag, after it and after the reset.
    QPushButton* reset = gallery.adjustmentControls()->resetButton();
    EXPECT_FALSE(reset->isEnabled());
    BackgroundAdjustmentSlider* row = grainRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->readout(), QStringLiteral("0.00"));

    // A scripted drag: press, thirty moves with the clock running, release.
    QSignalSpy writes(&document, &CanvasDocument::settingsChanged);
    // Holding the slider down makes the position changes below count as one drag; the release is
    // what ends the step.
    row->slider()->setSliderDown(true);
    // Thirty moves of 5 ms cover 150 ms, and the last position is 30 * 20 = 600, which the row
    // shows as 0.60. One thousand slider positions therefore span the 0 to 1 range.
    for (int i = 1; i <= 30; ++i) {
        clock.advance(5);
        row->slider()->setSliderPosition(i * 20);
    }
    EXPECT_EQ(row->readout(), QStringLiteral("0.60"));
    row->slider()->setSliderDown(false);
    // Writes to the document are throttled: about one per interval over the 150 ms, with two to
    // spare, rather than one for each of the thirty moves. The final value must still arrive
    // exactly, as the next line checks.
    EXPECT_LE(writes.count(), 150 / BackgroundAdjustmentUpdates::intervalMilliseconds + 2);
    EXPECT_DOUBLE_EQ(document.settings().backgroundAdjustments.values.value(QStringLiteral("grain")), 0.6);
    EXPECT_EQ(undoNames(), QStringList{"Adjust Background"});
    EXPECT_TRUE(reset->isEnabled());

    // A key press is a whole step of its own.
    row->slider()->setFocus();
    QTest::keyClick(row->slider(), Qt::Key_Right);
    EXPECT_EQ(undoNames().size(), 2);

    // Reset is itself undoable: it adds a step instead of removing the two before it.
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_TRUE(document.settings().backgroundAdjustments.isEmpty());
    EXPECT_EQ(undoNames().last(), QStringLiteral("Reset Background Adjustments"));
    EXPECT_FALSE(reset->isEnabled());
    // The row is looked up afresh, so this check doesn't depend on the earlier pointer.
    EXPECT_EQ(grainRow()->readout(), QStringLiteral("0.00"));
}

TEST_F(GalleryWidget, ThumbnailsAreAskedForOnlyOnceTheirTilesComeIntoView) {
    BackgroundRenderCache& cache = BackgroundRenderCache::shared();
    // Wait before purging: a render still under way could otherwise land in the cache after the
    // purge and look like a request made by this test.
    cache.waitForRenders();
    cache.purge({});
    // A request moves from pending to cached when its render finishes, so both places are
    // searched. The key must be built from the same size cap and thumbnail size the tiles use, or
    // it will never match.
    const auto asked = [&](const QString& id) {
        const BackgroundRenderCache::Key key = BackgroundRenderCache::makeKey(
            id, BackgroundRenderCache::fullSizeCap, PresetThumbnailModel::thumbnailSize());
        const std::vector<BackgroundRenderCache::Key> cached = cache.cachedKeys();
        return cache.isPending(key) || std::find(cached.begin(), cached.end(), key) != cached.end();
    };
    // As the popover holds it: in a scroll area showing its top.
    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    scroll.setWidget(&gallery);
    gallery.show();
    // At 120 pixels high the viewport shows the first group's first tile but not the last group's
    // last one, which the two halves of the test rely on.
    scroll.resize(340, 120);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll, stateBoundMs));
    const QString first = gallery.groups().front().second.front();
    const QString last = gallery.groups().back().second.back();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(first); }));
    // Gives the last tile a chance to ask too early before the check that it hasn't.
    QCoreApplication::processEvents();
    EXPECT_FALSE(asked(last)) << "a tile out of view asked for its thumbnail";

    scroll.ensureWidgetVisible(gallery.presetTile(last));
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked(last); }));
    // setWidget made the scroll area the gallery's parent, and a parent deletes its children, so
    // the gallery has to be taken back before scroll goes out of scope.
    scroll.takeWidget(); // the fixture owns the gallery
}

TEST_F(GalleryWidget, AHoveredTilePreRendersAtTheCanvasSizeOfTheMoment) {
    BackgroundRenderCache& cache = BackgroundRenderCache::shared();
    cache.waitForRenders();
    cache.purge({});
    // Builds the key for a full render at the size the preset would be shown on the given canvas,
    // unlike the thumbnail key in the test above. Pending and cached both count.
    const auto prefetched = [&](const QString& id, QSizeF canvas) {
        const BackgroundRenderCache::Key key = BackgroundRenderCache::makeKey(
            id, BackgroundRenderCache::fullSizeCap, QSizeF(presetShownPixelSize(canvas, canvas, 1)));
        const std::vector<BackgroundRenderCache::Key> cached = cache.cachedKeys();
        return cache.isPending(key) || std::find(cached.begin(), cached.end(), key) != cached.end();
    };
    const QSizeF before = document.settings().size;
    // Wider by 300 and half as high, so size and proportions both differ and the two canvases
    // can't share a key.
    const QSizeF after(before.width() + 300, before.height() / 2);
    document.setCanvasSize(after.width(), after.height());
    const QString id = gallery.groups().front().second.front();
    // The signal is emitted directly, so no real pointer or visible window is needed. The clock
    // then passes the hover delay by 10 ms to let the timer fire.
    Q_EMIT gallery.presetTile(id)->hoverChanged(true);
    clock.advance(PresetThumbnailModel::hoverMilliseconds + 10);
    EXPECT_TRUE(prefetched(id, after));
    EXPECT_FALSE(prefetched(id, before)) << "the tile kept the canvas size it was made with";
}

TEST(AdjustmentReadout, DigitsFollowTheRangeAndTheUnitIsSpokenInWords) {
    // Fixes the decimal point for the expected texts. The default locale belongs to the whole
    // process and isn't put back afterwards.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Row {
        double upper, value;
        QString unit, text, spoken;
    };
    // Wide ranges round to whole numbers, so 6.67 of 100 reads 7%, while ranges up to 1 or 3 keep
    // two decimals, so 2.5 reads 2.50. Symbols turn into words only in the spoken form; without a
    // unit both texts are the same.
    const Row rows[] = {{100, 6.67, "%", "7%", "7 percent"},
                        {360, 45, "°", "45°", "45 degrees"},
                        {1, 0.35, "", "0.35", "0.35"},
                        {3, 2.5, "", "2.50", "2.50"}};
    for (const Row& row : rows) {
        BackgroundControl control;
        control.upper = row.upper;
        control.unit = row.unit;
        EXPECT_EQ(BackgroundAdjustmentSlider::readoutText(control, row.value), row.text);
        EXPECT_EQ(BackgroundAdjustmentSlider::spokenText(control, row.value), row.spoken);
    }
}
