#include "Backgrounds/BackgroundPreset.h"
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/PresetBackground.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentDrag.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Platform/Preferences.h"
#include "Rendering/Caches/MemoryPressureWatch.h"
#include "Rendering/Geometry/SafeArea.h"
#include "support/GoldenImage.h"
#include "support/WaitingAssertions.h"

#include <QHelpEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVector3D>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

QImage markedPicture(QColor color) {
    QImage image(300, 180, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    QPainter painter(&image);
    painter.fillRect(20, 20, 120, 60, Qt::white);
    return image;
}

// The full picture of the document's preset background as the view asks for it, rendered now, so
// that every view shows it at once.
void renderBackgroundNow(const CanvasDocument& document, qreal pixelRatio = 1) {
    const CanvasSettings& settings = document.settings();
    const QSize target = presetShownPixelSize(settings.size * document.zoom(), settings.size, pixelRatio);
    BackgroundRenderCache::shared().image(canvasPreset(settings), BackgroundRenderCache::fullSizeCap, target);
}

// A view of the document at the editor's fit, 900 by 600.
struct ShownCanvas {
    explicit ShownCanvas(CanvasDocument& document)
        : viewport(document), intake(document), view(document, viewport, intake) {
        view.resize(900, 600);
        viewport.setViewportSize(QSizeF(900, 600));
    }
    EditorViewport viewport;
    PictureIntake intake;
    CanvasView view;
};

// The view as a fresh one, with nothing kept from earlier frames, draws the document.
QImage freshFrame(CanvasDocument& document, EditorViewport& viewport, PictureIntake& intake) {
    CanvasView view(document, viewport, intake);
    view.resize(900, 600);
    return view.grab().toImage();
}

TEST(CanvasView, DraggingOneElementDrawsWhatAFullPaintDraws) {
    CanvasDocument document;
    document.addImage(markedPicture(Qt::darkBlue), QPointF(300, 300));
    const QUuid middle = document.addImage(markedPicture(Qt::darkGreen), QPointF(500, 380));
    document.addText(QStringLiteral("Over it"), QPointF(520, 400), false);
    document.addDrawnElement(EditorTool::rectangle, QPointF(450, 300), QPointF(700, 500));
    document.setSelectedIDs({});
    ShownCanvas shown(document);
    EditorViewport& viewport = shown.viewport;
    PictureIntake& intake = shown.intake;
    CanvasView& view = shown.view;
    renderBackgroundNow(document);
    view.grab();
    for (int step = 1; step <= 3; ++step) {
        document.updateElement(middle, [](CanvasElement& e) { e.position += QPointF(25, 10); });
        const QImage kept = view.grab().toImage();
        const ImageDifference difference = compareImages(kept, freshFrame(document, viewport, intake), 2);
        EXPECT_EQ(difference.differingPixels, 0) << "step " << step;
    }
    // Panning moves the kept canvas.
    document.setPanOffset(QSizeF(40, -30));
    EXPECT_EQ(compareImages(view.grab().toImage(), freshFrame(document, viewport, intake), 2).differingPixels,
              0);
}

// On a canvas far larger than the view only what shows (and a band around it) is drawn: a drag
// and a pan past the band still show what a full paint shows.
TEST(CanvasView, OnACanvasLargerThanTheViewDragsAndPansShowWhatAFullPaintShows) {
    CanvasDocument document;
    document.setCanvasSize(3000, 2200);
    for (int i = 0; i < 12; ++i) {
        document.addImage(markedPicture(QColor::fromHsv(i * 30, 200, 150)),
                          QPointF(200 + 220 * i, 150 + 160 * i));
    }
    const QUuid moved = document.elements()[5].id;
    document.setSelectedIDs({});
    ShownCanvas shown(document);
    // Past the fit the view gives it.
    document.setZoom(0.9);
    renderBackgroundNow(document);
    shown.view.grab();
    const auto showsFullPaint = [&](const char* step) {
        EXPECT_EQ(
            compareImages(shown.view.grab().toImage(), freshFrame(document, shown.viewport, shown.intake), 2)
                .differingPixels,
            0)
            << step;
    };
    document.updateElement(moved, [](CanvasElement& e) { e.position += QPointF(7, 3); });
    showsFullPaint("first drag step");
    document.updateElement(moved, [](CanvasElement& e) { e.position += QPointF(-4, 9); });
    showsFullPaint("second drag step");
    document.setPanOffset(QSizeF(60, -40));
    showsFullPaint("small pan");
    document.setPanOffset(QSizeF(-700, -500));
    showsFullPaint("pan past the kept band");
    document.updateElement(moved, [](CanvasElement& e) { e.position += QPointF(5, 5); });
    showsFullPaint("drag after the pan");
}

// Once the view has rested its exact picture goes: a small repaint then paints its part straight
// into the view (a hover, a paste), and that part shows what a full paint shows.
TEST(CanvasView, AfterItsPictureWentAtRestASmallRepaintShowsWhatAFullPaintShows) {
    struct Case {
        const char* name;
        std::function<void(CanvasDocument&)> change;
    };
    const Case cases[] = {
        {"nothing changed", [](CanvasDocument&) {}},
        {"an element added",
         [](CanvasDocument& document) {
             document.addDrawnElement(EditorTool::rectangle, QPointF(560, 340), QPointF(700, 460));
         }},
        {"two elements moved",
         [](CanvasDocument& document) {
             for (const qsizetype index : {1, 2}) {
                 document.updateElement(document.elements()[index].id,
                                        [](CanvasElement& e) { e.position += QPointF(25, 10); });
             }
         }},
    };
    for (const Case& c : cases) {
        CanvasDocument document;
        document.addImage(markedPicture(Qt::darkBlue), QPointF(300, 300));
        document.addImage(markedPicture(Qt::darkGreen), QPointF(600, 400));
        document.addText(QStringLiteral("Over it"), QPointF(620, 420), false);
        document.setSelectedIDs({});
        ShownCanvas shown(document);
        renderBackgroundNow(document);
        shown.view.grab();
        shown.view.releaseRestingPicture();
        c.change(document);
        document.setSelectedIDs({});
        // Around the middle of the view, where the change lies.
        const QRect part(QPoint(300, 200), QSize(300, 200));
        QImage painted(shown.view.size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::magenta);
        shown.view.render(&painted, part.topLeft(), QRegion(part));
        const QImage fresh =
            freshFrame(document, shown.viewport, shown.intake).convertToFormat(painted.format());
        EXPECT_EQ(compareImages(painted.copy(part), fresh.copy(part), 2).differingPixels, 0) << c.name;
        // The next full paint keeps a picture again and shows the same.
        EXPECT_EQ(compareImages(shown.view.grab().toImage().convertToFormat(painted.format()), fresh, 2)
                      .differingPixels,
                  0)
            << c.name;
    }
}

// The areas the view was asked to paint.
class PaintedAreas : public QObject {
public:
    explicit PaintedAreas(QWidget& view) { view.installEventFilter(this); }
    QList<QRect> areas;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            areas.append(static_cast<QPaintEvent*>(event)->region().boundingRect());
        }
        return false;
    }
};

