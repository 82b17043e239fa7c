/*
 * Puts encodeStripedPng through synthetic pictures and checks the bytes it returns in several
 * independent ways. One test walks the chunks and inflates the data by hand, one decodes and
 * compares pixels, one compares the size with Qt's own writer, and one hands the file to
 * ImageMagick. Most pictures come from busy(), whose size and translucency decide how many stripes
 * there are and whether alpha is stored. The second argument of the encoder is the density in dots
 * per metre.
 */
#include "Capture/PngEncoder.h"
#include "DecodedPicture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Edges, flat areas, a gradient and noise, so that every filter gets chosen somewhere.
QImage busy(int width, int height, QImage::Format format, bool translucent) {
    QImage image(width, height, QImage::Format_ARGB32);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator noise(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha rises from 0 in the first column to 255 in the last. The maximum avoids a
            // division by zero for pictures one pixel wide.
            const int alpha = translucent ? (x * 255 / std::max(1, width - 1)) : 255;
            image.setPixel(x, y,
                           y % 37 < 9 ? qRgba(int(noise.bounded(256)), int(noise.bounded(256)),
                                              int(noise.bounded(256)), alpha)
                                      : qRgba(x % 256, (x + y) % 256, x > width / 2 ? 40 : 200, alpha));
        }
    }
    return image.convertToFormat(format);
}

// The caller must make sure that four bytes follow the position. Reading them as unsigned and
// widening before the shift keeps bytes of 128 and more from turning negative.
quint32 bigEndian(const QByteArray& bytes, qsizetype at) {
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

} // namespace

// What every decoder relies on, checked byte by byte rather than through one decoder's leniency:
// each chunk's CRC, the header, and one zlib stream whose inflating ends cleanly (which checks
// the Adler-32 of the whole image data) into exactly one filter byte and one row per line.
TEST(PngEncoder, WritesOneWellFormedStreamAcrossStripes) {
    struct Row {
        int width, height;
        bool translucent;
    };
    for (const Row row : {Row{2000, 300, true}, Row{40, 9001, false}, Row{7, 3, true}}) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
        const std::optional<QByteArray> png =
            encodeStripedPng(busy(row.width, row.height, QImage::Format_ARGB32, row.translucent), 0);
        ASSERT_TRUE(png);
        ASSERT_TRUE(png->startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
        QByteArray data;
        QStringList types;
        // Starts behind the eight signature bytes. The step is at the end of the body, because it
        // depends on the chunk's length: 4 bytes of length, 4 of type, the data and 4 of CRC, so
        // 12 plus the data.
        for (qsizetype at = 8; at < png->size();) {
            // These two checks stop the test before bigEndian could read past the end of a
            // truncated file.
            ASSERT_LE(at + 12, png->size());
            const quint32 length = bigEndian(*png, at);
            ASSERT_LE(at + 12 + qsizetype(length), png->size());
            // The CRC covers the type and the data but not the length field, so the slice starts
            // four bytes into the chunk.
            const QByteArray typeAndData = png->mid(at + 4, 4 + qsizetype(length));
            EXPECT_EQ(bigEndian(*png, at + 8 + qsizetype(length)),
                      quint32(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()),
                                    uInt(typeAndData.size()))));
            types.append(QString::fromLatin1(typeAndData.left(4)));
            if (types.last() == QLatin1String("IHDR")) {
                EXPECT_EQ(bigEndian(*png, at + 8), quint32(row.width));
                EXPECT_EQ(bigEndian(*png, at + 12), quint32(row.height));
                // Four type bytes, then width, height and bit depth take 4 + 4 + 1 bytes, which
                // puts the colour type at 4 + 9. Type 6 is RGB with alpha, type 2 is RGB alone.
                EXPECT_EQ(typeAndData.at(4 + 9), row.translucent ? 6 : 2);
            }
            if (types.last() == QLatin1String("IDAT")) {
                data += typeAndData.mid(4);
            }
            at += 12 + qsizetype(length);
        }
        // All stripes end up in a single IDAT chunk, and a density of 0 writes no chunk of its
        // own.
        EXPECT_EQ(types, QStringList({"IHDR", "IDAT", "IEND"}));
        // One filter byte comes before the pixels: 2000 translucent pixels make 2000 × 4 + 1 =
        // 8001 bytes.
        const std::size_t lineLength = std::size_t(row.width) * (row.translucent ? 4 : 3) + 1;
        // The spare byte at the end gives surplus output somewhere to go, so that it shows up in
        // total_out instead of going unnoticed.
        std::vector<unsigned char> lines(lineLength * std::size_t(row.height) + 1);
        z_stream stream{};
        ASSERT_EQ(inflateInit(&stream), Z_OK);
        stream.next_in = reinterpret_cast<Bytef*>(data.data());
        stream.avail_in = uInt(data.size());
        stream.next_out = lines.data();
        stream.avail_out = uInt(lines.size());
        // One call is enough, since the whole input and room for the whole output are there from
        // the start.
        EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
        EXPECT_EQ(stream.total_out, lineLength * std::size_t(row.height));
        // Nothing may follow the end of the zlib stream inside the chunk.
        EXPECT_EQ(stream.avail_in, 0u);
        inflateEnd(&stream);
        // PNG defines the filter types 0 to 4, and each line names its own in its first byte.
        for (int y = 0; y < row.height; ++y) {
            ASSERT_LE(lines[std::size_t(y) * lineLength], 4) << "filter of line " << y;
        }
    }
}

