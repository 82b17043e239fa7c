/*
 * Checks what an export writes by encoding small generated pictures and examining the bytes,
 * either decoded again or, for PDF, searched as raw text. A picture's device pixel ratio carries
 * the export scale, which becomes the density of a PNG or JPEG and the page size of a PDF. JPEG
 * output is also measured against Qt's own writer at the same quality. The list of writable
 * formats can be overridden for the whole process, so a guard object lifts the override at the end
 * of its scope.
 */
#include "Capture/ExportFormat.h"
#include "DecodedPicture.h"
#include "Document/File/PictureCodec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Paints a yellow block over the middle half of a blue or transparent ground, so that a pixel near
// the corner and one at the centre tell the two apart. The ratio is set only after painting: with
// a ratio of 2 already in place, QPainter would scale the coordinates and fill the wrong area.
QImage sample(int width, int height, double ratio, bool transparent = false) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(transparent ? Qt::transparent : QColor(30, 60, 200));
    QPainter painter(&image);
    painter.fillRect(QRect(width / 4, height / 4, width / 2, height / 2), QColor(240, 200, 20));
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

// Holds an override of the writable formats for one scope. There is a single override, so a second
// guard replaces the first, and the end of either lifts it altogether instead of bringing the
// earlier one back.
class WritableFormatsOverride {
public:
    explicit WritableFormatsOverride(QList<ExportFormat> formats) {
        setWritableImageFormatsForTesting(formats);
    }
    ~WritableFormatsOverride() { setWritableImageFormatsForTesting(std::nullopt); }
};

TEST(ExportFormat, NamesAndLookups) {
    struct Row {
        ExportFormat format;
        const char *raw, *title, *extension;
        bool lossy;
    };
    // The rows have to stand in the order of allExportFormats, because the loop compares the two
    // by index.
    const Row rows[] = {{ExportFormat::png, "png", "PNG", "png", false},
                        {ExportFormat::jpeg, "jpeg", "JPEG", "jpg", true},
                        {ExportFormat::webp, "webp", "WebP", "webp", true},
                        {ExportFormat::pdf, "pdf", "PDF", "pdf", false}};
    ASSERT_EQ(allExportFormats().size(), 4);
    for (int index = 0; index < 4; ++index) {
        const Row& row = rows[index];
        EXPECT_EQ(allExportFormats().at(index), row.format);
        EXPECT_EQ(exportFormatRawValue(row.format), QLatin1String(row.raw));
        EXPECT_EQ(exportFormatTitle(row.format), QLatin1String(row.title));
        EXPECT_EQ(exportFormatFileExtension(row.format), QLatin1String(row.extension));
        EXPECT_EQ(exportFormatIsLossy(row.format), row.lossy);
        EXPECT_EQ(exportFormatFromRawValue(QLatin1String(row.raw)), row.format);
        EXPECT_EQ(exportFormatFromFileExtension(QLatin1String(row.extension)), row.format);
    }
    // Stored names are matched exactly, so "jpg", which is only the extension, is unknown here.
    // Extensions ignore case and accept both spellings of JPEG.
    EXPECT_EQ(exportFormatFromRawValue(QStringLiteral("jpg")), std::nullopt);
    EXPECT_EQ(exportFormatFromRawValue(QStringLiteral("PNG")), std::nullopt);
    EXPECT_EQ(exportFormatFromFileExtension(QStringLiteral("JPEG")), ExportFormat::jpeg);
    EXPECT_EQ(exportFormatFromFileExtension(QStringLiteral("JPG")), ExportFormat::jpeg);
    EXPECT_EQ(exportFormatFromFileExtension(QStringLiteral("Png")), ExportFormat::png);
    for (const char* unknown : {"", "tiff", "heic", "jp"}) {
        EXPECT_EQ(exportFormatFromFileExtension(QLatin1String(unknown)), std::nullopt) << unknown;
    }
}

