/*
 * Turns a canvas into one JSON record and reads such a record back. Reading goes through the
 * settings, then the elements, then the marker size, with one PictureDecodeBudget passed along so
 * that the background picture and the element pictures draw on the same allowance. Writing builds
 * the record, gathers the element pictures beside it, and then runs the reader over its own result
 * before handing anything out. Problems leave as CanvasFileError, so a caller gets a whole file or
 * none.
 */
#include "Document/File/CanvasFile.h"

#include "Document/File/CanvasElementRecord.h"
#include "Document/File/CanvasFileError.h"
#include "Document/File/CanvasJson.h"
#include "Document/File/PictureCodec.h"
#include "Document/File/PictureDecodeBudget.h"
#include "Platform/InputLimits.h"

#include <QImageReader>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

// Padding and gap limits pull a stored value into range, whereas the aspect lock and counter
// limits make the reader refuse the file.
constexpr double maxPadding = 200;
constexpr double maxGap = 160;
// The two aspect limits are reciprocals (1 / 40 = 0.025), so a lock and the same lock turned on
// its side are both in range or both out.
constexpr double minAspectLock = 0.025;
constexpr double maxAspectLock = 40;
constexpr double maxCounterSize = 10000;

QJsonObject gradientRecord(const SavedGradient& gradient) {
    QJsonObject record;
    record.insert(QStringLiteral("id"), uuidText(gradient.id));
    record.insert(QStringLiteral("name"), gradient.name);
    record.insert(QStringLiteral("hexColors"), QJsonArray::fromStringList(gradient.hexColors));
    record.insert(QStringLiteral("angle"), gradient.angle);
    return record;
}

SavedGradient gradientFrom(const QJsonObject& object) {
    const JsonObjectReader r(object, QStringLiteral("the saved gradient"));
    // Braced values are evaluated left to right, so a bad "id" is reported before a bad "name" or
    // "angle". The colours start empty and are filled below, where each one is checked.
    SavedGradient gradient{r.uuid("id"), r.string("name"), {}, r.number("angle")};
    for (const QJsonValue& color : r.array("hexColors")) {
        if (!color.isString()) {
            r.fail(QStringLiteral("\"hexColors\" in the saved gradient holds a value that is not a text"));
        }
        gradient.hexColors.append(color.toString());
    }
    return gradient;
}

QJsonObject adjustmentsRecord(const BackgroundAdjustments& adjustments) {
    QJsonObject values;
    for (auto it = adjustments.values.begin(); it != adjustments.values.end(); ++it) {
        values.insert(it.key(), it.value());
    }
    QJsonObject record;
    record.insert(QStringLiteral("values"), values);
    return record;
}

// Takes whatever names the record holds, without comparing them with a list of known adjustments.
// One bad value refuses the whole record.
BackgroundAdjustments adjustmentsFrom(const QJsonObject& object) {
    const JsonObjectReader r(object, QStringLiteral("the background adjustments"));
    BackgroundAdjustments adjustments;
    const QJsonObject values = r.object("values");
    for (auto it = values.begin(); it != values.end(); ++it) {
        const double value = it.value().toDouble();
        if (!it.value().isDouble() || !std::isfinite(value)) {
            r.fail(QStringLiteral("the background adjustment \"%1\" is not a number").arg(it.key()));
        }
        adjustments.values.insert(it.key(), value);
    }
    return adjustments;
}

// The bytes are stored as the picture object gives them, with no new encoding, which is what lets
// sameCustomImage compare by bytes after a round trip. "url" is left out when there is none, and
// customImageFrom reads that back as no URL.
QJsonObject customImageRecord(const CustomBackgroundImage& image) {
    QJsonObject record;
    record.insert(QStringLiteral("data"), QString::fromLatin1(image.data().toBase64()));
    if (image.url()) {
        record.insert(QStringLiteral("url"), image.url()->toString());
    }
    return record;
}

