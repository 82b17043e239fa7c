#include "Inspector/Widgets/StylePresetsMenu.h"

#include "Inspector/DocumentStylePresets.h"
#include "Inspector/StylePresetStore.h"
#include "Inspector/Widgets/PresetNamingPopover.h"
#include "Inspector/Widgets/SymbolGlyphs.h"

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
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
    setIcon(symbolGlyphIcon(QStringLiteral("swatchpalette")));

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("stylebar.presets.menu"));
    m_menu->installEventFilter(this);
    // Opened without a nested event loop (unlike a tool button's own menu), so the document and
    // the store keep changing normally while it shows.
    connect(this, &QToolButton::clicked, this, [this] {
        // Another copy of the program may have saved or deleted presets meanwhile.
        m_store.reload();
        m_menu->popup(mapToGlobal(QPoint(0, height())));
    });
    connect(&store, &StylePresetStore::presetsChanged, this, &StylePresetsMenu::rebuildMenu);
    rebuildMenu();
}

void StylePresetsMenu::rebuildMenu() {
    m_menu->clear();
    QAction* save = m_menu->addAction(symbolGlyphIcon(QStringLiteral("plus")),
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
    const QIcon trash = symbolGlyphIcon(QStringLiteral("trash"));
    for (const StylePreset& preset : presets) {
        QAction* remove = m_menu->addAction(trash, preset.name);
        remove->setData(preset.id);
        // Queued: the store's change rebuilds this menu, which must not happen inside the action.
        connect(
            remove, &QAction::triggered, this, [this, id = preset.id] { m_store.remove(id); },
            Qt::QueuedConnection);
    }
}

bool StylePresetsMenu::eventFilter(QObject* watched, QEvent* event) {
    // A click on this button while the menu shows only closes it: it must not open it again.
    if (watched == m_menu && event->type() == QEvent::MouseButtonPress) {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        const bool onButton = QRect(mapToGlobal(QPoint(0, 0)), size()).contains(global);
        m_menu->setAttribute(Qt::WA_NoMouseReplay, onButton && !m_menu->geometry().contains(global));
    }
    return QToolButton::eventFilter(watched, event);
}

PresetNamingPopover& StylePresetsMenu::namingPopover() {
    // Made when first opened: every window has this button, few windows ever name a preset.
    if (m_naming == nullptr) {
        m_naming = new PresetNamingPopover(this);
        connect(m_naming, &PresetNamingPopover::saveRequested, this, &StylePresetsMenu::saveNamed);
    }
    return *m_naming;
}

void StylePresetsMenu::beginNaming() {
    PresetNamingPopover& naming = namingPopover();
    naming.nameField().clear();
    naming.openBelow(this);
}

bool StylePresetsMenu::isNaming() const {
    return m_naming != nullptr && m_naming->isVisible();
}

void StylePresetsMenu::saveNamed(const QString& name) {
    // The style as it stands now, not when the menu item was chosen.
    m_store.save(name, currentStyleSnapshot(m_document));
}
