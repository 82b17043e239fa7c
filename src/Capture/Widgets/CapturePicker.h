#pragma once

#include "Capture/CapturePicking.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class CapturePicker;

// One screen of the picker: a borderless window over the whole screen, above everything, that shows
// the screen as it was when the picker opened (X11 without a compositor cannot show through a
// window), outlines the target under the pointer and labels it.
class PickerPanel : public QWidget {
    Q_OBJECT

public:
    PickerPanel(CapturePicker& picker, QScreen* screen);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void drawLabel(QPainter& painter, const QRect& target, const CaptureLabel& label);

    CapturePicker& m_picker;
    QPixmap m_frozen;
};

// Lets the user point at a window or a display to capture: one panel per screen; the target under
// the pointer is outlined in the accent colour with its name and size; a click, Return or Enter picks
// it; Escape or a right click cancels (a pick over nothing cancels too). The keyboard is grabbed
// while the picker is open, so Escape arrives whichever window had the focus. One picker at a time:
// opening another ends the first with nothing.
class CapturePicker : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(std::optional<CaptureTarget>)>;
    // The desktop's windows, front to back (tests put their own list in).
    using WindowSource = std::function<QList<DesktopWindowInfo>()>;

    // The only way in. With no screens the completion is called at once with nothing.
    static void present(PickerMode mode, bool excludeOwnApp, Completion completion,
                        WindowSource windows = listDesktopWindows);
    // The open picker, if any.
    static CapturePicker* current();

    struct Hover {
        CaptureTarget target;
        QRect frame;
        CaptureLabel label;
    };

    PickerMode mode() const { return m_mode; }
    const std::optional<Hover>& hovered() const { return m_hovered; }
    const QList<PickableWindow>& windows() const { return m_windows; }
    QList<PickerPanel*> panels() const;
    // Whether the keyboard is the picker's: its panel is on screen and the X server granted the
    // grab. Keys pressed before go to whichever window had the focus.
    bool holdsKeyboard() const { return m_holdsKeyboard; }

    void updateHover(const QPoint& globalPoint);
    void pick(const QPoint& globalPoint);
    void finish(const std::optional<CaptureTarget>& target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CapturePicker(PickerMode mode, std::optional<qint64> excludedPID, Completion completion);
    void start(const WindowSource& windows);
    void grabKeyboard();

    PickerMode m_mode;
    std::optional<qint64> m_excludedPID;
    Completion m_completion;
    QList<QPointer<PickerPanel>> m_panels;
    QList<PickableWindow> m_windows;
    std::optional<Hover> m_hovered;
    QPointer<PickerPanel> m_keyPanel;
    bool m_holdsKeyboard = false;
};
