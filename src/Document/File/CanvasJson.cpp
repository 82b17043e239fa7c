#include "Document/File/CanvasJson.h"

#include "Document/File/CanvasFileError.h"
#include "Platform/InputLimits.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// Walks the record depth first and builds the path as it goes, so the error can point at a place
// such as settings.size[0].
void checkFinite(const QJsonValue& value, const QString& path) {
    if (value.isDouble()) {
        if (!std::isfinite(value.toDouble())) {
            throw CanvasFileError::unwritable(
                QStringLiteral("the value at %1 is not a finite number").arg(path));
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            checkFinite(array.at(i), QStringLiteral("%1[%2]").arg(path).arg(i));
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // The root has an empty path, and its keys are added without a dot in front.
            checkFinite(it.value(), path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key());
        }
    }
}

// The limit holds in both directions, so negative coordinates are fine down to the same distance.
bool isCoordinate(double value) {
    return std::isfinite(value) && std::abs(value) <= InputLimits::maxStoredCoordinate;
}

// Returns nothing instead of throwing, because the callers word the error as a point, a size or a
// rectangle. Exactly two numbers are needed: [1, 2, 3] and [1, "2"] both give nothing.
std::optional<QPointF> pairFrom(const QJsonValue& value) {
    if (!value.isArray()) {
        return std::nullopt;
    }
    const QJsonArray array = value.toArray();
    if (array.size() != 2 || !array.at(0).isDouble() || !array.at(1).isDouble()) {
        return std::nullopt;
    }
    const double a = array.at(0).toDouble();
    const double b = array.at(1).toDouble();
    if (!isCoordinate(a) || !isCoordinate(b)) {
        return std::nullopt;
    }
    return QPointF(a, b);
}

} // namespace

// A size exactly at the limit passes. It takes a plain number, so it can be asked before any of
// the content is looked at.
void checkCanvasFileSize(qint64 size) {
    if (size > InputLimits::maxCanvasFileBytes) {
        throw CanvasFileError::damaged(
            QStringLiteral("it holds %1, more than the %2 a canvas file may hold")
                .arg(mebibytesText(size), mebibytesText(InputLimits::maxCanvasFileBytes)));
    }
}

QJsonObject parseCanvasJson(const QByteArray& bytes) {
    // Comes before parsing, so an oversized file costs no parsing time or memory.
    checkCanvasFileSize(bytes.size());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        throw CanvasFileError::damaged(QStringLiteral("it is not valid JSON (%1 at byte %2)")
                                           .arg(error.errorString())
                                           .arg(error.offset));
    }
    // A top-level list is valid JSON too, but everything after this reads by key.
    if (!document.isObject()) {
        throw CanvasFileError::damaged(QStringLiteral("it does not hold a JSON object"));
    }
    return document.object();
}

QByteArray canvasJsonBytes(const QJsonObject& root, qint64 maxBytes) {
    return canvasJsonBytes(root, {}, maxBytes);
}

QByteArray joinedPieces(const QList<QByteArray>& pieces) {
    // A single piece is returned as it is, sharing its bytes instead of copying them.
    if (pieces.size() == 1) {
        return pieces.first();
    }
    // The sizes are added up first so that the buffer is allocated once and does not grow while
    // large pictures are appended.
    qint64 total = 0;
    for (const QByteArray& piece : pieces) {
        total += piece.size();
    }
    QByteArray bytes;
    bytes.reserve(total);
    for (const QByteArray& piece : pieces) {
        bytes.append(piece);
    }
    return bytes;
}

QByteArray canvasJsonBytes(const QJsonObject& root, const QList<QByteArray>& pictures, qint64 maxBytes) {
    return joinedPieces(canvasJsonPieces(root, pictures, maxBytes));
}

