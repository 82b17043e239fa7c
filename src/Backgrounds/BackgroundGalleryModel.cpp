/*
 * Derives the background gallery's contents from a document's settings and carries out its choices
 * as edits. Each edit records its undo step first, then changes a copy of the settings and stores
 * it back. A chosen picture takes a longer path: the chooser answers through a callback, and the
 * picture must fit in the document before anything is recorded or changed.
 */
#include "Backgrounds/BackgroundGalleryModel.h"

#include "Backgrounds/GalleryBackground.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/EncodedPictureCache.h"

#include <QPointer>
#include <algorithm>

namespace {

const QString changeBackground = QStringLiteral("Change Background");

// Starts from the document's present settings, so changes a caller has just stored are kept. It
// records no undo step; callers do that beforehand.
void setBackground(CanvasDocument& document, CanvasBackground background) {
    CanvasSettings settings = document.settings();
    settings.background = background;
    document.setSettings(settings);
}

} // namespace

BackgroundGalleryInputs BackgroundGalleryInputs::of(const CanvasDocument& document) {
    const CanvasSettings& settings = document.settings();
    BackgroundGalleryInputs inputs;
    inputs.background = settings.background;
    inputs.presetID = settings.presetID();
    inputs.solidColor = settings.solidColor;
    inputs.blurredTone = settings.blurredTone;
    if (settings.savedGradient) {
        inputs.savedGradientID = settings.savedGradient->id;
    }
    inputs.canvasSize = settings.size;
    inputs.customImage = settings.customImage;
    // Only the first image in element order is taken; later images do not affect the comparison.
    for (const CanvasElement& element : document.elements()) {
        if (element.kind.type == CanvasElementKind::Type::image) {
            inputs.firstImage = element.kind.image;
            break;
        }
    }
    return inputs;
}

bool BackgroundGalleryInputs::operator==(const BackgroundGalleryInputs& other) const {
    // Presence is compared first, so both optionals hold a picture by the time they are
    // dereferenced. Two absent pictures count as equal.
    const bool sameFirstImage = firstImage.has_value() == other.firstImage.has_value() &&
                                (!firstImage || samePicture(*firstImage, *other.firstImage));
    return background == other.background && presetID == other.presetID && solidColor == other.solidColor &&
           blurredTone == other.blurredTone && savedGradientID == other.savedGradientID &&
           canvasSize == other.canvasSize && customImage == other.customImage && sameFirstImage;
}

const QStringList& galleryStyleGroups() {
    static const QStringList groups{QStringLiteral("Smooth"), QStringLiteral("Glass strips"),
                                    QStringLiteral("Glass grid"), QStringLiteral("Watercolor")};
    return groups;
}

std::vector<BackgroundPreset> shownGalleryPresets(const CanvasSettings& settings) {
    std::vector<BackgroundPreset> shown = BackgroundPreset::featured();
    const BackgroundPreset& current = canvasBasePreset(settings);
    const bool featured = std::any_of(shown.begin(), shown.end(),
                                      [&](const BackgroundPreset& p) { return p.id == current.id; });
    // The current preset is added only while a preset background is in use; with a picture or
    // transparent background the list is the featured presets alone.
    if (settings.background == CanvasBackground::preset && !featured) {
        shown.push_back(current);
    }
    return shown;
}

// The match is on the exact style name, so a preset whose style is none of the gallery's groups
// appears in no group.
std::vector<BackgroundPreset> galleryGroupPresets(const std::vector<BackgroundPreset>& shown,
                                                  const QString& group) {
    std::vector<BackgroundPreset> presets;
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(presets),
                 [&](const BackgroundPreset& p) { return p.styleName() == group; });
    return presets;
}

bool isGalleryPresetSelected(const CanvasSettings& settings, const BackgroundPreset& preset) {
    return settings.background == CanvasBackground::preset && canvasBasePreset(settings).id == preset.id;
}

// The undo step must come before the first write, as the edit stores settings twice: the preset
// ID, then the background kind. Both belong to the one step.
void selectGalleryPreset(CanvasDocument& document, const BackgroundPreset& preset) {
    document.recordUndo(changeBackground);
    CanvasSettings settings = document.settings();
    settings.setPresetID(preset.id);
    document.setSettings(settings);
    setBackground(document, CanvasBackground::preset);
}

void selectGalleryTransparent(CanvasDocument& document) {
    document.recordUndo(changeBackground);
    setBackground(document, CanvasBackground::transparent);
}

void selectGalleryPicture(CanvasDocument& document, const BackgroundPictureChooser& chooser) {
    // Leaves before recording undo, because the person may still cancel the chooser; a picture
    // that does arrive records its own step.
    if (!document.settings().customImage) {
        chooseGalleryPicture(document, chooser);
        return;
    }
    document.recordUndo(changeBackground);
    setBackground(document, CanvasBackground::image);
}

void chooseGalleryPicture(CanvasDocument& document, const BackgroundPictureChooser& chooser) {
    if (!chooser) {
        return;
    }
    // The answer may come after the document has been closed. The guarded pointer is then null and
    // the picture is dropped.
    QPointer<CanvasDocument> target(&document);
    chooser([target](const BackgroundPictureLoader::Picture& picture) {
        if (target && picture) {
            applyGalleryPicture(*target, picture);
        }
    });
}

void applyGalleryPicture(CanvasDocument& document, const BackgroundPictureLoader::Picture& picture) {
    // Checked before the undo step, so a picture that does not fit leaves both the history and the
    // settings untouched. The picture must not be null here.
    if (!document.hasRoomForBackgroundPicture(picture->image(), storedBytesTextSize(picture->data()))) {
        return;
    }
    document.recordUndo(changeBackground);
    CanvasSettings settings = document.settings();
    settings.customImage = picture;
    document.setSettings(settings);
    setBackground(document, CanvasBackground::image);
}

void removeGalleryPicture(CanvasDocument& document) {
    document.recordUndo(changeBackground);
    CanvasSettings settings = document.settings();
    settings.customImage.reset();
    document.setSettings(settings);
    // Only an image background needs replacing; with any other kind, forgetting the picture leaves
    // the background as it is.
    if (document.settings().background == CanvasBackground::image) {
        setBackground(document, CanvasBackground::preset);
    }
}
