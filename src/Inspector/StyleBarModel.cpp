/*
 * Turns the document's current style into plain specs for the style bar's controls, and carries
 * clicks and slider moves back to the document. The value getters feed the functions that build
 * groups, choices, switches and sliders. The closures in choices and switches call back into this
 * model's own methods, which change the document under a named undo step, while slider closures
 * write straight to the document and record nothing themselves. A spec is a snapshot in its
 * titles, enabled flags and selected marks, but a slider's value is read afresh at each call. The
 * closures hold bare pointers, so the document, and for choices and switches this model too, must
 * outlive them.
 */
#include "Inspector/StyleBarModel.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Document/StyleRanges.h"
#include "Document/File/HexColor.h"

#include <cmath>

namespace {

using Kind = CanvasElementKind::Type;

// A solid block draws fully opaque whatever its stored opacity, and shows so.
double shownOpacity(const std::optional<CanvasElement>& element) {
    // With nothing selected this gives 1.0 as well, since there is no new-element opacity to fall
    // back on.
    return element && !element->isSolidRedaction() ? element->opacity : 1.0;
}

// The enumerator's number is the index into the table, so enumerators must count up from 0 in the
// table's order. These texts end up in control identifiers, such as "stylebar.arrow.style." plus
// the raw text.
template <typename E> QString rawText(E value) {
    return QString::fromLatin1(EnumTexts<E>::raw[static_cast<std::size_t>(value)]);
}

// Lists an enum's values by counting through its raw texts: a table of three texts gives the
// values 0, 1 and 2. The table's length therefore decides which choices a picker offers, and its
// order is their order in the bar.
template <typename E> QList<E> cases() {
    QList<E> all;
    for (std::size_t i = 0; i < EnumTexts<E>::raw.size(); ++i) {
        all.append(static_cast<E>(i));
    }
    return all;
}

// The style's number picks the entry, so value 1 gives "arrow.turn.up.right". The array has to
// follow the enum's order, and a new style needs its own entry here, because an index past the end
// is undefined behaviour. The other symbol arrays below work the same way.
QString arrowStyleSymbol(ArrowStyle style) {
    static const char* const symbols[] = {"arrow.up.right", "arrow.turn.up.right", "scribble.variable"};
    return QString::fromLatin1(symbols[int(style)]);
}

QString arrowHeadSymbol(ArrowHeadStyle style) {
    static const char* const symbols[] = {"arrow.right", "chevron.right", "arrow.left.and.right",
                                          "arrow.right.circle", "arrowshape.right.fill"};
    return QString::fromLatin1(symbols[int(style)]);
}

QString shapeFillSymbol(ShapeFill fill) {
    static const char* const symbols[] = {"square", "square.fill", "square.inset.filled"};
    return QString::fromLatin1(symbols[int(fill)]);
}

QString textStyleSymbol(TextFontStyle style) {
    static const char* const symbols[] = {"seal.fill", "textformat", "signature",
                                          "chevron.left.forwardslash.chevron.right"};
    return QString::fromLatin1(symbols[int(style)]);
}

QString redactionSymbol(RedactionMode mode) {
    static const char* const symbols[] = {"drop", "squareshape.split.3x3", "rectangle.fill"};
    return QString::fromLatin1(symbols[int(mode)]);
}

// Every shape other than the circle gets the rectangle symbol, so a further shape would need a
// case of its own here.
QString lensSymbol(MagnifierShape shape) {
    return shape == MagnifierShape::circle ? QStringLiteral("circle") : QStringLiteral("rectangle");
}

QString materialSymbol(SurfaceMaterial material) {
    return material == SurfaceMaterial::liquidGlass ? QStringLiteral("cube.transparent")
                                                    : QStringLiteral("cube.fill");
}

} // namespace

// Cuts the fraction off instead of rounding: 12.9 gives "12" and -3.7 gives "-3". NaN, infinities
// and magnitudes above 1e15 give a dash, because casting a double that does not fit into a 64-bit
// integer is undefined behaviour; the limit keeps the cast well inside the range.
QString truncatedText(double value) {
    if (!std::isfinite(value) || std::abs(value) > 1e15) {
        return QStringLiteral("\u2014");
    }
    return QString::number(static_cast<qint64>(std::trunc(value)));
}

