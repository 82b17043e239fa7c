#pragma once

#include "Document/Element/ArrowRender.h"
#include "Document/Element/CanvasElementKind.h"
#include "Document/Element/CanvasHandle.h"
#include "Document/Element/PointAttachment.h"
#include "Document/Element/StyleVocabulary.h"
#include "Document/Element/TextTraits.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QUuid>
#include <optional>

// One object on the canvas: a frame of `size` centred on `position`, turned by `rotation`
// (radians, clockwise on screen) about that centre, with its content and every style field.
// Every field exists on every element; a kind ignores those that do not apply to it.
struct CanvasElement {
    QUuid id;
    CanvasElementKind kind;
    QPointF position;
    QSizeF size;
    double rotation = 0;
    QColor color = QColor(Qt::red);
    double lineWidth = 6;
    ArrowStyle arrowStyle = ArrowStyle::arc;
    ArrowHeadStyle arrowHeadStyle = ArrowHeadStyle::single;
    SurfaceMaterial material = SurfaceMaterial::solid;
    bool arrowReversed = false;
    double arrowBend = 0.25;
    double arrowheadAngle = 30;
    quint32 randomSeed = 1;
    double opacity = 1;
    double cornerRadius = 14;
    double shadow = 20;
    bool shadowEnabled = true;
    double shadowOpacity = 0.34;
    double shadowOffset = 0.45;
    double borderWidth = 0;
    QColor borderColor = QColor(Qt::white);
    double fontSize = 30;
    TextFontStyle textStyle = TextFontStyle::sticker;
    std::optional<double> textWrapWidth;
    ShapeFill fill = ShapeFill::stroke;
    bool textHasBackdrop = false;
    double blurRadius = 16;
    RedactionMode redaction = RedactionMode::blur;
    std::optional<QRectF> cropRect;
    QPointF magnifierSource = QPointF(0.5, 0.5);
    double magnifierZoom = 2;
    MagnifierShape magnifierShape = MagnifierShape::circle;
    bool isLocked = false;
    bool isHidden = false;
    std::optional<QSizeF> naturalSize;
    std::optional<QUuid> anchoredTo;
    std::optional<QPointF> anchorCenter;
    std::optional<QSizeF> anchorSize;
    std::optional<double> anchorRotation;
    std::optional<QUuid> groupID;
    std::optional<QPointF> calloutTarget;
    CalloutStyle calloutStyle = CalloutStyle::leader;
    std::optional<PointAttachment> calloutAttachment;
    std::optional<PointAttachment> startAttachment;
    std::optional<PointAttachment> endAttachment;
    FramePreset framePreset = FramePreset::none;
    QString frameURL = QStringLiteral("https://example.com");
    TextTraits textTraits;

    // A new element with every other field at its initial value and a random seed that is never 0.
    CanvasElement(const QUuid& id, const CanvasElementKind& kind, QPointF position, QSizeF size);
    CanvasElement() = default;

    // Equal when every stored field is equal; colours compare by value or by their hex text.
    bool operator==(const CanvasElement& other) const;

    CanvasElementKind::Type type() const { return kind.type; }
    bool isKind(CanvasElementKind::Type t) const { return kind.type == t; }
    // A redaction drawn as a solid block (auto-redact makes these over the text it finds). It always
    // draws fully opaque, whatever its opacity and colour say, so that what it hides never shows.
    bool isSolidRedaction() const {
        return kind.type == CanvasElementKind::Type::blur && redaction == RedactionMode::block;
    }

    // Names and symbols.
    QString kindTitle() const;
    QString layerTitle() const;
    QString symbolName() const;
    bool acceptsColor() const;

