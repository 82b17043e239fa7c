#include "Platform/ReduceMotion.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

bool kdeAnimationsOff() {
    const QString path =
        QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
    if (path.isEmpty())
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
