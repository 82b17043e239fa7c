/*
 * Puts an optional symbol and an upper-case title side by side in a new widget owned by the given
 * parent.
 */
#include "Settings/Widgets/ShortcutSectionTitle.h"

#include "Settings/Widgets/ShortcutGlyphs.h"
#include "Settings/Widgets/ShortcutViewText.h"

#include <QHBoxLayout>
#include <QLabel>

QWidget* shortcutSectionTitle(const QString& title, const QString& symbol, QWidget* parent) {
    auto* heading = new QWidget(parent);
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // The parent is dereferenced for its text shade, so it must not be null.
    const QColor color = secondaryTextColor(*parent);
    // An unknown symbol name adds no label, and the title then starts at the left edge.
    if (const std::optional<ShortcutGlyph> glyph = shortcutGlyphForSymbol(symbol)) {
        QLabel* mark = shortcutGlyphLabel(*glyph, 12, color, heading);
        mark->setObjectName(QStringLiteral("sectionSymbol"));
        row->addWidget(mark);
    }
    row->addWidget(shortcutViewLabel(title.toUpper(), 11, QFont::DemiBold, color, heading));
    return heading;
}
