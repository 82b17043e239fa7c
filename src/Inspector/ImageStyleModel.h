#pragma once

#include "Inspector/StyleBarControls.h"

#include <QColor>

class CanvasDocument;

// The "Image style" popover of a selected picture: corners, drop shadow and border. Reads the
// selected element, and with nothing selected fixed values (corners, blur, offset and border 0,
// shadow on at 34 %, a white border colour); writes every selected element, never the style of new
// elements.
class ImageStyleModel {
public:
    explicit ImageStyleModel(CanvasDocument& document);

    StyleGroupSpec group() const;
    // "14 point corners, shadow on, 2 point border".
    QString summary() const;

    bool shadowEnabled() const;
    QColor borderColor() const;

    StyleSliderSpec cornerSlider() const;
    StyleSwitchSpec shadowSwitch();
    StyleSliderSpec blurSlider() const;
    StyleSliderSpec offsetSlider() const;
    StyleSliderSpec opacitySlider() const;
    StyleSliderSpec borderSlider() const;

    // The three border swatches, white, black and grey.
    static QStringList borderSwatchHexes();
    // A swatch: records "Change Border"; a picture without a border gets a 1-point one.
    void pickBorderSwatch(const QString& hex);
    // The colour well: the caller records (one step per picker session).
    void writeBorderColor(const QColor& color);
    // Records "Change Shadow".
    void setShadowEnabled(bool on);

private:
    CanvasDocument& m_document;
};
