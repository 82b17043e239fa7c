/*
 * Compares two ways to open a canvas file: CanvasFile::fromJsonData(), which reads it whole, and
 * CanvasFileOutline, where read() takes the structure first and decoded() then opens the pictures.
 * The first test writes a canvas, alters its first picture's text in many ways and requires both
 * ways to give the same file or both to refuse it. The second uses large pictures to show that
 * their texts stay out of the JSON record and that a repeated picture is kept once.
 */
#include "Document/File/CanvasFileError.h"
#include "Document/File/CanvasFileOutline.h"
#include "Document/File/CanvasPictureTexts.h"
#include "Document/File/PictureCodec.h"
#include "Document/PngFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A picture that does not compress: its text is about as long as its pixels.
QImage noise(QSize size, quint32 seed) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on every run. From
            // seed 1 the first value is 1664525 + 1013904223 = 1015568748, or 0x3C88596C. The
            // pixel takes it with the top byte set to 0xFF, while the seed itself goes on
            // unmasked.
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed | 0xff000000u);
        }
    }
    return image;
}

CanvasElement pictureElement(const QImage& picture, QPointF position) {
    return CanvasElement(QUuid::createUuid(), CanvasElementKind::ofImage(picture), position,
                         QSizeF(picture.size()));
}

// Three pictures, two of them the same, a note between them and a background picture.
CanvasFile canvasWithPictures() {
    CanvasFile file;
    file.settings.size = QSizeF(1200, 800);
    // Longer than a header: the first step reads only the start of its text.
    const QImage shot = noise(QSize(200, 150), 1);
    // The first and last elements use the same QImage, so their texts in the file are equal.
    file.elements = {pictureElement(shot, QPointF(10, 10)),
                     CanvasElement(QUuid::createUuid(), CanvasElementKind::ofText(QStringLiteral("a / b")),
                                   QPointF(300, 20), QSizeF(100, 40)),
                     pictureElement(noise(QSize(64, 48), 2), QPointF(400, 10)),
                     pictureElement(shot, QPointF(10, 400))};
    file.settings.customImage =
        CustomBackgroundImage::fromData(std::nullopt, encodePng(noise(QSize(32, 32), 3)));
    file.settings.background = CanvasBackground::image;
    return file;
}

std::optional<CanvasFile> readWhole(const QByteArray& bytes) {
    try {
        return CanvasFile::fromJsonData(bytes);
    } catch (const CanvasFileError&) {
        return std::nullopt;
    }
}

// Sets outlineRead as soon as read() has returned and before decoded() runs. When the result is
// empty, the flag thus tells which of the two steps threw. It is cleared first because a caller
// may pass in an old value.
std::optional<CanvasFile> readInTwoSteps(const QByteArray& bytes, bool* outlineRead) {
    *outlineRead = false;
    try {
        const CanvasFileOutline outline = CanvasFileOutline::read(bytes);
        *outlineRead = true;
        return outline.decoded();
    } catch (const CanvasFileError&) {
        return std::nullopt;
    }
}

// The first element's picture text in the file, as it stands there.
QByteArray firstPictureText(const QByteArray& bytes) {
    // Parsing turns each escaped slash back into a plain one, so the slashes are escaped again
    // below. Otherwise the text could not be found in the raw bytes of the file.
    const QJsonValue kind =
        QJsonDocument::fromJson(bytes)[QLatin1String("elements")][0][QLatin1String("kind")];
    return kind[QLatin1String("png")].toString().toLatin1().replace("/", "\\/");
}

} // namespace

