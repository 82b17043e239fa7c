#pragma once

#include "Platform/InputLimits.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <optional>

// The JSON conventions of canvas files: points [x, y], sizes [w, h], rectangles [[x, y], [w, h]],
// upper-case UUID text, padded Base64. Readers are strict and name the place of a fault in the
// `CanvasFileError` they throw; a missing key and a null value both count as absent.

// Parses file bytes into the top-level object.
QJsonObject parseCanvasJson(const QByteArray& bytes);
// Throws, as parseCanvasJson does, for a file larger than a canvas file may be.
void checkCanvasFileSize(qint64 size);

// Compact bytes with sorted keys and "/" escaped as "\/". Throws when a number is not finite, naming
// where it sits, and when the bytes would be more than a canvas file may hold (`maxBytes`).
QByteArray canvasJsonBytes(const QJsonObject& root, qint64 maxBytes = InputLimits::maxCanvasFileBytes);
// The same for a record whose pictures were left out (see encodeCanvasElement): each "png" that holds
// pictureStandIn() gets the next of `pictures`, in order. The pictures' texts go straight into the
// bytes: through the JSON layer, hundreds of megabytes of them would take minutes.
QByteArray canvasJsonBytes(const QJsonObject& root, const QList<QByteArray>& pictures,
                           qint64 maxBytes = InputLimits::maxCanvasFileBytes);
// The same bytes in pieces (the pictures' texts and what lies between them), to be written one
// after another without gathering hundreds of megabytes in memory.
QList<QByteArray> canvasJsonPieces(const QJsonObject& root, const QList<QByteArray>& pictures,
                                   qint64 maxBytes = InputLimits::maxCanvasFileBytes);
// The pieces of a file written one after another, as one block of bytes.
QByteArray joinedPieces(const QList<QByteArray>& pieces);
// A one-pixel PNG's base64 text that stands in a record for a picture written later.
QString pictureStandIn();

// A size in bytes as mebibytes, rounded up to a tenth: "256 MiB", "256.1 MiB".
QString mebibytesText(qint64 bytes);

QJsonArray pointJson(const QPointF& point);
QJsonArray sizeJson(const QSizeF& size);
QJsonArray rectJson(const QRectF& rect);
QJsonArray pointsJson(const QList<QPointF>& points);
QString uuidText(const QUuid& id);

// Reads the keys of one JSON object; `where` names it in errors ("element 3", "settings").
class JsonObjectReader {
public:
    JsonObjectReader(const QJsonObject& object, const QString& where) : m_object(object), m_where(where) {}

    bool has(const char* key) const;
    const QString& where() const { return m_where; }
    [[noreturn]] void fail(const QString& detail) const;

    double number(const char* key) const;
    std::optional<double> optionalNumber(const char* key) const;
    long long integer(const char* key, long long min, long long max) const;
    bool boolean(const char* key) const;
    std::optional<bool> optionalBoolean(const char* key) const;
    QString string(const char* key) const;
    std::optional<QString> optionalString(const char* key) const;
    // A text a person types (a note, an emoji, an address): at most InputLimits::maxNoteLength.
    QString shortText(const char* key) const;
    QUuid uuid(const char* key) const;
    std::optional<QUuid> optionalUuid(const char* key) const;
    QPointF point(const char* key) const;
    std::optional<QPointF> optionalPoint(const char* key) const;
    QSizeF size(const char* key) const;
    std::optional<QSizeF> optionalSize(const char* key) const;
    QRectF rect(const char* key) const;
    std::optional<QRectF> optionalRect(const char* key) const;
    QList<QPointF> points(const char* key) const;
    QJsonObject object(const char* key) const;
    std::optional<QJsonObject> optionalObject(const char* key) const;
    QJsonArray array(const char* key) const;
    std::optional<QJsonArray> optionalArray(const char* key) const;
    // Padded standard Base64 text; throws when it is not.
    QByteArray base64(const char* key) const;

private:
    QJsonValue required(const char* key) const;
    QString place(const char* key) const;

    QJsonObject m_object;
    QString m_where;
};
