#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <optional>

// The small line symbols of the shortcut views, drawn by us so they look alike on every desktop.
enum class ShortcutGlyph {
    magnifier,   // the search field
    clear,       // a filled circle with a cross
    chevron,     // a folded section's mark, pointing right
    chevronDown, // an open section's mark
    warning,     // a filled triangle with an exclamation mark
    info,        // a circled "i"
    question,    // a circled "?"
    globe,       // the "Any app" badge
    undo,        // a turned-back arrow: back to the default key
    windowAlert, // a window with an exclamation badge: the desktop owns the key
    // The sections' symbols.
    camera,   // Capture: a viewfinder
    tools,    // Tools: a wrench over a screwdriver
    document, // File: a page with a folded corner
    pencil,   // Editing: a pencil over a square
    layers,   // Selecting & arranging: stacked squares
    move,     // Moving & rotating: arrows to all four sides
    pointer,  // Trackpad & mouse: a pointer arrow
};

// The glyph drawn for a section's symbol name (`symbol(ShortcutGroup)`); none for a name without one.
std::optional<ShortcutGlyph> shortcutGlyphForSymbol(const QString& symbol);

// The symbol in `color`, `size` points square, for the screen's pixel ratio.
QPixmap shortcutGlyphPixmap(ShortcutGlyph glyph, int size, const QColor& color, qreal pixelRatio = 2.0);
// A label showing the symbol.
QLabel* shortcutGlyphLabel(ShortcutGlyph glyph, int size, const QColor& color, QWidget* parent = nullptr);

// The colours the shortcut views share: the warning orange and the text shades.
QColor warningOrange();
QColor secondaryTextColor(const QWidget& widget);
QColor tertiaryTextColor(const QWidget& widget);
