/*
 * Runs the background remover on drawn pictures whose subject is known and checks the alpha of
 * what comes back. Flat pictures without soft edges allow an exact comparison, while the noisy
 * photo scenes are judged at sample points or by overlap with the drawn mask. The last tests cover
 * the two ways a call ends without a picture: no subject found, and a cancel from the checkpoint
 * callback. The random generators have fixed seeds, so the pictures are the same on each run.
 */
#include "Analysis/Image/EngineScenes.h"
#include "Analysis/Image/ImageBackgroundRemover.h"

#include <QColorSpace>
#include <gtest/gtest.h>

namespace {

// None of the colours used for the window equals this one, so comparing a pixel with it tells
// backdrop from window.
const QRgb flatBackdrop = qRgb(88, 140, 200);

// A window with square-stepped rounded corners (no anti-aliasing), a title bar and lines of
// "text", on a flat backdrop: every pixel is plainly one or the other.
QImage windowOnFlatBackdrop() {
    QImage picture(400, 300, QImage::Format_ARGB32);
    picture.fill(flatBackdrop);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 250, 250));
    painter.drawRoundedRect(QRectF(60, 50, 280, 200), 16, 16);
    painter.setBrush(QColor(220, 220, 224));
    painter.drawRect(QRectF(76, 56, 248, 22));
    painter.setBrush(QColor(30, 30, 30));
    // The bars are 120, 140 and 160 pixels wide in turn. The last one ends at y = 96 + 5 * 22 + 8
    // = 214, well inside the window, which reaches down to 250.
    for (int line = 0; line < 6; ++line) {
        painter.drawRect(QRectF(80, 96 + line * 22, 120 + 20 * (line % 3), 8));
    }
    return picture;
}

int alphaAt(const QImage& picture, QPointF point) {
    return qAlpha(picture.pixel(point.toPoint()));
}

} // namespace

TEST(ImageBackgroundRemover, CutsAWindowOffAFlatBackdropExactly) {
    QImage window = windowOnFlatBackdrop();
    // This tags the picture without converting its pixels, so the colours still compare with
    // flatBackdrop, and the tag must survive the cut.
    window.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QImage cut = ImageBackgroundRemover::removeBackground(window);

    ASSERT_EQ(cut.size(), window.size());
    EXPECT_EQ(cut.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    int wrong = 0;
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            const QRgb source = window.pixel(x, y);
            const QRgb result = cut.pixel(x, y);
            const bool backdrop = source == flatBackdrop;
            // A backdrop pixel needs alpha 0 and its colour is ignored. A window pixel must be
            // fully opaque with its colour unchanged, so even a slightly softened edge counts as
            // wrong.
            const bool right =
                backdrop ? qAlpha(result) == 0
                         : qAlpha(result) == 255 && qRgb(qRed(result), qGreen(result), qBlue(result)) ==
                                                        qRgb(qRed(source), qGreen(source), qBlue(source));
            wrong += right ? 0 : 1;
        }
    }
    // One count gives a single failure message instead of up to 120,000.
    EXPECT_EQ(wrong, 0);
}

TEST(ImageBackgroundRemover, KeepsEverySeparateSubject) {
    const QRectF left(60, 120, 140, 200);
    const QRectF right(440, 140, 140, 180);
    QImage flat(640, 480, QImage::Format_ARGB32);
    flat.fill(flatBackdrop);
    {
        QPainter painter(&flat);
        // Smoothing blends the edge pixels with the backdrop, but the points sampled below lie far
        // from the edges.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(240, 180, 40));
        painter.drawRoundedRect(left, 20, 20);
        painter.drawRoundedRect(right, 20, 20);
    }
    const struct {
        const char* name;
        QImage picture;
    } cases[] = {{"flat backdrop", flat}, {"noisy gradient", photoScene(640, 480, {left, right}).picture}};
    for (const auto& scene : cases) {
        const QImage cut = ImageBackgroundRemover::removeBackground(scene.picture);
        EXPECT_EQ(alphaAt(cut, left.center()), 255) << scene.name;
        EXPECT_EQ(alphaAt(cut, right.center()), 255) << scene.name;
        // This point is in the gap between the subjects, which runs from x = 200 to 440. It fails
        // if the two are joined into one region; the next point checks the outer backdrop.
        EXPECT_EQ(alphaAt(cut, QPointF(320, 240)), 0) << scene.name;
        EXPECT_EQ(alphaAt(cut, QPointF(10, 10)), 0) << scene.name;
    }
}

