/*
 * Turns the document's text state into button and slider specs whose closures write changes back.
 * A toggle fixes its shown state when it is built, so it has to be built again to follow the
 * document, while the padding slider reads its value at each call. Bold, italic and alignment
 * presses go through changeTraits, callout presses through applyCallout. Toggle closures hold the
 * model itself, so it must outlive them.
 */
#include "Inspector/TextControlsModel.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Document/StyleRanges.h"

namespace {

using Kind = CanvasElementKind::Type;

} // namespace

TextControlsModel::TextControlsModel(CanvasDocument& document) : m_document(document) {}

// Takes the selected element's traits without asking whether it is a note; with no element to
// show, the traits for new notes stand in.
TextTraits TextControlsModel::traits() const {
    const auto e = m_document.selectedElement();
    return e ? e->textTraits : m_document.textTraits();
}

// The change is applied to a copy of the new-note traits and then handed on for the selection, so
// it should set a fixed value and not flip the one it finds. The new-note traits are stored before
// the undo step opens; the selected notes' change and their refit share that step.
void TextControlsModel::changeTraits(const std::function<void(TextTraits&)>& change) {
    TextTraits style = m_document.textTraits();
    change(style);
    m_document.setTextTraits(style);
    m_document.recordUndoIfChanged(QStringLiteral("Change Text Style"), [&] {
        m_document.updateSelectedTextTraits(change);
        m_document.refitSelectedText();
    });
}

StyleButtonSpec TextControlsModel::boldToggle() {
    const bool on = traits().bold;
    // The press captures the state shown: with Bold shown off, it writes true to each note, also
    // to one that is bold already.
    return StyleButtonSpec{QStringLiteral("stylebar.text.bold"),
                           QStringLiteral("bold"),
                           QStringLiteral("Bold"),
                           QStringLiteral("Bold"),
                           on,
                           true,
                           [this, on] { changeTraits([on](TextTraits& t) { t.bold = !on; }); },
                           true};
}

StyleButtonSpec TextControlsModel::italicToggle() {
    const bool on = traits().italic;
    return StyleButtonSpec{QStringLiteral("stylebar.text.italic"),
                           QStringLiteral("italic"),
                           QStringLiteral("Italic"),
                           QStringLiteral("Italic"),
                           on,
                           true,
                           [this, on] { changeTraits([on](TextTraits& t) { t.italic = !on; }); },
                           true};
}

QList<StyleButtonSpec> TextControlsModel::alignmentToggles() {
    // Both tables are indexed by the enum's value, so their order must match it, and a new
    // alignment needs an entry in each.
    static const char* const symbols[] = {"text.alignleft", "text.aligncenter", "text.alignright"};
    static const char* const titles[] = {"Align left", "Align centre", "Align right"};
    QList<StyleButtonSpec> toggles;
    const TextAlignmentOption current = traits().alignment;
    for (std::size_t i = 0; i < EnumTexts<TextAlignmentOption>::raw.size(); ++i) {
        const auto option = static_cast<TextAlignmentOption>(i);
        toggles.append(StyleButtonSpec{
            QStringLiteral("stylebar.text.align.") +
                QString::fromLatin1(EnumTexts<TextAlignmentOption>::raw[i]),
            QString::fromLatin1(symbols[i]), QString::fromLatin1(titles[i]), QString::fromLatin1(titles[i]),
            option == current, true,
            [this, option] { changeTraits([option](TextTraits& t) { t.alignment = option; }); }, true});
    }
    return toggles;
}

StyleSliderSpec TextControlsModel::paddingSlider(bool enabled) const {
    // The closures capture the document and not this model, so the spec depends only on the
    // document's lifetime.
    CanvasDocument* doc = &m_document;
    StyleSliderSpec spec;
    spec.identifier = QStringLiteral("stylebar.text.padding");
    spec.title = QStringLiteral("Backdrop padding");
    spec.minimum = StyleRanges::textPadding.minimum;
    spec.maximum = StyleRanges::textPadding.maximum;
    spec.enabled = enabled;
    spec.value = [doc] {
        const auto e = doc->selectedElement();
        return e ? e->textTraits.padding : doc->textTraits().padding;
    };
    // Unlike changeTraits, this closure opens no undo step itself. The refit comes last, so that
    // it works with the new padding.
    spec.write = [doc](double v) {
        TextTraits style = doc->textTraits();
        style.padding = v;
        doc->setTextTraits(style);
        doc->setSelectedTextPadding(v);
        doc->refitSelectedText();
    };
    spec.display = truncatedText;
    spec.spoken = [](double v) { return truncatedSpoken(v, SpokenUnit::pixels); };
    return spec;
}

QList<StyleButtonSpec> TextControlsModel::calloutToggles() {
    const auto e = m_document.selectedElement();
    const bool isNote = e && e->type() == Kind::text;
    QList<StyleButtonSpec> toggles;
    for (CalloutStyle style : {CalloutStyle::leader, CalloutStyle::bubble}) {
        const QString title =
            style == CalloutStyle::leader ? QStringLiteral("Leader line") : QStringLiteral("Speech bubble");
        // The style alone does not light a button: the note must also have a tail, which
        // calloutTarget tells.
        const bool on = isNote && e->calloutTarget && e->calloutStyle == style;
        StyleButtonSpec spec;
        spec.identifier = QStringLiteral("stylebar.text.callout.") +
                          QString::fromLatin1(EnumTexts<CalloutStyle>::raw[int(style)]);
        spec.symbol = style == CalloutStyle::leader ? QStringLiteral("line.diagonal.arrow")
                                                    : QStringLiteral("bubble.left.fill");
        spec.label = title + QStringLiteral(" callout");
        spec.help =
            on ? QStringLiteral("Remove the tail")
               : title + QStringLiteral(" \u2014 a tail you can drag onto the thing the note is about");
        spec.selected = on;
        spec.enabled = isNote;
        // The id is fixed when the button is built, so a press acts on that element even if the
        // selection has moved on since.
        const std::optional<QUuid> id = e ? std::optional(e->id) : std::nullopt;
        spec.press = [this, id, style] {
            if (id) {
                applyCallout(*id, style);
            }
        };
        toggles.append(spec);
    }
    return toggles;
}

// Looks the element up again, because it may have gone since the button was built; an id that no
// longer names a note changes nothing.
void TextControlsModel::applyCallout(const QUuid& id, std::optional<CalloutStyle> style) {
    const auto note = m_document.element(id);
    if (!note || note->type() != Kind::text) {
        return;
    }
    m_document.recordUndoIfChanged(QStringLiteral("Change Callout"), [&] {
        // With a leader tail, pressing leader removes it, while pressing bubble falls through and
        // switches the style. No style at all also removes an existing tail. The return leaves
        // only the lambda, so the undo recording still completes.
        if (note->calloutTarget && (!style || *style == note->calloutStyle)) {
            m_document.removeCalloutTail(id);
            return;
        }
        m_document.setCalloutStyle(id, style);
        m_document.updateCalloutAttachment(id);
    });
}
