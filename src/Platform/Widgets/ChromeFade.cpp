#include "Platform/Widgets/ChromeFade.h"

#include "Platform/MotionCues.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

const char* const fadeName = "vistrola.fade";

// Ends a fade in progress where it stands.
void stopFade(QWidget& widget) {
    if (auto* running =
            widget.findChild<QPropertyAnimation*>(QLatin1String(fadeName), Qt::FindDirectChildrenOnly)) {
        running->stop();
        delete running;
    }
}

// What a fade changes: a window's own opacity, or an opacity effect over a widget inside one.
QObject* opacityHolder(QWidget& widget, QByteArray& property) {
    if (widget.isWindow()) {
        property = "windowOpacity";
        return &widget;
    }
    property = "opacity";
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(&widget);
        effect->setOpacity(widget.isVisible() ? 1 : 0);
        widget.setGraphicsEffect(effect);
    }
    return effect;
}

// Back to plain drawing once fully shown or hidden: an opacity effect draws through a buffer.
void settle(QWidget& widget) {
    if (widget.isWindow()) {
        widget.setWindowOpacity(1);
    } else {
        widget.setGraphicsEffect(nullptr);
    }
}

void fade(QWidget& widget, bool showing, const std::optional<MotionCues::Animation>& motion) {
    stopFade(widget);
    if (!motion || (showing && widget.isVisible() && widget.graphicsEffect() == nullptr &&
                    widget.windowOpacity() == 1)) {
        settle(widget);
        widget.setVisible(showing);
        return;
    }
    if (!showing && !widget.isVisible()) {
        // Not on screen (perhaps only because its window is not yet): kept hidden when it shows.
        widget.hide();
        settle(widget);
        return;
    }
    QByteArray property;
    QObject* holder = opacityHolder(widget, property);
    if (showing && !widget.isVisible()) {
        holder->setProperty(property.constData(), 0.0);
        widget.show();
    }
    auto* animation = new QPropertyAnimation(holder, property, &widget);
    animation->setObjectName(QLatin1String(fadeName));
    animation->setDuration(motion->milliseconds);
    animation->setEasingCurve(motion->curve);
    animation->setEndValue(showing ? 1.0 : 0.0);
    QObject::connect(animation, &QPropertyAnimation::finished, &widget, [&widget, showing, animation] {
        if (!showing) {
            widget.hide();
        }
        settle(widget);
        animation->deleteLater();
    });
    animation->start();
}

} // namespace

namespace ChromeFade {

void show(QWidget& widget) {
    fade(widget, true, MotionCues::hoverAnimation());
}

void hide(QWidget& widget) {
    fade(widget, false, MotionCues::hoverAnimation());
}

void show(QWidget& widget, const std::optional<MotionCues::Animation>& motion) {
    fade(widget, true, motion);
}

void hide(QWidget& widget, const std::optional<MotionCues::Animation>& motion) {
    fade(widget, false, motion);
}

} // namespace ChromeFade
