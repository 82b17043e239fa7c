#pragma once

#include "Capture/CapturePreferences.h"

#include <QString>
#include <QStringList>
#include <optional>

// What a start of the editor asks for, read from its arguments (Qt's own options already taken
// out): files to open (a file manager's "Open With", `vistrola a.png b.png`), a capture
// (`--capture=<kind>`), or nothing but the editor. The program that runs already takes it over;
// otherwise this start carries it out itself.
struct LaunchRequest {
    // Absolute paths, in the order given.
    QStringList paths;
    std::optional<CaptureKind> capture;

    static LaunchRequest fromArguments(const QStringList& arguments, const QString& workingFolder);
};
