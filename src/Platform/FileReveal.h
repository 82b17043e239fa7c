#pragma once

#include <QString>

// Shows a file selected in the desktop's file manager (org.freedesktop.FileManager1 on the session
// bus); where no file manager answers there, opens its folder instead.
void revealInFileManager(const QString& filePath);
