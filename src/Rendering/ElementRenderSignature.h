#pragma once

#include "Document/Element/CanvasElement.h"
#include "Rendering/Geometry/ExactGeometry.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <optional>

// Everything about an element that changes how it looks, as one comparable and hashable value.
// Views compare it to skip elements that did not change; the glass backdrop cache keys what lies
// beneath a glass element by the signatures of the elements below. Numbers compare exactly. Without geometry,
// moving, resizing, turning or reshaping an element leaves the signature alone (the style bar uses that).
// Locking, grouping, anchoring and attachments never enter it.
struct ElementRenderSignature {
    struct KindSignature {
        CanvasElementKind::Type type = CanvasElementKind::Type::rectangle;
        // A picture by identity (its cache key), never by its pixels.
        qint64 pictureKey = 0;
        QString text;
        ExactPair start, end;
        QList<ExactPair> points;
        int number = 0;

        bool operator==(const KindSignature&) const = default;
    };

    QUuid id;
    KindSignature kind;
    ExactPair position;
    ExactPair size;
    double rotationDegrees = 0;
    QColor color;
    double lineWidth = 0;
    ArrowStyle arrowStyle = ArrowStyle::arc;
    ArrowHeadStyle arrowHeadStyle = ArrowHeadStyle::single;
    bool arrowReversed = false;
    double arrowBend = 0;
    double arrowheadAngle = 0;
    quint32 randomSeed = 0;
    double opacity = 0;
    double cornerRadius = 0;
    double shadow = 0;
    bool shadowEnabled = false;
    double shadowOpacity = 0;
    double shadowOffset = 0;
    double borderWidth = 0;
    QColor borderColor;
    double fontSize = 0;
    TextFontStyle textStyle = TextFontStyle::sticker;
    std::optional<double> textWrapWidth;
    ShapeFill fill = ShapeFill::stroke;
    bool textHasBackdrop = false;
    double blurRadius = 0;
    bool isHidden = false;
    RedactionMode redaction = RedactionMode::blur;
    // Normalised, so a rectangle and its mirrored form compare equal.
    std::optional<ExactRect> cropRect;
    ExactPair magnifierSource;
    double magnifierZoom = 0;
    MagnifierShape magnifierShape = MagnifierShape::circle;
    std::optional<ExactPair> calloutTarget;
    CalloutStyle calloutStyle = CalloutStyle::leader;
    FramePreset framePreset = FramePreset::none;
    QString frameURL;
    TextTraits textTraits;
    SurfaceMaterial material = SurfaceMaterial::solid;

    ElementRenderSignature(const CanvasElement& element, bool includesGeometry);

    bool operator==(const ElementRenderSignature&) const = default;
};

size_t qHash(const ElementRenderSignature& signature, size_t seed = 0);

// The look of an element wherever it stands: two elements drawn alike at different places (their
// ids and callout targets apart) share it. Drawing code keys kept pictures of an element by it.
size_t lookHash(const CanvasElement& element, size_t seed = 0);