// The fraction is scaled before it is cut, so 0.666 becomes 66.6 and then "66%". A value that
// cannot be shown keeps the percent sign after its dash.
QString percentText(double fraction) {
    return truncatedText(fraction * 100) + QLatin1Char('%');
}

// Goes through the same truncated text as the display, so that the number spoken and the number on
// screen agree.
QString truncatedSpoken(double value, SpokenUnit unit) {
    return spokenQuantity(truncatedText(value), unit);
}

QString percentSpoken(double fraction) {
    return truncatedSpoken(fraction * 100, SpokenUnit::percent);
}

// Keeps a reference, not a copy: the document has to live longer than the model.
StyleBarModel::StyleBarModel(CanvasDocument& document) : m_document(document) {}

// Callers pass lambdas that capture their arguments by reference, so both functions must be run
// before this returns and must not be stored. Only `selection` runs under the undo record; `style`
// has already been applied by then, which lets `selection` rely on the new-element value just
// written, as the renumbering of step markers does.
void StyleBarModel::edit(const QString& name, const std::function<void()>& style,
                         const std::function<void()>& selection) {
    style();
    m_document.recordUndoIfChanged(name, selection);
}

// Current values.

QColor StyleBarModel::color() const {
    // The field is read whatever the kind of the selected element, here and in the similar getters
    // below; whether the value means anything for that kind is for the caller to know when it
    // picks the groups to show.
    const auto e = m_document.selectedElement();
    return e ? e->color : m_document.annotationColor();
}

double StyleBarModel::opacity() const {
    return shownOpacity(m_document.selectedElement());
}

SurfaceMaterial StyleBarModel::material() const {
    const auto e = m_document.selectedElement();
    return e ? e->material : m_document.material();
}

ArrowStyle StyleBarModel::arrowStyle() const {
    const auto e = m_document.selectedElement();
    return e ? e->arrowStyle : m_document.arrowStyle();
}

ArrowHeadStyle StyleBarModel::arrowHeadStyle() const {
    const auto e = m_document.selectedElement();
    return e ? e->arrowHeadStyle : m_document.arrowHeadStyle();
}

bool StyleBarModel::arrowReversed() const {
    const auto e = m_document.selectedElement();
    return e ? e->arrowReversed : m_document.arrowReversed();
}

ShapeFill StyleBarModel::shapeFill() const {
    const auto e = m_document.selectedElement();
    return e ? e->fill : m_document.shapeFill();
}

TextFontStyle StyleBarModel::textStyle() const {
    const auto e = m_document.selectedElement();
    return e ? e->textStyle : m_document.textStyle();
}

RedactionMode StyleBarModel::redactionMode() const {
    const auto e = m_document.selectedElement();
    return e ? e->redaction : m_document.redactionMode();
}

MagnifierShape StyleBarModel::magnifierShape() const {
    const auto e = m_document.selectedElement();
    return e ? e->magnifierShape : m_document.magnifierShape();
}

// Here the kind matters: `kind.text` is taken only from a selected emoji, and with another kind
// selected the emoji for new elements is shown instead.
QString StyleBarModel::emoji() const {
    const auto e = m_document.selectedElement();
    return e && e->type() == Kind::emoji ? e->kind.text : m_document.emoji();
}

// Appearance and material.

StyleGroupSpec StyleBarModel::appearanceGroup(bool showsColor, bool showsOpacity) const {
    StyleGroupSpec group;
    group.title = QStringLiteral("Appearance");
    group.identifier = QStringLiteral("stylebar.appearance");
    QStringList words;
    QStringList values;
    if (showsColor) {
        words << QStringLiteral("colour");
        values << hexString(color());
    }
    if (showsOpacity) {
        words << QStringLiteral("opacity");
        // The value mentions opacity only for a selected element; without one, the 1.0 from
        // `opacity()` is a stand-by figure and not a style that new elements take.
        if (m_document.selectedElement()) {
            values << percentSpoken(opacity()) + QStringLiteral(" opaque");
        }
    }
    group.help = words.join(QStringLiteral(", "));
    // With neither part shown the help is empty, and indexing its first character would be out of
    // range.
    if (!group.help.isEmpty()) {
        group.help[0] = group.help[0].toUpper();
    }
    group.value = values.join(QStringLiteral(", "));
    group.symbol = showsColor ? QString() : QStringLiteral("circle.lefthalf.filled");
    return group;
}