TEST(CanvasView, AMovedElementRepaintsWhereItWasAndWhereItIsAndShowsWhatAFullPaintShows) {
    struct Case {
        double zoom;
        QPointF step; // canvas points
    };
    // Whole view pixels, halves, and steps that land between pixels.
    for (const Case& c :
         {Case{1, {12, 7}}, Case{0.5, {-8, 6}}, Case{0.8, {1.25, -2.5}}, Case{0.75, {1, 1}}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        CanvasDocument document;
        document.addImage(markedPicture(Qt::darkBlue), QPointF(300, 300));
        const QUuid moved = document.addImage(markedPicture(Qt::darkGreen), QPointF(700, 420));
        document.addText(QStringLiteral("Over it"), QPointF(720, 440), false);
        document.addDrawnElement(EditorTool::rectangle, QPointF(650, 340), QPointF(900, 540));
        document.setSelectedIDs({});
        document.setZoom(c.zoom);
        EditorViewport viewport(document);
        PictureIntake intake(document);
        CanvasView view(document, viewport, intake);
        view.resize(900, 600);
        renderBackgroundNow(document);
        QSignalSpy painted(&view, &CanvasView::framePainted);
        view.show();
        ASSERT_TRUE(painted.wait(stateBoundMs));
        PaintedAreas areas(view);
        for (int step = 1; step <= 4; ++step) {
            areas.areas.clear();
            document.updateElement(moved, [&](CanvasElement& e) { e.position += c.step; });
            ASSERT_TRUE(painted.wait(stateBoundMs));
            const QRectF now = document.element(moved)->bounds();
            const QRect onScreen =
                QRectF(view.canvasRect().topLeft() + now.topLeft() * c.zoom, now.size() * c.zoom)
                    .toAlignedRect()
                    .intersected(view.rect());
            ASSERT_FALSE(areas.areas.isEmpty());
            EXPECT_TRUE(areas.areas.last().contains(onScreen)) << "step " << step;
            if (step > 1) {
                // The layers are kept from the first step on: no full repaint.
                EXPECT_LT(areas.areas.last().width() * areas.areas.last().height(),
                          view.width() * view.height() / 2)
                    << "step " << step;
            }
            const ImageDifference difference =
                compareImages(view.grab().toImage(), freshFrame(document, viewport, intake), 2);
            EXPECT_EQ(difference.differingPixels, 0) << "step " << step;
        }
    }
}

TEST(CanvasView, ShowsAStandInBackgroundUntilTheFullPictureArrivesThenRepaints) {
    BackgroundRenderCache& cache = BackgroundRenderCache::shared();
    cache.waitForRenders();
    cache.purge({});
    CanvasDocument document;
    document.addImage(markedPicture(Qt::darkBlue), QPointF(300, 300));
    ASSERT_EQ(document.settings().background, CanvasBackground::preset);
    EditorViewport viewport(document);
    PictureIntake intake(document);
    CanvasView view(document, viewport, intake);
    view.resize(900, 600);
    const auto fullBackground = [&] {
        const CanvasSettings& settings = document.settings();
        const QSize target = presetShownPixelSize(settings.size * document.zoom(), settings.size, 1);
        return BackgroundRenderCache::makeKey(canvasPreset(settings).id, BackgroundRenderCache::fullSizeCap,
                                              QSizeF(target));
    };
    // The render is asked for, not waited for: a render that a quick worker finishes during the
    // first paint would make the cache's pending list prove nothing.
    QSignalSpy painted(&view, &CanvasView::framePainted);
    view.show();
    ASSERT_TRUE(painted.wait(stateBoundMs));
    EXPECT_NE(cache.lastWaitedFor(), std::optional(fullBackground()))
        << "the full background rendered while painting";
    const BackgroundRenderCache::Key full = fullBackground();

    // When it lands the view paints again, showing what a view that finds it cached shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.isPending(full); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return compareImages(view.grab().toImage(), freshFrame(document, viewport, intake), 2)
                   .differingPixels == 0;
    }));
}

