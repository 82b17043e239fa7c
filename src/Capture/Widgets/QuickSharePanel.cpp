/*
 * Runs the life of one floating capture card at a time. Showing a picture first dismisses the old
 * card, then builds a new motion, fades the window in and starts the countdown. The window is
 * reused, while the motion, picture, file and delete action last for one card. A non-null
 * `m_image` is what counts as shown, and pinning, hovering and motion all meet in
 * `scheduleDismiss`, which decides whether the countdown may run.
 */
#include "Capture/Widgets/QuickSharePanel.h"

#include "Capture/DragFolder.h"
#include "Capture/Widgets/QuickShareCard.h"
#include "Document/Document/PreferenceDefaults.h"
#include "Platform/ReduceMotion.h"

#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

// Seconds since the first call, unaffected by changes to the system time. Only the difference
// between two readings has a meaning.
double steadySeconds() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

QuickSharePanel& QuickSharePanel::shared() {
    // Never deleted, so its window is not torn down during static destruction, when the
    // application object may already be gone.
    static QuickSharePanel* panel = new QuickSharePanel(
        Services{qtViewTimers(), steadySeconds, [] { return reduceMotion(); },
                 [](const QImage& picture) {
                     return writeDragFile(picture, exportFileName(QDateTime::currentDateTime()));
                 }});
    return *panel;
}

// `m_services` is declared before the two timers in the class, so the factory is in place when
// they are initialised. Reordering those members would break this.
QuickSharePanel::QuickSharePanel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_dismissTimer(m_services.timers(false)),
      m_fadeTimer(m_services.timers(true)) {
    m_dismissTimer->timeout = [this] { dismiss(); };
    m_fadeTimer->timeout = [this] { fadeIn(); };
}

QuickSharePanel::~QuickSharePanel() {
    // The motion's callbacks hold the bare window pointer, so the motion goes before the window.
    m_motion.reset();
    delete m_window;
}

void QuickSharePanel::setActions(Actions actions) {
    m_actions = std::move(actions);
}

void QuickSharePanel::makeWindow() {
    m_card = new QuickShareCard(*this, [this] { return fileToDrag(); });
    m_window = m_card;
}

void QuickSharePanel::show(const QImage& picture, const QString& file) {
    // Comes before the null check, so showing a null picture still clears the card on screen.
    dismiss();
    if (picture.isNull()) {
        return;
    }
    m_image = picture;
    m_file = file;
    m_isPinned = false;
    m_isHovering = false;
    if (!m_window) {
        makeWindow();
    }
    QWidget* window = m_window;
    m_motion = std::make_unique<ThumbnailMotion>(
        ThumbnailMotion::Window{[window] { return window->pos(); },
                                [window](QPoint origin) { window->move(origin); },
                                [window] { return window->width(); },
                                [this, window](double opacity) {
                                    // A slide out fades the card from here on.
                                    m_fadeTimer->stop();
                                    window->setWindowOpacity(opacity);
                                }},
        m_services.clock, m_services.timers, m_services.reduceMotion);
    // The motion calls back from its own timer: the card goes once that call has returned.
    m_motion->dismiss = [this, motion = m_motion.get()] {
        // If the card is dismissed before this runs, `m_motion` is empty and the call does
        // nothing.
        QTimer::singleShot(0, this, [this, motion] {
            if (m_motion.get() == motion) {
                dismiss();
            }
        });
    };
    m_motion->interactionChanged = [this](bool active) {
        if (active) {
            m_dismissTimer->stop();
        } else {
            scheduleDismiss();
        }
    };
    m_card->present(picture, m_motion.get());
    place();
    // Position and zero opacity are set before the window appears, so it does not flash at full
    // strength or in its old place.
    window->setWindowOpacity(0);
    window->show();
    window->raise();
    m_fadeStart = m_services.clock();
    // Cutting the interval to whole milliseconds does not alter the length of the fade, since
    // `fadeIn` takes its progress from the clock.
    m_fadeTimer->start(static_cast<int>(1000 / ThumbnailMotion::framesPerSecond));
    scheduleDismiss();
    Q_EMIT shownChanged(true);
}

