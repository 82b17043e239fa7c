#pragma once

#include <QToolButton>

class CanvasDocument;
class PresetNamingPopover;
class QMenu;
class StylePresetStore;

// The style bar's presets button: a small palette button whose menu saves the current style under a
// name, applies a saved style and deletes one. The menu holds "Save Current Style…", then, while
// the store has presets, a section "Apply" and a section "Delete" with one item per preset in list
// order; it follows the store's changes. Saving asks for the name in a pop-up under the button and
// takes the style when Save runs (the selected element's, else the style for new elements);
// applying records "Apply Preset"; deleting is at once, with no question and no undo step.
class StylePresetsMenu : public QToolButton {
    Q_OBJECT

public:
    explicit StylePresetsMenu(CanvasDocument& document, StylePresetStore& store, QWidget* parent = nullptr);
    // On the store of this process.
    explicit StylePresetsMenu(CanvasDocument& document, QWidget* parent = nullptr);

    QMenu& presetMenu() const { return *m_menu; }
    // The naming pop-up, made on first use.
    PresetNamingPopover& namingPopover();
    // What "Save Current Style…" does: the pop-up opens with an empty field.
    void beginNaming();
    // True while the naming pop-up is open.
    bool isNaming() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildMenu();
    void saveNamed(const QString& name);

    CanvasDocument& m_document;
    StylePresetStore& m_store;
    QMenu* m_menu = nullptr;
    PresetNamingPopover* m_naming = nullptr;
};