TEST(PngEncoder, RoundTripsEveryPixelAcrossStripes) {
    struct Row {
        int width, height;
        QImage::Format format;
        bool translucent;
    };
    const Row rows[] = {
        {300, 200, QImage::Format_ARGB32_Premultiplied, false},
        {301, 97, QImage::Format_ARGB32, true},
        {1, 130, QImage::Format_RGB32, false},
        {130, 1, QImage::Format_RGBA8888, true},
        {64, 64, QImage::Format_RGB888, false},
        {50, 49, QImage::Format_ARGB32_Premultiplied, true},
        // Many stripes of 48 rows, each primed with the rows before it.
        {2000, 300, QImage::Format_ARGB32, true},
        {3001, 101, QImage::Format_ARGB32_Premultiplied, true},
        // Narrow rows: stripes of thousands of rows, primers of hundreds.
        {40, 9001, QImage::Format_RGB32, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " format " << row.format);
        const QImage picture = busy(row.width, row.height, row.format, row.translucent);
        const std::optional<QByteArray> bytes = encodeStripedPng(picture, 5669);
        ASSERT_TRUE(bytes);
        const QImage back = decoded(*bytes);
        // The pixel loops below use the size of the original for both pictures, so a mismatch has
        // to end the test here.
        ASSERT_EQ(back.size(), picture.size());
        // Opaque pictures are stored without an alpha channel.
        EXPECT_EQ(back.hasAlphaChannel(), row.translucent);
        EXPECT_EQ(back.dotsPerMeterX(), 5669);
        // The source formats differ in byte order and premultiplication. Bringing both sides to
        // straight ARGB makes the values comparable.
        const QImage expected = picture.convertToFormat(QImage::Format_ARGB32);
        const QImage actual = back.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // Premultiplied pixels with little alpha lose their colour; compare what shows.
                ASSERT_EQ(qAlpha(actual.pixel(x, y)) == 0 ? 0u : actual.pixel(x, y),
                          qAlpha(expected.pixel(x, y)) == 0 ? 0u : expected.pixel(x, y))
                    << x << "," << y;
            }
        }
    }
}

TEST(PngEncoder, StaysAsSmallAsTheSerialWriter) {
    QImage picture(900, 700, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(246, 246, 248));
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 900, 700);
    gradient.setColorAt(0, QColor(29, 59, 143));
    gradient.setColorAt(1, QColor(224, 69, 123));
    painter.fillRect(0, 0, 900, 700, gradient);
    painter.fillRect(100, 100, 700, 500, QColor(246, 246, 248));
    for (int line = 0; line < 20; ++line) {
        painter.drawText(120, 130 + line * 22, QStringLiteral("Line %1 of some text on a window").arg(line));
    }
    // Painting must be finished before the two encoders read the picture.
    painter.end();
    QByteArray serial;
    QBuffer buffer(&serial);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(picture));
    const std::optional<QByteArray> striped = encodeStripedPng(picture, 0);
    ASSERT_TRUE(striped);
    // Stripes may cost some compression, but the result has to stay below 1.15 times the size of
    // Qt's file.
    EXPECT_LT(double(striped->size()), 1.15 * double(serial.size()));
}

TEST(PngEncoder, LeavesNullAndDeepPicturesToOthers) {
    // An empty optional says that nothing was encoded, so the caller has to use another writer.
    // That holds for a picture without pixels and for one with 16 bits per channel.
    EXPECT_EQ(encodeStripedPng(QImage(), 0), std::nullopt);
    QImage deep(20, 20, QImage::Format_RGBA64);
    deep.fill(Qt::red);
    EXPECT_EQ(encodeStripedPng(deep, 0), std::nullopt);
}

// A second decoder besides Qt's: ImageMagick reads the striped file to the same straight RGBA bytes.
TEST(PngEncoder, ImageMagickReadsTheSamePixels) {
    const QString convert = QStringLiteral("/usr/bin/convert");
    if (!QFileInfo(convert).isExecutable()) {
        GTEST_SKIP() << "ImageMagick (Debian package imagemagick) is not installed";
    }
    const QImage picture = busy(700, 301, QImage::Format_ARGB32_Premultiplied, true);
    const std::optional<QByteArray> png = encodeStripedPng(picture, 0);
    ASSERT_TRUE(png);
    QProcess process;
    // Reads a PNG from standard input and writes bare RGBA bytes, 8 bits per channel and without a
    // header, to standard output.
    process.start(convert, {QStringLiteral("png:-"), QStringLiteral("-depth"), QStringLiteral("8"),
                            QStringLiteral("rgba:-")});
    ASSERT_TRUE(process.waitForStarted());
    process.write(*png);
    // Signals the end of the input; without it the program could go on waiting for more.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray rgba = process.readAllStandardOutput();
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    // 700 × 301 pixels of four bytes are 842800 bytes. The loop below indexes the output without
    // further checks, so the size must match first.
    ASSERT_EQ(rgba.size(), qsizetype(straight.width()) * straight.height() * 4);
    const auto* bytes = reinterpret_cast<const uchar*>(rgba.constData());
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            // Rows follow each other without padding, so the position depends only on the width.
            const uchar* read = bytes + (qsizetype(y) * straight.width() + x) * 4;
            const QRgb expected = straight.pixel(x, y);
            ASSERT_EQ(qRgba(read[0], read[1], read[2], read[3]), expected) << x << "," << y;
        }
    }
}