QList<StyleSwatch> StyleBarModel::paletteSwatches() const {
    const QColor current = color();
    const QString currentHex = hexString(current);
    QList<StyleSwatch> swatches;
    for (const QColor& c : annotationPalette()) {
        const QString hex = hexString(c);
        // QColor's equality also compares the colour spec and the full component values, so two
        // colours that read the same can still be unequal. Comparing the hex texts as well keeps
        // the swatch marked in that case.
        swatches.append(StyleSwatch{c, hex, c == current || hex == currentHex});
    }
    return swatches;
}

void StyleBarModel::pickColor(const QColor& color) {
    edit(
        QStringLiteral("Change Color"), [&] { m_document.setAnnotationColor(color); },
        [&] { m_document.setSelectedColor(color); });
}

// Does not go through `edit`, so repeated calls during one picker session add no undo steps of
// their own.
void StyleBarModel::writeColor(const QColor& color) {
    m_document.setAnnotationColor(color);
    m_document.setSelectedColorFromPicker(color);
}

StyleSliderSpec StyleBarModel::opacitySlider() const {
    CanvasDocument* doc = &m_document;
    StyleSliderSpec spec;
    spec.identifier = QStringLiteral("stylebar.opacity");
    spec.title = QStringLiteral("Opacity");
    // The range stops at 5 %, so the slider cannot make an element fully transparent.
    spec.minimum = 0.05;
    spec.maximum = 1.0;
    const auto selected = m_document.selectedElement();
    // Fixed when the spec is built: the slider is off both with no selection and for a solid
    // block, but only the solid block gets a reason. The spec must be built again when the
    // selection or its redaction mode changes.
    spec.enabled = selected && !selected->isSolidRedaction();
    if (selected && selected->isSolidRedaction()) {
        spec.disabledReason = QStringLiteral("A solid block stays fully opaque, so that what it hides "
                                             "never shows through.");
    }
    // The closures capture the document pointer and not `this`, so the slider does not depend on
    // the model's lifetime. The value is looked up at each call and follows the selection, while
    // the write touches selected elements only.
    spec.value = [doc] { return shownOpacity(doc->selectedElement()); };
    spec.write = [doc](double v) { doc->setSelectedOpacity(v); };
    spec.display = [](double v) { return percentText(v); };
    spec.spoken = percentSpoken;
    return spec;
}

QString StyleBarModel::materialHelp() const {
    return QStringLiteral("Material \u2014 ") + surfaceMaterialTitle(material());
}

QList<StyleChoice> StyleBarModel::materials() {
    QList<StyleChoice> choices;
    for (SurfaceMaterial m : cases<SurfaceMaterial>()) {
        // The lambda captures `this` and a copy of the enum value, since the loop variable is gone
        // by the time of the click. The mark comes from comparing with the current value when the
        // list is built, so the list must be rebuilt after a change.
        choices.append(StyleChoice{QStringLiteral("stylebar.material.") + rawText(m),
                                   surfaceMaterialTitle(m),
                                   materialSymbol(m),
                                   {},
                                   m == material(),
                                   [this, m] { chooseMaterial(m); }});
    }
    return choices;
}

// Choosing the material already shown ends here and never reaches the document. Otherwise one
// document call does the whole change, including its undo record, so wrapping it in `edit` would
// nest one record in another.
void StyleBarModel::chooseMaterial(SurfaceMaterial value) {
    if (value == material()) {
        return;
    }
    m_document.setMaterial(value);
}

// Strokes, arrows and shapes.

