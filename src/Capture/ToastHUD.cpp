/*
 * Takes a toast through showing, waiting, fading and hiding with one timer for the wait and one
 * for the fade. show starts the wait, whose timeout calls dismiss; dismiss starts the fade, whose
 * timeout hides the surface and emits hidden. The surface is optional and checked before each use,
 * so state and signals run the same without one.
 */
#include "Capture/ToastHUD.h"

#include "Platform/FileReveal.h"

#include <QDir>

ToastHUD& ToastHUD::shared() {
    static ToastHUD toast;
    return toast;
}

ToastHUD::ToastHUD(ViewTimerFactory timers, QObject* parent)
    : QObject(parent), m_timers(std::move(timers)), m_dismissTimer(m_timers(false)),
      m_fadeTimer(m_timers(false)) {
    m_dismissTimer->timeout = [this] { dismiss(); };
}

ToastHUD::~ToastHUD() = default;

void ToastHUD::setSurface(ToastSurface* surface) {
    m_surface = surface;
}

void ToastHUD::show(const ToastMessage& message, std::function<void()> action) {
    m_action = std::move(action);
    m_message = message;
    ++m_generation;
    m_fadeTimer->stop();
    // Were this left true, the next dismiss would return early and the new message would stay on
    // screen.
    m_fading = false;
    m_visible = true;
    if (m_surface) {
        m_surface->present(message);
    }
    m_dismissTimer->start(message.actionTitle ? buttonShowMs : plainShowMs);
    Q_EMIT shown(message);
}

void ToastHUD::dismiss() {
    m_dismissTimer->stop();
    // A second dismiss during the fade must not start the fade timer afresh.
    if (!m_visible || m_fading) {
        return;
    }
    m_fading = true;
    if (m_surface) {
        m_surface->fadeOut();
    }
    // Only the fade of the message on screen hides it: a show meanwhile starts a new generation.
    const quint64 fadingGeneration = m_generation;
    m_fadeTimer->timeout = [this, fadingGeneration] {
        if (fadingGeneration != m_generation) {
            return;
        }
        m_fading = false;
        m_visible = false;
        if (m_surface) {
            m_surface->hide();
        }
        Q_EMIT hidden();
    };
    m_fadeTimer->start(fadeOutMs);
}

void ToastHUD::performAction() {
    if (m_action) {
        // The action may show another toast; it keeps its own action.
        const std::function<void()> action = m_action;
        action();
    }
    dismiss();
}

void ToastHUD::showCopied() {
    show({QStringLiteral("Copied to clipboard"), QStringLiteral("doc.on.clipboard.fill"), std::nullopt});
}

void ToastHUD::showSaved(const QString& filePath) {
    // The action holds its own copy of the path because the button may be pressed long after this
    // call returns.
    show({QStringLiteral("Saved to ") + homeRelativePath(filePath, QDir::homePath()),
          QStringLiteral("checkmark.circle.fill"), QStringLiteral("Reveal")},
         [filePath] { revealInFileManager(filePath); });
}

QString homeRelativePath(const QString& path, const QString& home) {
    // The slash keeps sibling folders out: with home "/home/me", "/home/me/a.png" becomes
    // "~/a.png" but "/home/me2/a.png" stays whole. An empty home would otherwise match every
    // absolute path.
    if (!home.isEmpty() && path.startsWith(home + QLatin1Char('/'))) {
        return QLatin1Char('~') + path.mid(home.size());
    }
    return path;
}
