#include "Inspector/Widgets/StylePresetsMenu.h"

#include "Inspector/DocumentStylePresets.h"
#include "Inspector/StylePresetStore.h"
#include "Inspector/Widgets/PresetNamingPopover.h"
#include "Inspector/Widgets/StylePresetIcons.h"

#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace {

constexpr QSize presetsButtonSize(23, 22);

QAction* addSectionTitle(QMenu& menu, const QString& title) {
    QAction* heading = menu.addAction(title);
    heading->setEnabled(false);
    QFont font = heading->font();
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    return heading;
}

} // namespace

StylePresetsMenu::StylePresetsMenu(CanvasDocument& document, QWidget* parent)
    : StylePresetsMenu(document, StylePresetStore::shared(), parent) {}

StylePresetsMenu::StylePresetsMenu(CanvasDocument& document, StylePresetStore& store, QWidget* parent)
    : QToolButton(parent), m_document(document), m_store(store) {
    setObjectName(QStringLiteral("stylebar.presets"));
    setToolTip(QStringLiteral("Style presets"));
    setAccessibleName(QStringLiteral("Style presets"));
    setAutoRaise(true);
    setFixedSize(presetsButtonSize);
    setIconSize(QSize(14, 14));
    setIcon(stylePresetIcon(StylePresetSymbol::swatchPalette, palette().color(QPalette::ButtonText)));
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("stylebar.presets.menu"));
    setMenu(m_menu);
    m_naming = new PresetNamingPopover(this);
    connect(m_naming, &PresetNamingPopover::saveRequested, this, &StylePresetsMenu::saveNamed);
    connect(&store, &StylePresetStore::presetsChanged, this, &StylePresetsMenu::rebuildMenu);
    rebuildMenu();
}

void StylePresetsMenu::rebuildMenu() {
    m_menu->clear();
    const QColor ink = palette().color(QPalette::ButtonText);
    QAction* save = m_menu->addAction(stylePresetIcon(StylePresetSymbol::plus, ink),
                                      QStringLiteral("Save Current Style\u2026"));
    // After the menu has closed, so that the pop-up takes the keyboard from a settled window.
    connect(save, &QAction::triggered, this,
            [this] { QTimer::singleShot(0, this, &StylePresetsMenu::beginNaming); });
    const QList<StylePreset>& presets = m_store.presets();
    if (presets.isEmpty()) {
        return;
    }
    addSectionTitle(*m_menu, QStringLiteral("Apply"));
    for (const StylePreset& preset : presets) {
        QAction* apply = m_menu->addAction(preset.name);
        apply->setData(preset.id);
        connect(apply, &QAction::triggered, this, [this, id = preset.id] {
            for (const StylePreset& candidate : m_store.presets()) {
                if (candidate.id == id) {
                    applyStylePreset(m_document, candidate);
                    return;
                }
            }
        });
    }
    addSectionTitle(*m_menu, QStringLiteral("Delete"));
    const QIcon trash = stylePresetIcon(StylePresetSymbol::trash, ink);
    for (const StylePreset& preset : presets) {
        QAction* remove = m_menu->addAction(trash, preset.name);
        remove->setData(preset.id);
        // Queued: the store's change rebuilds this menu, which must not happen inside the action.
        connect(
            remove, &QAction::triggered, this, [this, id = preset.id] { m_store.remove(id); },
            Qt::QueuedConnection);
    }
}

void StylePresetsMenu::beginNaming() {
    m_naming->nameField().clear();
    m_naming->openBelow(this);
}

bool StylePresetsMenu::isNaming() const {
    return m_naming->isVisible();
}

void StylePresetsMenu::saveNamed(const QString& name) {
    // The style as it stands now, not when the menu item was chosen.
    m_store.save(name, currentStyleSnapshot(m_document));
}