QList<QByteArray> canvasJsonPieces(const QJsonObject& root, const QList<QByteArray>& pictures,
                                   qint64 maxBytes) {
    // Must run before the conversion: JSON has no form for NaN or infinity, and Qt would write
    // null in its place without an error.
    checkFinite(root, QString());
    QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // A slash can only occur inside strings, so escaping every one keeps the JSON valid.
    bytes.replace("/", "\\/");
    // "png" is the first key of a content record, and a string's own quotes are escaped, so this
    // only ever matches a stand-in's place.
    QByteArray standIn = pictureStandIn().toLatin1();
    standIn.replace("/", "\\/");
    const QByteArray mark = QByteArray("{\"png\":\"") + standIn + '"';
    const qsizetype textOffset = mark.size() - standIn.size() - 1;
    QList<QByteArray> pieces;
    // The final size is worked out by arithmetic, so the limit can be checked without joining the
    // pieces.
    qint64 total = bytes.size();
    qsizetype copied = 0;
    for (const QByteArray& picture : pictures) {
        const qsizetype place = bytes.indexOf(mark, copied);
        if (place < 0) {
            throw CanvasFileError::unwritable(QStringLiteral("a picture has no place in it"));
        }
        // This piece ends with the opening quote. The closing quote stays in the record and begins
        // the next stretch of text.
        pieces.append(bytes.mid(copied, place + textOffset - copied));
        pieces.append(picture);
        copied = place + textOffset + standIn.size();
        total += picture.size() - standIn.size();
    }
    if (total > maxBytes) {
        throw CanvasFileError::unwritable(
            QStringLiteral("it would take %1, more than the %2 a canvas file may hold")
                .arg(mebibytesText(total), mebibytesText(maxBytes)));
    }
    pieces.append(copied == 0 ? bytes : bytes.mid(copied));
    return pieces;
}

// Made once and then reused, so the text written into a record and the text canvasJsonPieces
// searches for are the same.
QString pictureStandIn() {
    static const QString text = [] {
        QImage pixel(1, 1, QImage::Format_ARGB32);
        pixel.fill(Qt::transparent);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pixel.save(&buffer, "png");
        return QString::fromLatin1(png.toBase64());
    }();
    return text;
}

QString mebibytesText(qint64 bytes) {
    // Counts in tenths of a MiB and rounds up, so a size just over a limit does not read as the
    // limit: 100 MiB plus one byte becomes 100.1 MiB, and 1572864 bytes is 1.5 MiB. Negative sizes
    // count as 0, and the upper clamp keeps the multiplication by ten from overflowing.
    const qint64 tenths =
        (std::clamp<qint64>(bytes, 0, qint64(1) << 50) * 10 + 1024 * 1024 - 1) / (1024 * 1024);
    return tenths % 10 == 0 ? QStringLiteral("%1 MiB").arg(tenths / 10)
                            : QStringLiteral("%1.%2 MiB").arg(tenths / 10).arg(tenths % 10);
}

QJsonArray pointJson(const QPointF& point) {
    return QJsonArray{point.x(), point.y()};
}

QJsonArray sizeJson(const QSizeF& size) {
    return QJsonArray{size.width(), size.height()};
}

// Nested as origin and then size: a rectangle at (10, 20) that is 30 wide and 40 high becomes
// [[10,20],[30,40]], the shape rect() expects.
QJsonArray rectJson(const QRectF& rect) {
    return QJsonArray{pointJson(rect.topLeft()), sizeJson(rect.size())};
}

QJsonArray pointsJson(const QList<QPointF>& points) {
    QJsonArray array;
    for (const QPointF& point : points) {
        array.append(pointJson(point));
    }
    return array;
}

// Gives the 36-character form without braces, which the pattern in uuid() requires; letter case
// makes no difference there.
QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// A key set to null counts as missing, so the optional getters return nothing for it and the
// strict ones report it as missing.
bool JsonObjectReader::has(const char* key) const {
    const QJsonValue value = m_object.value(QLatin1String(key));
    return !value.isUndefined() && !value.isNull();
}

// Never returns. The getters rely on that: point(), for example, dereferences its optional right
// after the check.
void JsonObjectReader::fail(const QString& detail) const {
    throw CanvasFileError::damaged(detail);
}

// Gives, for instance, "padding" in the canvas settings, with the record's name coming from the
// reader itself.
QString JsonObjectReader::place(const char* key) const {
    return QStringLiteral("\"%1\" in %2").arg(QLatin1String(key), m_where);
}

