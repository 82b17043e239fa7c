/*
 * Decides what the style bar shows by reducing the document to one context and deriving the rest
 * from it. styleBarContext looks at the selection first and falls back to the tool in hand;
 * styleBarItems then asks the material and appearance rules and adds the context's own controls.
 * No result is kept between calls. The rule functions take the context as an argument, and it
 * should come from styleBarContext on the same document, or their answers may disagree with the
 * bar.
 */
#include "Inspector/StyleBarContext.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Element/ElementsWithIDs.h"

#include <algorithm>

namespace {

using Kind = CanvasElementKind::Type;

// Kinds that share controls share a context: highlight with draw, and rectangle with ellipse. The
// switch has no default, so a compiler can warn when a new kind is left out; the final return
// covers a value outside the enumerators.
StyleBarContext contextOfKind(Kind kind) {
    switch (kind) {
    case Kind::image:
        return StyleBarContext::image;
    case Kind::text:
        return StyleBarContext::text;
    case Kind::emoji:
        return StyleBarContext::emoji;
    case Kind::arrow:
        return StyleBarContext::arrow;
    case Kind::line:
        return StyleBarContext::line;
    case Kind::highlight:
    case Kind::draw:
        return StyleBarContext::highlight;
    case Kind::counter:
        return StyleBarContext::counter;
    case Kind::rectangle:
    case Kind::ellipse:
        return StyleBarContext::shape;
    case Kind::blur:
        return StyleBarContext::blur;
    case Kind::magnifier:
        return StyleBarContext::magnifier;
    }
    return StyleBarContext::hidden;
}

// A tool gives the context of the elements it makes; the select tool makes none.
StyleBarContext contextOfTool(EditorTool tool) {
    const std::optional<Kind> kind = editorToolElementType(tool);
    return kind ? contextOfKind(*kind) : StyleBarContext::hidden;
}

// Decides per element of a mixed selection what styleBarShowsMaterial decides by context for a
// single kind, so the two lists have to agree; rectangle and ellipse here match shape there.
bool takesMaterial(const CanvasElement& element) {
    switch (element.type()) {
    case Kind::text:
    case Kind::arrow:
    case Kind::line:
    case Kind::counter:
    case Kind::rectangle:
    case Kind::ellipse:
        return true;
    default:
        return false;
    }
}

template <typename Test> bool anySelected(const CanvasDocument& document, const Test& test) {
    return anyWithIDs(document.elements(), document.selectedIDs(), test);
}

// Whether two or more selected elements are pictures.
bool selectsSeveralImages(const CanvasDocument& document) {
    int images = 0;
    // The kind test comes first so that only pictures are counted: picture, note, picture counts
    // 1, 1, 2 and answers true at the third.
    return anySelected(document,
                       [&images](const CanvasElement& e) { return e.isKind(Kind::image) && ++images >= 2; });
}

// The strength slider and the colour rule both read the mode through here, which keeps them in
// step. With no selected element it is the mode held by the document.
RedactionMode currentRedactionMode(const CanvasDocument& document) {
    const auto selected = document.selectedElement();
    return selected ? selected->redaction : document.redactionMode();
}

void appendContextControls(QList<StyleBarItem>& items, const CanvasDocument& document,
                           StyleBarContext context) {
    using I = StyleBarItem;
    switch (context) {
    case StyleBarContext::hidden:
        return;
    case StyleBarContext::arrow:
        items << I::separator << I::arrowGroup << I::strokeSlider;
        return;
    case StyleBarContext::line:
    case StyleBarContext::highlight:
        items << I::separator << I::strokeSlider;
        return;
    case StyleBarContext::shape:
        items << I::separator << I::shapeGroup << I::strokeSlider;
        return;
    case StyleBarContext::text:
        items << I::separator << I::fontGroup << I::textSizeSlider << I::textBoxGroup;
        return;
    case StyleBarContext::emoji:
        items << I::separator << I::emojiButton << I::emojiSizeSlider;
        return;
    case StyleBarContext::counter:
        items << I::separator << I::stepSizeSlider << I::startStepper;
        return;
    case StyleBarContext::blur:
        items << I::separator << I::redactionModes;
        // Block mode has no strength slider; styleBarShowsColor offers colour in just that mode
        // instead.
        if (currentRedactionMode(document) != RedactionMode::block) {
            items << I::blurStrengthSlider;
        }
        return;
    case StyleBarContext::magnifier:
        items << I::separator << I::lensShapes << I::magnificationSlider << I::strokeSlider;
        return;
    case StyleBarContext::image:
        items << I::separator << I::cropButton << I::frameMenu << I::separator << I::imageStyle;
        return;
    case StyleBarContext::multiple:
        // The separator is added together with the menu, so fewer than two pictures leave no stray
        // separator.
        if (selectsSeveralImages(document)) {
            items << I::separator << I::layoutMenu;
        }
        return;
    }
}

} // namespace

