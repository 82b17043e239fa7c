/*
 * Tests how a canvas is saved as JSON and opened again: what must survive the round trip, how the
 * text is written, which damage gives which error, which gaps are filled with defaults and which
 * values are held to a range. Most reading tests start from validRoot(), change one thing with the
 * withFirst... helpers and pass the result to read() or readError(). The later tests follow the
 * pictures: their stored bytes, the pixel budget they share, and the length of their text in the
 * file.
 */
#include "Document/Element/StyleVocabulary.h"
#include "Document/File/CanvasElementRecord.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/CanvasFileError.h"
#include "Document/File/CanvasJson.h"
#include "Document/File/EncodedPictureCache.h"
#include "Document/File/HexColor.h"
#include "Document/File/PictureCodec.h"
#include "Document/File/PictureDecodeBudget.h"
#include "Document/PngFixtures.h"
#include "Platform/InputLimits.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Sets one half-transparent pixel at (1, 1) so that alpha is tested along with the flat colour.
// The size must be at least 2 x 2 for that pixel to exist.
QImage picture(QSize size, QColor color, double ratio = 1) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    image.setPixelColor(1, 1, QColor(10, 200, 30, 128));
    image.setDevicePixelRatio(ratio);
    return image;
}

CanvasElement make(CanvasElementKind kind, QPointF position = QPointF(100, 80),
                   QSizeF size = QSizeF(40, 30)) {
    return CanvasElement(QUuid::createUuid(), kind, position, size);
}

// One element of every kind, with every optional field and the picture styling set somewhere.
QList<CanvasElement> everyKind() {
    QList<CanvasElement> elements;
    // Six by four pixels at a ratio of 2 make a natural size of 3 x 2, the value set below.
    CanvasElement image = make(CanvasElementKind::ofImage(picture(QSize(6, 4), Qt::blue, 2)));
    image.cropRect = QRectF(0.1, 0.2, 0.5, 0.6);
    image.naturalSize = QSizeF(3, 2);
    image.shadowEnabled = false;
    image.shadowOpacity = 0.5;
    image.shadowOffset = 0.9;
    image.borderWidth = 3;
    image.borderColor = QColor(20, 40, 60, 128);
    image.framePreset = FramePreset::browser;
    image.frameURL = QStringLiteral("https://example.org/a/b");
    image.cornerRadius = 7;
    elements.append(image);

    // The slash, the quotes and the line break all have to be escaped in the file and come back
    // unescaped.
    CanvasElement text = make(CanvasElementKind::ofText(QStringLiteral("Note / \"quoted\"\nsecond line")));
    text.textWrapWidth = 220;
    text.calloutTarget = QPointF(5, 6);
    text.calloutStyle = CalloutStyle::bubble;
    // The links name ids of elements made earlier in this list, so the round trip also carries
    // references between elements.
    text.calloutAttachment = PointAttachment{image.id, QPointF(0.25, 0.75)};
    text.textTraits = TextTraits{false, true, TextAlignmentOption::center, 4.5};
    text.textStyle = TextFontStyle::monospace;
    text.textHasBackdrop = true;
    // The alpha of 100 is read back separately in the round-trip test, because comparing elements
    // does not notice it.
    text.color = QColor(255, 128, 0, 100);
    elements.append(text);

    elements.append(make(CanvasElementKind::ofEmoji(QStringLiteral("\u2728"))));

    CanvasElement arrow = make(CanvasElementKind::ofArrow(QPointF(0, 0), QPointF(1, 1)));
    arrow.startAttachment = PointAttachment{image.id, QPointF(1, 0.5)};
    arrow.endAttachment = PointAttachment{text.id, QPointF(0, 0.5)};
    arrow.arrowStyle = ArrowStyle::handDrawn;
    arrow.arrowHeadStyle = ArrowHeadStyle::thick;
    arrow.arrowReversed = true;
    arrow.arrowBend = -0.4;
    arrow.arrowheadAngle = 45;
    arrow.material = SurfaceMaterial::liquidGlass;
    arrow.rotation = 0.3;
    elements.append(arrow);

    elements.append(make(CanvasElementKind::ofLine(QPointF(0.2, 0.1), QPointF(0.8, 0.9))));

    CanvasElement highlight = make(CanvasElementKind::ofHighlight({QPointF(0, 0.5), QPointF(1, 0.5)}));
    highlight.anchoredTo = image.id;
    highlight.anchorCenter = QPointF(0.5, 0.4);
    highlight.anchorSize = QSizeF(0.3, 0.1);
    highlight.anchorRotation = 0.2;
    elements.append(highlight);

    CanvasElement draw = make(CanvasElementKind::ofDraw({QPointF(0, 0), QPointF(0.5, 1), QPointF(1, 0)}));
    draw.groupID = QUuid::createUuid();
    draw.isLocked = true;
    draw.isHidden = true;
    elements.append(draw);

    elements.append(make(CanvasElementKind::ofCounter(7)));

    CanvasElement rectangle = make(CanvasElementKind::of(CanvasElementKind::Type::rectangle));
    rectangle.fill = ShapeFill::both;
    rectangle.opacity = 0.6;
    rectangle.lineWidth = 2.5;
    elements.append(rectangle);

    elements.append(make(CanvasElementKind::of(CanvasElementKind::Type::ellipse)));

    CanvasElement blur = make(CanvasElementKind::of(CanvasElementKind::Type::blur));
    blur.redaction = RedactionMode::pixelate;
    blur.blurRadius = 30;
    elements.append(blur);

    CanvasElement magnifier = make(CanvasElementKind::of(CanvasElementKind::Type::magnifier));
    magnifier.magnifierSource = QPointF(0.3, 0.7);
    magnifier.magnifierZoom = 3;
    magnifier.magnifierShape = MagnifierShape::roundedRect;
    // Zero is the lowest seed the reader takes, and it must not be confused with having no seed.
    magnifier.randomSeed = 0;
    elements.append(magnifier);
    return elements;
}