std::shared_ptr<const CustomBackgroundImage> customImageFrom(const QJsonObject& object,
                                                             PictureDecodeBudget& budget) {
    const JsonObjectReader r(object, QStringLiteral("the background picture"));
    const QByteArray data = r.base64("data");
    std::optional<QUrl> url;
    if (const auto text = r.optionalString("url")) {
        url = QUrl(*text);
    }
    // Our own decoder first: it holds the picture to the size limits before anything else sees it.
    if (decodePicture(data, &budget).isNull()) {
        throwUnreadablePicture(budget);
    }
    // Building the picture object is a second step that can fail on its own, so its null result is
    // checked even though the bytes have just decoded.
    auto image = CustomBackgroundImage::fromData(url, data);
    if (!image) {
        throw CanvasFileError::unreadableImage();
    }
    return image;
}

// Compares what the pictures hold, since two reads of one file give two objects. The pointer test
// answers quickly for a shared picture and also covers the case where neither side has one.
bool sameCustomImage(const std::shared_ptr<const CustomBackgroundImage>& a,
                     const std::shared_ptr<const CustomBackgroundImage>& b) {
    if (a == b) {
        return true;
    }
    // A picture on one side only ends here as false, before either pointer is followed.
    return a && b && a->data() == b->data() && a->url() == b->url();
}

} // namespace

// Optional parts get a key only when they are set, so a missing key is how "none" is stored.
// decodeCanvasSettings must know every key written here, or a round trip loses it.
QJsonObject encodeCanvasSettings(const CanvasSettings& s) {
    QJsonObject r;
    r.insert(QStringLiteral("size"), sizeJson(s.size));
    r.insert(QStringLiteral("padding"), s.padding);
    r.insert(QStringLiteral("gap"), s.gap);
    r.insert(QStringLiteral("cornerRadius"), s.cornerRadius);
    r.insert(QStringLiteral("background"), rawValue(s.background));
    r.insert(QStringLiteral("preset"), s.presetID());
    r.insert(QStringLiteral("backgroundAdjustments"), adjustmentsRecord(s.backgroundAdjustments));
    r.insert(QStringLiteral("solidColor"), colorRecord(s.solidColor));
    r.insert(QStringLiteral("showShadow"), s.showShadow);
    r.insert(QStringLiteral("snapToGuides"), s.snapToGuides);
    if (s.customImage) {
        r.insert(QStringLiteral("customImage"), customImageRecord(*s.customImage));
    }
    if (s.savedGradient) {
        r.insert(QStringLiteral("savedGradient"), gradientRecord(*s.savedGradient));
    }
    // Darken is the unwritten case: with no key, the reader keeps the tone a new CanvasSettings
    // starts with, so that tone has to stay darken for this to round trip.
    if (s.blurredTone != BlurredBackdropTone::darken) {
        r.insert(QStringLiteral("blurredTone"), rawValue(s.blurredTone));
    }
    if (s.aspectLock) {
        r.insert(QStringLiteral("aspectLock"), *s.aspectLock);
    }
    return r;
}

