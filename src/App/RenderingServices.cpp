#include "App/RenderingServices.h"

#include "Backgrounds/BackgroundRenderCache.h"
#include "Rendering/Caches/MemoryPressureWatch.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Starts the warm-up in the turn after the window's first paint, then leaves.
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(QWidget& window) : QObject(&window) {
        setObjectName(QStringLiteral("vistrola.firstFrameWatch"));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] { BackgroundRenderCache::warmUp(); });
            deleteLater();
        }
        return false;
    }
};

} // namespace

void startRenderingServices(CanvasDocument& document) {
    MemoryPressureWatch::shared().start(&document);
}

void warmUpRenderingAfterFirstFrame(QWidget& window) {
    new FirstFrameWatch(window);
}