TEST(ExportFormat, WritableFormatsKeepTheirOrderAndAlwaysHoldPdf) {
    EXPECT_EQ(writableExportFormats(), allExportFormats()) << "the image-formats plugins are installed";
    const WritableFormatsOverride noWebp({ExportFormat::png, ExportFormat::jpeg});
    EXPECT_EQ(writableExportFormats(),
              (QList<ExportFormat>{ExportFormat::png, ExportFormat::jpeg, ExportFormat::pdf}));
    EXPECT_FALSE(exportFormatIsWritable(ExportFormat::webp));
    // A format that cannot be written gives nothing, and no other format is put in its place.
    EXPECT_EQ(encodeExport(sample(40, 20, 1), ExportFormat::webp, 0.9), std::nullopt);
    // An empty list is still an override, one that allows no image format, whereas nullopt would
    // lift it.
    const WritableFormatsOverride none({});
    EXPECT_EQ(writableExportFormats(), QList<ExportFormat>{ExportFormat::pdf});
}

TEST(ExportFormat, PngIgnoresQualityAndRecordsTheExportScale) {
    const QImage picture = sample(300, 200, 2);
    const auto low = encodeExport(picture, ExportFormat::png, 0.1);
    const auto high = encodeExport(picture, ExportFormat::png, 1.0);
    ASSERT_TRUE(low && high);
    // The bytes are compared, not just the pixels, so the quality must not affect even the
    // compression.
    EXPECT_EQ(*low, *high);
    EXPECT_TRUE(low->startsWith("\x89PNG"));
    // 144 dpi: read back as a picture of 150 × 100 points.
    const QImage back = decodePicture(*low);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(300, 200));
    EXPECT_EQ(back.devicePixelRatio(), 2.0);
    // The point (150, 100) lies inside the yellow block, which covers x 75 to 224 and y 50 to 149.
    // PNG has to give its colour back exactly.
    EXPECT_EQ(back.pixel(150, 100), picture.pixel(150, 100));
    EXPECT_EQ(decodePicture(*encodeExport(sample(30, 20, 1), ExportFormat::png, 0.9)).devicePixelRatio(),
              1.0);
    EXPECT_EQ(encodeExport(QImage(), ExportFormat::png, 0.9), std::nullopt);
}

// The density in dots per inch that the file states, as another program reads it.
int statedDpi(const QByteArray& bytes) {
    // QImage keeps whole dots per metre, so rounding matters: 144 dpi is about 5669.3, held as
    // 5669, and 5669 × 0.0254 = 143.99, which a plain cast would turn into 143.
    return static_cast<int>(std::lround(decoded(bytes).dotsPerMeterX() * 0.0254));
}

TEST(ExportFormat, JpegStatesTheSameDensityAsThePngOfTheSameExport) {
    struct Row {
        double scale;
        bool transparent;
        int dpi;
    };
    // Scale 1 stands for 72 dpi, so scale 3 gives 3 × 72 = 216. The transparent row is there
    // because JPEG has no alpha channel: the picture has to be flattened first, and the density
    // must survive that step.
    for (const Row& row : {Row{1, false, 72}, Row{2, false, 144}, Row{2, true, 144}, Row{3, false, 216}}) {
        SCOPED_TRACE(row.scale);
        const QImage picture = sample(60, 40, row.scale, row.transparent);
        const auto png = encodeExport(picture, ExportFormat::png, 1);
        const auto jpeg = encodeExport(picture, ExportFormat::jpeg, 0.8);
        ASSERT_TRUE(png && jpeg);
        EXPECT_EQ(statedDpi(*png), row.dpi);
        EXPECT_EQ(statedDpi(*jpeg), row.dpi);
        EXPECT_EQ(decoded(*jpeg).dotsPerMeterY(), decoded(*jpeg).dotsPerMeterX());
    }
}