StyleBarContext styleBarContext(const CanvasDocument& document) {
    // Counts identifiers, not elements found, and comes before the lookup of a single element.
    if (document.selectedIDs().size() > 1) {
        return StyleBarContext::multiple;
    }
    if (const auto selected = document.selectedElement()) {
        return contextOfKind(selected->type());
    }
    return contextOfTool(document.tool());
}

QString styleBarContextName(StyleBarContext context) {
    // Indexed by the enumerator's value without a bounds check, so the names must stay in enum
    // order: highlight is 4 and finds the fifth name.
    static const char* const names[] = {"hidden", "arrow",   "line", "shape", "highlight", "text",
                                        "emoji",  "counter", "blur", "image", "magnifier", "multiple"};
    return QString::fromLatin1(names[int(context)]);
}

bool styleBarShowsColor(const CanvasDocument& document, StyleBarContext context) {
    switch (context) {
    case StyleBarContext::arrow:
    case StyleBarContext::line:
    case StyleBarContext::shape:
    case StyleBarContext::highlight:
    case StyleBarContext::text:
    case StyleBarContext::counter:
    case StyleBarContext::magnifier:
        return true;
    case StyleBarContext::blur:
        return currentRedactionMode(document) == RedactionMode::block;
    case StyleBarContext::multiple:
        return anySelected(document, [](const CanvasElement& e) { return e.acceptsColor(); });
    case StyleBarContext::hidden:
    case StyleBarContext::emoji:
    case StyleBarContext::image:
        return false;
    }
    return false;
}

bool styleBarShowsMaterial(const CanvasDocument& document, StyleBarContext context) {
    switch (context) {
    case StyleBarContext::arrow:
    case StyleBarContext::line:
    case StyleBarContext::shape:
    case StyleBarContext::text:
    case StyleBarContext::counter:
        return true;
    case StyleBarContext::multiple:
        return anySelected(document, takesMaterial);
    default:
        return false;
    }
}

bool styleBarShowsAppearance(const CanvasDocument& document, StyleBarContext context) {
    // Tested first because hasSelection below takes no account of the context and could otherwise
    // show the group on a hidden bar.
    if (context == StyleBarContext::hidden) {
        return false;
    }
    // A selected emoji or picture has neither colour nor material by these rules and gets the
    // group through hasSelection alone.
    return styleBarShowsColor(document, context) || styleBarShowsMaterial(document, context) ||
           document.hasSelection();
}

QString styleBarItemName(StyleBarItem item) {
    // Paired by position as in styleBarContextName: a new item needs its name at the same place,
    // or the later names shift by one.
    static const char* const names[] = {
        "appearance",          "material",       "separator",          "arrowGroup",
        "shapeGroup",          "strokeSlider",   "fontGroup",          "textSizeSlider",
        "textBoxGroup",        "emojiButton",    "emojiSizeSlider",    "stepSizeSlider",
        "startStepper",        "redactionModes", "blurStrengthSlider", "lensShapes",
        "magnificationSlider", "cropButton",     "frameMenu",          "imageStyle",
        "layoutMenu",          "presetsMenu",    "moreActions",        "deleteButton"};
    return QString::fromLatin1(names[int(item)]);
}

QList<StyleBarItem> styleBarItems(const CanvasDocument& document) {
    const StyleBarContext context = styleBarContext(document);
    QList<StyleBarItem> items;
    if (context == StyleBarContext::hidden) {
        return items;
    }
    if (styleBarShowsAppearance(document, context)) {
        items << StyleBarItem::appearance;
    }
    if (styleBarShowsMaterial(document, context)) {
        items << StyleBarItem::material;
    }
    // A selected arrow gives appearance, material, separator, arrowGroup, strokeSlider, separator,
    // presetsMenu, separator, moreActions, deleteButton; the arrow context without a selection
    // ends at presetsMenu.
    appendContextControls(items, document, context);
    if (context != StyleBarContext::multiple) {
        items << StyleBarItem::separator << StyleBarItem::presetsMenu;
    }
    if (document.hasSelection()) {
        items << StyleBarItem::separator << StyleBarItem::moreActions << StyleBarItem::deleteButton;
    }
    return items;
}