// Each paste grows the canvas and the fit zooms out: the frames of a run of pastes come from the
// kept picture of the elements, and once zoom and size rest the view shows the whole canvas as a
// fresh view does, over its background rendered once more, for the final size.
TEST(CanvasView, ARunOfPastesCatchesUpFromTheKeptPictureThenShowsWhatAFullPaintShows) {
    // Fits land at once: a fit zooming out over several frames may rest on a size of its own.
    qputenv("VISTROLA_REDUCE_MOTION", "1");
    BackgroundRenderCache& cache = BackgroundRenderCache::shared();
    cache.waitForRenders();
    cache.purge({});
    CanvasDocument document;
    document.addImageAndFit(markedPicture(Qt::darkBlue));
    document.addImageAndFit(markedPicture(Qt::darkGreen));
    ShownCanvas shown(document);
    CanvasView& view = shown.view;
    renderBackgroundNow(document);
    view.grab();
    EXPECT_FALSE(view.showsCatchUpFrame());
    for (int paste = 0; paste < 6; ++paste) {
        document.addImageAndFit(markedPicture(QColor::fromHsv(paste * 50, 200, 160)));
        view.grab();
        EXPECT_TRUE(view.showsCatchUpFrame()) << "paste " << paste;
    }
    const QString preset = canvasPreset(document.settings()).id;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return compareImages(view.grab().toImage(), freshFrame(document, shown.viewport, shown.intake), 2)
                       .differingPixels == 0;
        },
        20000));
    EXPECT_FALSE(view.showsCatchUpFrame());
    const CanvasSettings& settings = document.settings();
    const BackgroundRenderCache::Key final = BackgroundRenderCache::makeKey(
        preset, BackgroundRenderCache::fullSizeCap,
        QSizeF(presetShownPixelSize(settings.size * document.zoom(), settings.size, 1)));
    int fullRenders = 0;
    QString sizes;
    for (const BackgroundRenderCache::Key& key : cache.cachedKeys()) {
        if (key.id == preset && key.isLarge()) {
            ++fullRenders;
            sizes += QStringLiteral(" %1x%2").arg(key.width).arg(key.height);
        }
    }
    EXPECT_EQ(fullRenders, 2) << "the first size and the final one, nothing in between:"
                              << sizes.toStdString();
    EXPECT_FALSE(cache
                     .cachedImage(canvasPreset(settings), BackgroundRenderCache::fullSizeCap,
                                  QSizeF(final.width, final.height))
                     .isNull());
    qunsetenv("VISTROLA_REDUCE_MOTION");
}

// A catch-up frame paints the new elements straight into the window, where the view lies below
// the toolbar: their shadows fall where a full paint puts them.
TEST(CanvasView, ACatchUpFrameInsideAWindowShowsWhatAFullPaintShows) {
    CanvasDocument document;
    document.addImageAndFit(markedPicture(Qt::darkBlue));
    document.addImageAndFit(markedPicture(Qt::darkGreen));
    QWidget window;
    window.resize(900, 657);
    EditorViewport viewport(document);
    PictureIntake intake(document);
    auto* view = new CanvasView(document, viewport, intake, &window);
    view->setGeometry(0, 57, 900, 600);
    viewport.setViewportSize(QSizeF(900, 600));
    renderBackgroundNow(document);
    window.grab();
    // Added where the canvas has room: neither its size nor the zoom changes.
    document.addImage(markedPicture(Qt::darkRed), QPointF(260, 240));
    const QImage inWindow = window.grab().toImage().copy(0, 57, 900, 600);
    ASSERT_TRUE(view->showsCatchUpFrame());
    EXPECT_EQ(compareImages(inWindow, freshFrame(document, viewport, intake), 2).differingPixels, 0);
}

// Two pictures pasted into a view at the editor's fit, its first frame painted: a run of pastes
// begins from here.
struct TwoPastedPictures {
    TwoPastedPictures() {
        document.addImageAndFit(markedPicture(Qt::darkBlue));
        document.addImageAndFit(markedPicture(Qt::darkGreen));
        shown.emplace(document);
        renderBackgroundNow(document);
        shown->view.grab();
    }
    // Paints the next frame: how many of its pixels differ from what a fresh view draws.
    int nextFrameDifferingFromAFullPaint() {
        return compareImages(shown->view.grab().toImage(),
                             freshFrame(document, shown->viewport, shown->intake), 2)
            .differingPixels;
    }
    CanvasDocument document;
    std::optional<ShownCanvas> shown;
};

