#pragma once

#include "Backgrounds/BackgroundGalleryModel.h"

class QWidget;

// Picks a background picture in a non-blocking file dialog and loads it off the GUI thread within
// the picture size limits; a cancel, or a file that is no picture, ends silently.
BackgroundPictureChooser backgroundPictureDialog(QWidget* parent);