// Follows two policies. Padding, gap and corner radius are pulled into range and unknown
// background or tone names fall back to a default, while a canvas size or aspect lock out of range
// throws.
CanvasSettings decodeCanvasSettings(const QJsonObject& record, PictureDecodeBudget& budget) {
    const JsonObjectReader r(record, QStringLiteral("the canvas settings"));
    CanvasSettings s;
    s.size = r.size("size");
    // The reader's size check lets 0 through, so zero sides are stopped here. A side exactly at
    // the limit is accepted.
    if (!(s.size.width() > 0) || !(s.size.height() > 0) ||
        s.size.width() > InputLimits::maxStoredCanvasSide ||
        s.size.height() > InputLimits::maxStoredCanvasSide) {
        r.fail(QStringLiteral("the canvas size %1 \u00D7 %2 is out of range (at most %3 points a side)")
                   .arg(s.size.width())
                   .arg(s.size.height())
                   .arg(InputLimits::maxStoredCanvasSide));
    }
    // Padding and gap are held to what the editor lets the user set.
    s.padding = std::clamp(r.number("padding"), 0.0, maxPadding);
    // A file without a gap gets 28. A stored 500 becomes 160 and a stored -5 becomes 0.
    s.gap = std::clamp(r.optionalNumber("gap").value_or(28), 0.0, maxGap);
    s.cornerRadius = std::max(0.0, r.optionalNumber("cornerRadius").value_or(0));
    // A name this build does not know becomes the preset background, but a missing "background"
    // key still throws, because string() requires it.
    s.background =
        enumFromRawValue<CanvasBackground>(r.string("background")).value_or(CanvasBackground::preset);
    if (const auto preset = r.optionalString("preset")) {
        // Set directly: the file's adjustments belong to the file's preset.
        s.restorePresetID(*preset);
    }
    // Applied after the preset is restored, so the stored adjustments are the ones left standing.
    if (const auto adjustments = r.optionalObject("backgroundAdjustments")) {
        s.backgroundAdjustments = adjustmentsFrom(*adjustments);
    }
    s.solidColor = colorFromRecord(r, "solidColor");
    s.showShadow = r.boolean("showShadow");
    s.snapToGuides = r.boolean("snapToGuides");

    if (const auto image = r.optionalObject("customImage")) {
        s.customImage = customImageFrom(*image, budget);
    }
    if (const auto gradient = r.optionalObject("savedGradient")) {
        s.savedGradient = gradientFrom(*gradient);
    }
    if (const auto tone = r.optionalString("blurredTone")) {
        s.blurredTone = enumFromRawValue<BlurredBackdropTone>(*tone).value_or(BlurredBackdropTone::darken);
    }
    if (const auto lock = r.optionalNumber("aspectLock")) {
        // A lock of 1.5 passes; 0.02 and 50 are refused rather than moved to the nearest limit.
        if (*lock < minAspectLock || *lock > maxAspectLock) {
            r.fail(QStringLiteral("the aspect lock %1 is out of range").arg(*lock));
        }
        s.aspectLock = lock;
    }
    return s;
}

CanvasFile decodeCanvasFile(const QJsonObject& root, PictureDecodeBudget& budget) {
    const JsonObjectReader r(root, QStringLiteral("the file"));

    CanvasFile file;
    // Up to 2^53 a double holds every whole number exactly, so within this range the version read
    // is the version written.
    file.version = r.integer("version", -(1LL << 53), 1LL << 53);
    // Settings come before elements, so the background picture takes its share of the budget
    // first.
    file.settings = decodeCanvasSettings(r.object("settings"), budget);
    file.elements = decodeCanvasElements(r, r.array("elements"), budget);
    file.counterSize = r.number("counterSize");
    // Zero and negative sizes are refused; exactly 10000 is accepted.
    if (!(file.counterSize > 0) || file.counterSize > maxCounterSize) {
        r.fail(QStringLiteral("the step marker size %1 is out of range").arg(file.counterSize));
    }
    file.hasAutoArrangedFirstPair = r.optionalBoolean("hasAutoArrangedFirstPair");
    // Only a newer file that reads under this format is called newer: one that does not read
    // reports what is wrong with it.
    if (file.version > CanvasFile::currentVersion) {
        // With currentVersion at 1, a file marked 2 gets this error only once all its values have
        // been read without fault.
        throw CanvasFileError::newerFormat(file.version);
    }
    return file;
}

namespace {

// Each picture once, as the reader counts the same bytes once.
void takeElementPictures(const QList<CanvasElement>& elements, PictureDecodeBudget& budget) {
    // Copies of a QImage that share their pixels have the same cache key, so one picture used by
    // five elements is charged once.
    QSet<qint64> taken;
    for (const CanvasElement& element : elements) {
        const QImage& picture = element.kind.image;
        if (!element.isKind(CanvasElementKind::Type::image) || taken.contains(picture.cacheKey())) {
            continue;
        }
        taken.insert(picture.cacheKey());
        const QSize size = picture.size();
        // The product is taken in 64 bits because two int sides can overflow: 50000 × 50000 is 2.5
        // billion, above the int maximum. The budget comes last in the chain, so a picture over a
        // fixed limit is refused without drawing on it.
        if (size.width() > InputLimits::maxPictureSide || size.height() > InputLimits::maxPictureSide ||
            std::int64_t(size.width()) * size.height() > InputLimits::maxPicturePixels ||
            !budget.take(size)) {
            throwUnreadablePicture(budget);
        }
    }
}

} // namespace

