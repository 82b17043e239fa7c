/*
 * Holds work back until a window has painted or launch pictures have been read. Each wait keeps
 * its work in a std::function that is emptied as the work is handed on, so a second trigger finds
 * nothing left to run.
 */
#include "App/FirstFrameWatch.h"

#include "Editor/Files/PictureIntake.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace {

class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget& window, const PictureIntake& launchPictures, std::function<void()> work)
        : QObject(&window), m_launchPictures(launchPictures), m_work(std::move(work)) {
        setObjectName(QStringLiteral("vistrola.firstFrameWatch"));
        window.installEventFilter(this);
    }

    ~FirstFrameWatch() override {
        // Work is left only when no qualifying paint came. The watch dies as the window's child,
        // so the window is already being destroyed and the work must not use it.
        if (m_work) {
            m_work();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Children's paints reach the window as its update requests.
        const bool paints = event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest;
        if (paints && m_work && m_launchPictures.pending() == 0) {
            watched->removeEventFilter(this);
            // The zero timer lets the current paint finish first, and the emptied m_work keeps the
            // destructor from running the work again.
            QTimer::singleShot(0, std::exchange(m_work, {}));
            deleteLater();
        }
        return false;
    }

private:
    const PictureIntake& m_launchPictures;
    std::function<void()> m_work;
};

} // namespace

void afterFirstFrame(QWidget& window, const PictureIntake& launchPictures, std::function<void()> work) {
    new FirstFrameWatch(window, launchPictures, std::move(work));
}

void whenLaunchPicturesRead(PictureIntake& launchPictures, int longestWaitMs, std::function<void()> work) {
    if (launchPictures.pending() == 0) {
        work();
        return;
    }
    // Whichever comes first runs the work; the other finds it gone.
    auto once = std::make_shared<std::function<void()>>(std::move(work));
    const auto run = [once] {
        // With a limit of 3000 ms, pictures settled after 800 ms run the work, and the timer later
        // finds it empty.
        if (*once) {
            std::exchange(*once, {})();
        }
    };
    QObject::connect(&launchPictures, &PictureIntake::settled, &launchPictures, run,
                     Qt::SingleShotConnection);
    QTimer::singleShot(longestWaitMs, &launchPictures, run);
}