StyleSliderSpec StyleBarModel::strokeSlider() const {
    CanvasDocument* doc = &m_document;
    StyleSliderSpec spec;
    spec.identifier = QStringLiteral("stylebar.stroke");
    spec.title = QStringLiteral("Stroke width");
    spec.symbol = QStringLiteral("lineweight");
    spec.minimum = StyleRanges::lineWidth.minimum;
    spec.maximum = StyleRanges::lineWidth.maximum;
    spec.value = [doc] {
        const auto e = doc->selectedElement();
        return e ? e->lineWidth : doc->lineWidth();
    };
    // Sets the width for new elements first and then that of the selection, passing the member
    // pointer to name the field. No undo step is recorded here, as this can run many times during
    // one drag.
    spec.write = [doc](double v) {
        doc->setLineWidth(v);
        doc->setSelectedValueFromStyleBar(&CanvasElement::lineWidth, v);
    };
    spec.display = truncatedText;
    spec.spoken = [](double v) { return truncatedSpoken(v, SpokenUnit::pixels); };
    return spec;
}

StyleGroupSpec StyleBarModel::arrowGroup() const {
    // The fields are filled by position: title, help, identifier, value, a flag and the symbol.
    // The neighbouring strings share a type, so swapping two of them would still compile. The flag
    // is true here when the arrow is reversed.
    return StyleGroupSpec{QStringLiteral("Arrow"),
                          QStringLiteral("Arrow style, head and direction"),
                          QStringLiteral("stylebar.arrow"),
                          arrowStyleTitle(arrowStyle()) + QStringLiteral(", ") +
                              arrowHeadStyleTitle(arrowHeadStyle()),
                          arrowReversed(),
                          arrowStyleSymbol(arrowStyle())};
}

QList<StyleChoice> StyleBarModel::arrowStyles() {
    QList<StyleChoice> choices;
    for (ArrowStyle s : cases<ArrowStyle>()) {
        choices.append(StyleChoice{QStringLiteral("stylebar.arrow.style.") + rawText(s), arrowStyleTitle(s),
                                   arrowStyleSymbol(s), arrowStyleTitle(s) + QStringLiteral(" arrow"),
                                   s == arrowStyle(), [this, s] { selectArrowStyle(s); }});
    }
    return choices;
}

QList<StyleChoice> StyleBarModel::arrowHeads() {
    QList<StyleChoice> choices;
    for (ArrowHeadStyle h : cases<ArrowHeadStyle>()) {
        choices.append(StyleChoice{QStringLiteral("stylebar.arrow.head.") + rawText(h),
                                   arrowHeadStyleTitle(h),
                                   arrowHeadSymbol(h),
                                   {},
                                   h == arrowHeadStyle(),
                                   [this, h] { selectArrowHeadStyle(h); }});
    }
    return choices;
}

// The closure is given the wanted state and does not flip the current one, so a repeated call with
// the same state leaves the canvas unchanged and records no step.
StyleSwitchSpec StyleBarModel::reverseSwitch() {
    return StyleSwitchSpec{QStringLiteral("stylebar.arrow.reverse"), QStringLiteral("Point the other way"),
                           arrowReversed(), true, [this](bool on) { setArrowReversed(on); }};
}

StyleSliderSpec StyleBarModel::headAngleSlider() const {
    CanvasDocument* doc = &m_document;
    StyleSliderSpec spec;
    spec.identifier = QStringLiteral("stylebar.arrow.headAngle");
    spec.title = QStringLiteral("Head angle");
    spec.minimum = StyleRanges::arrowheadAngle.minimum;
    spec.maximum = StyleRanges::arrowheadAngle.maximum;
    // The thick head takes no angle from this slider. The style is read once, when the spec is
    // built, so choosing another head calls for a new spec to switch the slider on or off.
    spec.enabled = arrowHeadStyle() != ArrowHeadStyle::thick;
    spec.value = [doc] {
        const auto e = doc->selectedElement();
        return e ? e->arrowheadAngle : doc->arrowheadAngle();
    };
    spec.write = [doc](double v) {
        doc->setArrowheadAngle(v);
        doc->setSelectedValueFromStyleBar(&CanvasElement::arrowheadAngle, v);
    };
    spec.display = [](double v) { return truncatedText(v) + QStringLiteral("\u00B0"); };
    spec.spoken = [](double v) { return truncatedSpoken(v, SpokenUnit::degrees); };
    return spec;
}