// Each call starts a fresh budget, so the picture allowance is counted per file and not across
// files.
CanvasFile CanvasFile::fromJsonData(const QByteArray& bytes) {
    PictureDecodeBudget budget;
    return decodeCanvasFile(parseCanvasJson(bytes), budget);
}

QByteArray CanvasFile::jsonData() const {
    return joinedPieces(jsonPieces());
}

// Joining the pieces in order gives the file's bytes. The trial read comes before the return, so a
// canvas that fails it yields no pieces.
QList<QByteArray> CanvasFile::jsonPieces() const {
    QJsonObject root;
    root.insert(QStringLiteral("version"), version);
    root.insert(QStringLiteral("settings"), encodeCanvasSettings(settings));
    QJsonArray records;
    QList<QByteArray> pictures;
    for (const CanvasElement& element : elements) {
        records.append(encodeCanvasElement(element, &pictures));
    }
    root.insert(QStringLiteral("elements"), records);
    root.insert(QStringLiteral("counterSize"), counterSize);
    // An unset flag stays unset in the file instead of turning into false.
    if (hasAutoArrangedFirstPair) {
        root.insert(QStringLiteral("hasAutoArrangedFirstPair"), *hasAutoArrangedFirstPair);
    }
    QList<QByteArray> pieces = canvasJsonPieces(root, pictures);
    // Nothing is written that the reader would refuse: the same checks, the same limits. The record
    // is read with its stand-ins, and the pictures are measured as the reader measures them.
    PictureDecodeBudget budget = PictureDecodeBudget::measuringOnly();
    // The decoded result is thrown away; only whether it throws matters here. The background
    // picture is decoded from the record, while element pictures are measured from the live
    // images.
    try {
        decodeCanvasFile(root, budget);
        takeElementPictures(elements, budget);
    } catch (const CanvasFileError& error) {
        // An unreadableImage error carries no detail text, so the reason is put together here from
        // the limits themselves.
        const QString why =
            error.kind() == CanvasFileError::Kind::unreadableImage
                ? QStringLiteral("a picture in it is larger than a canvas file may hold (%1 pixels a side, "
                                 "%2 million in all)")
                      .arg(InputLimits::maxPictureSide)
                      .arg(InputLimits::maxPicturePixels / 1000000)
                : error.detail();
        // The error is changed to unwritable so that a failed save is not reported as a damaged
        // file.
        throw CanvasFileError::unwritable(QStringLiteral("it could not be opened again: %1").arg(why));
    }
    return pieces;
}

bool CanvasFile::operator==(const CanvasFile& other) const {
    CanvasSettings left = settings;
    CanvasSettings right = other.settings;
    if (!sameCustomImage(left.customImage, right.customImage)) {
        return false;
    }
    // Both sides now hold the same pointer, so comparing the settings cannot come out different
    // because of two separate but equal pictures.
    left.customImage = right.customImage;
    return version == other.version && left == right && elements == other.elements &&
           counterSize == other.counterSize && hasAutoArrangedFirstPair == other.hasAutoArrangedFirstPair;
}

QString canvasDocumentMimeType() {
    return QStringLiteral("application/x-vistrola-canvas");
}

// The list is built on the first call and kept for the rest of the run, so the returned reference
// stays valid.
const QStringList& importableImageMimeTypes() {
    static const QStringList types = [] {
        const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
        QStringList offered;
        // The order offered is the order written here, not the one Qt reports. Where no HEIC
        // reader is installed, that entry drops out and the others keep their order.
        for (const char* type : {"image/png", "image/jpeg", "image/tiff", "image/gif", "image/heic",
                                 "image/webp", "image/bmp"}) {
            if (readable.contains(QByteArray(type)))
                offered.append(QString::fromLatin1(type));
        }
        return offered;
    }();
    return types;
}
