/*
 * Wraps a QLineEdit in a padded row and passes text() and setText() straight to it, keeping no
 * copy of the text. A change to the text, whether typed, cleared or set by code, leaves through
 * the one connection to textChanged. Widgets a view adds later join the same row, after the field.
 */
#include "Settings/Widgets/ShortcutSearchField.h"

#include "Settings/Widgets/ShortcutGlyphs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

ShortcutSearchField::ShortcutSearchField(QWidget* parent) : QWidget(parent), m_field(new QLineEdit(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(7);
    row->addWidget(shortcutGlyphLabel(ShortcutGlyph::magnifier, 13, secondaryTextColor(*this), this));

    m_field->setFrame(false);
    m_field->setPlaceholderText(QStringLiteral("Search shortcuts"));
    m_field->setAccessibleName(QStringLiteral("Search shortcuts"));
    QPalette palette = m_field->palette();
    // The line edit fills its background with Base, so a transparent one lets the row behind show
    // through.
    palette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(palette);
    // Qt creates the clear action during this call, so the loop that looks for it must come after.
    m_field->setClearButtonEnabled(true);
    // Qt's clear button shows while the field holds text, and takes the tooltip of its action.
    for (QAction* action : m_field->findChildren<QAction*>()) {
        if (action->objectName() == QLatin1String("_q_qlineeditclearaction")) {
            action->setIcon(QIcon(shortcutGlyphPixmap(ShortcutGlyph::clear, 14, tertiaryTextColor(*this))));
            action->setToolTip(QStringLiteral("Clear the search"));
        }
    }
    row->addWidget(m_field, 1);
    connect(m_field, &QLineEdit::textChanged, this, &ShortcutSearchField::textChanged);
}

QString ShortcutSearchField::text() const {
    return m_field->text();
}

void ShortcutSearchField::setText(const QString& text) {
    m_field->setText(text);
}

void ShortcutSearchField::addTrailingWidget(QWidget* widget) {
    static_cast<QHBoxLayout*>(layout())->addWidget(widget);
}