StyleGroupSpec StyleBarModel::shapeGroup() const {
    return StyleGroupSpec{QStringLiteral("Shape"),
                          QStringLiteral("Fill and corners"),
                          QStringLiteral("stylebar.shape"),
                          shapeFillTitle(shapeFill()),
                          false,
                          shapeFillSymbol(shapeFill())};
}

QList<StyleChoice> StyleBarModel::shapeFills() {
    QList<StyleChoice> choices;
    for (ShapeFill f : cases<ShapeFill>()) {
        choices.append(StyleChoice{QStringLiteral("stylebar.shape.fill.") + rawText(f), shapeFillTitle(f),
                                   shapeFillSymbol(f), shapeFillTitle(f) + QStringLiteral(" shape"),
                                   f == shapeFill(), [this, f] { selectShapeFill(f); }});
    }
    return choices;
}

// There is no new-element corner radius in this model: without a selection the slider reads 0, and
// a write goes to the selected elements alone.
StyleSliderSpec StyleBarModel::cornerRadiusSlider() const {
    CanvasDocument* doc = &m_document;
    StyleSliderSpec spec;
    spec.identifier = QStringLiteral("stylebar.shape.corner");
    spec.title = QStringLiteral("Corner radius");
    spec.minimum = 0;
    spec.maximum = 80;
    spec.value = [doc] {
        const auto e = doc->selectedElement();
        return e ? e->cornerRadius : 0.0;
    };
    spec.write = [doc](double v) { doc->setSelectedValueFromStyleBar(&CanvasElement::cornerRadius, v); };
    spec.display = truncatedText;
    spec.spoken = [](double v) { return truncatedSpoken(v, SpokenUnit::pixels); };
    return spec;
}

void StyleBarModel::selectArrowStyle(ArrowStyle style) {
    edit(
        QStringLiteral("Change Arrow Style"), [&] { m_document.setArrowStyle(style); },
        [&] { m_document.setSelectedArrowStyle(style); });
}

void StyleBarModel::selectArrowHeadStyle(ArrowHeadStyle style) {
    edit(
        QStringLiteral("Change Arrowhead"), [&] { m_document.setArrowHeadStyle(style); },
        [&] { m_document.setSelectedArrowHeadStyle(style); });
}

void StyleBarModel::setArrowReversed(bool on) {
    edit(
        QStringLiteral("Reverse Arrow"), [&] { m_document.setArrowReversed(on); },
        [&] { m_document.setSelectedArrowReversed(on); });
}

void StyleBarModel::selectShapeFill(ShapeFill fill) {
    edit(
        QStringLiteral("Change Fill"), [&] { m_document.setShapeFill(fill); },
        [&] { m_document.setSelectedShapeFill(fill); });
}

// Notes, emoji and step markers.

StyleGroupSpec StyleBarModel::fontGroup() const {
    const auto e = m_document.selectedElement();
    // Italic sets the group's flag and does not appear in its value, which names only the font
    // style.
    const bool italic = e ? e->textTraits.italic : m_document.textTraits().italic;
    return StyleGroupSpec{QStringLiteral("Font"),
                          QStringLiteral("Face, weight and alignment"),
                          QStringLiteral("stylebar.text.font"),
                          textFontStyleTitle(textStyle()),
                          italic,
                          textStyleSymbol(textStyle())};
}

QList<StyleChoice> StyleBarModel::textStyles() {
    QList<StyleChoice> choices;
    for (TextFontStyle s : cases<TextFontStyle>()) {
        choices.append(StyleChoice{QStringLiteral("stylebar.text.font.") + rawText(s), textFontStyleTitle(s),
                                   textStyleSymbol(s), textFontStyleTitle(s) + QStringLiteral(" text"),
                                   s == textStyle(), [this, s] { selectTextStyle(s); }});
    }
    return choices;
}