// Each frame of a run paints only its new elements into the kept picture of the others: pasted
// one after another where the canvas has room, every frame still shows what a full paint shows.
TEST(CanvasView, CatchUpFramesAddEachNewElementToTheKeptPictureAsAFullPaintDrawsIt) {
    TwoPastedPictures pasted;
    const QList<QColor> colours{Qt::darkRed, Qt::darkCyan, Qt::darkMagenta, Qt::darkYellow};
    for (int paste = 0; paste < colours.size(); ++paste) {
        pasted.document.addImage(markedPicture(colours[paste]), QPointF(240 + 30 * paste, 220 + 20 * paste));
        EXPECT_EQ(pasted.nextFrameDifferingFromAFullPaint(), 0) << "paste " << paste;
        ASSERT_TRUE(pasted.shown->view.showsCatchUpFrame()) << "paste " << paste;
    }
}

// A long run of pastes zooms far out: its kept picture is scaled and moved into each new size rather
// than drawn again, and every frame still shows the elements where a full paint puts them.
TEST(CanvasView, ALongRunOfPastesZoomingFarOutShowsTheElementsWhereAFullPaintPutsThem) {
    qputenv("VISTROLA_REDUCE_MOTION", "1");
    TwoPastedPictures pasted;
    // A preset background drawn for one shape of the canvas and stretched to the next differs from
    // a fresh paint in its colours, not in where anything is: a plain one leaves the elements alone
    // to compare.
    CanvasSettings plain = pasted.document.settings();
    plain.background = CanvasBackground::solid;
    pasted.document.setSettings(plain);
    pasted.shown->view.grab();
    const double firstZoom = pasted.document.zoom();
    for (int paste = 0; paste < 120 && pasted.document.zoom() > firstZoom * 0.3; ++paste) {
        pasted.document.addImageAndFit(markedPicture(QColor::fromHsv(paste * 37 % 360, 200, 160)));
        const QImage frame = pasted.shown->view.grab().toImage();
        ASSERT_TRUE(pasted.shown->view.showsCatchUpFrame()) << "paste " << paste;
        // Scaled, the kept picture is softer than a full paint (38 to 47 dB here); moved wrongly, the
        // pictures stand apart from where a full paint puts them (below 26 dB).
        EXPECT_GT(
            compareImages(frame, freshFrame(pasted.document, pasted.shown->viewport, pasted.shown->intake), 2)
                .psnr,
            26.5)
            << "paste " << paste;
    }
    EXPECT_LE(pasted.document.zoom(), firstZoom * 0.3);
    qunsetenv("VISTROLA_REDUCE_MOTION");
}

// The exact picture that ends a run of many pictures is drawn a few elements a turn, the run's frame
// showing meanwhile: once whole, over its background, it is what a full paint shows, also when the
// background of the final size arrives only after it (and goes under the elements as they are).
TEST(CanvasView, TheExactPictureEndingARunOfManyPicturesShowsWhatAFullPaintShows) {
    qputenv("VISTROLA_REDUCE_MOTION", "1");
    for (const bool backgroundFirst : {true, false}) {
        SCOPED_TRACE(backgroundFirst ? "background ready first" : "background arriving after");
        BackgroundRenderCache::shared().waitForRenders();
        BackgroundRenderCache::shared().purge({});
        TwoPastedPictures pasted;
        for (int paste = 0; paste < 48; ++paste) {
            pasted.document.addImageAndFit(markedPicture(QColor::fromHsv(paste * 37 % 360, 200, 160)));
            pasted.shown->view.grab();
        }
        ASSERT_TRUE(pasted.shown->view.showsCatchUpFrame());
        if (backgroundFirst) {
            renderBackgroundNow(pasted.document);
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                pasted.shown->view.grab();
                return !pasted.shown->view.showsCatchUpFrame();
            },
            stateBoundMs));
        if (backgroundFirst) {
            EXPECT_EQ(pasted.nextFrameDifferingFromAFullPaint(), 0);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return pasted.nextFrameDifferingFromAFullPaint() == 0; },
                                        stateBoundMs));
        }
    }
    qunsetenv("VISTROLA_REDUCE_MOTION");
}

// A view's frame once everything it set off has been drawn (a canvas of many elements is drawn on a
// worker thread).
QImage settledFrame(CanvasView& view) {
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            view.grab();
            return !view.showsCatchUpFrame();
        },
        20000));
    return view.grab().toImage();
}

// What a fresh view of the document shows once it settled.
QImage settledFreshFrame(CanvasDocument& document, ShownCanvas& shown) {
    CanvasView fresh(document, shown.viewport, shown.intake);
    fresh.resize(900, 600);
    return settledFrame(fresh);
}

