/*
 * Builds a small painted capsule of symbol, hint line and key cap, and rewrites all three in one
 * place, refresh. That runs at the end of construction, from setTool when an argument differs from
 * the stored one, and whenever the shortcut store signals a change. The getters read the child
 * widgets back, so they report what is displayed rather than asking the store.
 */
#include "Editor/Widgets/Onboarding/ToolHintBar.h"

#include "Editor/Widgets/Onboarding/KeyCaps.h"
#include "Editor/Widgets/Window/ToolbarIcons.h"
#include "Editor/Widgets/Workspace/FloatingPanel.h"
#include "Platform/Widgets/AccessibleValue.h"
#include "Platform/Widgets/TextTint.h"
#include "Settings/OnboardingState.h"
#include "Settings/ShortcutStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

// Room around the painted capsule; the layout margins and paintEvent both build on it and must
// stay in step.
constexpr int hintBarShadowMargin = 8;

} // namespace

ToolHintBar::ToolHintBar(ShortcutStore& shortcuts, QWidget* parent)
    : QWidget(parent), m_shortcuts(shortcuts) {
    setObjectName(QStringLiteral("vistrola.toolHintBar"));
    // Clicks fall through to the canvas beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    // Left 20, top 12, right 20, bottom 16. paintEvent insets the capsule by 8, 6, 8 and 10, which
    // leaves padding of 12 at the sides and 6 above and below.
    row->setContentsMargins(hintBarShadowMargin + 12, hintBarShadowMargin - 2 + 6, hintBarShadowMargin + 12,
                            hintBarShadowMargin + 2 + 6);
    row->setSpacing(8);
    // Holds the bar at its layout's size hint, so it resizes itself when the hint or key changes.
    row->setSizeConstraint(QLayout::SetFixedSize);
    m_symbol = new QLabel(this);
    row->addWidget(m_symbol);
    m_hint = new QLabel(this);
    m_hint->setTextFormat(Qt::PlainText);
    QFont font = m_hint->font();
    font.setPixelSize(11);
    m_hint->setFont(font);
    fadeText(*m_hint, 0.7);
    row->addWidget(m_hint);
    m_key = new KeyCaps(this);
    row->addWidget(m_key);
    connect(&shortcuts, &ShortcutStore::changed, this, &ToolHintBar::refresh);
    // Fills in the default tool, since a first setTool with the defaults changes nothing. The
    // three child widgets must exist by now.
    refresh();
    hide();
}

void ToolHintBar::setTool(EditorTool tool, bool clickDeselects) {
    if (tool != m_tool || clickDeselects != m_clickDeselects) {
        m_tool = tool;
        m_clickDeselects = clickDeselects;
        refresh();
    }
}

QString ToolHintBar::hintText() const {
    return m_hint->text();
}

QStringList ToolHintBar::shownKeys() const {
    // isHidden asks about the cap alone; isVisible would also be false while the whole bar is
    // hidden.
    return m_key->isHidden() ? QStringList() : m_key->keys();
}

void ToolHintBar::refresh() {
    m_symbol->setPixmap(drawnToolbarPixmap(QStringLiteral("tool.") + rawValue(m_tool), 13,
                                           palette().color(QPalette::Highlight)));
    m_hint->setText(toolHintLine(m_tool, m_clickDeselects));
    const std::optional<ShortcutAction> action = shortcutActionFromRawValue(editorToolShortcutAction(m_tool));
    // Empty both when the tool maps to no action and when its action has no key; either way the
    // cap is hidden and cleared below.
    const std::optional<KeyShortcut> key = action ? m_shortcuts.currentKey(*action) : std::nullopt;
    m_key->setVisible(key.has_value());
    m_key->setKeys(key ? QStringList{m_shortcuts.keyText(*action)} : QStringList());
    setAccessibleNameQuietly(*this, m_hint->text());
}

void ToolHintBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF capsule = QRectF(rect()).adjusted(hintBarShadowMargin, hintBarShadowMargin - 2,
                                                   -hintBarShadowMargin, -hintBarShadowMargin - 2);
    paintFloatingPanel(painter, capsule, capsule.height() / 2, palette(), 0.16);
}