StyleSliderSpec StyleBarModel::textSizeSlider() const {
    CanvasDocument* doc = &m_document;
    StyleSliderSpec spec;
    spec.identifier = QStringLiteral("stylebar.text.size");
    spec.title = QStringLiteral("Text size");
    spec.symbol = QStringLiteral("textformat.size");
    spec.minimum = StyleRanges::fontSize.minimum;
    spec.maximum = StyleRanges::fontSize.maximum;
    spec.value = [doc] {
        const auto e = doc->selectedElement();
        return e ? e->fontSize : doc->fontSize();
    };
    // The order matters: the text is fitted again after the new size has been set, otherwise its
    // box would be fitted to the old size. This happens on every write, so the box follows the
    // slider.
    spec.write = [doc](double v) {
        doc->setFontSize(v);
        doc->setSelectedFontSize(v);
        doc->refitSelectedText();
    };
    spec.display = truncatedText;
    spec.spoken = [](double v) { return truncatedSpoken(v, SpokenUnit::pixels); };
    return spec;
}

StyleGroupSpec StyleBarModel::textBoxGroup() const {
    const auto e = m_document.selectedElement();
    const bool backdrop = e && e->textHasBackdrop;
    // A tail counts only on a text element. It sets the group's flag even without a backdrop, so a
    // note with just a tail gives the value "No backdrop" together with a true flag.
    const bool tail = e && e->type() == Kind::text && e->calloutTarget;
    return StyleGroupSpec{QStringLiteral("Text box"),
                          QStringLiteral("Backdrop, wrapping and callouts"),
                          QStringLiteral("stylebar.text.box"),
                          backdrop ? QStringLiteral("Backdrop") : QStringLiteral("No backdrop"),
                          backdrop || tail,
                          QStringLiteral("textbox")};
}

StyleSwitchSpec StyleBarModel::backdropSwitch() {
    const auto e = m_document.selectedElement();
    // Any selection enables the switch, whereas the state shown is that of the one element
    // returned by `selectedElement()`. With nothing selected it is off and disabled.
    return StyleSwitchSpec{QStringLiteral("stylebar.text.backdrop"), QStringLiteral("Backdrop"),
                           e && e->textHasBackdrop, m_document.hasSelection(),
                           [this](bool on) { setTextBackdrop(on); }};
}

StyleSwitchSpec StyleBarModel::wrapSwitch() {
    const auto e = m_document.selectedElement();
    // Wrapping has no flag of its own here: a stored wrap width means it is on. The switch is
    // enabled only if the element returned by `selectedElement()` is a text.
    return StyleSwitchSpec{QStringLiteral("stylebar.text.wrap"), QStringLiteral("Wrap at a fixed width"),
                           e && e->textWrapWidth.has_value(), e && e->type() == Kind::text,
                           [this](bool on) { setTextWrapping(on); }};
}

// Padding applies where something is drawn around the text: a backdrop, or the bubble of a
// callout. A note without a backdrop whose tail has another callout style gives false, as does an
// empty selection.
bool StyleBarModel::textPaddingEnabled() const {
    const auto e = m_document.selectedElement();
    return e && (e->textHasBackdrop ||
                 (e->type() == Kind::text && e->calloutTarget && e->calloutStyle == CalloutStyle::bubble));
}

StyleSliderSpec StyleBarModel::emojiSizeSlider() const {
    CanvasDocument* doc = &m_document;
    StyleSliderSpec spec;
    spec.identifier = QStringLiteral("stylebar.emoji.size");
    spec.title = QStringLiteral("Size");
    spec.symbol = QStringLiteral("arrow.up.left.and.arrow.down.right");
    spec.minimum = StyleRanges::emojiSize.minimum;
    spec.maximum = StyleRanges::emojiSize.maximum;
    spec.value = [doc] {
        const auto e = doc->selectedElement();
        // An emoji's size is measured by its width, and the write below keeps the aspect, so the
        // height follows. Taking 40 by 40 to a width of 60 gives 60 by 60.
        return e ? e->size.width() : doc->emojiSize();
    };
    spec.write = [doc](double v) {
        doc->setEmojiSize(v);
        doc->setSelectedWidthKeepingAspect(v);
    };
    spec.display = truncatedText;
    spec.spoken = [](double v) { return truncatedSpoken(v, SpokenUnit::pixels); };
    return spec;
}