QJsonValue JsonObjectReader::required(const char* key) const {
    if (!has(key)) {
        fail(QStringLiteral("%1 is missing").arg(place(key)));
    }
    return m_object.value(QLatin1String(key));
}

double JsonObjectReader::number(const char* key) const {
    const QJsonValue value = required(key);
    if (!value.isDouble()) {
        fail(QStringLiteral("%1 is not a number").arg(place(key)));
    }
    const double number = value.toDouble();
    // The coordinate limit applies to every number read this way, angles and padding included,
    // before any narrower check by the caller.
    if (!std::isfinite(number) || std::abs(number) > InputLimits::maxStoredCoordinate) {
        fail(QStringLiteral("%1 is out of range").arg(place(key)));
    }
    return number;
}

std::optional<double> JsonObjectReader::optionalNumber(const char* key) const {
    return has(key) ? std::optional<double>(number(key)) : std::nullopt;
}

// Does not go through number(), so the caller's range applies and not the coordinate limit.
long long JsonObjectReader::integer(const char* key, long long min, long long max) const {
    const QJsonValue value = required(key);
    if (!value.isDouble()) {
        fail(QStringLiteral("%1 is not a whole number").arg(place(key)));
    }
    const double number = value.toDouble();
    // JSON has one number type, so 3.0 is accepted as 3, while 3.5 is refused.
    if (!std::isfinite(number) || number != std::floor(number)) {
        fail(QStringLiteral("%1 is not a whole number").arg(place(key)));
    }
    // The range is tested on the double, before the cast, because converting a double that does
    // not fit a long long is undefined.
    if (number < static_cast<double>(min) || number > static_cast<double>(max)) {
        fail(QStringLiteral("%1 is out of range").arg(place(key)));
    }
    return static_cast<long long>(number);
}

// Strict about the type: 0, 1 and the text "true" are all refused.
bool JsonObjectReader::boolean(const char* key) const {
    const QJsonValue value = required(key);
    if (!value.isBool()) {
        fail(QStringLiteral("%1 is not true or false").arg(place(key)));
    }
    return value.toBool();
}

std::optional<bool> JsonObjectReader::optionalBoolean(const char* key) const {
    return has(key) ? std::optional<bool>(boolean(key)) : std::nullopt;
}

QString JsonObjectReader::string(const char* key) const {
    const QJsonValue value = required(key);
    if (!value.isString()) {
        fail(QStringLiteral("%1 is not a text").arg(place(key)));
    }
    return value.toString();
}

QString JsonObjectReader::shortText(const char* key) const {
    const QString text = string(key);
    // QString counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two.
    if (text.size() > InputLimits::maxNoteLength) {
        fail(QStringLiteral("%1 holds %2 characters, more than the %3 a text may hold")
                 .arg(place(key))
                 .arg(text.size())
                 .arg(InputLimits::maxNoteLength));
    }
    return text;
}

std::optional<QString> JsonObjectReader::optionalString(const char* key) const {
    return has(key) ? std::optional<QString>(string(key)) : std::nullopt;
}

QUuid JsonObjectReader::uuid(const char* key) const {
    // Compiled once and shared by all calls. It asks for the hyphens and leaves no room for
    // braces.
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    const QString text = string(key);
    // The all-zero identifier is valid, so the pattern decides, not QUuid::isNull.
    if (!pattern.match(text).hasMatch()) {
        fail(QStringLiteral("%1 is not an identifier").arg(place(key)));
    }
    return QUuid::fromString(text);
}

std::optional<QUuid> JsonObjectReader::optionalUuid(const char* key) const {
    return has(key) ? std::optional<QUuid>(uuid(key)) : std::nullopt;
}

QPointF JsonObjectReader::point(const char* key) const {
    const std::optional<QPointF> point = pairFrom(required(key));
    if (!point) {
        fail(QStringLiteral("%1 is not a point").arg(place(key)));
    }
    return *point;
}

std::optional<QPointF> JsonObjectReader::optionalPoint(const char* key) const {
    return has(key) ? std::optional<QPointF>(point(key)) : std::nullopt;
}

