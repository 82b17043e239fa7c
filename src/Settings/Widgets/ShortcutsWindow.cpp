/*
 * Puts the reference sheet over a footer whose button stays hidden until setOpenSettingsHandler()
 * gives it something to run. The sheet refreshes itself, so the window holds no shortcut state of
 * its own and present() has nothing to update.
 */
#include "Settings/Widgets/ShortcutsWindow.h"

#include "Platform/Widgets/Hairline.h"
#include "Platform/Widgets/TextTint.h"
#include "Platform/Widgets/WindowCloseKeys.h"
#include "Settings/Widgets/ShortcutGlyphs.h"
#include "Settings/Widgets/ShortcutViewText.h"
#include "Settings/Widgets/ShortcutsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ShortcutsWindow::ShortcutsWindow(ShortcutStore& store, ShortcutBindings bindings, QWidget* parent)
    : QWidget(parent, Qt::Window), m_view(new ShortcutsView(2, store, bindings, this)),
      m_changeKeys(nullptr) {
    setObjectName(QStringLiteral("vistrola.shortcuts"));
    setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch gives the sheet the extra height when the window grows; the footer keeps its
    // own.
    column->addWidget(m_view, 1);
    column->addWidget(hairline(0.1, this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 8, 16, 8);
    footer->setSpacing(6);
    footer->addWidget(shortcutGlyphLabel(ShortcutGlyph::info, 11, tertiaryTextColor(*this), this));
    footer->addWidget(
        shortcutViewLabel(
            QStringLiteral("Tools stay active after each use. Press Esc or choose another tool to stop. "
                           "Every key here is yours to change in Settings \u203A Shortcuts."),
            10.5, QFont::Normal, secondaryTextColor(*this), this, true),
        1);
    m_changeKeys = new QPushButton(QStringLiteral("Change Keys\u2026"), this);
    m_changeKeys->setFont(shortcutViewFont(*this, 11));
    m_changeKeys->hide();
    footer->addWidget(m_changeKeys);
    column->addLayout(footer);
    setMinimumSize(620, 460);
    resize(720, 560);
    closeWithCloseKeys(*this);
}

void ShortcutsWindow::setOpenSettingsHandler(std::function<void()> open) {
    // Drops the handler of an earlier call, so a click runs the newest one and not both.
    m_changeKeys->disconnect();
    // `open` must hold a callable, since calling an empty std::function throws. With the window as
    // context, the connection ends when the window is destroyed.
    connect(m_changeKeys, &QPushButton::clicked, this, std::move(open));
    m_changeKeys->show();
}

void ShortcutsWindow::present() {
    // show() does nothing for a window that is already visible, so raising and activating are
    // separate steps.
    show();
    raise();
    activateWindow();
}