StyleSliderSpec StyleBarModel::stepSizeSlider() const {
    CanvasDocument* doc = &m_document;
    StyleSliderSpec spec;
    spec.identifier = QStringLiteral("stylebar.counter.size");
    spec.title = QStringLiteral("Size of every step marker");
    spec.symbol = QStringLiteral("arrow.up.left.and.arrow.down.right");
    spec.minimum = StyleRanges::counterSize.minimum;
    spec.maximum = StyleRanges::counterSize.maximum;
    // Reads and writes one size held by the document, whatever is selected, so unlike the other
    // size sliders it has no per-element branch.
    spec.value = [doc] { return doc->counterSize(); };
    spec.write = [doc](double v) { doc->setCounterSize(v); };
    spec.display = truncatedText;
    spec.spoken = [](double v) { return truncatedSpoken(v, SpokenUnit::pixels); };
    return spec;
}

void StyleBarModel::selectTextStyle(TextFontStyle style) {
    edit(
        QStringLiteral("Change Font"), [&] { m_document.setTextStyle(style); },
        [&] {
            // Both calls belong in the recorded function: the new font changes the room the text
            // needs, and one undo then takes back the font and the fit together. The fit must come
            // second to measure with the new font.
            m_document.setSelectedTextStyle(style);
            m_document.refitSelectedText();
        });
}

// There is no new-element backdrop to write, so this records directly instead of going through
// `edit`.
void StyleBarModel::setTextBackdrop(bool on) {
    m_document.recordUndoIfChanged(QStringLiteral("Toggle Backdrop"),
                                   [&] { m_document.setSelectedTextBackdrop(on); });
}

void StyleBarModel::setTextWrapping(bool on) {
    const auto first = m_document.selectedElement();
    if (!first) {
        return;
    }
    // The id is copied before the change and names the element to fit again afterwards. The fit
    // runs inside the recorded function, so it belongs to the same undo step as the wrapping,
    // whose name depends on the direction.
    const QUuid id = first->id;
    m_document.recordUndoIfChanged(on ? QStringLiteral("Wrap Text") : QStringLiteral("Unwrap Text"), [&] {
        m_document.setSelectedTextWrapping(on);
        m_document.refitText(id);
    });
}

void StyleBarModel::pickEmoji(const QString& emoji) {
    edit(
        QStringLiteral("Change Emoji"), [&] { m_document.setEmoji(emoji); },
        [&] { m_document.setSelectedEmoji(emoji); });
}

int StyleBarModel::counterStart() const {
    return m_document.counterStart();
}

void StyleBarModel::setCounterStart(int start) {
    // Out-of-range input is pulled in, so 0 becomes 1 and 150 becomes 99. `renumberCounters` takes
    // no argument, so the start number has to be in the document before it runs.
    edit(
        QStringLiteral("Change Start Number"), [&] { m_document.setCounterStart(std::clamp(start, 1, 99)); },
        [&] { m_document.renumberCounters(); });
}

// Redactions and magnifiers.

QList<StyleChoice> StyleBarModel::redactionModes() {
    QList<StyleChoice> choices;
    for (RedactionMode m : cases<RedactionMode>()) {
        choices.append(StyleChoice{QStringLiteral("stylebar.blur.mode.") + rawText(m),
                                   redactionModeTitle(m),
                                   redactionSymbol(m),
                                   {},
                                   m == redactionMode(),
                                   [this, m] { selectRedactionMode(m); }});
    }
    return choices;
}