    // Geometry. Local points have their origin at the unrotated frame's top-left corner; unit
    // points divide them by the frame's size.
    QPointF localPoint(QPointF canvas) const;
    QPointF canvasPoint(QPointF local) const;
    QPointF unitPoint(QPointF local) const;
    QPointF canvasPointOfUnit(QPointF unit) const;
    QList<QPointF> corners() const;
    QRectF bounds() const;
    // Position, size and rotation are all finite numbers (a damaged file may hold others).
    bool hasFiniteFrame() const;
    CanvasElement scaled(double factor) const;
    // The centre at which the unit point `unit` lands on `canvas` with the current size and rotation.
    QPointF positionPlacing(QPointF unit, QPointF canvas) const;
    QPointF centerForPinnedPoint(QPointF unit, QPointF canvas) const { return positionPlacing(unit, canvas); }
    // The bend a drag of the curve handle to `canvas` gives (arrows and lines).
    std::optional<double> bend(QPointF canvas) const;
    std::optional<QPointF> curveHandlePoint() const;
    // The arrow description in unit points of the frame.
    ArrowRender::Spec arrowSpec() const;
    std::optional<QRectF> arrowShapeBounds() const;
    // Refits an unrotated arrow's frame around its drawn shape, its ends staying put on the canvas.
    void fitArrowFrame();
    void normalizeArrowFrame() { fitArrowFrame(); }

    // Hit testing and handles.
    QPainterPath outlinePath() const;
    bool hitTest(QPointF canvas, double tolerance) const;
    std::optional<CanvasHandle> handle(QPointF canvas, double radius) const;
    std::optional<CanvasHandle> rotateHandle(QPointF canvas, double radius) const;
    std::optional<ResizeHandleKind> sideHandle(QPointF canvas, double radius) const;
    bool textPointHitsHandle(double x, double y, double radius) const;
    HandleLayout handleLayout() const;

    // Edits shared by the document's operations, the editor and the command line.
    // Stores the crop (a unit rectangle of the picture) keeping the picture's display scale.
    void applyCropRect(const QRectF& unitRect);
    // Sets the callout style; a note without a tail target gets one below and left of it.
    void applyCalloutStyle(std::optional<CalloutStyle> style);
    // Changes the frame preset keeping the picture's size on the canvas.
    void applyFramePreset(FramePreset preset);
    // Stores a bend; a straight arrow bent by more than 0.02 becomes an arc.
    void applyArrowBend(double bend);
    // Places the element in a canvas rectangle; arrow and line ends become unit points of it.
    void applyResizedFrame(const QRectF& frame, QPointF start, QPointF end);
    // Frame, ends and rotation of an arrow or line from two canvas points (at least 8 × 8).
    void placeLineEnds(QPointF start, QPointF end);
    // The nearest point on the element's outline, its side and the distance to it.
    struct EdgeHit {
        QPointF point;
        ResizeHandleKind edge = ResizeHandleKind::top;
        double distance = 0;
    };
    EdgeHit nearestEdge(QPointF canvas) const;
    // Copies every field but identity, content, frame, lock, visibility, group and line-end ties.
    void copyAttributes(const CanvasElement& other);
    // Highlights, drawings, blurs and magnifiers can follow a host.
    bool canFollowHost() const;
};

// The listed element with `id`, or null (also for no id or a null one).
const CanvasElement* findElement(const QList<CanvasElement>& elements, const std::optional<QUuid>& id);
// The smallest rectangle holding all the given rectangles; an empty list gives none.
std::optional<QRectF> unitedRect(const QList<QRectF>& rects);
// The smallest axis-aligned rectangle holding all the given points; an empty list gives none.
std::optional<QRectF> pointsBounds(const QList<QPointF>& points);
// `frame` widened and heightened to at least `minimum` about its centre, each side on its own.
QRectF grownToMinimum(QRectF frame, double minimum);
// A point as fractions of a frame's width and height from its top-left corner; a side of no
// length gives 0.5.
QPointF unitPointIn(const QRectF& frame, QPointF point);
// From a frame's local points (origin at the unrotated top-left corner) to the canvas, for a frame
// of `size` centred on `position` and turned by `rotation` radians.
QTransform localToCanvasTransform(QPointF position, QSizeF size, double rotation);
