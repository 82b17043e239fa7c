#pragma once

#include "Backgrounds/BackgroundGalleryModel.h"

#include <QString>

class QWidget;

// Picks a background picture in a non-blocking file dialog that offers the picture types this
// computer reads, and loads it off the GUI thread within the picture size limits. A cancel ends
// silently; a file that gives no picture is refused in a warning that says why.
BackgroundPictureChooser backgroundPictureDialog(QWidget* parent);

// "Pictures (*.png *.jpg …)": the types Open and Import accept too.
QString backgroundPictureNameFilter();