TEST(ImageBackgroundRemover, FindsTheSubjectOfAPhotoOnANoisyGradient) {
    const PhotoScene scene = photoScene(640, 480);
    const QImage cut = ImageBackgroundRemover::removeBackground(scene.picture);
    ASSERT_EQ(cut.size(), scene.picture.size());
    qint64 both = 0;
    qint64 either = 0;
    for (int y = 0; y < cut.height(); ++y) {
        for (int x = 0; x < cut.width(); ++x) {
            // Half opacity is the limit, which turns soft edges into a plain yes or no before
            // counting.
            const bool kept = qAlpha(cut.pixel(x, y)) >= 128;
            const bool subject = qGray(scene.mask.pixel(x, y)) >= 128;
            both += kept && subject ? 1 : 0;
            either += kept || subject ? 1 : 0;
        }
    }
    // Shared area over combined area, so both lost and surplus pixels lower it. For a subject of
    // 1000 pixels, keeping 950 of them gives 0.95, but keeping 100 of the backdrop as well gives
    // 950 / 1100 = 0.86 and fails.
    EXPECT_GE(double(both) / double(either), 0.9);
}

TEST(ImageBackgroundRemover, PixelsAlreadyTransparentAreBackdrop) {
    // A window captured with its transparent rounded corners and nothing else around it.
    QImage capture(300, 200, QImage::Format_ARGB32);
    capture.fill(Qt::transparent);
    {
        QPainter painter(&capture);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 44, 52));
        // The shape fills the whole picture, so the clear corners are the only backdrop, and the
        // window must stay opaque although it touches all four sides.
        painter.drawRoundedRect(QRectF(0, 0, 300, 200), 12, 12);
    }
    const QImage cut = ImageBackgroundRemover::removeBackground(capture);
    for (int y = 0; y < capture.height(); ++y) {
        for (int x = 0; x < capture.width(); ++x) {
            ASSERT_EQ(qAlpha(cut.pixel(x, y)), qAlpha(capture.pixel(x, y))) << x << "," << y;
        }
    }
}

TEST(ImageBackgroundRemover, APictureWithoutASubjectSaysSo) {
    QImage plain(300, 200, QImage::Format_ARGB32);
    plain.fill(QColor(40, 90, 200));
    QImage grainy = plain;
    std::mt19937 random(3);
    for (int y = 0; y < grainy.height(); ++y) {
        for (int x = 0; x < grainy.width(); ++x) {
            // The shift runs from -3 to 3 and is the same for the three channels, so the grain
            // changes brightness only slightly and no channel leaves 0 to 255.
            const int shift = int(random() % 7) - 3;
            grainy.setPixel(x, y, qRgb(40 + shift, 90 + shift, 200 + shift));
        }
    }
    QImage clear(300, 200, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    for (const QImage& picture : {plain, grainy, clear}) {
        try {
            ImageBackgroundRemover::removeBackground(picture);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here, and the test framework reports it as a failure.
            ADD_FAILURE() << "a picture came back";
        } catch (const ImageBackgroundRemover::Error& error) {
            EXPECT_EQ(error.failure(), ImageBackgroundRemover::Failure::noSubject);
            EXPECT_STREQ(error.what(),
                         "No foreground subject was found. Try a photo with a distinct subject.");
        }
    }
}

TEST(ImageBackgroundRemover, ACancelAtAnyCheckpointGivesNoPicture) {
    for (const QImage& picture : {windowOnFlatBackdrop(), photoScene(320, 240).picture}) {
        int checkpoints = 0;
        // This first run never cancels; it counts how often the callback is asked, which sets the
        // range of the loop below.
        ImageBackgroundRemover::removeBackground(picture, [&checkpoints] {
            ++checkpoints;
            return false;
        });
        ASSERT_GE(checkpoints, 3);
        for (int cancelAt = 1; cancelAt <= checkpoints; ++cancelAt) {
            // The callback answers true from call number cancelAt onward: for 2 it says false,
            // then true. This relies on a repeated run reaching as many checkpoints as the
            // counting run.
            int asked = 0;
            EXPECT_THROW(
                ImageBackgroundRemover::removeBackground(picture, [&] { return ++asked >= cancelAt; }),
                ImageEngineCancelled)
                << "cancelled at checkpoint " << cancelAt;
        }
    }
}
