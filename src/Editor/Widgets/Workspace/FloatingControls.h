#pragma once

#include "Document/Document/CanvasSettings.h"

#include <QWidget>
#include <optional>

class BackgroundPopover;
class CanvasChromeState;
class CanvasDocument;
class EditorViewport;
class QToolButton;
class ShortcutStore;

// The pill over the workspace's bottom-right corner: "Fit canvas" while zoom or pan differ from
// the fitted view, and the Background button with a swatch of the canvas background, which opens
// and closes the background popover.
class FloatingControls : public QWidget {
    Q_OBJECT

public:
    FloatingControls(CanvasDocument& document, EditorViewport& viewport, CanvasChromeState& chrome,
                     ShortcutStore& shortcuts, QWidget* parent = nullptr);

    BackgroundPopover& popover() const { return *m_popover; }
    QToolButton* fitButton() const { return m_fit; }
    QToolButton* backgroundButton() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Everything the pill shows; it is built again only when this changes.
    struct Inputs {
        CanvasSettings settings;
        bool showBackground = false;
        qint64 sourceImageKey = 0;
        bool showsFitButton = false;
        QString fitKeyHint;
        QString backgroundKeyHint;
        bool operator==(const Inputs& other) const;
    };

    Inputs currentInputs() const;
    void refresh();
    // The Background button's swatch as it can be drawn now.
    QPixmap swatch(const CanvasSettings& settings);

    CanvasDocument& m_document;
    EditorViewport& m_viewport;
    CanvasChromeState& m_chrome;
    ShortcutStore& m_shortcuts;
    QToolButton* m_fit = nullptr;
    QToolButton* m_background = nullptr;
    BackgroundPopover* m_popover = nullptr;
    std::optional<Inputs> m_shown;
};
