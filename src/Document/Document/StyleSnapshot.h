#pragma once

#include "Document/Element/TextTraits.h"
#include "Document/File/OrderedJson.h"

#include <QJsonObject>
#include <QString>
#include <optional>

class CanvasDocument;
struct CanvasElement;

// The fourteen style fields of a new annotation, shared by named style presets and the per-tool
// style memory. Enumerated values are kept as their words, so a stored word this build does not
// know survives reading and writing.
struct StyleSnapshot {
    QString color;
    double lineWidth = 0;
    QString arrowStyle;
    QString arrowHeadStyle;
    std::optional<QString> material;
    bool arrowReversed = false;
    double arrowBend = 0;
    double arrowheadAngle = 0;
    QString shapeFill;
    double fontSize = 0;
    QString textStyle;
    TextTraits textTraits;
    double emojiSize = 0;
    double counterSize = 0;

    bool operator==(const StyleSnapshot&) const = default;

    static StyleSnapshot fromDocument(const CanvasDocument& document);
    static StyleSnapshot fromElement(const CanvasElement& element, const CanvasDocument& document);
    // Every field but the step-marker size goes into the document's new-element style.
    void applyToDocument(CanvasDocument& document) const;
    // The fields the element's kind takes; no re-measuring, no undo.
    void applyToElement(CanvasElement& element) const;

    // The stored form: one object with the fields' names as keys, in declaration order, "material"
    // left out when absent. A number that is not finite has no stored form.
    OrderedJsonObject toJson() const;
    // Every member but "material" is required and of its own JSON type; "material" may be missing
    // or null; other members are ignored. Words are not checked against their enumerations; numbers
    // are held to the style controls' ranges (StyleRanges.h).
    static std::optional<StyleSnapshot> fromJson(const QJsonObject& object);
};