// A canvas of many elements is drawn on a worker thread: nudged all together, a frame moves the last
// picture of them and their outlines at once, and once the worker is done the view shows what a full
// paint shows, outlines, shadows and highlighters over the picture included.
// A screenshot under enough arrows, rectangles and highlighters to be drawn on the worker, all
// selected.
void addManySelectedElements(CanvasDocument& document) {
    using Type = CanvasElementKind::Type;
    document.addImage(markedPicture(Qt::darkBlue), QPointF(400, 300));
    QList<CanvasElement> elements = document.elements();
    for (int i = 1; i <= 1200; ++i) {
        const QPointF at(60 + (i * 37) % 700, 60 + (i * 53) % 460);
        const CanvasElementKind kind = i % 3 == 0   ? CanvasElementKind::ofArrow({0, 0}, {1, 1})
                                       : i % 3 == 1 ? CanvasElementKind::of(Type::rectangle)
                                                    : CanvasElementKind::ofHighlight({{0, 0.5}, {1, 0.5}});
        elements.append(CanvasElement(QUuid::createUuid(), kind, at, {40, 24}));
    }
    document.setElements(elements);
    document.selectAll();
}

TEST(CanvasView, ANudgeOfManyElementsEndsShowingWhatAFullPaintShows) {
    CanvasDocument document;
    addManySelectedElements(document);
    ShownCanvas shown(document);
    renderBackgroundNow(document);
    const QImage before = settledFrame(shown.view);
    document.nudgeSelection(7, 0);
    const QImage moved = shown.view.grab().toImage();
    EXPECT_TRUE(shown.view.showsCatchUpFrame());
    EXPECT_GT(compareImages(moved, before, 2).differingPixels, 0);
    const QImage exact = settledFrame(shown.view);
    EXPECT_EQ(compareImages(exact, settledFreshFrame(document, shown), 2).differingPixels, 0);
}

// Nudges and frames keep coming while the worker draws, back to where the elements were drawn
// last too, and the selection changes on the way: each frame may stop its drawing for a newer one,
// and once the keys rest the view shows what a full paint shows.
TEST(CanvasView, NudgesAndFramesWhileTheWorkerDrawsEndShowingWhatAFullPaintShows) {
    CanvasDocument document;
    addManySelectedElements(document);
    ShownCanvas shown(document);
    renderBackgroundNow(document);
    settledFrame(shown.view);
    for (const QPointF step : {QPointF(7, 0), QPointF(-7, 0), QPointF(0, 3), QPointF(5, 5), QPointF(-1, 0)}) {
        document.nudgeSelection(step.x(), step.y());
        shown.view.grab();
        QCoreApplication::processEvents();
        shown.view.grab();
    }
    QSet<QUuid> fewer = document.selectedIDs();
    fewer.remove(document.elements().last().id);
    document.setSelectedIDs(fewer);
    shown.view.grab();
    document.nudgeSelection(2, 0);
    shown.view.grab();
    const QImage exact = settledFrame(shown.view);
    EXPECT_EQ(compareImages(exact, settledFreshFrame(document, shown), 2).differingPixels, 0);
}

