// A thousand pastes of the same 400×300 picture into the editor on screen, as a person pastes a
// screenshot copied in another program again and again: xclip holds the PNG on the X11 clipboard,
// each paste fetches and decodes it anew through the display, and the canvas repaints. Reports the
// resident memory as the system counts it once the window has rested (15 s after the last paste,
// past the editor's release of what work leaves behind): before the first paste and after 20, 100
// and 1000, so that the first pastes' step and the later slope per paste show apart, and what an
// element costs beyond the picture's own pixels (kept once). Beside it the GUI thread's time per
// paste (wall and CPU), and how long the window then takes to answer: a nudge of one picture until
// it is painted, and the autosave that follows the edit; then, once it has rested again, a nudge and
// a pan until each is painted. Needs a display (an Xvfb will do) and xclip.
#include "App/DesktopApplication.h"
#include "App/ProgramServices.h"
#include "App/RenderingServices.h"
#include "Backgrounds/BackgroundRenderCache.h"
#include "Chromafold/MeshFrame.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/PictureCodec.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "ProcessStatus.h"
#include "Rendering/Caches/ShadowCache.h"
#include "Rendering/Caches/ShrunkPictureCache.h"
#include "ShownEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

// VISTROLA_BENCH_PASTES sets another number, for a quicker look.
const int pastes = qEnvironmentVariableIntValue("VISTROLA_BENCH_PASTES") > 0
                       ? qEnvironmentVariableIntValue("VISTROLA_BENCH_PASTES")
                       : 1000;

// Something like a screenshot: bars, panels and a little text, so that it compresses as one does.
QImage screenshot() {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(246, 246, 248));
    QPainter painter(&image);
    painter.fillRect(0, 0, 400, 28, QColor(226, 228, 232));
    painter.fillRect(0, 28, 70, 272, QColor(38, 42, 54));
    for (int panel = 0; panel < 4; ++panel) {
        painter.fillRect(90 + panel * 75, 60, 60, 120, QColor::fromHsv(panel * 60, 120, 230));
    }
    painter.drawText(QRect(90, 200, 300, 80), QStringLiteral("Quarterly numbers, draft 3"));
    return image;
}

