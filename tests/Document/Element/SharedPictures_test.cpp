#include "Document/Document/CanvasDocument.h"
#include "Document/Element/SharedPictures.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/PictureCodec.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

QByteArray screenshotPng(QColor accent) {
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(246, 246, 248));
    QPainter painter(&picture);
    painter.fillRect(40, 40, 120, 90, accent);
    painter.end();
    return encodePng(picture);
}

} // namespace

TEST(SharedPictures, TheSamePicturePastedOrReadAgainKeepsItsPixelsOnce) {
    const QByteArray blue = screenshotPng(Qt::blue);
    const QByteArray red = screenshotPng(Qt::red);
    const int before = sharedPictureCount();
    {
        CanvasDocument document;
        // Each paste from another program hands over a freshly decoded copy.
        for (int i = 0; i < 5; ++i) {
            document.addImageAndFit(decodePicture(blue));
        }
        document.addImageAndFit(decodePicture(red));
        const QList<CanvasElement>& elements = document.elements();
        ASSERT_EQ(elements.size(), 6);
        for (int i = 1; i < 5; ++i) {
            EXPECT_EQ(elements[i].kind.image.cacheKey(), elements[0].kind.image.cacheKey()) << i;
        }
        EXPECT_NE(elements[5].kind.image.cacheKey(), elements[0].kind.image.cacheKey());
        EXPECT_EQ(sharedPictureCount(), before + 2);

        // A canvas file that holds the picture five times reads it into one copy too.
        const CanvasFile reread = CanvasFile::fromJsonData(document.canvasFile().jsonData());
        EXPECT_EQ(reread.elements[4].kind.image.cacheKey(), reread.elements[0].kind.image.cacheKey());
        EXPECT_EQ(reread.elements[0].kind.image, elements[0].kind.image);

        // Drawing into a shared picture gives the drawn one pixels of its own.
        QImage changed = elements[0].kind.image;
        changed.setPixel(0, 0, qRgb(1, 2, 3));
        EXPECT_NE(changed.cacheKey(), elements[1].kind.image.cacheKey());
        EXPECT_NE(elements[1].kind.image.pixel(0, 0), qRgb(1, 2, 3));
    }
    // Once nobody holds them, the table lets the pixels go.
    EXPECT_EQ(sharedPictureCount(), before);
}

// Another program's clipboard may hand over a palette or grey picture; the canvas keeps it in full
// colour, and each paste must still find the copy it already keeps.
TEST(SharedPictures, APalettePicturePastedAgainKeepsItsFullColourPixelsOnce) {
    const QImage screenshot = decodePicture(screenshotPng(Qt::blue));
    for (const QImage::Format format : {QImage::Format_Indexed8, QImage::Format_Grayscale8}) {
        const int before = sharedPictureCount();
        CanvasDocument document;
        for (int i = 0; i < 3; ++i) {
            document.addImageAndFit(screenshot.convertToFormat(format));
        }
        const QList<CanvasElement>& elements = document.elements();
        ASSERT_EQ(elements.size(), 3) << format;
        EXPECT_NE(elements[0].kind.image.format(), format);
        EXPECT_EQ(elements[1].kind.image.cacheKey(), elements[0].kind.image.cacheKey()) << format;
        EXPECT_EQ(elements[2].kind.image.cacheKey(), elements[0].kind.image.cacheKey()) << format;
        EXPECT_EQ(sharedPictureCount(), before + 1) << format;
    }
}
