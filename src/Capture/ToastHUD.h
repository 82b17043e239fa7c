#pragma once

#include "Platform/ViewTimer.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// One toast message: a symbol, one line of text and at most one button.
struct ToastMessage {
    QString text;
    // A symbol name ("doc.on.clipboard.fill", "checkmark.circle.fill", ...); the window draws it.
    QString symbol;
    // The button's title; no button when absent.
    std::optional<QString> actionTitle;

    friend bool operator==(const ToastMessage&, const ToastMessage&) = default;
};

// The window a toast is drawn in. The toast decides what is shown and when; the window only draws,
// places itself on the screen under the pointer and animates its opacity.
class ToastSurface {
public:
    virtual ~ToastSurface() = default;
    // Shows `message` at once in place of anything on screen, from transparent, fading in over
    // ToastHUD::fadeInMs.
    virtual void present(const ToastMessage& message) = 0;
    // Fades to transparent over ToastHUD::fadeOutMs; the toast hides the window afterwards.
    virtual void fadeOut() = 0;
    virtual void hide() = 0;
};

// The program's one toast: a short message near the bottom of the screen under the pointer that
// goes away by itself. A new message replaces the one on screen and restarts the countdown: 1.5 s,
// or 3.2 s when it has a button; then a 0.18-s fade. The fade of an older message never hides a
// newer one (each show starts a new generation). The button runs the message's action and then
// fades the toast out.
class ToastHUD : public QObject {
    Q_OBJECT

public:
    static constexpr int fadeInMs = 160;
    static constexpr int fadeOutMs = 180;
    static constexpr int plainShowMs = 1500;
    static constexpr int buttonShowMs = 3200;

    // The toast of the process, on Qt timers.
    static ToastHUD& shared();

    explicit ToastHUD(ViewTimerFactory timers = qtViewTimers(), QObject* parent = nullptr);
    ~ToastHUD() override;

    // Where the toast is drawn; none draws nothing (the timing still runs). The caller keeps it.
    void setSurface(ToastSurface* surface);

    void show(const ToastMessage& message, std::function<void()> action = {});
    // Fades the toast out; harmless when nothing is shown.
    void dismiss();
    // The button: runs the action, then fades out.
    void performAction();

    // "Copied to clipboard".
    void showCopied();
    // "Saved to <path from the home folder>" with "Reveal", which shows the file in the file manager.
    void showSaved(const QString& filePath);

    // On screen (fading in, waiting or fading out).
    bool isVisible() const { return m_visible; }
    bool isFadingOut() const { return m_fading; }
    const ToastMessage& message() const { return m_message; }

Q_SIGNALS:
    void shown(const ToastMessage& message);
    void hidden();

private:
    ViewTimerFactory m_timers;
    ToastSurface* m_surface = nullptr;
    std::unique_ptr<ViewTimer> m_dismissTimer;
    std::unique_ptr<ViewTimer> m_fadeTimer;
    std::function<void()> m_action;
    ToastMessage m_message;
    quint64 m_generation = 0;
    bool m_visible = false;
    bool m_fading = false;
};

// A path as users are shown it: "~/…" inside the home folder (`home` followed by "/"), else as is.
QString homeRelativePath(const QString& path, const QString& home);
