/*
 * Runs a new screen colour picker for each click, with the popup around the button hidden first,
 * and hands the colour it reports to the callback given at construction.
 */
#include "Inspector/Widgets/EyedropperButton.h"

#include "Inspector/Widgets/ScreenColorPicker.h"
#include "Platform/ScreenshotTool.h"

#include <QPointer>

EyedropperButton::EyedropperButton(const QString& help, std::function<void(const QColor&)> onPick,
                                   ScreenshotTool* tool, QWidget* parent)
    : PillButton(QSize(23, 22), parent), m_onPick(std::move(onPick)), m_tool(tool) {
    setSymbol(QStringLiteral("eyedropper"));
    describe(QStringLiteral("stylebar.color.eyedropper"), help, help);
    connect(this, &QAbstractButton::clicked, this, &EyedropperButton::pick);
}

void EyedropperButton::pick() {
    // A tool given at construction is held as a bare pointer and has to outlive the button; null
    // selects the shared one.
    auto* picker = new ScreenColorPicker(m_tool ? *m_tool : ScreenshotTool::shared());
    QPointer<EyedropperButton> self(this);
    connect(picker, &ScreenColorPicker::picked, this, [self](const QColor& color) {
        if (self && self->m_onPick) {
            self->m_onPick(color);
        }
    });
    // The shot is taken once the popover that holds the button has gone, so it is not in the shot.
    if (QWidget* popup = window(); popup && popup->windowFlags().testFlag(Qt::Popup)) {
        popup->hide();
    }
    // The picker has no parent, so one that fails to start is deleted here.
    if (!picker->start()) {
        picker->deleteLater();
    }
}
