// Where the time of `vistrola compose shot.png -o out.<png|jpg|webp>` goes: one 1920×1080
// screenshot on the built-in canvas with the default preset, at export scale 2, as the command
// builds it. Times the whole command as a process, and in this process, from empty caches each
// time, the background alone, the whole canvas and the encoding of each format; then prints each
// stage's share of the command.
#include "App/ProgramServices.h"
#include "Capture/ExportFormat.h"
#include "CommandLine/ComposeOptions.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/PictureCodec.h"
#include "Rendering/Caches/MemoryPressureWatch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr double exportScale = 2;
constexpr int coldRuns = 5;

// Milliseconds per run, by stage name, as measured by the benchmarks below.
std::map<std::string, double>& measured() {
    static std::map<std::string, double> times;
    return times;
}

// Something like a real screenshot: a window with a sidebar, text and a few coloured panels, so
// that the encoders see edges and flat areas rather than noise or one colour. Opaque, as screenshots
// mostly are: its file is an RGB PNG.
QImage screenshot() {
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(QColor(246, 246, 248));
    QPainter painter(&image);
    painter.fillRect(0, 0, 1920, 56, QColor(226, 228, 232));
    painter.fillRect(0, 56, 320, 1024, QColor(38, 42, 54));
    painter.setPen(QColor(60, 64, 72));
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    for (int line = 0; line < 40; ++line) {
        painter.drawText(380, 110 + line * 24,
                         QStringLiteral("Line %1 of a document that somebody wanted to show").arg(line));
    }
    painter.setPen(QColor(200, 204, 214));
    for (int item = 0; item < 24; ++item) {
        painter.drawText(32, 110 + item * 36, QStringLiteral("Sidebar item %1").arg(item));
    }
    const QColor panels[] = {QColor(66, 133, 244), QColor(234, 67, 53), QColor(251, 188, 5),
                             QColor(52, 168, 83)};
    for (int panel = 0; panel < 4; ++panel) {
        painter.fillRect(1240, 110 + panel * 220, 600, 180, panels[panel]);
    }
    return image;
}

// The document `compose shot.png` builds: the built-in canvas, the picture added and the canvas
// trimmed around it.
void composeDocument(CanvasDocument& document, const QImage& picture) {
    document.setSettings(freshCommandSettings());
    document.addImage(picture);
    document.trimCanvas(true, true);
}

void emptyCaches() {
    MemoryPressureWatch::shared().purge(true);
}

// Runs `render` from empty caches each time and notes its mean.
void timeCold(benchmark::State& state, const std::string& name, const std::function<void()>& render) {
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        emptyCaches();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        render();
        total += clock.nsecsElapsed() / 1e6;
    }
    measured()[name] = total / double(state.iterations());
}

const QImage& composedPicture() {
    static const QImage picture = [] {
        CanvasDocument document;
        composeDocument(document, screenshot());
        return document.renderImage(exportScale);
    }();
    return picture;
}

struct Format {
    ExportFormat format;
    const char* title;
    const char* extension;
};
const Format formats[] = {
    {ExportFormat::png, "PNG", "png"},
    {ExportFormat::jpeg, "JPEG", "jpg"},
    {ExportFormat::webp, "WebP", "webp"},
};

void printShares() {
    const std::map<std::string, double>& times = measured();
    const double startUp = times.at("command/version");
    const double rendererStartUp = std::max(0.0, times.at("first background") - times.at("background"));
    const double background = times.at("background");
    const double drawing = times.at("canvas") - background;
    std::printf("\nShares of `vistrola compose` of a 1920x1080 screenshot on the default preset at scale 2 "
                "(canvas %dx%d pixels):\n",
                composedPicture().width(), composedPicture().height());
    std::printf("%-6s %9s | %-14s %-14s %-14s %-14s %-14s %-14s\n", "format", "command", "program start",
                "first render", "background", "canvas drawing", "encoding", "decode, write");
    for (const Format& format : formats) {
        const double command = times.at(std::string("command/") + format.title);
        const double encoding = times.at(std::string("encode/") + format.title);
        const double rest = command - startUp - rendererStartUp - background - drawing - encoding;
        const auto stage = [command](double part) {
            return QStringLiteral("%1 ms %2%")
                .arg(part, 5, 'f', 0)
                .arg(100 * part / command, 3, 'f', 0)
                .toStdString();
        };
        std::printf("%-6s %6.0f ms | %-14s %-14s %-14s %-14s %-14s %-14s\n", format.title, command,
                    stage(startUp).c_str(), stage(rendererStartUp).c_str(), stage(background).c_str(),
                    stage(drawing).c_str(), stage(encoding).c_str(), stage(rest).c_str());
    }
}

