#pragma once

#include "Capture/CaptureDesktop.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class CountdownPanel;

// The capture flow's desktop made of Qt windows: the application's top-level windows, the screens,
// the picker panels, the countdown panel, the permission card, warning alerts and the editor
// window (found by its object name "vistrola.editor", never by its title).
class WidgetCaptureDesktop : public CaptureDesktop {
public:
    static constexpr const char* editorWindowName = "vistrola.editor";

    WidgetCaptureDesktop();
    ~WidgetCaptureDesktop() override;

    // Opens an editor window when none exists.
    void setOpenEditorWindow(std::function<void()> open) { m_openEditorWindow = std::move(open); }

    int hideAppWindows() override;
    void restoreWindows(bool makeKey) override;
    int screenCount() const override;
    bool canPickTargets() const override;
    void presentPicker(PickerMode mode, bool excludeOwnApp,
                       std::function<void(std::optional<CaptureTarget>)> completion) override;
    std::optional<QRect> screenGeometry(const QString& screenName) const override;
    void showCountdown(int remaining) override;
    void hideCountdown() override;
    void showPermissionCard() override;
    void alert(const QString& message, const QString& details) override;
    void showEditorWindow() override;

    // The editor window, if one exists.
    static QWidget* findEditorWindow();

private:
    // Front to back.
    QList<QPointer<QWidget>> m_hidden;
    std::unique_ptr<CountdownPanel> m_countdown;
    std::function<void()> m_openEditorWindow;
};
