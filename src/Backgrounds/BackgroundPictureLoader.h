#pragma once

#include "Document/Document/BackgroundTypes.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// Loads the picture of an "image" canvas background from a file. The file is read whole (the
// canvas keeps its bytes) up to InputLimits::maxPictureFileBytes and decoded with the allocation
// limit, so a huge or hostile file costs a refusal rather than the memory.
namespace BackgroundPictureLoader {

using Picture = std::shared_ptr<const CustomBackgroundImage>;

// A picture, or why there is none, in a sentence that names the file.
struct Loaded {
    Picture picture;
    QString refusal;
};

// On the calling thread.
Loaded read(const QString& path);
// As read, without the reason: null when the file cannot be read, is too large or holds no picture.
Picture load(const QString& path);

// Reads and decodes on a worker thread, then calls `completion` with the outcome on the main
// thread, unless `context` (a main-thread object) has been destroyed meanwhile.
void readInBackground(const QString& path, QObject* context, std::function<void(Loaded)> completion);
// As readInBackground, with the picture only (null on failure).
void loadInBackground(const QString& path, QObject* context, std::function<void(Picture)> completion);

} // namespace BackgroundPictureLoader