// Milliseconds of one run of the program with `arguments`, the mean of `runs`; negative when it fails.
double timeCommand(const QStringList& arguments, int runs) {
    double total = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        if (QProcess::execute(QStringLiteral(VISTROLA_BINARY), arguments) != 0) {
            return -1;
        }
        total += clock.nsecsElapsed() / 1e6;
    }
    return total / runs;
}

// Registers a benchmark that runs `command` `coldRuns` times as one iteration and notes its mean.
void registerCommand(const std::string& name, const QStringList& arguments) {
    benchmark::RegisterBenchmark(("Compose/" + name).c_str(),
                                 [=](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const double time = timeCommand(arguments, coldRuns);
                                         if (time < 0) {
                                             state.SkipWithError("the command failed");
                                             break;
                                         }
                                         measured()[name] = time;
                                     }
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // As the program's entry sets up rendering before a command runs: on the CPU.
    installServices(RenderingDevice::cpu);
    QGuiApplication application(argc, argv);

    QTemporaryDir folder;
    const QString shotPath = folder.filePath(QStringLiteral("shot.png"));
    QFile shotFile(shotPath);
    if (!folder.isValid() || !shotFile.open(QIODevice::WriteOnly) ||
        shotFile.write(encodePng(screenshot())) <= 0) {
        std::fprintf(stderr, "could not write the screenshot\n");
        return 1;
    }
    shotFile.close();
    const QImage shot = decodePicture([&] {
        QFile file(shotPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());

    // The program's own start-up, as a command that does nothing else shows it.
    registerCommand("command/version", {QStringLiteral("version")});
    for (const Format& format : formats) {
        registerCommand(std::string("command/") + format.title,
                        {QStringLiteral("compose"), shotPath, QStringLiteral("-o"),
                         folder.filePath(QStringLiteral("out.") + QLatin1String(format.extension)),
                         QStringLiteral("--quiet")});
    }

    CanvasDocument composed;
    composeDocument(composed, shot);
    CanvasDocument empty;
    empty.setSettings(composed.settings());
    // The first render of this process also pays what every command pays once (fonts, the
    // preset library, fresh memory).
    {
        QElapsedTimer clock;
        clock.start();
        empty.renderImage(exportScale);
        measured()["first background"] = clock.nsecsElapsed() / 1e6;
    }
    benchmark::RegisterBenchmark(
        "Compose/background",
        [&](benchmark::State& state) {
            timeCold(state, "background", [&] { benchmark::DoNotOptimize(empty.renderImage(exportScale)); });
        })
        ->Iterations(coldRuns)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        "Compose/canvas",
        [&](benchmark::State& state) {
            timeCold(state, "canvas", [&] { benchmark::DoNotOptimize(composed.renderImage(exportScale)); });
        })
        ->Iterations(coldRuns)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const Format& format : formats) {
        const std::string name = std::string("encode/") + format.title;
        benchmark::RegisterBenchmark(
            ("Compose/" + name).c_str(),
            [=](benchmark::State& state) {
                const QImage& picture = composedPicture();
                timeCold(state, name,
                         [&] { benchmark::DoNotOptimize(encodeExport(picture, format.format, 0.9)); });
            })
            ->Iterations(coldRuns)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (measured().size() == 4 + 2 * std::size(formats)) {
        printShares();
    }
    return 0;
}
