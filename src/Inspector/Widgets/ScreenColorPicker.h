#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

class ScreenshotTool;

// Picks a colour from anywhere on the screen: it takes a shot of the whole screen through the
// screenshot tool and shows it in a borderless window over everything, with a loupe under the
// pointer. A click picks the pixel's colour (sRGB: the screen's colours as they are); Escape, or a
// shot that cannot be taken, picks nothing. Both end on the GUI thread.
class ScreenColorPicker : public QWidget {
    Q_OBJECT

public:
    explicit ScreenColorPicker(ScreenshotTool& tool);

    // Takes the shot and shows the picker; false, with `cancelled` sent, when there is no shot.
    bool start();
    // The colour of the shot's pixel under a point of this window.
    QColor colorAt(QPoint point) const;
    // Whether the pointer and the keys are the picker's: its window is on screen and the X server
    // granted both grabs. A click or key before goes to whatever lay below or had the focus.
    bool holdsInput() const { return m_holdsInput; }

Q_SIGNALS:
    void picked(const QColor& color);
    void cancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void finish(const std::optional<QColor>& color);
    void grabInput();

    ScreenshotTool& m_tool;
    QImage m_shot;
    QPoint m_pointer;
    bool m_finished = false;
    bool m_holdsInput = false;
};
