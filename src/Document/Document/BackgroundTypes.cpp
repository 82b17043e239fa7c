/*
 * Reads and writes the background values of a canvas: adjustments, saved gradients and the custom
 * picture. The readers are strict: a missing key, a wrong type or an undecodable picture gives an
 * empty result instead of a partly filled value. Saved gradients are parsed from the preferences
 * on every call, so lookups see the stored list as it is now.
 */
#include "Document/Document/BackgroundTypes.h"

#include "Platform/InputLimits.h"
#include "Platform/Preferences.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

QByteArray BackgroundAdjustments::toJson() const {
    QJsonObject inner;
    for (auto it = values.begin(); it != values.end(); ++it) {
        inner.insert(it.key(), it.value());
    }
    QJsonObject outer;
    outer.insert(QStringLiteral("values"), inner);
    return QJsonDocument(outer).toJson(QJsonDocument::Compact);
}

std::optional<BackgroundAdjustments> BackgroundAdjustments::fromJson(const QByteArray& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject()) {
        return std::nullopt;
    }
    // Other keys of the outer object are ignored, and an empty "values" object is valid and gives
    // empty adjustments.
    const QJsonValue inner = document.object().value(QStringLiteral("values"));
    if (!inner.isObject()) {
        return std::nullopt;
    }
    BackgroundAdjustments adjustments;
    const QJsonObject map = inner.toObject();
    for (auto it = map.begin(); it != map.end(); ++it) {
        // One value that is not a finite number rejects the whole set, so a caller never gets half
        // of the adjustments.
        if (!it.value().isDouble() || !std::isfinite(it.value().toDouble())) {
            return std::nullopt;
        }
        adjustments.values.insert(it.key(), it.value().toDouble());
    }
    return adjustments;
}

std::optional<SavedGradient> SavedGradient::fromJson(const QJsonObject& object) {
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue colors = object.value(QStringLiteral("hexColors"));
    const QJsonValue angle = object.value(QStringLiteral("angle"));
    if (!id.isString() || !name.isString() || !colors.isArray() || !angle.isDouble()) {
        return std::nullopt;
    }
    const QUuid uuid = QUuid::fromString(id.toString());
    // `QUuid::fromString` returns the null identifier for unreadable text too. Comparing the text
    // keeps a stored all-zero identifier valid while malformed ones are refused.
    if (uuid.isNull() && id.toString() != QStringLiteral("00000000-0000-0000-0000-000000000000")) {
        return std::nullopt;
    }
    // The angle is a direction: any turn of it is kept as the same direction within one turn, so
    // that a stored 1e300 does not make every canvas that takes the gradient impossible to save.
    const double turn = std::fmod(angle.toDouble(), 360.0);
    // `std::fmod` gives NaN for an infinite angle, which has no direction to keep.
    if (!std::isfinite(turn)) {
        return std::nullopt;
    }
    // `std::fmod` keeps the sign of its input, so negative turns are shifted up: -90 becomes 270,
    // while 725 becomes 5.
    SavedGradient gradient{uuid, name.toString(), {}, turn < 0 ? turn + 360 : turn};
    for (const QJsonValue& color : colors.toArray()) {
        if (!color.isString()) {
            return std::nullopt;
        }
        gradient.hexColors.append(color.toString());
    }
    return gradient;
}

QList<SavedGradient> SavedGradient::loadSaved() {
    const auto data = Preferences::shared().dataValue(QStringLiteral("vistrola.savedGradients"));
    if (!data) {
        return {};
    }
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    if (!document.isArray()) {
        return {};
    }
    QList<SavedGradient> list;
    for (const QJsonValue& entry : document.array()) {
        const auto gradient = entry.isObject() ? fromJson(entry.toObject()) : std::nullopt;
        // A single bad entry empties the whole list, not just its own place in it.
        if (!gradient) {
            return {};
        }
        list.append(*gradient);
    }
    return list;
}

std::optional<SavedGradient> SavedGradient::savedWithID(const QUuid& id) {
    for (const SavedGradient& gradient : loadSaved()) {
        if (gradient.id == id) {
            return gradient;
        }
    }
    return std::nullopt;
}

CustomBackgroundImage::CustomBackgroundImage(std::optional<QUrl> url, QByteArray data, QImage image)
    : m_url(std::move(url)), m_data(std::move(data)), m_image(std::move(image)) {}

std::shared_ptr<const CustomBackgroundImage> CustomBackgroundImage::fromPicture(const QImage& image) {
    if (image.isNull()) {
        return nullptr;
    }
    // The constructor is private, so `std::make_shared` cannot reach it and `new` is used here.
    return std::shared_ptr<const CustomBackgroundImage>(new CustomBackgroundImage(std::nullopt, {}, image));
}

std::shared_ptr<const CustomBackgroundImage> CustomBackgroundImage::fromData(const std::optional<QUrl>& url,
                                                                             const QByteArray& data) {
    QBuffer buffer;
    // The reader opens the buffer itself when it is not open yet.
    buffer.setData(data);
    QImageReader reader(&buffer);
    // Must be set before `read()`: a picture that would need more memory than this decodes to a
    // null image and is refused below.
    reader.setAllocationLimit(InputLimits::pictureAllocationLimitMiB);
    const QImage image = reader.read();
    if (image.isNull()) {
        return nullptr;
    }
    // The encoded bytes are kept beside the decoded picture, just as they came in.
    return std::shared_ptr<const CustomBackgroundImage>(new CustomBackgroundImage(url, data, image));
}
