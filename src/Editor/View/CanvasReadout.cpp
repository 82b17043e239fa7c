/*
 * Holds the size readout of a drag and turns sizes into badge text and an accessible name. Each
 * setter stores its value and emits the one changed signal without comparing, so a listener
 * rereads what it needs and may be told of a value that stayed the same. The two text functions
 * share one path of finite and range checks and differ in the rounding function they pass in.
 */
#include "Editor/View/CanvasReadout.h"

#include <cmath>

CanvasReadout& CanvasReadout::shared() {
    // Never deleted, so it can still be reached while static objects are destroyed at exit.
    static CanvasReadout* instance = new CanvasReadout;
    return *instance;
}

void CanvasReadout::setLiveSize(const std::optional<QSizeF>& size) {
    m_liveSize = size;
    Q_EMIT changed();
}

void CanvasReadout::setLiveSizeIsCanvas(bool value) {
    m_liveSizeIsCanvas = value;
    Q_EMIT changed();
}

void CanvasReadout::setDropToken(qint64 value) {
    m_dropToken = value;
    Q_EMIT changed();
}

void CanvasReadout::setKeyboardFocus(bool value) {
    m_keyboardFocus = value;
    Q_EMIT changed();
}

void CanvasReadout::clear() {
    // With a size set, changed is emitted twice, and at the first one the canvas flag still has
    // its old value.
    if (m_liveSize) {
        setLiveSize(std::nullopt);
    }
    setLiveSizeIsCanvas(false);
}

namespace {

// A side as a whole number, or none when it is not finite or does not fit.
std::optional<qint64> wholeSide(double side, double (*toWhole)(double)) {
    if (!std::isfinite(side)) {
        return std::nullopt;
    }
    const double whole = toWhole(side);
    // Converting an out-of-range double to qint64 is undefined. This limit lies just under 2^53,
    // up to which a double holds each whole number exactly.
    if (std::abs(whole) >= 9.0e15) {
        return std::nullopt;
    }
    return qint64(whole);
}

std::optional<std::pair<qint64, qint64>> wholeSize(const std::optional<QSizeF>& size,
                                                   double (*toWhole)(double)) {
    if (!size) {
        return std::nullopt;
    }
    const auto w = wholeSide(size->width(), toWhole);
    const auto h = wholeSide(size->height(), toWhole);
    if (!w || !h) {
        return std::nullopt;
    }
    return std::pair{*w, *h};
}

} // namespace

QString sizeBadgeText(const std::optional<QSizeF>& size) {
    const auto whole = wholeSize(size, [](double v) { return std::round(v); });
    if (!whole) {
        return {};
    }
    return QStringLiteral("%1 \u00D7 %2").arg(whole->first).arg(whole->second);
}

QString sizeBadgeAccessibleName(const std::optional<QSizeF>& size, bool isCanvas) {
    // A size of 99.5 by 40.2 is read as 99 by 40, while the badge shows 100 × 40.
    const auto whole = wholeSize(size, [](double v) { return std::trunc(v); });
    if (!whole) {
        return {};
    }
    return QStringLiteral("%1 size %2 by %3")
        .arg(isCanvas ? QStringLiteral("Canvas") : QStringLiteral("Object"))
        .arg(whole->first)
        .arg(whole->second);
}
