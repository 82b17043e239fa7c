// Exporting a 3840×2160 canvas from the editor's document to each format, as Export… and Quick
// Export do it: render (default preset background, one screenshot-like picture, a few notes and
// arrows), encode and write the file atomically. Export scale 1 by default (a 3840×2160 picture);
// VISTROLA_EXPORT_BENCH_SCALE=2 gives the default export scale's 7680×4320. After each format it
// prints that format's peak resident memory (the kernel's high-water mark, reset before it) and the
// size of the file.
#include "App/ProgramServices.h"
#include "Capture/CanvasExport.h"
#include "Document/Document/CanvasDocument.h"
#include "Platform/FakeClipboard.h"
#include "Platform/Preferences.h"
#include "ProcessStatus.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

namespace {

double highWaterMiB() {
    return processStatus("VmHWM:") / 1024;
}

// Lets the next high-water mark start from the memory in use now.
void resetHighWater() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}

// Something like a desktop screenshot: flat panels, text-like strokes and a photo-like corner, so
// that the encoders see what they see in use.
QImage screenshotLike(QSize size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(246, 246, 248));
    QPainter painter(&picture);
    QRandomGenerator random(7);
    painter.fillRect(0, 0, size.width(), 80, QColor(40, 44, 52));
    painter.fillRect(0, 80, 420, size.height(), QColor(232, 234, 238));
    for (int line = 0; line < 140; ++line) {
        const int y = 120 + line * 26;
        const int width = 200 + int(random.bounded(1400));
        painter.fillRect(480, y, width, 10, QColor(60, 60, 70, 200));
    }
    QImage photo(900, 600, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            row[x] = qRgb((x / 4 + int(random.bounded(24))) % 256, (y / 3 + int(random.bounded(24))) % 256,
                          (x + y) / 8 % 256);
        }
    }
    painter.drawImage(size.width() - 1000, size.height() - 700, photo);
    painter.end();
    return picture;
}

CanvasDocument& exportedDocument() {
    static CanvasDocument* document = [] {
        auto* made = new CanvasDocument;
        made->setCanvasSize(3840, 2160);
        made->addImage(screenshotLike(QSize(3000, 1700)), QPointF(1920, 1080));
        QList<CanvasElement> elements = made->elements();
        elements.append(CanvasElement(QUuid::createUuid(),
                                      CanvasElementKind::ofText(QStringLiteral("Release notes")),
                                      QPointF(900, 300), QSizeF(600, 120)));
        elements.append(CanvasElement(QUuid::createUuid(), CanvasElementKind::ofArrow({0, 0}, {1, 1}),
                                      QPointF(1400, 700), QSizeF(500, 300)));
        elements.append(CanvasElement(QUuid::createUuid(), CanvasElementKind::ofCounter(1), QPointF(800, 600),
                                      QSizeF(80, 80)));
        made->setElements(elements);
        return made;
    }();
    return *document;
}

void exportFormat(benchmark::State& state, ExportFormat format) {
    CanvasDocument& document = exportedDocument();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("export.") + exportFormatFileExtension(format));
    FakeClipboard clipboard;
    resetHighWater();
    for (auto _ : state) {
        const ExportResult result = writeExport(document, path, format, 0.85, clipboard);
        if (!result.ok()) {
            state.SkipWithError(result.failure.toUtf8().constData());
            break;
        }
    }
    state.counters["peakMiB"] = highWaterMiB();
    state.counters["fileMiB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The bench's own preferences, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QGuiApplication application(argc, argv);
    installServices();
    const double scale = qEnvironmentVariableIsSet("VISTROLA_EXPORT_BENCH_SCALE")
                             ? qEnvironmentVariable("VISTROLA_EXPORT_BENCH_SCALE").toDouble()
                             : 1.0;
    Preferences::shared().setValue(QStringLiteral("vistrola.export.scale"), scale);
    exportedDocument();
    std::printf("Canvas 3840x2160 at export scale %g; resident before the first export: %.1f MiB\n", scale,
                highWaterMiB());
    for (const ExportFormat format : allExportFormats()) {
        benchmark::RegisterBenchmark(("Export/" + exportFormatRawValue(format)).toStdString().c_str(),
                                     exportFormat, format)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
