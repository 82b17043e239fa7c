/*
 * Checks how an element's crop, given in fractions of its picture, becomes a pixel rectangle and a
 * cut image.
 */
#include "Rendering/Painters/CroppedPicture.h"

#include <gtest/gtest.h>

namespace {

TEST(CroppedPicture, AnElementShowsItsCroppedPartAndNeverTheWholePictureInstead) {
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    CanvasElement element(QUuid::createUuid(), CanvasElementKind::ofImage(picture), {50, 50}, {100, 50});
    EXPECT_EQ(croppedImage(element).cacheKey(), picture.cacheKey()) << "no crop: the picture itself";
    EXPECT_EQ(croppedPixelRect(element), QRectF(0, 0, 100, 50));

    // The right half: 0.5 x 100 = 50, so the part starts at x = 50 and is 50 wide.
    element.cropRect = QRectF(0.5, 0, 0.5, 1);
    EXPECT_EQ(croppedImage(element).size(), QSize(50, 50));
    // Equal keys from two calls mean the second returned the kept image.
    EXPECT_EQ(croppedImage(element).cacheKey(), croppedImage(element).cacheKey()) << "cut once";
    EXPECT_EQ(croppedPixelRect(element), QRectF(50, 0, 50, 50));

    // A crop that keeps no pixels gives nothing, for the picture, its magnifiers and its redactions.
    element.cropRect = QRectF(2, 2, 1, 1);
    EXPECT_TRUE(croppedPixelRect(element).isEmpty());
    EXPECT_TRUE(croppedImage(element).isNull());
    const CanvasElement note(QUuid::createUuid(), CanvasElementKind::ofText("Hi"), {0, 0}, {10, 10});
    // An element without a picture gives a null image too.
    EXPECT_TRUE(croppedImage(note).isNull());
}

} // namespace