// A few of many elements nudged, here and there over the canvas, repaint only around where they were
// and are: each frame shows what a full paint shows, at steps on whole pixels and between them.
TEST(CanvasView, ANudgeOfAFewOfManyElementsShowsWhatAFullPaintShows) {
    struct Case {
        double zoom;
        QPointF step; // canvas points
    };
    for (const Case& c : {Case{1, {7, 0}}, Case{0.75, {1.25, -2.5}}, Case{0.6, {-1, 3}}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        CanvasDocument document;
        addManySelectedElements(document);
        QSet<QUuid> few;
        for (qsizetype i = 7; i < document.elements().size(); i += 97) {
            few.insert(document.elements()[i].id);
        }
        document.setSelectedIDs(few);
        document.setZoom(c.zoom);
        ShownCanvas shown(document);
        renderBackgroundNow(document);
        settledFrame(shown.view);
        for (int step = 1; step <= 3; ++step) {
            document.nudgeSelection(c.step.x(), c.step.y());
            const QImage nudged = settledFrame(shown.view);
            EXPECT_EQ(compareImages(nudged, settledFreshFrame(document, shown), 2).differingPixels, 0)
                << "step " << step;
        }
    }
}

// On a canvas larger than the view a run keeps only what shows: the frames show what a full paint
// shows, also once the view pans past what was kept.
TEST(CanvasView, ARunOfPastesOnACanvasLargerThanTheViewShowsWhatAFullPaintShows) {
    CanvasDocument document;
    document.setCanvasSize(3000, 2200);
    // One picture far from the middle, outside what the run keeps until the view pans to it.
    document.addImage(markedPicture(Qt::darkBlue), QPointF(120, 100));
    document.addImage(markedPicture(Qt::darkGreen), QPointF(2400, 1800));
    document.setSelectedIDs({});
    ShownCanvas shown(document);
    // Past the fit the view gives it.
    document.setZoom(0.9);
    renderBackgroundNow(document);
    shown.view.grab();
    const auto differingFromAFullPaint = [&] {
        return compareImages(shown.view.grab().toImage(), freshFrame(document, shown.viewport, shown.intake),
                             2)
            .differingPixels;
    };
    for (int paste = 0; paste < 3; ++paste) {
        document.addImage(markedPicture(QColor::fromHsv(paste * 70, 200, 150)),
                          QPointF(1300 + 40 * paste, 1000 + 30 * paste));
        EXPECT_EQ(differingFromAFullPaint(), 0) << "paste " << paste;
        EXPECT_TRUE(shown.view.showsCatchUpFrame()) << "paste " << paste;
    }
    document.setPanOffset(QSizeF(900, 700));
    EXPECT_EQ(differingFromAFullPaint(), 0) << "after the pan";
    document.addImage(markedPicture(Qt::darkRed), QPointF(1000, 800));
    EXPECT_EQ(differingFromAFullPaint(), 0) << "a paste after the pan";
}

// A run on a canvas far larger than the view draws the elements of the room around what shows only
// once the view reaches them: panning across the canvas, far and a little, pasting as it goes, every
// frame shows what a full paint shows.
TEST(CanvasView, ARunPanningAcrossALargeCanvasShowsEachPartAsAFullPaintDoes) {
    CanvasDocument document;
    document.setCanvasSize(4000, 3000);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 8; ++column) {
            document.addImage(markedPicture(QColor::fromHsv((row * 8 + column) * 7 % 360, 200, 150)),
                              QPointF(60 + 490 * column, 60 + 490 * row));
        }
    }
    document.setSelectedIDs({});
    ShownCanvas shown(document);
    document.setZoom(0.9);
    renderBackgroundNow(document);
    shown.view.grab();
    // The run begins where the view rests.
    document.addImage(markedPicture(Qt::darkRed), QPointF(1900, 1400));
    shown.view.grab();
    ASSERT_TRUE(shown.view.showsCatchUpFrame());
    const QList<QSizeF> pans{{700, 500},  {950, 700},   {1400, 900},   {1400, -200}, {1100, -450},
                             {300, -900}, {-900, -900}, {-1150, -650}, {-1500, 400}};
    for (int step = 0; step < pans.size(); ++step) {
        document.setPanOffset(pans[step]);
        document.addImage(markedPicture(QColor::fromHsv(step * 50, 180, 120)),
                          QPointF(2000 - pans[step].width() / 0.9, 1500 - pans[step].height() / 0.9));
        document.setSelectedIDs({});
        EXPECT_EQ(
            compareImages(shown.view.grab().toImage(), freshFrame(document, shown.viewport, shown.intake), 2)
                .differingPixels,
            0)
            << "pan " << step;
        EXPECT_TRUE(shown.view.showsCatchUpFrame()) << "pan " << step;
    }
    // Zoomed out, the kept picture is scaled into the next one, with what it still owed; panning on,
    // the frames keep the elements where a full paint puts them.
    const QList<std::pair<double, QSizeF>> zoomedPans{
        {0.7, {-900, 300}}, {0.7, {-700, 450}}, {0.62, {-300, 600}}};
    for (int step = 0; step < zoomedPans.size(); ++step) {
        const auto& [zoom, pan] = zoomedPans[step];
        document.setZoom(zoom);
        document.setPanOffset(pan);
        document.addImage(markedPicture(QColor::fromHsv(step * 70, 180, 200)),
                          QPointF(2000 - pan.width() / zoom, 1500 - pan.height() / zoom));
        document.setSelectedIDs({});
        // Scaled, the kept picture is softer than a full paint (above 28 dB); elements left out or
        // misplaced fall far below.
        EXPECT_GT(
            compareImages(shown.view.grab().toImage(), freshFrame(document, shown.viewport, shown.intake), 2)
                .psnr,
            26.5)
            << "zoomed pan " << step;
        EXPECT_TRUE(shown.view.showsCatchUpFrame()) << "zoomed pan " << step;
    }
}

// Zoomed far out in a run, the kept picture is scaled only where the view shows it: panning on at
// that zoom into the room around, the elements there show where a full paint puts them, none
// missing.
TEST(CanvasView, ARunZoomedOutThenPannedShowsTheRoomAroundAsAFullPaintDoes) {
    CanvasDocument document;
    document.setCanvasSize(4000, 3000);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 8; ++column) {
            document.addImage(markedPicture(QColor::fromHsv((row * 8 + column) * 7 % 360, 200, 150)),
                              QPointF(60 + 490 * column, 60 + 490 * row));
        }
    }
    document.setSelectedIDs({});
    // A preset background stretched to the next zoom differs from a fresh paint in its colours: a
    // plain one leaves the elements alone to compare.
    CanvasSettings plain = document.settings();
    plain.background = CanvasBackground::solid;
    document.setSettings(plain);
    ShownCanvas shown(document);
    document.setZoom(0.9);
    shown.view.grab();
    document.addImage(markedPicture(Qt::darkRed), QPointF(1900, 1400));
    shown.view.grab();
    ASSERT_TRUE(shown.view.showsCatchUpFrame());
    const auto pasteAt = [&](double zoom, QSizeF pan, QColor colour) {
        document.setZoom(zoom);
        document.setPanOffset(pan);
        document.addImage(markedPicture(colour),
                          QPointF(2000 - pan.width() / zoom, 1500 - pan.height() / zoom));
        document.setSelectedIDs({});
    };
    // The kept picture draws what lies left of the view once the view reaches it...
    pasteAt(0.9, QSizeF(630, 0), Qt::darkYellow);
    shown.view.grab();
    // ...and, zoomed far out from the middle, is scaled into the next one.
    pasteAt(0.5, QSizeF(0, 0), Qt::darkCyan);
    shown.view.grab();
    ASSERT_TRUE(shown.view.showsCatchUpFrame());
    // The view moves 480 pixels over the canvas's left part: the view's left 480 columns show what
    // lay beside the view before, partly in the picture drawn at the first zoom.
    pasteAt(0.5, QSizeF(480, 0), Qt::darkMagenta);
    const QImage frame = shown.view.grab().toImage();
    ASSERT_TRUE(shown.view.showsCatchUpFrame());
    // Only the rounded corners' edges differ a little (a layer's edges blend twice); left out,
    // whole pictures are missing.
    const QRect reached(0, 0, 470, 600);
    EXPECT_EQ(compareImages(frame.copy(reached),
                            freshFrame(document, shown.viewport, shown.intake).copy(reached), 24)
                  .differingPixels,
              0);
}