StyleSliderSpec StyleBarModel::blurStrengthSlider() const {
    CanvasDocument* doc = &m_document;
    // Pixelation and blur share one stored field, `blurRadius`; only the title and symbol differ,
    // and every mode other than pixelate gets the blur wording. They are fixed here, so a change
    // of mode needs a new spec.
    const bool pixelate = redactionMode() == RedactionMode::pixelate;
    StyleSliderSpec spec;
    spec.identifier = QStringLiteral("stylebar.blur.amount");
    spec.title = pixelate ? QStringLiteral("Block size") : QStringLiteral("Blur strength");
    spec.symbol = pixelate ? QStringLiteral("squareshape.split.3x3") : QStringLiteral("drop");
    spec.minimum = 2;
    spec.maximum = 60;
    spec.value = [doc] {
        const auto e = doc->selectedElement();
        return e ? e->blurRadius : 0.0;
    };
    spec.write = [doc](double v) { doc->setSelectedValueFromStyleBar(&CanvasElement::blurRadius, v); };
    spec.display = truncatedText;
    spec.spoken = [](double v) { return truncatedSpoken(v, SpokenUnit::pixels); };
    return spec;
}

QList<StyleChoice> StyleBarModel::lensShapes() {
    QList<StyleChoice> choices;
    for (MagnifierShape s : cases<MagnifierShape>()) {
        choices.append(StyleChoice{QStringLiteral("stylebar.magnifier.shape.") + rawText(s),
                                   magnifierShapeTitle(s),
                                   lensSymbol(s),
                                   {},
                                   s == magnifierShape(),
                                   [this, s] { selectMagnifierShape(s); }});
    }
    return choices;
}

StyleSliderSpec StyleBarModel::magnificationSlider() const {
    CanvasDocument* doc = &m_document;
    StyleSliderSpec spec;
    spec.identifier = QStringLiteral("stylebar.magnifier.zoom");
    spec.title = QStringLiteral("Magnification");
    spec.symbol = QStringLiteral("plus.magnifyingglass");
    spec.minimum = 2;
    spec.maximum = 4;
    spec.value = [doc] {
        const auto e = doc->selectedElement();
        return e ? e->magnifierZoom : doc->magnifierZoom();
    };
    spec.write = [doc](double v) {
        doc->setMagnifierZoom(v);
        doc->setSelectedValueFromStyleBar(&CanvasElement::magnifierZoom, v);
    };
    spec.display = [](double v) {
        // Keeps one decimal and rounds, where the other sliders cut to whole numbers: 2.46 shows
        // as 2.5, since over a range of only 2 to 4 whole steps would hide most changes.
        // `asprintf` reads its format as UTF-8, so the sign in this narrow literal needs a UTF-8
        // execution character set.
        return std::isfinite(v) ? QString::asprintf("%.1f\u00D7", v) : QStringLiteral("\u2014");
    };
    spec.spoken = [](double v) {
        return spokenQuantity(std::isfinite(v) ? QString::asprintf("%.1f", v) : QStringLiteral("\u2014"),
                              SpokenUnit::times);
    };
    return spec;
}

void StyleBarModel::selectRedactionMode(RedactionMode mode) {
    edit(
        QStringLiteral("Change Style"), [&] { m_document.setRedactionMode(mode); },
        [&] { m_document.setSelectedRedactionMode(mode); });
}

void StyleBarModel::selectMagnifierShape(MagnifierShape shape) {
    edit(
        QStringLiteral("Change Style"), [&] { m_document.setMagnifierShape(shape); },
        [&] { m_document.setSelectedMagnifierShape(shape); });
}

StyleButtonSpec StyleBarModel::cropButton(const QString& cropKeyHint) {
    const bool cropping = m_document.cropSession().has_value();
    StyleButtonSpec spec;
    spec.identifier = QStringLiteral("stylebar.image.crop");
    spec.symbol = QStringLiteral("crop");
    spec.label = QStringLiteral("Crop the image");
    spec.selected = cropping;
    // A running crop keeps the button enabled even if `canCrop()` is false, since the same button
    // also ends the session.
    spec.enabled = cropping || m_document.canCrop();
    // The key hint is appended only while no crop is running; during one, the help names Enter and
    // Esc instead.
    spec.help = cropping ? QStringLiteral("Keep the crop (Enter) \u2014 Esc backs out")
                         : QStringLiteral("Crop the image") + cropKeyHint;
    CanvasDocument* doc = &m_document;
    spec.press = [doc] { doc->toggleCrop(); };
    return spec;
}
