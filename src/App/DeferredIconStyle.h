#pragma once

#include <QProxyStyle>

// The application's own style with its standard icons (the menu bar's and toolbar's overflow
// arrows, dock title buttons, dialog icons) made only when one is first drawn or measured. Making
// one reads a picture file, which loads every image plugin: too slow to do before the window's
// first frame, and most of these icons never show. Everything else is the wrapped style's.
class DeferredIconStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Wraps a new instance of the style named `key`.
    explicit DeferredIconStyle(const QString& key);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Puts the application's current style under one of these; nothing when that style cannot be
    // made again by its name.
    static void install();
};
