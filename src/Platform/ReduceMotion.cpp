#include "Platform/ReduceMotion.h"

#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

bool kdeAnimationsOff() {
    const QString path =
        QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
    // Another program's file: a pipe or a huge file there must not hold up the GUI thread.
    if (path.isEmpty() || !isRegularFileWithin(path, InputLimits::maxPreferencesFileBytes))
        return false;
    const QSettings kde(path, QSettings::IniFormat);
    bool ok = false;
    const double factor = kde.value(QStringLiteral("KDE/AnimationDurationFactor")).toDouble(&ok);
    return ok && factor == 0;
}

} // namespace

bool reduceMotion() {
    const QByteArray wanted = qgetenv("VISTROLA_REDUCE_MOTION");
    if (!wanted.isEmpty())
        return wanted != "0";
    return kdeAnimationsOff();
}