TEST(ExportFormat, LossyFormatsClampTheQuality) {
    const QImage picture = sample(120, 80, 1);
    for (ExportFormat format : {ExportFormat::jpeg, ExportFormat::webp}) {
        SCOPED_TRACE(exportFormatTitle(format).toStdString());
        const auto over = encodeExport(picture, format, 1.7);
        const auto top = encodeExport(picture, format, 1.0);
        const auto under = encodeExport(picture, format, -0.3);
        const auto bottom = encodeExport(picture, format, 0.0);
        ASSERT_TRUE(over && top && under && bottom);
        // A quality out of range has to give the same bytes as the nearest limit, 1.7 as 1.0 and
        // -0.3 as 0.0. The comparison of top with bottom shows that the quality has an effect at
        // all; without it, an encoder that ignored the value would pass.
        EXPECT_EQ(*over, *top);
        EXPECT_EQ(*under, *bottom);
        EXPECT_NE(*top, *bottom);
        EXPECT_EQ(decoded(*top).size(), QSize(120, 80));
    }
    EXPECT_TRUE(encodeExport(picture, ExportFormat::webp, 0.5)->startsWith("RIFF"));
}

// Qt's JPEG writer at quality 85 with the options given.
QByteArray plainJpeg(const QImage& picture, bool optimized, bool progressive) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // This has to match the 0.85 that the test passes to encodeExport, or the decoded pixels would
    // differ.
    writer.setQuality(85);
    // Optimised coding and progressive scans change only how the data is stored, not the decoded
    // pixels, so the variants can be judged by size alone.
    writer.setOptimizedWrite(optimized);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(picture));
    return bytes;
}

// Lines of dark marks on a light page, as a screenshot of text has them.
QImage textLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(246, 246, 248));
    QPainter painter(&image);
    for (int y = 8; y + 6 < height; y += 14) {
        // Steps and widths are worked out from x and y, which makes the marks uneven like words
        // yet the same on every run.
        for (int x = 6 + y % 5; x + 4 < width; x += 9 + (x * 7 + y) % 5) {
            painter.fillRect(x, y, 3 + (x + y) % 4, 6, QColor(50, 54, 62));
        }
    }
    return image;
}

// Colours change slowly from corner to corner with no sharp edges, the opposite of textLike.
QImage smoothGradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(29, 59, 143));
    gradient.setColorAt(1, QColor(224, 69, 123));
    painter.fillRect(image.rect(), gradient);
    return image;
}

TEST(ExportFormat, JpegIsStoredSmallerWithoutLosingAnything) {
    struct Row {
        const char* name;
        QImage picture;
    };
    const Row rows[] = {{"text, where progressive scans pay", textLike(640, 360)},
                        {"a smooth gradient, where they do not", smoothGradient(640, 360)},
                        {"a small picture", sample(40, 30, 1)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QByteArray> ours = encodeExport(row.picture, ExportFormat::jpeg, 0.85);
        ASSERT_TRUE(ours);
        const QByteArray plain = plainJpeg(row.picture, false, false);
        // Both results are brought to one pixel format first, so the comparison is about the
        // pixels and not about how the reader chose to hold them.
        EXPECT_EQ(decoded(*ours).convertToFormat(QImage::Format_RGB32),
                  decoded(plain).convertToFormat(QImage::Format_RGB32));
        // The result has to be smaller than the plain file, but it may equal the optimised or the
        // progressive one. It must be no larger than the smaller of those two, whichever that is
        // for the picture.
        EXPECT_LT(ours->size(), plain.size());
        EXPECT_LE(ours->size(), plainJpeg(row.picture, true, false).size());
        EXPECT_LE(ours->size(), plainJpeg(row.picture, true, true).size());
    }
}

TEST(ExportFormat, JpegShowsTransparentPartsWhite) {
    const auto bytes = encodeExport(sample(80, 80, 1, true), ExportFormat::jpeg, 1.0);
    ASSERT_TRUE(bytes);
    const QImage back = decoded(*bytes);
    // The point (2, 2) is on the transparent ground, which would turn black if the alpha were
    // simply dropped. JPEG does not keep exact values, so the checks use limits; the yellow at the
    // centre has red 240, well above 200.
    EXPECT_GT(qGray(back.pixel(2, 2)), 245);
    EXPECT_GT(qRed(back.pixel(40, 40)), 200);
}

TEST(ExportFormat, PdfIsOnePageOfThePointSizeWithTheFullPictureStoredLosslessly) {
    // At ratio 2 the 1000 × 600 pixels make a page of 500 × 300 points. The low quality passed
    // below must not cost the picture any pixels.
    const QImage picture = sample(1000, 600, 2);
    const auto bytes = encodeExport(picture, ExportFormat::pdf, 0.1);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->startsWith("%PDF-"));
    // The character after "/Page" is part of each search text, so that "/Type /Pages", the page
    // tree, is not counted as a page.
    EXPECT_EQ(bytes->count("/Type /Page\n") + bytes->count("/Type /Page\r") + bytes->count("/Type /Page "), 1)
        << bytes->left(2000).toStdString();
    const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch match = mediaBox.match(QString::fromLatin1(*bytes));
    ASSERT_TRUE(match.hasMatch());
    EXPECT_DOUBLE_EQ(match.captured(1).toDouble(), 500);
    EXPECT_DOUBLE_EQ(match.captured(2).toDouble(), 300);
    EXPECT_TRUE(bytes->contains("/Width 1000")) << "the picture keeps its pixels";
    EXPECT_TRUE(bytes->contains("/Height 600"));
    EXPECT_FALSE(bytes->contains("/DCTDecode")) << "no JPEG inside";
    // A page with a side of zero and a null picture both give no data instead of an empty
    // document.
    EXPECT_EQ(pdfPageData(picture, QSizeF(0, 10)), std::nullopt);
    EXPECT_EQ(pdfPageData(QImage(), QSizeF(10, 10)), std::nullopt);
}