void QuickSharePanel::place() {
    const QPoint pointer = QCursor::pos();
    QScreen* screen = nullptr;
    for (QScreen* candidate : QGuiApplication::screens()) {
        if (candidate->geometry().contains(pointer)) {
            screen = candidate;
            break;
        }
    }
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        return;
    }
    // `QRect::right()` is the last column inside, hence the + 1. With a work area from 0 to 1919
    // and a window 260 wide, x is 1920 - 260 - 8 = 1652.
    const QRect area = screen->availableGeometry();
    m_window->move(area.right() + 1 - m_window->width() - screenMargin,
                   area.bottom() + 1 - m_window->height() - screenMargin);
}

// Stops the timer before testing anything, so a call either cancels the countdown or restarts it
// in full. The picture test keeps hover or pin changes from arming it with no card up.
void QuickSharePanel::scheduleDismiss() {
    m_dismissTimer->stop();
    if (m_isPinned || m_isHovering || m_image.isNull() || (m_motion && m_motion->isActive())) {
        return;
    }
    m_dismissTimer->start(autoDismissMilliseconds);
}

void QuickSharePanel::fadeIn() {
    // Halfway, 0.09 s in, gives 0.09 / 0.18 = 0.5. The cap makes a late tick land on exactly 1.
    const double t = std::min((m_services.clock() - m_fadeStart) / fadeInSeconds, 1.0);
    if (m_window) {
        m_window->setWindowOpacity(t);
    }
    if (t >= 1) {
        m_fadeTimer->stop();
    }
}

bool QuickSharePanel::isCountingDown() const {
    return m_dismissTimer->isActive();
}

void QuickSharePanel::dismiss() {
    if (m_motion) {
        m_motion->stop();
        m_motion.reset();
    }
    m_dismissTimer->stop();
    m_fadeTimer->stop();
    if (m_window) {
        m_window->hide();
        // The card still holds a bare pointer to the motion destroyed above, so it is cleared
        // here.
        m_card->setMotion(nullptr);
    }
    const bool wasShown = !m_image.isNull();
    m_image = QImage();
    m_file.clear();
    m_deleteCapture = nullptr;
    m_isPinned = false;
    m_isHovering = false;
    // The signal goes out after the state is cleared, so a listener sees no card shown, and it is
    // skipped when there was none.
    if (wasShown) {
        Q_EMIT shownChanged(false);
    }
}

void QuickSharePanel::setDeleteCapture(std::function<void()> action) {
    m_deleteCapture = std::move(action);
}

// A kept file that has since vanished is replaced by one newly written from the picture.
std::optional<QString> QuickSharePanel::fileToDrag() {
    if (!m_file.isEmpty() && QFileInfo::exists(m_file)) {
        return m_file;
    }
    if (m_image.isNull() || !m_services.dragFile) {
        return std::nullopt;
    }
    // Written once per card: a second drag of the same card hands out the same file.
    if (std::optional<QString> written = m_services.dragFile(m_image)) {
        m_file = *written;
        return written;
    }
    return std::nullopt;
}

void QuickSharePanel::copy() {
    if (m_image.isNull()) {
        return;
    }
    if (m_actions.copy) {
        m_actions.copy(m_image);
    }
    dismiss();
}

void QuickSharePanel::save() {
    if (m_image.isNull()) {
        return;
    }
    // The card stays when no save action is set or nothing was written, so the picture is not
    // lost.
    if (m_actions.save && m_actions.save(m_image)) {
        dismiss();
    }
}

void QuickSharePanel::edit() {
    if (m_image.isNull()) {
        return;
    }
    if (m_actions.edit) {
        m_actions.edit(m_image);
    }
    dismiss();
}

void QuickSharePanel::deleteCapture() {
    // Runs before `dismiss`, which clears the action.
    if (m_deleteCapture) {
        m_deleteCapture();
    }
    dismiss();
}

// Pinning cancels a running countdown through `scheduleDismiss`. Unpinning starts a new one unless
// the pointer or a motion still holds the card.
void QuickSharePanel::setPinned(bool pinned) {
    m_isPinned = pinned;
    scheduleDismiss();
}

void QuickSharePanel::setHovering(bool hovering) {
    m_isHovering = hovering;
    if (hovering) {
        m_dismissTimer->stop();
    } else {
        scheduleDismiss();
    }
}