TEST(CanvasFileOutline, ReadingInTwoStepsGivesWhatTheWholeFileReaderGives) {
    const QByteArray written = canvasWithPictures().jsonData();
    const QByteArray text = firstPictureText(written);
    // If the text were not found, the replacements below would change nothing, and the cases meant
    // to be damaged would test the intact file.
    ASSERT_TRUE(written.contains(text));
    const QByteArray png = QByteArray::fromBase64(QByteArray(text).replace("\\/", "/"));
    // QByteArray::replace() changes each occurrence of the text, so other elements that hold the
    // same picture change with the first.
    const auto withFirstPicture = [&](const QByteArray& replacement) {
        return QByteArray(written).replace(text, replacement);
    };
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(noise(QSize(16, 16), 9));
    QFile seed(QStringLiteral(VISTROLA_TEST_SOURCE_DIR "/fuzz/corpus/canvasfile/every-kind.vistrola"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));

    // The damage is placed by step. A stray character at position 20 of the Base64 text falls on
    // byte 15 of the PNG, inside its first chunk, so the first step refuses it. Damage near the
    // end of the text, or after the IDAT mark, lies beyond what the first step looks at, and only
    // decoded() can meet it.
    const struct {
        const char* name;
        QByteArray bytes;
        // Whether the first step reads it; what the second gives is the whole-file reader's.
        bool outlineReads;
    } cases[] = {
        {"as written, with escaped slashes", written, true},
        {"another writer's file", seed.readAll(), true},
        {"indented, keys in another order, slashes as they are",
         QJsonDocument::fromJson(written).toJson(QJsonDocument::Indented), true},
        {"slashes as \\u escapes", withFirstPicture(QByteArray(text).replace("\\/", "\\u002F")), true},
        {"a key written with an escape",
         QByteArray(written).replace("{\"png\":\"" + text, "{\"\\u0070ng\":\"" + text), true},
        {"a JPEG", withFirstPicture(jpeg.toBase64()), true},
        {"a picture cut short after its header",
         withFirstPicture(png.left(png.indexOf("IDAT") + 40).toBase64().replace("/", "\\/")), true},
        {"a stray character deep in the text",
         withFirstPicture(QByteArray(text).replace(text.size() - 40, 1, "*")), true},
        {"an escape that is no Base64", withFirstPicture(QByteArray(text).insert(text.size() - 100, "\\n")),
         true},
        {"a stray character in its header", withFirstPicture(QByteArray(text).replace(20, 1, "*")), false},
        {"a picture too large to open", withFirstPicture(pngClaimingSize(QSize(100000, 100000)).toBase64()),
         false},
        {"no picture at all", withFirstPicture(QByteArray("hello").toBase64()), false},
        {"a picture text that never ends", written.left(written.indexOf(text) + 100), false},
        {"not JSON", QByteArray("{ not json"), false},
        {"an array", QByteArray("[]"), false},
        {"nothing", QByteArray(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool outlineRead = false;
        const std::optional<CanvasFile> twoSteps = readInTwoSteps(c.bytes, &outlineRead);
        const std::optional<CanvasFile> whole = readWhole(c.bytes);
        EXPECT_EQ(outlineRead, c.outlineReads);
        // The whole-file reader is the reference here, so the table need not say which files open.
        // Both results must agree before they are dereferenced below.
        ASSERT_EQ(twoSteps.has_value(), whole.has_value());
        if (whole) {
            EXPECT_TRUE(*twoSteps == *whole);
        }
    }
}

TEST(CanvasFileOutline, WhatTheQuestionNamesIsReadWithoutThePicturesText) {
    CanvasFile file;
    file.settings.size = QSizeF(2000, 2000);
    for (int i = 0; i < 4; ++i) {
        file.elements.append(pictureElement(noise(QSize(500, 400), quint32(10 + i)), QPointF(i * 10, 0)));
    }
    file.elements.append(file.elements.first());
    // The reader refuses a file in which two elements have the same id.
    file.elements.last().id = QUuid::createUuid();
    const QByteArray bytes = file.jsonData();
    // Each picture has 200,000 pixels, about 600,000 bytes of noise or 800,000 characters of
    // Base64, so four of them already pass three million.
    ASSERT_GT(bytes.size(), 3 * 1000 * 1000);

    const CanvasPictureTexts cut = cutPictureTexts(bytes, [](qsizetype n) { return QByteArray::number(n); });
    // One picture's text alone is about 800,000 characters, so a record this short cannot contain
    // any of them.
    EXPECT_LT(cut.record.size(), 20000) << "the pictures' texts went to the JSON parser";
    EXPECT_EQ(cut.texts.size(), 4) << "the same picture twice is one text";

    const CanvasFileOutline outline = CanvasFileOutline::read(bytes);
    EXPECT_EQ(outline.file().elements.size(), 5);
    EXPECT_EQ(outline.pictureCount(), 4);
    // Until decoded() runs, an element carries a picture of one pixel in place of its own.
    EXPECT_EQ(outline.file().elements[2].kind.image.size(), QSize(1, 1)) << "decoded already";
    const CanvasFile decoded = outline.decoded();
    EXPECT_TRUE(decoded == CanvasFile::fromJsonData(bytes));
    // The last element is a copy of the first, and equal cache keys show that both use one set of
    // pixels.
    EXPECT_EQ(decoded.elements[4].kind.image.cacheKey(), decoded.elements[0].kind.image.cacheKey());
}
