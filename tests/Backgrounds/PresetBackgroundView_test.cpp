#include "Backgrounds/BackgroundPreviewRenderer.h"
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/PresetBackground.h"
#include "Backgrounds/PresetBackgroundView.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Full pictures that land only when the test says so, each as wide as the size asked for.
struct HeldLoads {
    struct Load {
        QString id;
        QSizeF size;
        std::function<void(const QImage&)> done;
    };
    std::vector<Load> loads;

    BackgroundPreviewRenderer::Loader loader() {
        return [this](const BackgroundPreset& preset, QSizeF size, std::function<void(const QImage&)> done) {
            loads.push_back({preset.id, size, std::move(done)});
        };
    }
    void land(size_t i) {
        QImage image(int(loads.at(i).size.width()), 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        loads.at(i).done(image);
    }
};

TEST(PresetBackgroundView, ShowsAStandInUntilTheFullPictureLands) {
    BackgroundRenderCache::shared().purge({});
    HeldLoads held;
    PresetBackgroundView view(held.loader());
    QSignalSpy changed(&view, &PresetBackgroundView::pictureChanged);
    const BackgroundPreset& preset = BackgroundPreset::all().front();
    const QSizeF canvas(800, 500);

    // A small render stands in at once; the full picture is asked for once, at the painter's size.
    const QImage standIn = view.picture(preset, canvas, canvas, 2);
    EXPECT_LE(std::max(standIn.width(), standIn.height()), int(PresetBackgroundView::placeholderCap));
    view.picture(preset, canvas, canvas, 2);
    ASSERT_EQ(held.loads.size(), 1u);
    EXPECT_EQ(held.loads[0].size, QSizeF(1600, 1000));

    held.land(0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view.picture(preset, canvas, canvas, 2).width(), 1600);

    // Another size of the same preset keeps the old picture until the size rests.
    const QSizeF wider(1000, 500);
    EXPECT_EQ(view.picture(preset, wider, wider, 2).width(), 1600);
    EXPECT_EQ(held.loads.size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.loads.size() == 2; }));
    EXPECT_EQ(held.loads[1].size, QSizeF(2000, 1000));

    // An adjusted copy shows the last picture of its library preset while its own renders.
    BackgroundPreset adjusted = preset;
    adjusted.id += QStringLiteral("|brightness=0.2");
    EXPECT_EQ(view.picture(adjusted, wider, wider, 2).width(), 1600);
    held.land(1);
    ASSERT_EQ(held.loads.size(), 3u);
    EXPECT_EQ(held.loads[2].id, adjusted.id);
}

} // namespace
