#pragma once

#include "Backgrounds/BackgroundPictureLoader.h"
#include "Backgrounds/BackgroundPreset.h"
#include "Document/Document/CanvasSettings.h"

#include <QImage>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class CanvasDocument;

// What the background gallery shows and does, without widgets: the library presets in their style
// groups, the transparent and picture choices, and the edits each choice makes (one undo step
// "Change Background" each). The gallery keeps no state: everything follows from the document.

// The values of a document the gallery shows or depends on; the gallery rebuilds only when they
// change. Pictures compare by identity, never by contents.
struct BackgroundGalleryInputs {
    CanvasBackground background = CanvasBackground::preset;
    QString presetID;
    QColor solidColor;
    BlurredBackdropTone blurredTone = BlurredBackdropTone::darken;
    std::optional<QUuid> savedGradientID;
    QSizeF canvasSize;
    std::shared_ptr<const CustomBackgroundImage> customImage;
    std::optional<QImage> firstImage;

    static BackgroundGalleryInputs of(const CanvasDocument& document);
    bool operator==(const BackgroundGalleryInputs& other) const;
};

// "Smooth", "Glass strips", "Glass grid", "Watercolor": the style names, in gallery order.
const QStringList& galleryStyleGroups();

// The featured presets, and the current one at the end when it is shown but not featured.
std::vector<BackgroundPreset> shownGalleryPresets(const CanvasSettings& settings);
// Those of the shown presets whose style is the group's, in order.
std::vector<BackgroundPreset> galleryGroupPresets(const std::vector<BackgroundPreset>& shown,
                                                  const QString& group);
bool isGalleryPresetSelected(const CanvasSettings& settings, const BackgroundPreset& preset);

// Opens a picker and calls the completion on the main thread with a picture that loaded; a
// cancelled or unreadable choice calls nothing (the chooser tells the user why a file was refused).
using BackgroundPictureChooser = std::function<void(std::function<void(BackgroundPictureLoader::Picture)>)>;

void selectGalleryPreset(CanvasDocument& document, const BackgroundPreset& preset);
void selectGalleryTransparent(CanvasDocument& document);
// With no picture yet this opens the chooser instead (no undo step unless one is chosen).
void selectGalleryPicture(CanvasDocument& document, const BackgroundPictureChooser& chooser);
void chooseGalleryPicture(CanvasDocument& document, const BackgroundPictureChooser& chooser);
void applyGalleryPicture(CanvasDocument& document, const BackgroundPictureLoader::Picture& picture);
// Forgets the picture; an image background falls back to the preset it had.
void removeGalleryPicture(CanvasDocument& document);
