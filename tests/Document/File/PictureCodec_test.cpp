/*
 * Encodes small images, sometimes cuts or fakes their bytes, and passes them to decodePicture to
 * see what it accepts. A refusal is a null image; optional out-parameters add the reason or say
 * that the picture was damaged. An optional budget can also cause a refusal. The fixtures separate
 * bytes that are no picture, pictures too large to decode, and pictures whose data runs out.
 */
#include "Document/File/PictureCodec.h"
#include "Document/File/PictureDecodeBudget.h"
#include "Document/PngFixtures.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

// Encodes in memory through Qt's writer for the named format. A format Qt has no writer for leaves
// the array empty, which decodePicture answers with a null image.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

} // namespace

TEST(PictureCodec, PngKeepsPixelsAndPixelRatio) {
    QImage image(30, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(10, 20, 30, 255));
    // One pixel differs from the fill, at unequal coordinates, so a flipped or transposed result
    // would be caught. The colours are opaque, so premultiplied storage does not alter them.
    image.setPixelColor(3, 4, QColor(200, 100, 50));
    for (double ratio : {1.0, 2.0}) {
        image.setDevicePixelRatio(ratio);
        const QImage back = decodePicture(encodePng(image));
        ASSERT_FALSE(back.isNull());
        // QImage::size() counts stored pixels whatever the ratio, so it must stay 30 x 20 at ratio
        // 2 as well.
        EXPECT_EQ(back.size(), image.size());
        EXPECT_EQ(back.devicePixelRatio(), ratio);
        EXPECT_EQ(back.pixelColor(3, 4), QColor(200, 100, 50));
    }
}

TEST(PictureCodec, AcceptsJpegRefusesNonPicturesAndHugeHeaders) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::green);
    EXPECT_FALSE(decodePicture(encoded(image, "jpeg")).isNull());
    EXPECT_TRUE(decodePicture(QByteArray("not a picture")).isNull());
    EXPECT_TRUE(decodePicture(QByteArray()).isNull());

    // A PNG header claiming 100000 x 100000 pixels is refused before any pixel is decoded.
    QByteArray png = pngClaimingSize(QSize(100000, 100000));
    QBuffer header(&png);
    header.open(QIODevice::ReadOnly);
    // Shows that Qt can read the claimed size from this header, so the refusal below is due to the
    // size and not to a malformed fixture.
    EXPECT_EQ(QImageReader(&header).size(), QSize(100000, 100000));
    EXPECT_TRUE(decodePicture(png).isNull());
}

TEST(PictureCodec, BytesThatGiveNoPictureSayWhy) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::green);
    // A budget of 10 is too small for the 16 x 16 picture in the last case, which has 256 pixels.
    // The other cases pass no budget.
    PictureDecodeBudget spent(10);
    // The cases mark where one fault ends and the next begins. A PNG signature followed by garbage
    // is damaged, not notAPicture, because its first bytes already name a format. The 400 x 300
    // header passes the size check and fails only when its rows run out, while 60000 x 60000 is
    // tooLarge.
    const struct Case {
        const char* what;
        QByteArray bytes;
        PictureDecodeBudget* budget;
        PictureFault fault;
    } cases[] = {
        {"a picture", encodePng(image), nullptr, PictureFault::none},
        {"text", "words, not a picture\n", nullptr, PictureFault::notAPicture},
        {"nothing", QByteArray(), nullptr, PictureFault::notAPicture},
        {"a header of 60000 x 60000", pngClaimingSize(QSize(60000, 60000)), nullptr, PictureFault::tooLarge},
        {"a PNG cut short", pngCutShort(), nullptr, PictureFault::damaged},
        {"a header promising more rows than the data holds", pngClaimingSize(QSize(400, 300)), nullptr,
         PictureFault::damaged},
        {"a PNG signature and no header", QByteArray("\x89PNG\r\n\x1a\ngarbage"), nullptr,
         PictureFault::damaged},
        {"a picture past what is left of the budget", encodePng(image), &spent, PictureFault::overBudget},
    };
    for (const Case& c : cases) {
        PictureFault fault = PictureFault::none;
        const QImage picture = decodePicture(c.bytes, c.budget, nullptr, &fault);
        EXPECT_EQ(fault, c.fault) << c.what;
        // Image and fault must agree both ways: a fault always comes with a null image, and no
        // fault always comes with a picture.
        EXPECT_EQ(picture.isNull(), c.fault != PictureFault::none) << c.what;
    }
}

TEST(PictureCodec, DamagedPicturesAreTakenAsFarAsTheyReadOrRefused) {
    QImage image(400, 300, QImage::Format_RGB32);
    // Varied pixels keep the encoded files from shrinking to almost nothing, so a cut by share
    // removes real picture data.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        }
    }
    struct Case {
        const char* format;
        double kept; // the share of the file's bytes left
        // This is the value the flag should have afterwards, not whether the file was cut. It is
        // independent of usable: a JPEG cut to 0.6 is flagged and kept, a BMP cut to 0.6 is
        // flagged and refused, and a PNG cut to 0.9 is refused without the flag.
        bool damaged;
        bool usable;
    };
    const Case cases[] = {
        {"jpeg", 1, false, true},     {"jpeg", 0.6, true, true},
        {"jpeg", 0.02, false, false},                             // no picture left to speak of
        {"bmp", 1, false, true},      {"bmp", 0.6, true, false},  // the rows it lacks would be stray memory
        {"png", 1, false, true},      {"png", 0.9, false, false}, // the decoder refuses it outright
    };
    for (const Case& c : cases) {
        const QByteArray whole = encoded(image, c.format);
        // Starts as the opposite of the expected value, so the check passes only if decodePicture
        // writes the flag in every case, refusals included.
        bool damaged = !c.damaged;
        const QImage back = decodePicture(whole.left(qsizetype(whole.size() * c.kept)), nullptr, &damaged);
        EXPECT_EQ(damaged, c.damaged) << c.format << " " << c.kept;
        EXPECT_EQ(back.isNull(), !c.usable) << c.format << " " << c.kept;
    }
}

// Pictures whose first bytes name their format are read as that format; others are recognised from
// their content as before, and bytes that only start like a picture are refused.
TEST(PictureCodec, EveryAcceptedFormatReadsWhetherOrNotItsBytesNameIt) {
    QImage image(24, 12, QImage::Format_RGB32);
    image.fill(QColor(40, 160, 90));
    // Only the size is compared below, since JPEG and WebP may change colours. Reading and writing
    // WebP and TIFF needs Qt's additional image format plugins.
    for (const char* format : {"png", "jpeg", "webp", "tiff", "bmp"}) {
        const QImage back = decodePicture(encoded(image, format));
        ASSERT_FALSE(back.isNull()) << format;
        EXPECT_EQ(back.size(), image.size()) << format;
    }
    // The RIFF sample needs its explicit length of 16: it contains zero bytes, and without the
    // length the array would end after the first four characters.
    for (const QByteArray& lookalike :
         {QByteArray("\x89PNG\r\n\x1a\ngarbage"), QByteArray("\xff\xd8\xff\xe0 junk"),
          QByteArray("GIF89a..."), QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16)}) {
        EXPECT_TRUE(decodePicture(lookalike).isNull()) << lookalike.toHex().constData();
    }
}
