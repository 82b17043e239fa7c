#pragma once

#include <QString>

// The picture types that Open, Import and the background picture accept
// (importableImageMimeTypes: those this computer can decode), as people and file dialogs name them.

// Their file name patterns, e.g. "*.png *.jpg *.jpeg …", for a file dialog's name filter.
QString importableImageNamePatterns();
// Their names, e.g. "PNG, JPEG, TIFF, GIF, WebP or BMP".
QString importableImageTypeTitles();
