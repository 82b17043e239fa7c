#pragma once

#include "Document/Element/StyleVocabulary.h"
#include "Document/Element/TextTraits.h"

#include <QColor>
#include <QString>

// The style the next new element takes, as the tools and the style bar leave it.
struct ToolStyle {
    QColor annotationColor = annotationPalette().first();
    double lineWidth = 6;
    ArrowStyle arrowStyle = ArrowStyle::arc;
    ArrowHeadStyle arrowHeadStyle = ArrowHeadStyle::single;
    SurfaceMaterial material = SurfaceMaterial::solid;
    bool arrowReversed = false;
    double arrowBend = 0.22;
    double arrowheadAngle = 32;
    ShapeFill shapeFill = ShapeFill::stroke;
    double fontSize = 42;
    TextFontStyle textStyle = TextFontStyle::sticker;
    TextTraits textTraits;
    // The number the first step marker shows.
    int counterStart = 1;
    QString emoji = QStringLiteral("\u2728");
    double emojiSize = 104;
    // The side of every step marker, the placed ones too.
    double counterSize = 54;
    RedactionMode redactionMode = RedactionMode::pixelate;
    double magnifierZoom = 2;
    MagnifierShape magnifierShape = MagnifierShape::circle;

    bool operator==(const ToolStyle&) const = default;
};
