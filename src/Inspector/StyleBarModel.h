#pragma once

#include "Document/Element/StyleVocabulary.h"
#include "Inspector/StyleBarControls.h"

#include <QColor>
#include <QList>

class CanvasDocument;

// The style bar's groups over the one document. Every value shown is the selected element's (the
// bottommost selected one) when there is a selection, else the style new elements take. A change
// writes the new-element style first, then every selected element of the kinds it applies to.
//
// Undo: a click records one named step before it changes anything, and only when it changes the
// canvas; with nothing selected only the new-element style changes, which undo leaves alone, so no
// step is recorded. Sliders record through `ContinuousEdit` under `StyleSliderSpec::undoName`.
class StyleBarModel {
public:
    explicit StyleBarModel(CanvasDocument& document);

    CanvasDocument& document() const { return m_document; }

    // Current values.
    QColor color() const;
    double opacity() const;
    SurfaceMaterial material() const;
    ArrowStyle arrowStyle() const;
    ArrowHeadStyle arrowHeadStyle() const;
    bool arrowReversed() const;
    ShapeFill shapeFill() const;
    TextFontStyle textStyle() const;
    RedactionMode redactionMode() const;
    MagnifierShape magnifierShape() const;
    QString emoji() const;

    // Appearance group and material picker.
    StyleGroupSpec appearanceGroup(bool showsColor, bool showsOpacity) const;
    QList<StyleSwatch> paletteSwatches() const;
    // A swatch: records "Change Color".
    void pickColor(const QColor& color);
    // The colour well and the eyedropper: the caller records (a picker session is one step).
    void writeColor(const QColor& color);
    StyleSliderSpec opacitySlider() const;
    QString materialHelp() const;
    QList<StyleChoice> materials();
    // Records the document's "Use Liquid Glass" or "Use Solid Material" when the material changes.
    void chooseMaterial(SurfaceMaterial material);

    // Strokes, arrows and shapes.
    StyleSliderSpec strokeSlider() const;
    StyleGroupSpec arrowGroup() const;
    QList<StyleChoice> arrowStyles();
    QList<StyleChoice> arrowHeads();
    StyleSwitchSpec reverseSwitch();
    StyleSliderSpec headAngleSlider() const;
    StyleGroupSpec shapeGroup() const;
    QList<StyleChoice> shapeFills();
    StyleSliderSpec cornerRadiusSlider() const;
    void selectArrowStyle(ArrowStyle style);
    void selectArrowHeadStyle(ArrowHeadStyle style);
    void setArrowReversed(bool on);
    void selectShapeFill(ShapeFill fill);

    // Notes, emoji and step markers.
    StyleGroupSpec fontGroup() const;
    QList<StyleChoice> textStyles();
    StyleSliderSpec textSizeSlider() const;
    StyleGroupSpec textBoxGroup() const;
    StyleSwitchSpec backdropSwitch();
    StyleSwitchSpec wrapSwitch();
    bool textPaddingEnabled() const;
    StyleSliderSpec emojiSizeSlider() const;
    StyleSliderSpec stepSizeSlider() const;
    void selectTextStyle(TextFontStyle style);
    void setTextBackdrop(bool on);
    void setTextWrapping(bool on);
    // Records "Change Emoji".
    void pickEmoji(const QString& emoji);
    // The "Start at" number of the first step marker; records "Change Start Number" when the
    // markers on the canvas are numbered anew.
    int counterStart() const;
    void setCounterStart(int start);

    // Redactions and magnifiers.
    QList<StyleChoice> redactionModes();
    StyleSliderSpec blurStrengthSlider() const;
    QList<StyleChoice> lensShapes();
    StyleSliderSpec magnificationSlider() const;
    void selectRedactionMode(RedactionMode mode);
    void selectMagnifierShape(MagnifierShape shape);

    // The crop button of a picture: the crop key's hint (" (C)") goes after its help.
    StyleButtonSpec cropButton(const QString& cropKeyHint);

private:
    // Writes the new-element style, then records `name` and runs `selection` when that changes
    // the canvas.
    void edit(const QString& name, const std::function<void()>& style,
              const std::function<void()>& selection);

    CanvasDocument& m_document;
};