QByteArray pngBytes(QSize size) {
    return encodePng(picture(size, Qt::red));
}

// The counter size and the flag differ from what a fresh CanvasFile writes (54, and no flag at
// all), so a value lost on the way cannot be hidden by its default.
CanvasFile fileWithEveryKind() {
    CanvasFile file;
    file.elements = everyKind();
    file.counterSize = 61;
    file.hasAutoArrangedFirstPair = true;
    return file;
}

// Starts from what the writer really produces, so a test that changes one key knows that the rest
// is valid. Element 0 is an image and element 1 a rectangle, and each call makes new ids.
QJsonObject validRoot() {
    CanvasFile file;
    file.elements = {make(CanvasElementKind::ofImage(picture(QSize(4, 4), Qt::green))),
                     make(CanvasElementKind::of(CanvasElementKind::Type::rectangle))};
    return QJsonDocument::fromJson(file.jsonData()).object();
}

// Returns a copy: changes to it reach the file only when it is put back with withFirstElement().
QJsonObject firstElement(const QJsonObject& root) {
    return root.value(QStringLiteral("elements")).toArray().at(0).toObject();
}

// Takes the root by value, so the caller's object stays as it was and can serve for the next case.
// The array is a copy too and has to be inserted again after the change.
QJsonObject withFirstElement(QJsonObject root, const QJsonObject& element) {
    QJsonArray elements = root.value(QStringLiteral("elements")).toArray();
    elements.replace(0, element);
    root.insert(QStringLiteral("elements"), elements);
    return root;
}

// Replaces the kind alone. The other fields remain those of the image element, whatever the new
// type is.
QJsonObject withFirstKind(const QJsonObject& root, const QJsonObject& kind) {
    QJsonObject element = firstElement(root);
    element.insert(QStringLiteral("kind"), kind);
    return withFirstElement(root, element);
}

// toJson() indents by default, so these tests read a layout other than the compact one the writer
// uses.
CanvasFile read(const QJsonObject& root) {
    return CanvasFile::fromJsonData(QJsonDocument(root).toJson());
}

