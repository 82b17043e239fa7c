/*
 * Gives the capture flow its access to windows, screens and panels through Qt. Hiding and
 * restoring the application's windows work as a pair around a capture: the first fills m_hidden,
 * the second empties it and shows what is left. The list holds guarded pointers, since a window
 * can be destroyed in between. The countdown panel exists only from its first number until it is
 * hidden.
 */
#include "Capture/Widgets/WidgetCaptureDesktop.h"

#include "Capture/Widgets/CapturePicker.h"
#include "Capture/Widgets/CountdownPanel.h"
#include "Capture/Widgets/PermissionCard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

namespace {

// Titled windows: the editor and its dialogs, not the panels, toasts and popups.
bool isTitledWindow(const QWidget& widget) {
    // Tool windows, popups and tooltips also carry the Qt::Window bit, so the whole type is
    // compared for equality rather than the bit tested.
    const Qt::WindowType type = widget.windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !(widget.windowFlags() & Qt::FramelessWindowHint);
}

} // namespace

// Constructor and destructor are defined here because the unique_ptr needs CountdownPanel as a
// complete type, and the header only declares it.
WidgetCaptureDesktop::WidgetCaptureDesktop() = default;
WidgetCaptureDesktop::~WidgetCaptureDesktop() = default;

int WidgetCaptureDesktop::hideAppWindows() {
    // Starts a new list, so restore before hiding again: windows hidden earlier are not visible
    // and would not be collected a second time.
    m_hidden.clear();
    QWidget* active = QApplication::activeWindow();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && isTitledWindow(*widget)) {
            // The active window is the front-most one.
            if (widget == active) {
                m_hidden.prepend(widget);
            } else {
                m_hidden.append(widget);
            }
        }
    }
    for (const QPointer<QWidget>& widget : m_hidden) {
        widget->hide();
    }
    return int(m_hidden.size());
}

void WidgetCaptureDesktop::restoreWindows(bool makeKey) {
    // Emptying the member first makes a repeated call do nothing.
    const QList<QPointer<QWidget>> hidden = std::exchange(m_hidden, {});
    // Goes from back to front, so that the front-most window is raised last and ends on top: B, A,
    // C comes back as C, A, B.
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) {
        if (*it) {
            (*it)->show();
            (*it)->raise();
        }
    }
    if (makeKey && !hidden.isEmpty() && hidden.first()) {
        hidden.first()->activateWindow();
    }
}

int WidgetCaptureDesktop::screenCount() const {
    return int(QGuiApplication::screens().size());
}

bool WidgetCaptureDesktop::canPickTargets() const {
    // xcb is Qt's X11 platform plugin, so picking is off on Wayland and every other platform.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void WidgetCaptureDesktop::presentPicker(PickerMode mode, bool excludeOwnApp,
                                         std::function<void(std::optional<CaptureTarget>)> completion) {
    CapturePicker::present(mode, excludeOwnApp, std::move(completion));
}

std::optional<QRect> WidgetCaptureDesktop::screenGeometry(const QString& screenName) const {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == screenName) {
            // Qt reports sizes in device-independent pixels: 1280 by 720 at a ratio of 1.5 becomes
            // 1920 by 1080. The int casts drop any fraction.
            const double ratio = screen->devicePixelRatio();
            const QRect geometry = screen->geometry();
            return QRect(int(geometry.x() * ratio), int(geometry.y() * ratio), int(geometry.width() * ratio),
                         int(geometry.height() * ratio));
        }
    }
    return std::nullopt;
}

void WidgetCaptureDesktop::showCountdown(int remaining) {
    if (!m_countdown) {
        m_countdown = std::make_unique<CountdownPanel>();
    }
    m_countdown->showRemaining(remaining);
}

void WidgetCaptureDesktop::hideCountdown() {
    // Gone from the screen before the shot is taken.
    m_countdown.reset();
}

void WidgetCaptureDesktop::showPermissionCard() {
    PermissionCard::shared().show();
}

void WidgetCaptureDesktop::alert(const QString& message, const QString& details) {
    auto* box = new QMessageBox(QMessageBox::Warning, message, message, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("vistrola.captureAlert"));
    // Shows markup in the message literally instead of letting Qt detect rich text.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(details);
    // open() returns at once, so the box must outlive this call; it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->open();
}

QWidget* WidgetCaptureDesktop::findEditorWindow() {
    // Hidden and minimised windows are in this list too, so an editor that is not on screen is
    // still found.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(editorWindowName)) {
            return widget;
        }
    }
    return nullptr;
}

void WidgetCaptureDesktop::showEditorWindow() {
    // Runs from the event loop, after the caller has returned. The lambda holds its own copy of
    // the opener and does not capture this, so it does not need this object to be alive by then.
    QTimer::singleShot(0, qApp, [open = m_openEditorWindow] {
        QWidget* editor = findEditorWindow();
        if (!editor) {
            if (open) {
                open();
            }
            return;
        }
        // show() alone would leave a minimised window minimised.
        if (editor->isMinimized()) {
            editor->showNormal();
        }
        editor->show();
        editor->raise();
        editor->activateWindow();
    });
}
