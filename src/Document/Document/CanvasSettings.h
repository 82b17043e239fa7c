#pragma once

#include "Document/Document/BackgroundTypes.h"
#include "Document/File/HexColor.h"
#include "Document/File/RawValueEnum.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QUuid>

enum class CanvasBackground { preset, solid, transparent, image, blurred, saved };

template <> struct EnumTexts<CanvasBackground> {
    static constexpr std::array<const char*, 6> raw{"preset", "solid",   "transparent",
                                                    "image",  "blurred", "saved"};
};

QString canvasBackgroundTitle(CanvasBackground background);
// The kinds a new canvas may take from the preference defaults.
const QList<CanvasBackground>& canvasBackgroundDefaultChoices();
// Three neutral greys shown where a background kind has nothing of its own to show.
const QList<QColor>& canvasBackgroundNeutralSwatchColors();

// Everything that belongs to the canvas as a whole.
struct CanvasSettings {
    QSizeF size = QSizeF(1280, 800);
    double padding = 56;
    double gap = 28;
    double cornerRadius = 0;
    CanvasBackground background = CanvasBackground::preset;
    QColor solidColor = colorAtFilePrecision(0.11f, 0.12f, 0.16f);
    bool showShadow = true;
    bool snapToGuides = true;
    std::shared_ptr<const CustomBackgroundImage> customImage;
    BackgroundAdjustments backgroundAdjustments;
    std::optional<SavedGradient> savedGradient;
    BlurredBackdropTone blurredTone = BlurredBackdropTone::darken;
    std::optional<double> aspectLock;

    CanvasSettings();

    const QString& presetID() const { return m_presetID; }
    // Choosing another preset starts it with no adjustments.
    void setPresetID(const QString& id);
    // Stores the identifier as it was saved, keeping the adjustments (readers of stored records).
    void restorePresetID(const QString& id) { m_presetID = id; }

    // Colours compare by value or hex text, the custom picture by identity.
    bool operator==(const CanvasSettings& other) const;

private:
    QString m_presetID;
};

// A named canvas size.
struct CanvasPreset {
    QUuid id;
    QString title;
    QString subtitle;
    QSizeF size;

    static const QList<CanvasPreset>& all();
    // The first preset whose sides each differ from the size's by less than 0.5.
    static std::optional<CanvasPreset> matching(QSizeF size);
};
