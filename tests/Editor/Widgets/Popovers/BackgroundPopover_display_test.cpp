#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/PresetThumbnailModel.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentControls.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentSlider.h"
#include "Backgrounds/Widgets/BackgroundGallery.h"
#include "Backgrounds/Widgets/BackgroundTile.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/Widgets/Popovers/BackgroundPopover.h"
#include "Rendering/Caches/IdleMemoryRelease.h"
#include "Rendering/Caches/MemoryPressureWatch.h"
#include "support/FakeViewTimers.h"
#include "support/ProgramUnderTest.h"
#include "support/WaitingAssertions.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

void pointAt(QPoint global) {
    runXTool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

void clickOn(const QWidget& widget) {
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    pointAt(centre);
    runXTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

// The pointer rests near the tile's lower edge, so the tile's name, shown below the pointer, never
// covers the part of the tile that is looked at.
QPoint restingPointOn(const QWidget& tile) {
    return tile.mapToGlobal(QPoint(tile.width() / 2, tile.height() - 3));
}

// Whether the screen shows a picture in the tile rather than its flat swatch: some pixel above the
// pointer's resting place, inside the ring, stands well apart from the swatch's colour.
bool showsAPicture(const QWidget& tile, QColor swatch) {
    const QRect inside = QRect(tile.mapToGlobal(QPoint(0, 0)), tile.size()).adjusted(6, 4, -6, -10);
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, inside.x(), inside.y(), inside.width(), inside.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    int farthest = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            farthest =
                std::max({farthest, std::abs(pixel.red() - swatch.red()),
                          std::abs(pixel.green() - swatch.green()), std::abs(pixel.blue() - swatch.blue())});
        }
    }
    return farthest > 40;
}

// The popover as the editor shows it after B: the gallery made when it opens, in its scroll area.
struct BackgroundPopoverOnScreen : ::testing::Test {
    void SetUp() override {
        chrome.setShowBackground(false);
        popover.setContentMaker([this] {
            gallery = new BackgroundGallery(
                document, [](auto) {}, clock.factory());
            return gallery;
        });
        chrome.setShowBackground(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover, stateBoundMs));
        scroll = popover.findChild<QScrollArea*>();
        ASSERT_TRUE(gallery && scroll);
    }
    // Thumbnails still rendering must land before the application goes away.
    void TearDown() override {
        chrome.setShowBackground(false);
        BackgroundRenderCache::shared().waitForRenders();
        QCoreApplication::processEvents();
    }

    QColor swatchOf(const BackgroundTile& tile) const {
        for (const auto& [group, ids] : gallery->groups()) {
            for (const QString& id : ids) {
                if (gallery->presetTile(id) == &tile) {
                    return BackgroundPreset::presetWithID(id)->swatchColor();
                }
            }
        }
        return {};
    }

    CanvasDocument document;
    FakeClock clock;
    CanvasChromeState& chrome = CanvasChromeState::shared();
    BackgroundPopover popover{chrome};
    BackgroundGallery* gallery = nullptr;
    QScrollArea* scroll = nullptr;
};

} // namespace

// Picking a look is work whose leftovers the memory release gives back once the pointer has rested
// elsewhere, the gallery's thumbnails among them. A tile the pointer passes over afterwards is
// painted again, and shows its thumbnail again instead of staying a flat swatch (how soon is a
// matter for the gallery's benchmark).
TEST_F(BackgroundPopoverOnScreen, TilesShowTheirThumbnailsAgainAfterTheIdleReleaseGaveThemBack) {
    MemoryPressureWatch& watch = MemoryPressureWatch::shared();
    watch.start(&document, clock.factory());
    const QList<BackgroundTile*> tiles = gallery->presetTiles();
    ASSERT_GT(tiles.size(), 10);
    for (BackgroundTile* tile : tiles) {
        scroll->ensureWidgetVisible(tile);
        ASSERT_EVENTUALLY(showsAPicture(*tile, swatchOf(*tile)));
    }
    scroll->ensureWidgetVisible(tiles.front());

    BackgroundTile* picked = tiles.at(3);
    ASSERT_FALSE(picked->isSelected());
    clickOn(*picked);
    ASSERT_EVENTUALLY(picked->isSelected());
    pointAt(popover.mapToGlobal(QPoint(popover.width() / 2, -40)));
    handleInputSentSoFar();
    BackgroundRenderCache::shared().waitForRenders();
    QCoreApplication::processEvents();
    ASSERT_TRUE(watch.isReleaseAfterWorkPending());
    clock.advance(IdleMemoryRelease::delayMilliseconds);
    ASSERT_FALSE(watch.isReleaseAfterWorkPending()) << "the release ran";
    const QSizeF thumbnail = PresetThumbnailModel::thumbnailSize();
    for (const BackgroundRenderCache::Key& key : BackgroundRenderCache::shared().cachedKeys()) {
        ASSERT_NE(key, BackgroundRenderCache::makeKey(key.id, BackgroundRenderCache::fullSizeCap, thumbnail))
            << "the release gave every thumbnail back";
    }

    // From the last tile up, so a tile's name, shown below the pointer, lies on tiles already seen.
    for (auto tile = tiles.crbegin(); tile != tiles.crend(); ++tile) {
        SCOPED_TRACE((*tile)->accessibleName().toStdString());
        scroll->ensureWidgetVisible(*tile);
        pointAt(restingPointOn(**tile));
        handleInputSentSoFar();
        ASSERT_EVENTUALLY(showsAPicture(**tile, swatchOf(**tile)));
    }
}

// A wheel turned over an adjustment slider scrolls the popover, as in the inspector and Settings:
// the slider keeps its value, Reset stays off and no undo step is recorded.
TEST_F(BackgroundPopoverOnScreen, TheWheelOverASliderScrollsThePanelAndChangesNothing) {
    BackgroundTile* picked = gallery->presetTiles().at(3);
    ASSERT_FALSE(picked->isSelected());
    clickOn(*picked);
    // The pick rebuilds the adjustment rows for the new look.
    ASSERT_EVENTUALLY(picked->isSelected());
    ASSERT_FALSE(gallery->adjustmentControls()->isHidden());
    const QList<BackgroundAdjustmentSlider*> rows = gallery->adjustmentControls()->sliders();
    ASSERT_FALSE(rows.isEmpty());
    QSlider& slider = *rows.front()->slider();
    QScrollBar& bar = *scroll->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0) << "the gallery must be taller than the popover";
    const qsizetype steps = document.undoStack().size();
    const int value = slider.value();

    const struct {
        const char* name;
        const char* button;
        int end; // the end of the scroll bar this wheel turns towards
    } wheels[] = {{"down", "5", bar.maximum()}, {"up", "4", bar.minimum()}};
    for (const auto& wheel : wheels) {
        SCOPED_TRACE(wheel.name);
        scroll->ensureWidgetVisible(&slider);
        const int scrolled = bar.value();
        pointAt(slider.mapToGlobal(slider.rect().center()));
        runXTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::fromLatin1(wheel.button)});
        handleInputSentSoFar();
        ASSERT_EVENTUALLY(bar.value() != scrolled || bar.value() == wheel.end);
        EXPECT_EQ(slider.value(), value);
        EXPECT_TRUE(document.settings().backgroundAdjustments.isEmpty());
        EXPECT_FALSE(gallery->adjustmentControls()->resetButton()->isEnabled());
        EXPECT_EQ(document.undoStack().size(), steps);
        EXPECT_FALSE(slider.hasFocus()) << "the wheel gives no focus";
    }
}
