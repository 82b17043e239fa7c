#pragma once

#include <QList>
#include <QString>

class CanvasDocument;

// What the style bar is showing controls for: the selection when there is one, else the tool in
// hand. Worked out from the document at the time of asking.
enum class StyleBarContext {
    hidden,
    arrow,
    line,
    shape,
    highlight,
    text,
    emoji,
    counter,
    blur,
    image,
    magnifier,
    multiple
};

// More than one selected: several; one selected: by its kind; nothing selected (or a selected id
// that names no element): by the tool, the select tool hiding the bar.
StyleBarContext styleBarContext(const CanvasDocument& document);
QString styleBarContextName(StyleBarContext context);

// Whether the appearance group offers colour: the contexts whose elements take a colour, a blur
// only in solid-block mode, several elements when any of them takes one.
bool styleBarShowsColor(const CanvasDocument& document, StyleBarContext context);
// Whether the material picker shows: arrows, lines, shapes, notes and step markers.
bool styleBarShowsMaterial(const CanvasDocument& document, StyleBarContext context);
// The appearance group shows for colour, material, or any selection (opacity); never when hidden.
bool styleBarShowsAppearance(const CanvasDocument& document, StyleBarContext context);

// The bar's items, in the order they stand.
enum class StyleBarItem {
    appearance,
    material,
    separator,
    arrowGroup,
    shapeGroup,
    strokeSlider,
    fontGroup,
    textSizeSlider,
    textBoxGroup,
    emojiButton,
    emojiSizeSlider,
    stepSizeSlider,
    startStepper,
    redactionModes,
    blurStrengthSlider,
    lensShapes,
    magnificationSlider,
    cropButton,
    frameMenu,
    imageStyle,
    layoutMenu,
    presetsMenu,
    moreActions,
    deleteButton,
};
QString styleBarItemName(StyleBarItem item);

// The items the bar shows now: appearance and material (when their rules hold), the context's
// controls behind a separator, the presets menu behind a separator (not when hidden or for several
// elements), More actions and Delete behind a separator (with a selection). Empty when hidden.
QList<StyleBarItem> styleBarItems(const CanvasDocument& document);
