#pragma once

#include "Inspector/StyleBarContext.h"
#include "Inspector/StyleBarInputs.h"

#include <QHash>
#include <QWidget>
#include <memory>

class CanvasDocument;
class EditorActions;
class QScrollArea;
class QVariantAnimation;
class ScreenshotTool;
class ShortcutStore;
struct StyleBarServices;

// The contextual style bar: the capsule of controls that floats above the canvas for the tool in
// hand or the selection. Which items it shows and in what order comes from `styleBarItems`; it
// works that out again only when `StyleBarInputs` change (typing into a note does not), keeping
// the widgets of items that stay (an open popover stays open). Every document change refreshes
// the values its controls show. With nothing to show (the select tool, nothing selected) it fades
// out, and in again, in 0.12 s; the items a new context brings fade in alike while the capsule
// grows or shrinks to its new width in the same time. An item that grows or shrinks by itself (the
// frame menu's address field comes and goes with the Browser frame) changes the bar's width too.
// Given less width than it needs, it scrolls sideways instead of dropping items.
class StyleBar : public QWidget {
    Q_OBJECT

public:
    // Room around the capsule for its shadow.
    static constexpr QMargins shadowMargins{8, 6, 8, 14};
    static constexpr int capsuleHeight = 36;

    StyleBar(CanvasDocument& document, EditorActions* actions = nullptr, ShortcutStore* shortcuts = nullptr,
             ScreenshotTool* screenshots = nullptr, QWidget* parent = nullptr);
    ~StyleBar() override;

    // How many times the bar worked its items out again.
    int evaluations() const { return m_evaluations; }
    // The items in order, as "appearance", "separator#1", "strokeSlider"...
    QStringList itemKeys() const { return m_keys; }
    QWidget* item(const QString& key) const { return m_items.value(key); }
    // The width the capsule takes when it has room.
    int naturalWidth() const;
    // The capsule's width as shown: its natural width, or on the way there after a change of context.
    int shownWidth() const;
    bool isScrolling() const;
    QScrollArea& scrollArea() const { return *m_scroll; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void rebuild();

    CanvasDocument& m_document;
    std::unique_ptr<StyleBarServices> m_services;
    std::optional<StyleBarInputs> m_inputs;
    std::optional<StyleBarContext> m_context;
    int m_evaluations = 0;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_capsule = nullptr;
    QVariantAnimation* m_widthAnimation = nullptr;
    QStringList m_keys;
    QHash<QString, QWidget*> m_items;
};
