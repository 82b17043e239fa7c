// What a capture costs on the GUI thread once the screenshot program has answered: trimming the
// picture and keeping it (with its thumbnail) in the recent captures, for a 4K screen.
#include "Capture/RecentCaptures.h"
#include "Capture/TransparentEdgeTrim.h"

#include <QDateTime>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A screen-like picture: flat panels, lines of "text" and a photo-like gradient.
QImage screenLike(QImage::Format format, int margin) {
    QImage image(3840, 2160, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRect content = image.rect().adjusted(margin, margin, -margin, -margin);
    painter.fillRect(content, QColor(246, 246, 248));
    QLinearGradient photo(0, 0, 1200, 900);
    photo.setColorAt(0, QColor(30, 60, 160));
    photo.setColorAt(1, QColor(240, 140, 90));
    painter.fillRect(QRect(content.topLeft() + QPoint(200, 200), QSize(1200, 900)), photo);
    for (int line = 0; line < 60; ++line) {
        for (int word = 0; word < 12; ++word) {
            painter.fillRect(content.x() + 1600 + word * 150, content.y() + 200 + line * 28,
                             110 - (line * 7 + word * 13) % 50, 14, QColor(40, 40, 48));
        }
    }
    return image;
}

void BM_TrimOpaqueScreen(benchmark::State& state) {
    const QImage screen = screenLike(QImage::Format_RGB32, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(trimTransparentEdges(screen));
    }
}
BENCHMARK(BM_TrimOpaqueScreen)->Unit(benchmark::kMillisecond);

void BM_TrimWindowWithMargin(benchmark::State& state) {
    const QImage window = screenLike(QImage::Format_ARGB32_Premultiplied, 60);
    for (auto _ : state) {
        benchmark::DoNotOptimize(trimTransparentEdges(window));
    }
}
BENCHMARK(BM_TrimWindowWithMargin)->Unit(benchmark::kMillisecond);

void BM_KeepInRecentCaptures(benchmark::State& state) {
    QTemporaryDir folder;
    RecentCaptures store(folder.path());
    const QImage screen = screenLike(QImage::Format_RGB32, 0);
    QDateTime moment = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        moment = moment.addMSecs(1);
        benchmark::DoNotOptimize(store.add(screen, moment));
    }
}
BENCHMARK(BM_KeepInRecentCaptures)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
