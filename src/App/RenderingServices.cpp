#include "App/RenderingServices.h"

#include "App/FirstFrameWatch.h"
#include "Chromafold/GpuMeshRenderer.h"
#include "Rendering/Caches/MemoryPressureWatch.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Holds the GPU renders that background jobs ask for before the first frame until it is painted,
// and then sends them to the CPU: starting OpenGL takes a core and tens of megabytes, which the
// first frame must not wait for nor carry, and at the canvas's size on screen the CPU finishes
// such a render well before OpenGL would have started (the two agree within two levels of 255).
// Renders asked for later use the GPU as installed. The GUI thread never waits, and a window that
// stays hidden holds the jobs only so long.
class GpuStartGate {
public:
    static GpuStartGate& shared() {
        static GpuStartGate gate;
        return gate;
    }

    // Holds the installed provider's renders until open(); nothing to hold without one.
    void close() {
        const GpuMeshRendererProvider installed = gpuMeshRendererProvider();
        if (installed == nullptr || installed == &GpuStartGate::heldRenderer) {
            return;
        }
        m_provider.store(installed);
        {
            std::lock_guard lock(m_lock);
            m_open = false;
        }
        setGpuMeshRendererProvider(&GpuStartGate::heldRenderer);
    }

    int waiting() {
        std::lock_guard lock(m_lock);
        return m_waiting;
    }

    void open() {
        if (gpuMeshRendererProvider() == &GpuStartGate::heldRenderer) {
            setGpuMeshRendererProvider(m_provider.load());
        }
        {
            std::lock_guard lock(m_lock);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    static GpuMeshRenderer* heldRenderer() {
        GpuStartGate& gate = shared();
        const QCoreApplication* application = QCoreApplication::instance();
        if (application == nullptr || QThread::currentThread() != application->thread()) {
            std::unique_lock lock(gate.m_lock);
            if (!gate.m_open) {
                ++gate.m_waiting;
                gate.m_opened.wait_for(lock, std::chrono::seconds(5), [&gate] { return gate.m_open; });
                --gate.m_waiting;
                return nullptr;
            }
        }
        const GpuMeshRendererProvider provider = gate.m_provider.load();
        return provider != nullptr ? provider() : nullptr;
    }

    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_open = true;
    int m_waiting = 0;
    std::atomic<GpuMeshRendererProvider> m_provider{nullptr};
};

} // namespace

void startRenderingServices(CanvasDocument& document) {
    MemoryPressureWatch::shared().start(&document);
}

int gpuRendersAwaitingFirstFrame() {
    return GpuStartGate::shared().waiting();
}

// OpenGL itself starts only when something asks for it (the background picker with its live
// sliders, a render the GPU does faster): an editor that only shows a picture stays some 70 MiB
// smaller.
void holdGpuRendersUntilFirstFrame(QWidget& window, const PictureIntake& launchPictures) {
    GpuStartGate::shared().close();
    afterFirstFrame(window, launchPictures, [] { GpuStartGate::shared().open(); });
}
