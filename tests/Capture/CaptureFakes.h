#pragma once

#include "Capture/CaptureDesktop.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QStringList>

// The desktop of a capture as a script: windows to hide, screens, the picker's answer.
class FakeCaptureDesktop : public CaptureDesktop {
public:
    int windowsToHide = 1;
    int screens = 1;
    bool picksTargets = true;
    // The picker answers at once with this (nothing: the user cancelled).
    std::optional<CaptureTarget> pickerAnswer;
    QHash<QString, QRect> screenGeometries;

    QList<PickerMode> pickerModes;
    QList<bool> pickerExcludesOwnApp;
    QList<bool> restores; // makeKey of each restore
    QList<int> countdownShown;
    int countdownHidden = 0;
    int permissionCards = 0;
    QStringList alerts;
    int editorShown = 0;

    int hideAppWindows() override { return windowsToHide; }
    void restoreWindows(bool makeKey) override { restores.append(makeKey); }
    int screenCount() const override { return screens; }
    bool canPickTargets() const override { return picksTargets; }
    void presentPicker(PickerMode mode, bool excludeOwnApp,
                       std::function<void(std::optional<CaptureTarget>)> completion) override {
        pickerModes.append(mode);
        pickerExcludesOwnApp.append(excludeOwnApp);
        completion(pickerAnswer);
    }
    std::optional<QRect> screenGeometry(const QString& screenName) const override {
        if (screenGeometries.contains(screenName)) {
            return screenGeometries.value(screenName);
        }
        return std::nullopt;
    }
    void showCountdown(int remaining) override { countdownShown.append(remaining); }
    void hideCountdown() override { ++countdownHidden; }
    void showPermissionCard() override { ++permissionCards; }
    void alert(const QString& message, const QString& details) override {
        alerts.append(message + ": " + details);
    }
    void showEditorWindow() override { ++editorShown; }
};

class FakeQuickShare : public QuickShareSink {
public:
    QList<QImage> shown;
    int dismissed = 0;
    std::function<void()> deleteCapture;

    void show(const QImage& picture) override { shown.append(picture); }
    void dismiss() override { ++dismissed; }
    void setDeleteCapture(std::function<void()> action) override { deleteCapture = std::move(action); }
};

// A stand-in for maim: notes its arguments in $FAKE_LOG, then does what $FAKE_MODE asks; the "shot"
// is $FAKE_SHOT copied to the path it is given last.
inline const char* fakeMaimScript() {
    return R"(#!/bin/sh
echo "$*" >> "$FAKE_LOG"
case "$FAKE_MODE" in
    cancel) echo "Selection was cancelled by keystroke or right-click." >&2; exit 1 ;;
    fail) echo "maim: Failed to grab the screen: BadMatch" >&2; exit 1 ;;
esac
for last; do :; done
/bin/cp "$FAKE_SHOT" "$last"
)";
}

inline bool writeExecutable(const QString& path, const char* text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(text);
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
