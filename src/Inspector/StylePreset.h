#pragma once

#include "Document/Document/StyleSnapshot.h"

#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <optional>

// A style the user saved under a name, to apply again later, also in later runs.
struct StylePreset {
    QUuid id;
    QString name;
    StyleSnapshot snapshot;

    bool operator==(const StylePreset&) const = default;

    // The stored form: {"id", "name", "snapshot"} in that order, the id as upper-case text with
    // hyphens. None when the snapshot holds a number that is not finite.
    std::optional<QByteArray> jsonText() const;
    // All three members are required; the id is the 36-character text form, in either case.
    static std::optional<StylePreset> fromJson(const QJsonValue& value);
};
