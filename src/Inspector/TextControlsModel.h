#pragma once

#include "Document/Element/StyleVocabulary.h"
#include "Document/Element/TextTraits.h"
#include "Inspector/StyleBarControls.h"

#include <optional>

class CanvasDocument;

// The note controls inside the style bar's Font and Text box groups: bold, italic and alignment,
// the backdrop padding and the two callout tails. They show the selected element's traits (else
// those of new notes) and change the new-note traits and every selected note.
class TextControlsModel {
public:
    explicit TextControlsModel(CanvasDocument& document);

    TextTraits traits() const;
    // Bold, Italic: each press sets every selected note (and new notes) to the opposite of what the
    // button shows, so a mixed selection ends up alike. Records "Change Text Style".
    StyleButtonSpec boldToggle();
    StyleButtonSpec italicToggle();
    QList<StyleButtonSpec> alignmentToggles();
    StyleSliderSpec paddingSlider(bool enabled) const;
    QList<StyleButtonSpec> calloutToggles();

    // Records "Change Callout": on a note without a tail gives it one in `style`; pressing the
    // style it has removes the tail; the other style switches it.
    void applyCallout(const QUuid& id, std::optional<CalloutStyle> style);

private:
    void changeTraits(const std::function<void(TextTraits&)>& change);

    CanvasDocument& m_document;
};
