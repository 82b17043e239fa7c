#pragma once

#include "Inspector/Widgets/PillButton.h"

#include <functional>

class ScreenshotTool;

// The eyedropper of the colour section: a click opens the screen colour picker, and the colour
// picked there (never one when the picker is cancelled) goes to `onPick`, on the GUI thread. The
// button never shows as selected.
class EyedropperButton : public PillButton {
    Q_OBJECT

public:
    EyedropperButton(const QString& help, std::function<void(const QColor&)> onPick,
                     ScreenshotTool* tool = nullptr, QWidget* parent = nullptr);

    void pick();

private:
    std::function<void(const QColor&)> m_onPick;
    ScreenshotTool* m_tool;
};