// Another program holding the picture on the X11 clipboard, until the benchmark ends.
class OtherProgramsClipboard {
public:
    explicit OtherProgramsClipboard(const QString& pngPath) {
        m_holder.start(QStringLiteral("xclip"),
                       {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                        QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-i"), pngPath});
    }
    ~OtherProgramsClipboard() {
        m_holder.kill();
        m_holder.waitForFinished(2000);
    }
    OtherProgramsClipboard(const OtherProgramsClipboard&) = delete;
    OtherProgramsClipboard& operator=(const OtherProgramsClipboard&) = delete;

    bool holdsPicture() {
        if (!m_holder.waitForStarted(5000)) {
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            if (data != nullptr && data->hasImage()) {
                return true;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return false;
    }

private:
    QProcess m_holder;
};

// The canvas's background pictures kept, in MiB: the one on screen is as large as the canvas (at
// most 4096 pixels a side), however far the view zooms out.
double backgroundPicturesMiB() {
    double total = 0;
    for (const BackgroundRenderCache::Key& key : BackgroundRenderCache::shared().cachedKeys()) {
        total += double(key.bytes()) / (1 << 20);
    }
    return total;
}

// The pictures and buffers the editor keeps beside the document's own, on standard error.
void tellWhereMemoryLies(const CanvasDocument& document) {
    QStringList backgrounds;
    for (const BackgroundRenderCache::Key& key : BackgroundRenderCache::shared().cachedKeys()) {
        backgrounds << QStringLiteral("%1x%2").arg(key.width).arg(key.height);
    }
    std::fprintf(stderr,
                 "%lld elements on a %gx%g canvas at zoom %.3f: background pictures %.1f MiB (%s), "
                 "shadows %.1f MiB (%lld), shrunk pictures %.1f MiB (%lld), render buffers %.1f MiB, "
                 "resident %.1f MiB\n",
                 static_cast<long long>(document.elements().size()), document.settings().size.width(),
                 document.settings().size.height(), document.zoom(), backgroundPicturesMiB(),
                 qPrintable(backgrounds.join(QLatin1Char(' '))), double(keptShadows().bytes()) / (1 << 20),
                 static_cast<long long>(keptShadows().count()),
                 double(keptShrunkPictures().bytes()) / (1 << 20),
                 static_cast<long long>(keptShrunkPictures().count()),
                 double(MeshFrame::pooledBytes()) / (1 << 20), residentMiB());
}

void BM_ThousandPastes(benchmark::State& state) {
    QTemporaryDir folder;
    const QString pngPath = folder.filePath(QStringLiteral("screenshot.png"));
    QFile png(pngPath);
    if (!png.open(QIODevice::WriteOnly) || png.write(encodePng(screenshot())) < 0) {
        state.SkipWithError("cannot write the picture");
        return;
    }
    png.close();
    OtherProgramsClipboard clipboard(pngPath);
    if (!clipboard.holdsPicture()) {
        state.SkipWithError("xclip does not hold the picture on the clipboard");
        return;
    }
    CanvasDocument document;
    startRenderingServices(document);
    ScriptedDocumentPrompts prompts;
    DocumentFiles files(document, prompts);
    const std::unique_ptr<EditorWindow> shown = shownEditor(document, state);
    if (!shown) {
        return;
    }
    EditorWindow& window = *shown;
    CanvasView& canvas = window.workspace().canvasView();
    int frames = 0;
    QObject::connect(&canvas, &CanvasView::framePainted, [&] { ++frames; });
    // Waits for the frame that shows the last change, as the person looking at the window does.
    const auto waitForFrame = [&](int before) {
        QElapsedTimer limit;
        limit.start();
        while (frames == before && limit.elapsed() < 20000) {
            QCoreApplication::processEvents();
        }
    };
    QCoreApplication::processEvents();

    // Resident memory once the window has rested as long as a person looking away lets it; with
    // VISTROLA_BENCH_STAGES set, where part of it lies is told on standard error, and with
    // VISTROLA_BENCH_MEMORY_MAP naming a file the memory map is written there (the number of
    // elements added).
    const QString memoryMap = qEnvironmentVariable("VISTROLA_BENCH_MEMORY_MAP");
    const auto restedMiB = [&] {
        QElapsedTimer resting;
        resting.start();
        while (resting.elapsed() < 15000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        if (qEnvironmentVariableIsSet("VISTROLA_BENCH_STAGES")) {
            tellWhereMemoryLies(document);
        }
        if (!memoryMap.isEmpty()) {
            writeMemoryMap(memoryMap + QStringLiteral(".%1").arg(document.elements().size()));
        }
        return residentMiB();
    };
    for (auto _ : state) {
        const double memoryBefore = restedMiB();
        std::vector<double> wall;
        std::vector<double> cpu;
        // The paste itself, before the frame: reading the clipboard and adding the picture.
        std::vector<double> pasteOnly;
        // Resident memory after 20, 100 and 1000 pastes (those within the run), and the background
        // pictures' share of it.
        struct Rested {
            int count;
            double mib;
            double backgroundMiB;
        };
        std::vector<Rested> rested;
        for (int i = 0; i < pastes; ++i) {
            const int before = frames;
            const double cpuStart = threadCpuMilliseconds();
            QElapsedTimer clock;
            clock.start();
            window.paste();
            pasteOnly.push_back(clock.nsecsElapsed() / 1e6);
            waitForFrame(before);
            wall.push_back(clock.nsecsElapsed() / 1e6);
            cpu.push_back(threadCpuMilliseconds() - cpuStart);
            if (const int done = i + 1; (done == 20 || done == 100) && done < pastes) {
                const double mib = restedMiB();
                rested.push_back({done, mib, backgroundPicturesMiB()});
            }
        }
        // After them all: nudge the topmost picture under the middle of the view (the last ones lie
        // past its edge, where a nudge paints nothing) and wait for the frame, then the autosave.
        const QPointF middle = document.canvasPoint(QRectF(canvas.rect()).center(), canvas.size());
        const QList<CanvasElement> placed = document.elements();
        const auto shown = std::find_if(placed.rbegin(), placed.rend(),
                                        [&](const CanvasElement& e) { return e.bounds().contains(middle); });
        const QUuid last = shown != placed.rend() ? shown->id : placed.last().id;
        const int before = frames;
        QElapsedTimer answer;
        answer.start();
        document.updateElement(last, [](CanvasElement& e) { e.position += QPointF(1, 0); });
        waitForFrame(before);
        const double answerMs = answer.nsecsElapsed() / 1e6;
        QElapsedTimer saving;
        saving.start();
        files.writeSessionNow();
        const double autosaveMs = saving.nsecsElapsed() / 1e6;

        // Memory once the window has rested, as the person then has it: the canvas painted exactly
        // and its background rendered for the final size.
        const double memoryAfter = restedMiB();
        rested.push_back({pastes, memoryAfter, backgroundPicturesMiB()});
        // The first frames once it has rested, when what work left behind has gone: a nudge of that
        // picture, and a pan that shows all of the canvas again.
        const auto timedFrame = [&](const std::function<void()>& change) {
            const int framesBefore = frames;
            QElapsedTimer clock;
            clock.start();
            change();
            waitForFrame(framesBefore);
            return clock.nsecsElapsed() / 1e6;
        };
        const double restedNudgeMs = timedFrame(
            [&] { document.updateElement(last, [](CanvasElement& e) { e.position += QPointF(1, 0); }); });
        const double restedPanMs =
            timedFrame([&] { document.setPanOffset(document.panOffset() + QSizeF(1, 0)); });

        std::sort(wall.begin(), wall.end());
        const auto mean = [](const std::vector<double>& values) {
            double sum = 0;
            for (const double v : values) {
                sum += v;
            }
            return values.empty() ? 0 : sum / double(values.size());
        };
        state.counters["elements"] = double(document.elements().size());
        state.counters["rested_MiB_before"] = memoryBefore;
        // The picture's own pixels, kept once however often it is pasted.
        const double pictureMiB = 400.0 * 300 * 4 / (1 << 20);
        std::printf("resident memory rested 15 s after the last paste: %.1f MiB before the first\n",
                    memoryBefore);
        double previousMiB = memoryBefore;
        int previousCount = 0;
        for (const auto& [count, mib, backgroundMiB] : rested) {
            state.counters["rested_MiB_after_" + std::to_string(count)] = mib;
            const double perElementKiB = (mib - memoryBefore - pictureMiB) * 1024 / count;
            // Beyond the background picture too, which grows with the canvas the pastes widen.
            const double beyondBackgroundKiB = perElementKiB - backgroundMiB * 1024 / count;
            std::printf(
                "  after %4d pastes %7.1f MiB: %+6.1f MiB over the start, %6.1f KiB an element beyond "
                "the picture's pixels (goal <= 64), %6.1f KiB beyond the %.1f MiB background picture "
                "too; %+.3f MiB a paste since %d\n",
                count, mib, mib - memoryBefore, perElementKiB, beyondBackgroundKiB, backgroundMiB,
                (mib - previousMiB) / (count - previousCount), previousCount);
            previousMiB = mib;
            previousCount = count;
        }
        if (rested.size() >= 2) {
            // The slope without the first pastes' step.
            const Rested& first = rested[rested.size() - 2];
            state.counters["MiB_per_paste_slope"] = (memoryAfter - first.mib) / (pastes - first.count);
        }
        state.counters["MiB_step_first_20"] = rested.front().mib - memoryBefore;
        state.counters["MiB_per_paste"] = (memoryAfter - memoryBefore) / pastes;
        state.counters["gui_ms_per_paste"] = mean(wall);
        state.counters["gui_ms_per_paste_p95"] = wall[std::size_t(wall.size() * 0.95)];
        state.counters["gui_cpu_ms_per_paste"] = mean(cpu);
        state.counters["paste_call_ms"] = mean(pasteOnly);
        state.counters["answer_ms_after"] = answerMs;
        state.counters["autosave_ms_after"] = autosaveMs;
        state.counters["rested_nudge_ms"] = restedNudgeMs;
        state.counters["rested_pan_ms"] = restedPanMs;
        std::printf("%d pastes: %.0f -> %.0f MiB resident (%.3f MiB a paste); GUI thread %.1f ms a paste "
                    "(95th percentile %.1f ms, CPU %.1f ms, of which the paste call %.1f ms); then a nudge "
                    "is painted in %.0f ms and the "
                    "autosave takes %.0f ms\n",
                    pastes, memoryBefore, memoryAfter, (memoryAfter - memoryBefore) / pastes, mean(wall),
                    wall[std::size_t(wall.size() * 0.95)], mean(cpu), mean(pasteOnly), answerMs, autosaveMs);
        std::printf("once rested, a nudge is painted in %.1f ms and a pan in %.1f ms\n", restedNudgeMs,
                    restedPanMs);
    }
}

} // namespace

BENCHMARK(BM_ThousandPastes)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    // As the program's entry prepares the editor.
    installServices(RenderingDevice::gpu);
    QApplication application(argc, argv);
    QTemporaryDir home;
    prepareEditorIn(home);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
