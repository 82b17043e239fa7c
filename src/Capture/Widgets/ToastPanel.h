#pragma once

#include "Capture/ToastHUD.h"

#include <QPainterPath>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QPushButton;

// The toast's window: a capsule with a symbol, one line of text and an optional button, in a
// frameless, translucent window that never takes the focus, centred near the bottom of the screen
// under the pointer (its capsule 76 points above the bottom of the screen's free area). Where that
// would cover a panel of the program's own windows that it keeps clear of (the editor's tips along
// the bottom of its canvas), its capsule stands 8 points above the panel instead.
class ToastPanel : public QWidget, public ToastSurface {
    Q_OBJECT

public:
    static constexpr int maximumTextWidth = 420;

    explicit ToastPanel(ToastHUD& toast);
    ~ToastPanel() override;

    void present(const ToastMessage& message) override;
    void fadeOut() override;
    void hide() override;

    // A panel the toast never covers while it shows; forgotten when it is destroyed.
    static void keepClearOf(QWidget* panel);

    // The symbol's icon from the desktop's icon theme, with the style's own as a fallback.
    static QIcon symbolIcon(const QString& symbol);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The capsule the toast is drawn in, inside the window's margin.
    QPainterPath capsule() const;
    void place();
    void fadeTo(double opacity, int milliseconds);

    ToastHUD& m_toast;
    QLabel* m_symbol;
    QLabel* m_text;
    QPushButton* m_button;
    QPropertyAnimation* m_fade;
};