// Gives the error, or nothing if the file was read. An exception of another type passes through
// and fails the test.
std::optional<CanvasFileError> readError(const QJsonObject& root) {
    try {
        read(root);
    } catch (const CanvasFileError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

TEST(CanvasFile, EveryElementKindAndBackgroundKindSurvivesARoundTrip) {
    // Each kind of background runs with all the settings filled in, so data that belongs to a kind
    // not in use must survive as well.
    for (CanvasBackground background : allCases<CanvasBackground>()) {
        CanvasFile file = fileWithEveryKind();
        file.settings.background = background;
        // The half unit shows that sizes are not rounded to whole numbers.
        file.settings.size = QSizeF(1440.5, 900);
        file.settings.padding = 40;
        file.settings.gap = 12;
        file.settings.cornerRadius = 18;
        file.settings.solidColor = QColor(30, 60, 90, 200);
        file.settings.showShadow = false;
        file.settings.snapToGuides = false;
        file.settings.setPresetID(QStringLiteral("colorflow:test"));
        file.settings.backgroundAdjustments.values = {{QStringLiteral("hue"), 0.25},
                                                      {QStringLiteral("blur"), 3}};
        file.settings.customImage = CustomBackgroundImage::fromData(
            QUrl(QStringLiteral("file:///pictures/b.png")), pngBytes(QSize(5, 5)));
        file.settings.savedGradient = SavedGradient{QUuid::createUuid(),
                                                    QStringLiteral("Dusk"),
                                                    {QStringLiteral("#FF0000"), QStringLiteral("#0000FF")},
                                                    35};
        file.settings.blurredTone = BlurredBackdropTone::lighten;
        // 16/9 has no finite decimal form, so it returns equal only if the number is written with
        // full precision.
        file.settings.aspectLock = 16.0 / 9;

        const CanvasFile back = CanvasFile::fromJsonData(file.jsonData());
        EXPECT_TRUE(back == file) << rawValue(background).toStdString();
        // Equality compares colours by hex text; the opacity must come back as well.
        EXPECT_EQ(back.settings.solidColor.alpha(), 200);
        EXPECT_EQ(back.elements[1].color.alpha(), 100);
        EXPECT_EQ(back.elements[0].borderColor.alpha(), 128);
        EXPECT_EQ(back.elements[0].kind.image.devicePixelRatio(), 2);
        // Compared with the source picture and not with the colour that was set, because
        // premultiplied storage rounds: a channel of 200 at alpha 128 is held as 100 and gives
        // back about 199.
        EXPECT_EQ(back.elements[0].kind.image.pixelColor(1, 1).rgba(),
                  file.elements[0].kind.image.pixelColor(1, 1).rgba());
        // Writing what was read gives the same bytes, so opening and saving an unchanged canvas
        // does not alter its file.
        EXPECT_EQ(back.jsonData(), file.jsonData());
    }
}

TEST(CanvasFile, WriterConventions) {
    CanvasFile file;
    CanvasElement plain = make(CanvasElementKind::of(CanvasElementKind::Type::ellipse));
    CanvasElement cropped = make(CanvasElementKind::ofImage(picture(QSize(2, 2), Qt::red)));
    cropped.cropRect = QRectF(0.25, 0.5, 0.5, 0.25);
    cropped.frameURL = QStringLiteral("https://a.example/x");
    file.elements = {plain, cropped};
    const QByteArray bytes = file.jsonData();
    // None of the values in this canvas contains a space or a line break, so one found here could
    // only come from formatting.
    EXPECT_FALSE(bytes.contains(' '));
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_TRUE(bytes.contains(R"("frameURL":"https:\/\/a.example\/x")"));
    // A rectangle is written as two pairs, origin and then size: x 0.25, y 0.5, width 0.5, height
    // 0.25.
    EXPECT_TRUE(bytes.contains(R"("cropRect":[[0.25,0.5],[0.5,0.25]])"));
    // The keys come in alphabetical order, which puts counterSize first, followed by elements.
    EXPECT_TRUE(bytes.startsWith(R"({"counterSize":54,"elements":[)"));
    // The flag is left out while it is false; the reader takes its absence as false.
    EXPECT_TRUE(bytes.contains(R"("hasAutoArrangedFirstPair")") == false);
    // An opaque colour is written as its hex text alone, with no further key for the opacity.
    EXPECT_TRUE(bytes.contains(R"("solidColor":{"hex":"#1C1F29"})"));
    EXPECT_TRUE(bytes.contains(uuidText(plain.id).toLatin1()));

    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(root.value(QStringLiteral("version")).toInt(), 1);
    // Element 0 is the plain ellipse, so this counts the keys written for an element with no
    // optional field set. A change to the record's keys has to be matched here.
    EXPECT_EQ(firstElement(root).size(), 32);

    // JSON has no infinite number, so the writer must throw, and its message must give the path to
    // the value.
    file.elements[0].rotation = std::numeric_limits<double>::infinity();
    try {
        file.jsonData();
        FAIL() << "wrote an infinite rotation";
    } catch (const CanvasFileError& error) {
        EXPECT_EQ(error.kind(), CanvasFileError::Kind::unwritable);
        EXPECT_TRUE(error.message().contains(QStringLiteral("elements[0].rotation")));
    }
}

TEST(CanvasFile, MalformedFilesEachGiveTheirError) {
    using Kind = CanvasFileError::Kind;
    const QJsonObject root = validRoot();
    QJsonObject noRotation = firstElement(root);
    noRotation.remove(QStringLiteral("rotation"));
    QJsonObject noShadowSwitch = root;
    QJsonObject settings = root.value(QStringLiteral("settings")).toObject();
    settings.remove(QStringLiteral("showShadow"));
    noShadowSwitch.insert(QStringLiteral("settings"), settings);
    QJsonObject newer = root;
    newer.insert(QStringLiteral("version"), 2);
    // Version 5 alone would give newerFormat. Without the settings the file must count as damaged,
    // so a high version number does not excuse a broken structure.
    QJsonObject newerWithoutSettings = root;
    newerWithoutSettings.insert(QStringLiteral("version"), 5);
    newerWithoutSettings.remove(QStringLiteral("settings"));
    // Puts any JSON value in place of the seed, so that wrong ranges and fractions can be tried as
    // well as whole numbers.
    const auto withSeed = [&](const QJsonValue& seed) {
        QJsonObject element = firstElement(root);
        element.insert(QStringLiteral("randomSeed"), seed);
        return withFirstElement(root, element);
    };
    // Builds a new kind object with nothing but the type and the given text, so the picture is the
    // one thing that can be wrong.
    const auto withPng = [&](const QString& text) {
        return withFirstKind(root, QJsonObject{{QStringLiteral("type"), QStringLiteral("image")},
                                               {QStringLiteral("png"), text}});
    };
    // The header claims 100000 x 100000, ten thousand million pixels, and the reader is expected
    // to refuse it as an unreadable picture.
    const QByteArray huge = pngClaimingSize(QSize(100000, 100000));
    QJsonObject duplicate = root;
    // Appends the first element unchanged, id included, which makes the duplicate.
    QJsonArray twice = root.value(QStringLiteral("elements")).toArray();
    twice.append(twice.at(0));
    duplicate.insert(QStringLiteral("elements"), twice);
    QJsonObject selfAnchored = firstElement(root);
    selfAnchored.insert(QStringLiteral("anchoredTo"), selfAnchored.value(QStringLiteral("id")));
    QJsonObject oversizedCanvas = root;
    // Taken from the root again because the showShadow key was removed from this variable above.
    // Otherwise the case would fail for the lost key and say nothing about the size.
    settings = root.value(QStringLiteral("settings")).toObject();
    // One side over the limit is enough: the other is just 5.
    settings.insert(QStringLiteral("size"), QJsonArray{100000, 5});
    oversizedCanvas.insert(QStringLiteral("settings"), settings);

    // The seed cases stand around an unsigned 32-bit range: -1 is just below it, 4294967296 is 2
    // to the power of 32 and so just above it, and 1.5 lies inside but is not whole.
    const struct {
        const char* name;
        QJsonObject root;
        Kind kind;
    } cases[] = {
        {"missing element key", withFirstElement(root, noRotation), Kind::damaged},
        {"missing settings key", noShadowSwitch, Kind::damaged},
        {"newer version", newer, Kind::newerFormat},
        {"newer version without settings", newerWithoutSettings, Kind::damaged},
        {"bad Base64", withPng(QStringLiteral("not*base64")), Kind::damaged},
        {"empty picture", withPng(QString()), Kind::unreadableImage},
        {"bytes that are no picture", withPng(QString::fromLatin1(QByteArray("hello").toBase64())),
         Kind::unreadableImage},
        {"oversized picture", withPng(QString::fromLatin1(huge.toBase64())), Kind::unreadableImage},
        {"unknown element type",
         withFirstKind(root, QJsonObject{{QStringLiteral("type"), QStringLiteral("star")}}), Kind::damaged},
        {"arrow without end",
         withFirstKind(root, QJsonObject{{QStringLiteral("type"), QStringLiteral("arrow")},
                                         {QStringLiteral("start"), QJsonArray{0, 0}}}),
         Kind::damaged},
        {"seed below range", withSeed(-1), Kind::damaged},
        {"seed above range", withSeed(4294967296.0), Kind::damaged},
        {"seed not whole", withSeed(1.5), Kind::damaged},
        {"duplicate identifiers", duplicate, Kind::damaged},
        {"anchored to itself", withFirstElement(root, selfAnchored), Kind::damaged},
        {"canvas beyond the size limit", oversizedCanvas, Kind::damaged},
    };
    for (const auto& c : cases) {
        const auto error = readError(c.root);
        // Stops the test when a damaged file was accepted, since the error is dereferenced next.
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->kind(), c.kind) << c.name << ": " << error->message().toStdString();
    }
    EXPECT_EQ(
        readError(newer)->message(),
        QStringLiteral("This file was saved by a newer Vistrola (format 2) and can\u2019t be opened here."));
    // The counterpart to the refused seeds: the lower end of the range is read and kept as 0.
    EXPECT_FALSE(readError(withSeed(0)));
    EXPECT_EQ(read(withSeed(0)).elements[0].randomSeed, 0u);

    // These fail before any element is looked at: text that is not JSON, an array as the root, a
    // file with a version and nothing else, a version given as a string, and no bytes at all.
    for (const QByteArray& bytes : {QByteArray("not json"), QByteArray("[]"), QByteArray("{\"version\":1}"),
                                    QByteArray("{\"version\":\"1\"}"), QByteArray()}) {
        try {
            CanvasFile::fromJsonData(bytes);
            ADD_FAILURE() << bytes.constData();
        } catch (const CanvasFileError& error) {
            EXPECT_EQ(error.kind(), Kind::damaged);
        }
    }
}

TEST(CanvasFile, MissingOrUnknownValuesWithDefaultsRead) {
    QJsonObject root = validRoot();
    QJsonObject element = firstElement(root);
    // These keys may be absent. The element must then read as if they held the values of a
    // default-constructed CanvasElement.
    for (const char* key : {"material", "redaction", "magnifierSource", "magnifierZoom", "magnifierShape",
                            "calloutStyle", "framePreset", "frameURL", "textTraits"}) {
        element.remove(QLatin1String(key));
    }
    // A word the reader does not know is not an error for these fields: the arrow style becomes
    // arc and the fill becomes stroke. An unknown element type, by contrast, makes the file
    // damaged.
    element.insert(QStringLiteral("arrowStyle"), QStringLiteral("curvy"));
    element.insert(QStringLiteral("fill"), QStringLiteral("hatched"));
    // G is not a hex digit, so the colour cannot be parsed and red is used.
    element.insert(QStringLiteral("color"), QJsonObject{{QStringLiteral("hex"), QStringLiteral("#GGGGGG")}});
    element.insert(QStringLiteral("unknownKey"), 12);
    root = withFirstElement(root, element);
    QJsonObject settings = root.value(QStringLiteral("settings")).toObject();
    settings.remove(QStringLiteral("gap"));
    // A null preset must give the same preset as fresh settings have.
    settings.insert(QStringLiteral("preset"), QJsonValue::Null);
    settings.remove(QStringLiteral("backgroundAdjustments"));
    settings.insert(QStringLiteral("background"), QStringLiteral("sepia"));
    // The spaces, the small letters and the absent # are all accepted: 1c, 1f and 29 are 28, 31
    // and 41.
    settings.insert(QStringLiteral("solidColor"),
                    QJsonObject{{QStringLiteral("hex"), QStringLiteral(" 1c1f29 ")}});
    // A valid value among the faulty ones. It must come back as 9, which shows that the defaults
    // replace single fields and not the settings as a whole.
    settings.insert(QStringLiteral("cornerRadius"), 9);
    root.insert(QStringLiteral("settings"), settings);
    root.remove(QStringLiteral("hasAutoArrangedFirstPair"));
    root.insert(QStringLiteral("version"), 0);

    const CanvasFile file = read(root);
    const CanvasElement& e = file.elements[0];
    // Supplies the expected defaults, so this test keeps up when a default in CanvasElement
    // changes.
    const CanvasElement fresh;
    EXPECT_EQ(e.material, fresh.material);
    EXPECT_EQ(e.redaction, fresh.redaction);
    EXPECT_EQ(e.magnifierSource, fresh.magnifierSource);
    EXPECT_EQ(e.magnifierZoom, fresh.magnifierZoom);
    EXPECT_EQ(e.magnifierShape, fresh.magnifierShape);
    EXPECT_EQ(e.calloutStyle, fresh.calloutStyle);
    EXPECT_EQ(e.framePreset, fresh.framePreset);
    EXPECT_EQ(e.frameURL, fresh.frameURL);
    EXPECT_EQ(e.textTraits, fresh.textTraits);
    EXPECT_EQ(e.arrowStyle, ArrowStyle::arc);
    EXPECT_EQ(e.fill, ShapeFill::stroke);
    EXPECT_EQ(e.color, QColor(Qt::red));
    EXPECT_EQ(file.settings.gap, 28);
    EXPECT_EQ(file.settings.presetID(), CanvasSettings().presetID());
    EXPECT_TRUE(file.settings.backgroundAdjustments.isEmpty());
    EXPECT_EQ(file.settings.background, CanvasBackground::preset);
    EXPECT_EQ(file.settings.solidColor, QColor(28, 31, 41));
    EXPECT_EQ(file.settings.cornerRadius, 9);
    EXPECT_FALSE(file.hasAutoArrangedFirstPair);
    // A version below the current one is read, and its number is kept as it stood in the file.
    EXPECT_EQ(file.version, 0);
}

TEST(CanvasFile, ReadsAnyAcceptedPictureFormatUnderPng) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    // The key is named png, but the reader goes by the bytes: a JPEG under it opens as well.
    const QJsonObject root = withFirstKind(
        validRoot(), QJsonObject{{QStringLiteral("type"), QStringLiteral("image")},
                                 {QStringLiteral("png"), QString::fromLatin1(jpeg.toBase64())}});
    EXPECT_EQ(read(root).elements[0].kind.image.size(), QSize(8, 8));

    // A rectangle ignores payload keys of other kinds.
    const QJsonObject rectangle =
        withFirstKind(validRoot(), QJsonObject{{QStringLiteral("type"), QStringLiteral("rectangle")},
                                               {QStringLiteral("points"), QJsonArray{QJsonArray{0, 0}}}});
    EXPECT_EQ(read(rectangle).elements[0].kind.type, CanvasElementKind::Type::rectangle);
}

TEST(CanvasFile, APictureNothingChangedIsStoredAgainWithTheBytesItWasReadFrom) {
    // PNG bytes as another writer makes them: uncompressed, so our own encoding differs.
    QImage image = picture(QSize(6, 4), Qt::blue);
    QByteArray stored;
    QBuffer buffer(&stored);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(100);
    ASSERT_TRUE(writer.write(image));
    // If both encodings were equal, the test could not tell stored bytes from freshly encoded
    // ones.
    ASSERT_NE(stored, encodePng(image));
    const QByteArray bytes =
        QJsonDocument(withFirstKind(validRoot(),
                                    QJsonObject{
                                        {QStringLiteral("type"), QStringLiteral("image")},
                                        {QStringLiteral("png"), QString::fromLatin1(stored.toBase64())},
                                    }))
            .toJson(QJsonDocument::Compact);
    // Saves the file and takes the first element's picture back out of the JSON, so the checks
    // below see the bytes that would reach the disk.
    const auto storedPicture = [](const CanvasFile& file) {
        const QJsonObject kind = firstElement(QJsonDocument::fromJson(file.jsonData()).object())
                                     .value(QStringLiteral("kind"))
                                     .toObject();
        return QByteArray::fromBase64(kind.value(QStringLiteral("png")).toString().toLatin1());
    };

    const CanvasFile file = CanvasFile::fromJsonData(bytes);
    EXPECT_EQ(storedPicture(file), stored);
    // Saved, opened and saved again: the same file.
    const QByteArray saved = file.jsonData();
    EXPECT_EQ(CanvasFile::fromJsonData(saved).jsonData(), saved);
    // A copied element shares the picture and its bytes.
    CanvasFile copied = file;
    CanvasElement copy = copied.elements[0];
    // The copy needs an id of its own, or the saved file would hold a duplicate that the reader
    // refuses.
    copy.id = QUuid::createUuid();
    copied.elements.append(copy);
    EXPECT_EQ(storedPicture(copied), stored);

    // Other pixels or another pixel ratio are encoded afresh.
    CanvasFile painted = file;
    // Painting detaches this QImage from the one in the original file, so the painted copy alone
    // loses its stored bytes.
    painted.elements[0].kind.image.setPixelColor(0, 0, Qt::red);
    EXPECT_EQ(decodePicture(storedPicture(painted)).pixelColor(0, 0), QColor(Qt::red));
    CanvasFile sharper = file;
    // The pixels are the same, but the ratio is part of the encoded picture, so the old bytes
    // would bring back the old ratio.
    sharper.elements[0].kind.image.setDevicePixelRatio(2);
    EXPECT_EQ(decodePicture(storedPicture(sharper)).devicePixelRatio(), 2);
    CanvasFile replaced = file;
    // Looks the same as the picture that was read, but it is a new QImage. The stored bytes belong
    // to the picture read from the file and not to its appearance, so this one is encoded.
    replaced.elements[0].kind.image = picture(QSize(6, 4), Qt::blue);
    EXPECT_EQ(storedPicture(replaced), encodePng(replaced.elements[0].kind.image));
}

TEST(CanvasFile, ReadsTheSeedFilesWrittenByAnotherWriter) {
    QFile seed(QStringLiteral(VISTROLA_TEST_SOURCE_DIR "/fuzz/corpus/canvasfile/every-kind.vistrola"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const CanvasFile file = CanvasFile::fromJsonData(seed.readAll());
    // The number of elements is checked first because the lines below index into the list.
    ASSERT_EQ(file.elements.size(), 12);
    EXPECT_EQ(file.elements[0].kind.image.size(), QSize(3, 2));
    EXPECT_EQ(file.elements[0].borderWidth, 2);
    EXPECT_FALSE(file.elements[0].shadowEnabled);
    EXPECT_EQ(file.elements[7].kind.number, 3);
    EXPECT_EQ(file.elements[1].kind.text, QStringLiteral("Hello / world"));
}

// Values out of range are moved to the nearest end and the file still opens: 5000 becomes 200 and
// -3 becomes 0. An oversized canvas is treated more strictly and makes the file damaged.
TEST(CanvasFile, PaddingAndGapAreHeldToTheEditorsRanges) {
    QJsonObject root = validRoot();
    QJsonObject settings = root.value(QStringLiteral("settings")).toObject();
    settings.insert(QStringLiteral("padding"), 5000);
    settings.insert(QStringLiteral("gap"), -3);
    root.insert(QStringLiteral("settings"), settings);
    const CanvasFile file = read(root);
    EXPECT_EQ(file.settings.padding, 200);
    EXPECT_EQ(file.settings.gap, 0);
}

TEST(CanvasFile, ShadowsAreHeldToWhatCanBeDrawn) {
    // The first row lies inside all three ranges and must pass unchanged. The other two go beyond
    // each end: shadow is held to -1000 to 1000, offset to -1 to 1 and opacity to 0 to 1.
    const struct {
        double shadow, offset, opacity;
        double expectedShadow, expectedOffset, expectedOpacity;
    } cases[] = {
        {24, 0.45, 0.34, 24, 0.45, 0.34},
        {2000, 50, 7, 1000, 1, 1},
        {-5000, -50, -1, -1000, -1, 0},
    };
    for (const auto& test : cases) {
        QJsonObject element = firstElement(validRoot());
        element.insert(QStringLiteral("shadow"), test.shadow);
        element.insert(QStringLiteral("shadowOffset"), test.offset);
        element.insert(QStringLiteral("shadowOpacity"), test.opacity);
        // The element comes from one validRoot() and goes into another. That works because each
        // call makes new ids, so the element cannot clash with the rectangle beside it.
        const CanvasElement readBack = read(withFirstElement(validRoot(), element)).elements.at(0);
        EXPECT_EQ(readBack.shadow, test.expectedShadow);
        EXPECT_EQ(readBack.shadowOffset, test.expectedOffset);
        EXPECT_EQ(readBack.shadowOpacity, test.expectedOpacity);
    }
}

// Too long a text or stroke is refused and not cut short. The text and stroke limits are each
// tried exactly at the limit, which must read, and one beyond it, which must fail with a message
// that gives the count.
TEST(CanvasFile, TextsAndStrokesAreHeldToWhatAPersonMakes) {
    const auto points = [](int count) {
        QJsonArray list;
        for (int i = 0; i < count; ++i) {
            // The remainders keep both coordinates at 0 or above and below 1: point 8 is (1/7,
            // 3/5).
            list.append(QJsonArray{(i % 7) / 7.0, (i % 5) / 5.0});
        }
        return list;
    };
    const QString longest(InputLimits::maxNoteLength, QLatin1Char('a'));
    const struct {
        QJsonObject kind;
        QString error;
    } cases[] = {
        {{{"type", "text"}, {"text", longest}}, {}},
        {{{"type", "text"}, {"text", longest + QLatin1Char('a')}},
         "holds 20001 characters, more than the 20000"},
        {{{"type", "emoji"}, {"emoji", longest + QLatin1Char('a')}}, "holds 20001 characters"},
        {{{"type", "draw"}, {"points", points(InputLimits::maxStoredStrokePoints)}}, {}},
        {{{"type", "highlight"}, {"points", points(InputLimits::maxStoredStrokePoints + 1)}},
         "holds 10001 points, more than the 10000"},
    };
    for (const auto& test : cases) {
        const std::optional<CanvasFileError> error = readError(withFirstKind(validRoot(), test.kind));
        // An empty error text marks a case that must be read.
        if (test.error.isEmpty()) {
            EXPECT_FALSE(error.has_value()) << error->message().toStdString();
        } else {
            ASSERT_TRUE(error.has_value());
            EXPECT_TRUE(error->message().contains(test.error)) << error->message().toStdString();
        }
    }
}

TEST(CanvasFile, ThePicturesOfOneFileShareOneDecodeBudgetAndTheSameBytesCountOnce) {
    // One 8 x 8 picture costs 64 of the 100 pixels. Reading the same bytes again costs nothing, or
    // 128 would already be too many. The blue picture has other bytes, needs another 64 and is
    // refused with a null image.
    PictureDecodeBudget budget(100);
    const QByteArray eightByEight = pngBytes(QSize(8, 8));
    const QImage first = decodePicture(eightByEight, &budget);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(decodePicture(eightByEight, &budget).cacheKey(), first.cacheKey());
    EXPECT_TRUE(decodePicture(encodePng(picture(QSize(8, 8), Qt::blue)), &budget).isNull());
    // The flag lets a caller tell a picture refused for the budget from one that could not be
    // decoded.
    EXPECT_TRUE(budget.exceeded());

    // Two different 4 x 4 pictures do not fit in 20 pixels; the reader says why.
    const QJsonObject root = validRoot();
    QJsonObject other = firstElement(root);
    // Without a new id the two elements would be duplicates, which is an error of its own.
    other.insert(QStringLiteral("id"), uuidText(QUuid::createUuid()));
    QJsonObject otherKind = other.value(QStringLiteral("kind")).toObject();
    otherKind.insert(QStringLiteral("png"),
                     QString::fromLatin1(encodePng(picture(QSize(4, 4), Qt::blue)).toBase64()));
    other.insert(QStringLiteral("kind"), otherKind);
    PictureDecodeBudget small(20);
    try {
        // Called directly so that the test can pass a small budget. The first picture takes 16 of
        // the 20 pixels, and the second would bring the total to 32.
        decodeCanvasElements(JsonObjectReader(root, QStringLiteral("the file")),
                             QJsonArray{firstElement(root), other}, small);
        ADD_FAILURE() << "read beyond the budget";
    } catch (const CanvasFileError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("pixels together")))
            << error.message().toStdString();
    }
}

TEST(CanvasFile, ACanvasHoldingOnePictureManyTimesSavesAndOpensWithItsPixelsOnce) {
    // 100 copies of a 2000 x 2000 picture: 400 million pixels, one picture's worth to hold.
    const QImage large = picture(QSize(2000, 2000), Qt::darkCyan);
    CanvasFile file;
    for (int copy = 0; copy < 100; ++copy) {
        // Each element gets its own id and place, but all of them hold the same QImage.
        file.elements.append(make(CanvasElementKind::ofImage(large), QPointF(copy * 10, 80)));
    }
    const CanvasFile back = CanvasFile::fromJsonData(file.jsonData());
    ASSERT_EQ(back.elements.size(), 100);
    EXPECT_EQ(back.elements.first().kind.image.size(), QSize(2000, 2000));
    // Equal cache keys mean shared pixels; comparing the images by content would also pass for
    // separate copies.
    EXPECT_EQ(back.elements.last().kind.image.cacheKey(), back.elements.first().kind.image.cacheKey());
}

// The writer applies the reader's limits, so a canvas that could not be opened later is refused
// while the user still has it. One file exceeds the canvas side by 1 and the other the note length
// by 1.
TEST(CanvasFile, NothingIsSavedThatCouldNotBeOpenedAgain) {
    CanvasFile wide;
    wide.settings.size = QSizeF(InputLimits::maxStoredCanvasSide + 1, 800);
    CanvasFile longNote;
    longNote.elements = {
        make(CanvasElementKind::ofText(QString(InputLimits::maxNoteLength + 1, QLatin1Char('a'))))};
    for (const CanvasFile& file : {wide, longNote}) {
        try {
            file.jsonData();
            ADD_FAILURE() << "saved a file the reader refuses";
        } catch (const CanvasFileError& error) {
            EXPECT_EQ(error.kind(), CanvasFileError::Kind::unwritable);
            EXPECT_TRUE(
                error.message().startsWith(QStringLiteral("The canvas could not be saved: it could not be "
                                                          "opened again: ")))
                << error.message().toStdString();
        }
    }
    CanvasFile ordinary;
    // The limit itself is still allowed.
    ordinary.settings.size = QSizeF(InputLimits::maxStoredCanvasSide, 800);
    EXPECT_FALSE(ordinary.jsonData().isEmpty());
}

TEST(CanvasFile, OpenAndImportOfferOnlyPictureTypesThatCanBeRead) {
    const QStringList& offered = importableImageMimeTypes();
    // What Qt can read depends on the image plugins installed, so a type offered without its
    // plugin fails here.
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& type : offered)
        EXPECT_TRUE(readable.contains(type.toLatin1())) << type.toStdString();
    // PNG and JPEG have to come first, in this order.
    EXPECT_EQ(offered.mid(0, 2), QStringList({"image/png", "image/jpeg"}));
}

TEST(CanvasFile, BuiltInColoursReadBackExactlyAsTheyWereSaved) {
    // A colour finer than the file keeps would draw a little differently once reopened.
    QList<QColor> colors = annotationPalette();
    colors.append(CanvasSettings().solidColor);
    // QColor compares 16-bit channels, while the file keeps two hex digits for each. A channel of
    // 0.5 is 0x8000 in QColor but comes back from 80 as 0x8080, so such a colour would fail.
    for (const QColor& color : colors)
        EXPECT_EQ(colorFromHex(hexString(color)), color) << hexString(color).toStdString();
}

TEST(CanvasFile, PicturesAreWrittenWhereTheJsonLayerWouldWriteThemWhateverTheNotesSay) {
    // Notes that spell out what the writer looks for, and a picture that is the stand-in itself.
    const QString standIn = pictureStandIn();
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(Qt::transparent);
    CanvasFile file;
    file.elements = everyKind();
    for (const QString& text :
         {QStringLiteral("{\"png\":\"%1\",\"type\":\"image\"}").arg(standIn),
          QStringLiteral("\"png\":\"%1\"").arg(standIn), standIn, QStringLiteral("a/b\\/c")}) {
        file.elements.append(make(CanvasElementKind::ofText(text)));
        // A real picture follows each of these notes, so one put in the wrong place would change
        // the bytes compared below.
        file.elements.append(make(CanvasElementKind::ofImage(picture(QSize(9, 7), Qt::magenta))));
    }
    file.elements.append(make(CanvasElementKind::ofImage(pixel)));
    // Repeats the first picture under a new id, so the same text has to be written in two places.
    file.elements.append(file.elements.first());
    file.elements.last().id = QUuid::createUuid();

    // Builds the expected file through the plain JSON route, with each record encoded in full. The
    // auto-arrange flag is not added because it is false here and jsonData() then leaves it out.
    QJsonObject root;
    root.insert(QStringLiteral("version"), file.version);
    root.insert(QStringLiteral("settings"), encodeCanvasSettings(file.settings));
    QJsonArray records;
    for (const CanvasElement& element : file.elements) {
        records.append(encodeCanvasElement(element));
    }
    root.insert(QStringLiteral("elements"), records);
    root.insert(QStringLiteral("counterSize"), file.counterSize);
    const QByteArray written = file.jsonData();
    // Compared byte by byte: however jsonData() places the pictures, the result must not differ
    // from what the JSON layer writes.
    EXPECT_EQ(written, canvasJsonBytes(root));
    EXPECT_TRUE(CanvasFile::fromJsonData(written) == file);
}

TEST(CanvasFile, TheTextOfAPictureIsAsLongAsItsCountedLength) {
    // A flat picture, noise, one with alpha and texts, one of 16 bits a channel, and bytes whose
    // base64 holds slashes (0xFF gives "//").
    QImage noise(97, 61, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, seed);
        }
    }
    QImage texts = picture(QSize(30, 20), Qt::yellow);
    // The long comment is stored in the PNG beside the pixels, so a length counted from the pixels
    // alone would be too short.
    texts.setText(QStringLiteral("Comment"), QString(300, QLatin1Char('x')));
    QImage deep = noise.convertToFormat(QImage::Format_RGBA64);
    for (const QImage& image : {picture(QSize(300, 200), Qt::red), noise, texts, deep}) {
        const QByteArray text = storedPngText(image);
        ASSERT_FALSE(text.isEmpty());
        // The counted length must be exact, while the bound may be larger but not smaller than the
        // text.
        EXPECT_EQ(storedPngTextSize(image), text.size());
        EXPECT_EQ(knownStoredPngTextSize(image), text.size());
        EXPECT_GE(storedPngTextSizeBound(image), text.size());
        QByteArray unescaped = text;
        // The text is stored as it stands in the file, with escaped slashes, so the escapes are
        // undone before the Base64 is decoded.
        unescaped.replace("\\/", "/");
        EXPECT_EQ(decodePicture(QByteArray::fromBase64(unescaped)).size(), image.size());
    }
    // Lengths from 0 to 4 bytes cover each form of Base64 padding. One 0xFF byte gives "/w==", 4
    // characters that become 5 once the slash is escaped, and three give "////", which becomes 8.
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("\xff"), QByteArray("\xff\xff"), QByteArray("\xff\xff\xff"),
          QByteArray("\xff\xff\xff\xff"), QByteArray("ab\xfc?"), encodePng(noise)}) {
        EXPECT_EQ(storedBytesTextSize(bytes), storedBytesText(bytes).size()) << bytes.toHex().constData();
    }
}
