// The inspector beside a drag. The document announces every frame of a drag on the canvas; the
// inspector must not rebuild for it. Drag frame: the time of one move of one element among N
// (each frame one document operation), with and without the inspector panel listening (its Canvas
// tab with one element selected, and its Layers tab). The difference is what the inspector costs
// per frame. Runs offscreen; needs no display.
#include "Document/Document/CanvasDocument.h"
#include "Editor/View/CanvasChromeState.h"
#include "Inspector/Widgets/InspectorView.h"
#include "Platform/Preferences.h"

#include <QApplication>
#include <QLabel>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QImage benchPicture() {
    QImage image(320, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(90, 120, 160));
    return image;
}

std::unique_ptr<CanvasDocument> benchDocument(int count) {
    auto document = std::make_unique<CanvasDocument>();
    QList<CanvasElement> elements;
    const QImage picture = benchPicture();
    for (int i = 0; i < count; ++i) {
        const CanvasElementKind kind =
            i % 4 == 0   ? CanvasElementKind::ofImage(picture)
            : i % 4 == 1 ? CanvasElementKind::ofText(QStringLiteral("Note %1").arg(i))
            : i % 4 == 2 ? CanvasElementKind::ofArrow({0, 0}, {1, 1})
                         : CanvasElementKind::of(CanvasElementKind::Type::rectangle);
        elements.append(CanvasElement(QUuid::createUuid(), kind,
                                      QPointF(40 + (i % 20) * 70, 40 + (i / 20) * 60), QSizeF(60, 40)));
    }
    document->setElements(elements);
    document->setSelectedIDs({elements.first().id});
    return document;
}

// One drag frame: the selected element moves by a point (back and forth, so it stays on the canvas).
void dragFrames(benchmark::State& state, CanvasDocument& document) {
    const QUuid id = *document.selectedIDs().cbegin();
    double step = 1;
    for (auto _ : state) {
        document.moveElement(id, document.element(id)->position, QPointF(step, 0));
        step = -step;
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DragFrameAlone(benchmark::State& state) {
    const std::unique_ptr<CanvasDocument> document = benchDocument(int(state.range(0)));
    dragFrames(state, *document);
}

void BM_DragFrameWithInspector(benchmark::State& state) {
    const std::unique_ptr<CanvasDocument> document = benchDocument(int(state.range(0)));
    CanvasChromeState chrome;
    InspectorView view(*document, chrome, Preferences::shared(), new QLabel(QStringLiteral("size")), {});
    view.resize(312, 900);
    view.show();
    if (state.range(1) == 1) {
        view.setTab(InspectorTab::layers);
    }
    QCoreApplication::processEvents();
    dragFrames(state, *document);
}

BENCHMARK(BM_DragFrameAlone)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
// Second argument: 0 the Canvas tab, 1 the Layers tab.
BENCHMARK(BM_DragFrameWithInspector)
    ->Args({50, 0})
    ->Args({50, 1})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
