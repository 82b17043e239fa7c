/*
 * Holds the picker's decisions as plain functions without state: which windows can be chosen,
 * which one lies under a point, what the label says and where it sits. The window list stays front
 * to back from `pickableWindows` to `windowAt`, which depends on that order. For the label,
 * `labelScreenFrame` chooses the screen that `labelBox` then keeps the box within.
 */
#include "Capture/CapturePicking.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int labelMargin = 10;

QString sizeText(int width, int height) {
    return QStringLiteral("%1 \u00D7 %2").arg(width).arg(height);
}

} // namespace

QList<PickableWindow> pickableWindows(const QList<DesktopWindowInfo>& windows,
                                      std::optional<qint64> excludedPID, const QList<quint32>& excludedIDs) {
    QList<PickableWindow> offered;
    for (const DesktopWindowInfo& window : windows) {
        // A window of 39 × 500 is dropped and one of 40 × 40 is kept.
        if (excludedIDs.contains(window.id) || (excludedPID && window.pid == *excludedPID) ||
            window.isDesktopElement || !window.isVisible || window.frame.width() < smallestPickableSide ||
            window.frame.height() < smallestPickableSide) {
            continue;
        }
        offered.append({window.id, window.frame, window.owner, window.title, window.pid});
    }
    return offered;
}

std::optional<PickableWindow> windowAt(const QList<PickableWindow>& windows, const QPoint& point) {
    // The first hit is the front-most window only because the list is ordered front to back.
    for (const PickableWindow& window : windows) {
        if (window.frame.contains(point)) {
            return window;
        }
    }
    return std::nullopt;
}

CaptureLabel windowLabel(const PickableWindow& window) {
    const QString size = sizeText(window.frame.width(), window.frame.height());
    if (!window.title.isEmpty() && window.title != window.owner) {
        return {window.title,
                window.owner.isEmpty() ? size : window.owner + QStringLiteral(" \u00B7 ") + size};
    }
    return {window.owner.isEmpty() ? QStringLiteral("Window") : window.owner, size};
}

CaptureLabel displayLabel(const QString& name, const QSize& pixelSize) {
    return {name, sizeText(pixelSize.width(), pixelSize.height())};
}

std::optional<QRect> labelScreenFrame(const QRect& target, const QList<QRect>& screens) {
    if (screens.isEmpty()) {
        return std::nullopt;
    }
    // `bottom()` is the last row inside the rectangle: for y 100 and height 200 it is 299, not
    // 300.
    const QPoint justInside(target.x() + target.width() / 2, target.bottom());
    for (const QRect& screen : screens) {
        if (screen.contains(justInside)) {
            return screen;
        }
    }
    const auto area = [&target](const QRect& screen) {
        // Screens that do not touch the target give an empty rectangle and so an area of 0. The
        // product is taken in 64 bits so that large rectangles cannot overflow.
        const QRect overlap = screen.intersected(target);
        return qint64(overlap.width()) * overlap.height();
    };
    QRect best = screens.first();
    for (const QRect& screen : screens) {
        // Only a strictly larger overlap wins, so on a tie, or with no overlap anywhere, the
        // earlier screen stays.
        if (area(screen) > area(best)) {
            best = screen;
        }
    }
    return best;
}

QRect labelBox(const QRect& target, const QRect& screen, const QSize& boxSize) {
    int x = target.x() + target.width() / 2 - boxSize.width() / 2;
    int y = target.y() + target.height() + labelMargin;
    const int screenBottom = screen.y() + screen.height();
    // On a screen 1080 high, a target ending at 1060 puts a box 50 high at 1070. It would end at
    // 1120, past the limit of 1070, so it moves inside the target to 1000. The minimum covers
    // targets that reach below the screen.
    if (y + boxSize.height() > screenBottom - labelMargin) {
        y = std::min(target.y() + target.height(), screenBottom) - labelMargin - boxSize.height();
    }
    // A target 50 wide at the left edge would centre a box 200 wide at -75; this moves it to 10.
    x = std::max(x, screen.x() + labelMargin);
    x = std::min(x, screen.x() + screen.width() - labelMargin - boxSize.width());
    y = std::max(y, screen.y() + labelMargin);
    return {QPoint(x, y), boxSize};
}
