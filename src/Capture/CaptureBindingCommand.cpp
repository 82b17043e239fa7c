/*
 * Joins the program name, the capture option and the kind's raw value into one command line.
 */
#include "Capture/CaptureBindingCommand.h"

QString captureBindingCommand(CaptureKind kind) {
    return QStringLiteral("vistrola ") + QLatin1String(captureRequestOption) + captureKindRawValue(kind);
}
