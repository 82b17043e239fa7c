/*
 * Builds guide ids by truncating offsets toward zero: vertical 3.2 and 3.9 share "v-3".
 */
#include "Document/Document/EditingFeedback.h"

#include <cmath>

QString CanvasGuide::id() const {
    const QString prefix = axis == Axis::horizontal ? QStringLiteral("h-") : QStringLiteral("v-");
    return prefix + QString::number(static_cast<long long>(std::trunc(offset)));
}
