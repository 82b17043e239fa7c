/*
 * Describes the controls of the image style popover as specs whose callbacks read and write the
 * document. A slider's value callback reads the selected element at each call, whereas the enabled
 * flags, the switch state and the summary are worked out when the spec is built. Slider and
 * colour-well writes go straight to the document; the swatches and the shadow switch wrap theirs
 * in recordUndoIfChanged.
 */
#include "Inspector/ImageStyleModel.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/File/HexColor.h"
#include "Platform/WholeNumber.h"

namespace {

// The corner radius and the shadow are shown rounded as the inspector's rows show them, so one
// value reads the same number in both places.
QString roundedText(double value) {
    return wholeNumberText(roundedWholeNumber(value));
}

QString roundedPixelsSpoken(double value) {
    return spokenQuantity(roundedWholeNumber(value), SpokenUnit::pixels);
}

// Builds the spec that the five sliders start from. The member pointer picks the element's field,
// so one pair of callbacks serves them all; callers then replace the parts that differ, such as
// the opacity's write or the border's texts.
StyleSliderSpec imageSlider(CanvasDocument* doc, const char* identifier, const char* title, double minimum,
                            double maximum, double CanvasElement::*field, double fallback) {
    StyleSliderSpec spec;
    spec.identifier = QString::fromLatin1(identifier);
    spec.title = QString::fromLatin1(title);
    spec.minimum = minimum;
    spec.maximum = maximum;
    // Holds the document pointer and not the model, so the spec may outlive the model but not the
    // document.
    spec.value = [doc, field, fallback] {
        const auto e = doc->selectedElement();
        return e ? (*e).*field : fallback;
    };
    spec.write = [doc, field](double v) { doc->setSelectedImageStyleValue(field, v); };
    spec.display = roundedText;
    spec.spoken = roundedPixelsSpoken;
    return spec;
}

} // namespace

ImageStyleModel::ImageStyleModel(CanvasDocument& document) : m_document(document) {}

StyleGroupSpec ImageStyleModel::group() const {
    const auto e = m_document.selectedElement();
    // With nothing selected the flag is still true, because shadowEnabled falls back to true.
    return StyleGroupSpec{QStringLiteral("Image style"),
                          QStringLiteral("Corners, shadow and border"),
                          QStringLiteral("stylebar.image.style"),
                          summary(),
                          shadowEnabled() || (e && e->borderWidth > 0),
                          QStringLiteral("square.on.square.badge.person.crop")};
}

// With nothing selected this reads "0 point corners, shadow on"; the border part is added only for
// a width above 0.
QString ImageStyleModel::summary() const {
    const auto e = m_document.selectedElement();
    QStringList parts;
    parts << roundedText(e ? e->cornerRadius : 0) + QStringLiteral(" point corners");
    parts << (shadowEnabled() ? QStringLiteral("shadow on") : QStringLiteral("shadow off"));
    if (e && e->borderWidth > 0) {
        parts << truncatedText(e->borderWidth) + QStringLiteral(" point border");
    }
    return parts.join(QStringLiteral(", "));
}

bool ImageStyleModel::shadowEnabled() const {
    const auto e = m_document.selectedElement();
    return e ? e->shadowEnabled : true;
}

QColor ImageStyleModel::borderColor() const {
    const auto e = m_document.selectedElement();
    return e ? e->borderColor : QColor(Qt::white);
}

StyleSliderSpec ImageStyleModel::cornerSlider() const {
    return imageSlider(&m_document, "stylebar.image.corner", "Corner radius", 0, 120,
                       &CanvasElement::cornerRadius, 0);
}

// The callback keeps a pointer to this model, so the model must outlive the spec, unlike with the
// sliders.
StyleSwitchSpec ImageStyleModel::shadowSwitch() {
    return StyleSwitchSpec{QStringLiteral("stylebar.image.shadow"), QStringLiteral("Shadow"), shadowEnabled(),
                           true, [this](bool on) { setShadowEnabled(on); }};
}

StyleSliderSpec ImageStyleModel::blurSlider() const {
    StyleSliderSpec spec =
        imageSlider(&m_document, "stylebar.image.shadow.blur", "Blur", 0, 80, &CanvasElement::shadow, 0);
    // Fixed when the spec is built: after the shadow is switched, a new spec is needed to show the
    // change.
    spec.enabled = shadowEnabled();
    spec.display = [](double v) { return roundedText(v) + QStringLiteral(" px"); };
    return spec;
}

StyleSliderSpec ImageStyleModel::offsetSlider() const {
    // The range runs only from 0 to 1.5, so both texts are replaced below: rounded to whole
    // numbers, the whole slider would read 0, 1 or 2.
    StyleSliderSpec spec = imageSlider(&m_document, "stylebar.image.shadow.offset", "Offset", 0, 1.5,
                                       &CanvasElement::shadowOffset, 0);
    spec.enabled = shadowEnabled();
    spec.display = percentText;
    spec.spoken = percentSpoken;
    return spec;
}

StyleSliderSpec ImageStyleModel::opacitySlider() const {
    CanvasDocument* doc = &m_document;
    // The slider stops at 0.05, so it cannot fade the shadow out completely; that is left to the
    // switch.
    StyleSliderSpec spec = imageSlider(&m_document, "stylebar.image.shadow.opacity", "Shadow opacity", 0.05,
                                       1, &CanvasElement::shadowOpacity, 0.34);
    // Opacity has a setter of its own in the document, which takes the place of the write by
    // field.
    spec.write = [doc](double v) { doc->setSelectedShadowOpacity(v); };
    spec.enabled = shadowEnabled();
    spec.display = percentText;
    spec.spoken = percentSpoken;
    return spec;
}

StyleSliderSpec ImageStyleModel::borderSlider() const {
    StyleSliderSpec spec =
        imageSlider(&m_document, "stylebar.image.border", "Border", 0, 12, &CanvasElement::borderWidth, 0);
    // Only a width of exactly 0 reads "none"; a thin border such as 0.5 still gets a number and a
    // unit.
    spec.display = [](double v) {
        return v == 0 ? QStringLiteral("none") : truncatedText(v) + QStringLiteral(" px");
    };
    spec.spoken = [](double v) {
        return v == 0 ? QStringLiteral("none") : truncatedSpoken(v, SpokenUnit::pixels);
    };
    return spec;
}

QStringList ImageStyleModel::borderSwatchHexes() {
    return {QStringLiteral("#FFFFFF"), QStringLiteral("#000000"), QStringLiteral("#8E8E93")};
}

void ImageStyleModel::pickBorderSwatch(const QString& hex) {
    // A swatch is a complete edit and so records its own step. The write captures the argument by
    // reference and must therefore run before this call returns.
    m_document.recordUndoIfChanged(QStringLiteral("Change Border"),
                                   [&] { m_document.setSelectedBorderColor(hex); });
}

void ImageStyleModel::writeBorderColor(const QColor& color) {
    m_document.setSelectedBorderColorValue(color);
}

void ImageStyleModel::setShadowEnabled(bool on) {
    m_document.recordUndoIfChanged(QStringLiteral("Change Shadow"),
                                   [&] { m_document.setSelectedShadowEnabled(on); });
}