TEST(ExportFormat, PdfCarriesNoDocumentInformationAndStaysWhole) {
    const auto bytes = encodeExport(sample(120, 80, 2), ExportFormat::pdf, 1);
    ASSERT_TRUE(bytes);
    for (const char* entry : {"/Producer", "/Title", "/Creator", "/Author", "/CreationDate"}) {
        EXPECT_FALSE(bytes->contains(entry)) << entry;
    }
    // Every object is still where the cross-reference table says it starts.
    const QRegularExpression row(QStringLiteral("^(\\d{10}) 00000 n"), QRegularExpression::MultilineOption);
    // The line break in the search text keeps it from matching "startxref", which comes later in
    // the file.
    const qsizetype xref = bytes->lastIndexOf("\nxref");
    ASSERT_GT(xref, 0);
    const QString table = QString::fromLatin1(bytes->mid(xref));
    int objects = 0;
    for (QRegularExpressionMatchIterator rows = row.globalMatch(table); rows.hasNext();) {
        const qsizetype offset = rows.next().captured(1).toLongLong();
        ++objects;
        // An object starts with its number and " 0 obj", so at a correct offset that text follows
        // right after the digits: at index 1 for object 9 and 2 for object 10. Removing entries
        // without adjusting the table would shift the offsets and fail here.
        EXPECT_EQ(bytes->mid(offset).indexOf(" 0 obj"), QByteArray::number(objects).size())
            << "object " << objects << " at " << offset;
    }
    // If the pattern matched nothing, the loop would pass without checking a single object.
    EXPECT_GT(objects, 3);
    // Poppler reads it without a complaint and finds nothing to say about the document.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // The program is optional. Where it is not installed, the test ends here with the checks above
    // done.
    if (pdfinfo.isEmpty()) {
        return;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*bytes);
    // The file is closed before the program starts, so that no bytes are still waiting in the
    // buffer.
    file.close();
    QProcess info;
    info.start(pdfinfo, {path});
    ASSERT_TRUE(info.waitForFinished(30000));
    // Both output streams are joined, because complaints may arrive on standard error and the
    // search for "Error" below has to see them.
    const QString said = QString::fromUtf8(info.readAllStandardOutput() + info.readAllStandardError());
    EXPECT_EQ(info.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Pages:           1"))) << said.toStdString();
    // At ratio 2 the 120 × 80 pixels come to 60 × 40 points.
    EXPECT_TRUE(said.contains(QStringLiteral("Page size:       60 x 40 pts"))) << said.toStdString();
    for (const char* word : {"Producer:", "Creator:", "Title:", "CreationDate:", "Error"}) {
        EXPECT_FALSE(said.contains(QLatin1String(word))) << word << "\n" << said.toStdString();
    }
}

} // namespace
