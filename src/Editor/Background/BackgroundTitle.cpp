/*
 * Chooses a short display name by the kind of background in the settings, taking preset and
 * saved-gradient names from the data they refer to and the rest from fixed words.
 */
#include "Editor/Background/BackgroundTitle.h"

#include "Backgrounds/BackgroundPreset.h"
#include "Backgrounds/GalleryBackground.h"
#include "Document/Document/CanvasSettings.h"

QString backgroundTitle(const CanvasSettings& settings) {
    switch (settings.background) {
    case CanvasBackground::preset:
        return QStringLiteral("ColorFlow ") + canvasPreset(settings).title;
    case CanvasBackground::solid:
        return QStringLiteral("Solid colour");
    case CanvasBackground::transparent:
        return QStringLiteral("No background");
    case CanvasBackground::image:
        return settings.customImage ? QStringLiteral("Picture") : QStringLiteral("Pick a picture");
    case CanvasBackground::blurred:
        return settings.blurredTone == BlurredBackdropTone::lighten ? QStringLiteral("Blurred lighter")
                                                                    : QStringLiteral("Blurred darker");
    case CanvasBackground::saved:
        // A canvas can be set to a saved background while holding no gradient, so the gradient is
        // tested before its name is read.
        return settings.savedGradient ? settings.savedGradient->name : QStringLiteral("Saved gradient");
    }
    return {};
}