// The frames of a run fill in the background shown when it began, until another background is
// chosen: that one shows at once, still in the middle of the run.
TEST(CanvasView, AnotherBackgroundChosenInARunOfPastesShowsAtOnce) {
    TwoPastedPictures pasted;
    CanvasDocument& document = pasted.document;
    document.addImage(markedPicture(Qt::darkRed), QPointF(260, 240));
    pasted.shown->view.grab();
    ASSERT_TRUE(pasted.shown->view.showsCatchUpFrame());
    const QString first = document.settings().presetID();
    const auto other = std::find_if(BackgroundPreset::all().begin(), BackgroundPreset::all().end(),
                                    [&](const BackgroundPreset& preset) { return preset.id != first; });
    ASSERT_NE(other, BackgroundPreset::all().end());
    CanvasSettings settings = document.settings();
    settings.setPresetID(other->id);
    document.setSettings(settings);
    renderBackgroundNow(document);
    document.addImage(markedPicture(Qt::darkCyan), QPointF(300, 260));
    EXPECT_EQ(pasted.nextFrameDifferingFromAFullPaint(), 0);
    EXPECT_TRUE(pasted.shown->view.showsCatchUpFrame());
}

TEST(CanvasView, ShowsTheSafeAreaGuidesWhileTheirPreferenceIsOnAndExplainsThemOverTheLabel) {
    Preferences& preferences = Preferences::shared();
    const QString key = QString::fromLatin1(SafeArea::preferenceKey);
    CanvasDocument document;
    CanvasSettings settings = document.settings();
    settings.size = QSizeF(1080, 1080);
    settings.background = CanvasBackground::solid;
    settings.solidColor = Qt::white;
    document.setSettings(settings);
    document.addImage(markedPicture(Qt::darkBlue), QPointF(540, 540));
    document.setZoom(0.5);
    EditorViewport viewport(document);
    PictureIntake intake(document);
    CanvasView view(document, viewport, intake);
    view.resize(900, 700);

    // The left strip a square profile grid trims off: plain canvas without the guides, shaded with them.
    const QRectF canvas = view.canvasRect();
    const QPoint inTrimmedStrip = (canvas.topLeft() + QPointF(10, canvas.height() / 2)).toPoint();
    preferences.setValue(key, false);
    EXPECT_EQ(view.grab().toImage().pixelColor(inTrimmedStrip), QColor(Qt::white));
    preferences.setValue(key, true);
    EXPECT_NE(view.grab().toImage().pixelColor(inTrimmedStrip), QColor(Qt::white));

    // Over the label the tooltip tells why the zone is what it is; elsewhere there is none.
    const std::optional<SafeArea::Zone> zone = SafeArea::zone(settings.size);
    ASSERT_TRUE(zone);
    const QPointF onLabel = canvas.topLeft() + SafeArea::labelRect(*zone, 0.5).center() * 0.5;
    view.show();
    QHelpEvent overLabel(QEvent::ToolTip, onLabel.toPoint(), view.mapToGlobal(onLabel.toPoint()));
    QCoreApplication::sendEvent(&view, &overLabel);
    EXPECT_EQ(QToolTip::text(), zone->reason);
    QHelpEvent overPicture(QEvent::ToolTip, canvas.center().toPoint(),
                           view.mapToGlobal(canvas.center().toPoint()));
    QCoreApplication::sendEvent(&view, &overPicture);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    preferences.setValue(key, false);

    // The memory watch keeps the background at the size the view shows it at.
    document.setZoom(1.5);
    EXPECT_DOUBLE_EQ(MemoryPressureWatch::shared().screenPixelScale(), 1.5 * view.devicePixelRatioF());
}

} // namespace

namespace {

// The mean of each channel over `area` of `image`.
QVector3D meanColor(const QImage& image, const QRect& area) {
    const QImage part = image.copy(area).convertToFormat(QImage::Format_RGB32);
    QVector3D sum;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            const QRgb pixel = part.pixel(x, y);
            sum += QVector3D(qRed(pixel), qGreen(pixel), qBlue(pixel));
        }
    }
    return sum / float(part.width() * part.height());
}

} // namespace