QSizeF JsonObjectReader::size(const char* key) const {
    const std::optional<QPointF> pair = pairFrom(required(key));
    // A pair may be negative as a point but not as a size. Zero is allowed here, and a caller that
    // needs more, such as the canvas size, checks for itself.
    if (!pair || pair->x() < 0 || pair->y() < 0) {
        fail(QStringLiteral("%1 is not a size").arg(place(key)));
    }
    return QSizeF(pair->x(), pair->y());
}

std::optional<QSizeF> JsonObjectReader::optionalSize(const char* key) const {
    return has(key) ? std::optional<QSizeF>(size(key)) : std::nullopt;
}

QRectF JsonObjectReader::rect(const char* key) const {
    const QJsonValue value = required(key);
    // toArray gives an empty list for any other type, so the type can be tested together with the
    // length below.
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != 2) {
        fail(QStringLiteral("%1 is not a rectangle").arg(place(key)));
    }
    const std::optional<QPointF> origin = pairFrom(array.at(0));
    const std::optional<QPointF> size = pairFrom(array.at(1));
    // Only the size has to be zero or more; the origin may lie at negative coordinates.
    if (!origin || !size || size->x() < 0 || size->y() < 0) {
        fail(QStringLiteral("%1 is not a rectangle").arg(place(key)));
    }
    return QRectF(*origin, QSizeF(size->x(), size->y()));
}

std::optional<QRectF> JsonObjectReader::optionalRect(const char* key) const {
    return has(key) ? std::optional<QRectF>(rect(key)) : std::nullopt;
}

QList<QPointF> JsonObjectReader::points(const char* key) const {
    const QJsonArray array = this->array(key);
    // The count is checked before memory is reserved for the points. An empty list passes and
    // gives no points.
    if (array.size() > InputLimits::maxStoredStrokePoints) {
        fail(QStringLiteral("%1 holds %2 points, more than the %3 a stroke may hold")
                 .arg(place(key))
                 .arg(array.size())
                 .arg(InputLimits::maxStoredStrokePoints));
    }
    QList<QPointF> points;
    points.reserve(array.size());
    for (const QJsonValue& value : array) {
        const std::optional<QPointF> point = pairFrom(value);
        // One bad entry refuses the whole list, since skipping it would change the shape of the
        // stroke without notice.
        if (!point) {
            fail(QStringLiteral("%1 holds a value that is not a point").arg(place(key)));
        }
        points.append(*point);
    }
    return points;
}

QJsonObject JsonObjectReader::object(const char* key) const {
    const QJsonValue value = required(key);
    if (!value.isObject()) {
        fail(QStringLiteral("%1 is not an object").arg(place(key)));
    }
    return value.toObject();
}

std::optional<QJsonObject> JsonObjectReader::optionalObject(const char* key) const {
    return has(key) ? std::optional<QJsonObject>(object(key)) : std::nullopt;
}

QJsonArray JsonObjectReader::array(const char* key) const {
    const QJsonValue value = required(key);
    if (!value.isArray()) {
        fail(QStringLiteral("%1 is not a list").arg(place(key)));
    }
    return value.toArray();
}

std::optional<QJsonArray> JsonObjectReader::optionalArray(const char* key) const {
    return has(key) ? std::optional<QJsonArray>(array(key)) : std::nullopt;
}

QByteArray JsonObjectReader::base64(const char* key) const {
    const QString text = string(key);
    const QByteArray latin = text.toLatin1();
    // toLatin1 cannot keep characters outside Latin-1, so the text is converted back and compared
    // to catch them. The length test demands full padding: "QUI=" decodes to "AB", but "QUI" is
    // refused.
    if (QString::fromLatin1(latin) != text || latin.size() % 4 != 0) {
        fail(QStringLiteral("%1 is not valid Base64").arg(place(key)));
    }
    // Without the abort option Qt skips characters that are not Base64 and returns what is left,
    // so damaged data would pass as different bytes.
    const auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::Base64Encoding |
                                                                   QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok) {
        fail(QStringLiteral("%1 is not valid Base64").arg(place(key)));
    }
    return decoded.decoded;
}
