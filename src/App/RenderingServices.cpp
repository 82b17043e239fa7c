#include "App/RenderingServices.h"

#include "Backgrounds/BackgroundRenderCache.h"
#include "Editor/PictureIntake.h"
#include "Rendering/Caches/MemoryPressureWatch.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Starts the warm-up in the turn after the window's first paint once no launch picture is being
// read any more, then leaves. A picture that arrives repaints the window: the canvas's first frame.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget& window, const PictureIntake& launchPictures)
        : QObject(&window), m_launchPictures(launchPictures) {
        setObjectName(QStringLiteral("vistrola.firstFrameWatch"));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Children's paints reach the window as its update requests.
        const bool paints = event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest;
        if (paints && m_launchPictures.pending() == 0) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] { BackgroundRenderCache::warmUp(); });
            deleteLater();
        }
        return false;
    }

private:
    const PictureIntake& m_launchPictures;
};

} // namespace

void startRenderingServices(CanvasDocument& document) {
    MemoryPressureWatch::shared().start(&document);
}

void warmUpRenderingAfterFirstFrame(QWidget& window, const PictureIntake& launchPictures) {
    new FirstFrameWatch(window, launchPictures);
}