// Starting OpenGL waits for the canvas's first frame and for the background picker, which holds
// the adjustment sliders, to open; then the view takes live frames of a drag.
TEST(CanvasView, TheLiveBackgroundWaitsForTheFirstFrameAndThePicker) {
    if (GLMeshRenderer::isSharedMade()) {
        GTEST_SKIP() << "OpenGL was started by an earlier test of this process";
    }
    CanvasDocument document;
    document.addImage(markedPicture(Qt::darkBlue), QPointF(640, 400));
    const BackgroundAdjustmentPreview& preview = document.backgroundAdjustmentPreview();
    ShownCanvas shown(document);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.surfaceCount, 0) << "nothing painted yet";
    shown.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.view, stateBoundMs));
    QTest::qWait(300);
    EXPECT_FALSE(GLMeshRenderer::isSharedMade()) << "painted, but the picker is closed";
    CanvasChromeState::shared().setShowBackground(true);
    ASSERT_EVENTUALLY(GLMeshRenderer::isSharedMade());
    CanvasChromeState::shared().setShowBackground(false);
    if (GLMeshRenderer::shared() == nullptr) {
        GTEST_SKIP() << "no OpenGL context for live frames";
    }
    ASSERT_EVENTUALLY_EQ(preview.surfaceCount, 1);
}

TEST(CanvasView, BlursAndGlassOverALiveBackgroundShowTheLiveLook) {
    if (GLMeshRenderer::shared() == nullptr) {
        GTEST_SKIP() << "no OpenGL context for live frames";
    }
    CanvasDocument document;
    document.addImage(markedPicture(Qt::darkBlue), QPointF(640, 400));
    document.setRedactionMode(RedactionMode::blur);
    const std::optional<QUuid> blur = document.addDrawnElement(EditorTool::blur, {60, 60}, {300, 240});
    const std::optional<QUuid> glass =
        document.addDrawnElement(EditorTool::rectangle, {980, 540}, {1220, 740});
    ASSERT_TRUE(blur && glass);
    document.updateElement(*glass, [](CanvasElement& e) { e.material = SurfaceMaterial::liquidGlass; });
    document.setSelectedIDs({});
    ShownCanvas shown(document);
    CanvasView& view = shown.view;
    renderBackgroundNow(document);
    // Where an element shows in the view, less its rim.
    const auto inView = [&](const QUuid& id) {
        const QRectF bounds = document.element(id)->bounds();
        const QRectF shown(view.canvasRect().topLeft() + bounds.topLeft() * document.zoom(),
                           bounds.size() * document.zoom());
        return shown.adjusted(12, 12, -12, -12).toRect();
    };
    const QRect bare = QRectF(view.canvasRect().topLeft() + QPointF(20, 400) * document.zoom(),
                              QSizeF(120, 120) * document.zoom())
                           .toRect();
    const QImage before = view.grab().toImage();

    // The hidden exposure brightens the whole look, so what lies beneath each element changes.
    BackgroundAdjustmentDrag drag(document, BackgroundControl::exposure);
    drag.begin();
    drag.change(0.8);
    QImage live;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            live = view.grab().toImage();
            return meanColor(live, bare).length() > meanColor(before, bare).length() + 30;
        },
        20000))
        << "no live frame arrived";
    drag.end();
    renderBackgroundNow(document);
    const QImage finished = freshFrame(document, shown.viewport, shown.intake);

    for (const QUuid& id : {*blur, *glass}) {
        const QRect area = inView(id);
        const QVector3D exact = meanColor(finished, area);
        EXPECT_LT((meanColor(live, area) - exact).length(), 12) << "live frame beneath " << area.x();
        EXPECT_GT((meanColor(before, area) - exact).length(), 30) << "the look changed beneath " << area.x();
    }
}

TEST(CanvasView, AGlassNoteLooksTheSameWhileItIsTyped) {
    CanvasDocument document;
    document.addImage(markedPicture(Qt::darkBlue), QPointF(640, 400));
    // Over the picture's white mark and its dark body, so the glass shows both.
    const QUuid note = document.addText(QStringLiteral("Glass note"), QPointF(500, 330), false);
    document.updateElement(note, [](CanvasElement& e) {
        e.material = SurfaceMaterial::liquidGlass;
        e.fontSize = 48;
    });
    document.setSelectedIDs({});
    ShownCanvas shown(document);
    CanvasView& view = shown.view;
    renderBackgroundNow(document);
    const QRectF bounds = document.element(note)->bounds();
    const QRect area = QRectF(view.canvasRect().topLeft() + bounds.topLeft() * document.zoom(),
                              bounds.size() * document.zoom())
                           .toAlignedRect();
    const QImage resting = view.grab().toImage().copy(area);

    document.setEditingTextID(note);
    const QImage typing = view.grab().toImage().copy(area);
    const ImageDifference difference = compareImages(typing, resting, 6);
    EXPECT_LT(difference.differingPixels, area.width() * area.height() / 100)
        << "largest difference " << difference.largestChannelDifference;
}
