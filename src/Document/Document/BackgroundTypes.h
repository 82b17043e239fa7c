#pragma once

#include "Document/File/RawValueEnum.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <memory>
#include <optional>

// The background values a canvas's settings hold besides the preset identifier.

// The user's adjustment values for the chosen preset, by control identifier.
struct BackgroundAdjustments {
    QMap<QString, double> values;

    bool operator==(const BackgroundAdjustments&) const = default;
    bool isEmpty() const { return values.isEmpty(); }

    // Stored form: {"values": {...}}; reading requires "values".
    QByteArray toJson() const;
    static std::optional<BackgroundAdjustments> fromJson(const QByteArray& data);
};

// A saved linear gradient.
struct SavedGradient {
    QUuid id;
    QString name;
    QStringList hexColors;
    double angle = 0;

    bool operator==(const SavedGradient&) const = default;

    static std::optional<SavedGradient> fromJson(const QJsonObject& object);
    // The list stored under "vistrola.savedGradients"; empty when absent or not readable.
    static QList<SavedGradient> loadSaved();
    static std::optional<SavedGradient> savedWithID(const QUuid& id);
};

enum class BlurredBackdropTone { darken, lighten };

template <> struct EnumTexts<BlurredBackdropTone> {
    static constexpr std::array<const char*, 2> raw{"darken", "lighten"};
};

// The picture of an "image" background; settings share it and compare it by identity.
class CustomBackgroundImage {
public:
    // None when the data is no picture (decoded with the allocation limit).
    static std::shared_ptr<const CustomBackgroundImage> fromData(const std::optional<QUrl>& url,
                                                                 const QByteArray& data);
    // A picture the program made itself, never saved (no address, no data): the editor draws a
    // live frame of a changing background through it. None for a null picture.
    static std::shared_ptr<const CustomBackgroundImage> fromPicture(const QImage& image);

    const std::optional<QUrl>& url() const { return m_url; }
    const QByteArray& data() const { return m_data; }
    const QImage& image() const { return m_image; }

private:
    CustomBackgroundImage(std::optional<QUrl> url, QByteArray data, QImage image);

    std::optional<QUrl> m_url;
    QByteArray m_data;
    QImage m_image;
};
