/*
 * Writes a style preset as JSON text with its id, name and snapshot in that order, and reads it
 * back, giving no preset at all when one of the three is missing or unreadable.
 */
#include "Inspector/StylePreset.h"

#include <QJsonObject>

std::optional<QByteArray> StylePreset::jsonText() const {
    return OrderedJsonObject()
        .add(QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper())
        .add(QStringLiteral("name"), name)
        .add(QStringLiteral("snapshot"), snapshot.toJson())
        .text();
}

std::optional<StylePreset> StylePreset::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue snapshot = object.value(QStringLiteral("snapshot"));
    // `toObject()` gives an empty object for other JSON types, so testing after the lookups is
    // fine. The 36 characters are a UUID's 8+4+4+4+12 digits and four hyphens, which turns away
    // the 38-character form in braces.
    if (!value.isObject() || !id.isString() || id.toString().size() != 36 || !name.isString() ||
        !snapshot.isObject()) {
        return std::nullopt;
    }
    const QUuid uuid = QUuid::fromString(id.toString());
    // The all-zero id reads as the null id, which is also what a text that does not read gives.
    const bool readable = !uuid.isNull() || id.toString() == QUuid().toString(QUuid::WithoutBraces);
    std::optional<StyleSnapshot> style = StyleSnapshot::fromJson(snapshot.toObject());
    if (!readable || !style) {
        return std::nullopt;
    }
    return StylePreset{uuid, name.toString(), *style};
}
