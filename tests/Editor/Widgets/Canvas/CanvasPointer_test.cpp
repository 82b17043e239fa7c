#include "Backgrounds/BackgroundRenderCache.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Overlays/CanvasOverlays.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Canvas/CanvasPointer.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Editor/Widgets/Canvas/CropOverlay.h"
#include "support/GoldenImage.h"
#include "support/WaitingAssertions.h"

#include <QAbstractAnimation>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Type = CanvasElementKind::Type;

QImage slatePicture(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(70, 90, 140));
    return image;
}

// A canvas view of 900 x 600 showing a 1200 x 800 canvas with one picture in the middle.
class CanvasPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        document.setCanvasSize(1200, 800);
        pictureID = document.addImage(slatePicture(QSize(600, 400)), QPointF(600, 400));
        document.setSelectedIDs({});
        document.clearHistory();
        view.resize(900, 600);
        viewport.setViewportSize(QSizeF(900, 600));
        document.setZoom(0.5);
        document.setPanOffset(QSizeF(0, 0));
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, stateBoundMs));
    }

    QPoint toView(QPointF canvasPoint) const {
        return (view.canvasRect().topLeft() + canvasPoint * document.zoom()).toPoint();
    }

    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(&view, Qt::LeftButton, modifiers, toView(from));
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(&view, toView(from + (to - from) * step / 4.0));
        QTest::mouseRelease(&view, Qt::LeftButton, modifiers, toView(to));
    }

    void hover(QPointF canvasPoint) { QTest::mouseMove(&view, toView(canvasPoint)); }

    QString lastUndoName() const {
        return document.undoStack().isEmpty() ? QString() : document.undoStack().last().name;
    }

    CanvasDocument document;
    EditorViewport viewport{document};
    PictureIntake intake{document};
    CanvasView view{document, viewport, intake};
    QUuid pictureID;
};

TEST_F(CanvasPointerTest, DragsWithEachToolAddTheirElement) {
    struct Case {
        EditorTool tool;
        Type kind;
        const char* undoName;
        double y;
    };
    const Case cases[] = {
        {EditorTool::rectangle, Type::rectangle, "Add Rectangle", 220},
        {EditorTool::arrow, Type::arrow, "Add Arrow", 320},
        {EditorTool::highlight, Type::highlight, "Add Highlight", 420},
        {EditorTool::draw, Type::draw, "Add Drawing", 520},
    };
    for (const Case& c : cases) {
        document.setTool(c.tool);
        const qsizetype before = document.elements().size();
        drag({400, c.y}, {700, c.y + 30});
        ASSERT_EQ(document.elements().size(), before + 1) << c.undoName;
        const CanvasElement& added = document.elements().last();
        EXPECT_TRUE(added.isKind(c.kind)) << c.undoName;
        EXPECT_EQ(lastUndoName(), QString::fromLatin1(c.undoName));
        EXPECT_TRUE(std::holds_alternative<CanvasInteraction::None>(view.pointer().gesture().state()));
        EXPECT_FALSE(view.pointer().stroke().isActive());
    }
    // The rectangle spans the drag in canvas points, whatever the zoom.
    const CanvasElement& rectangle = document.elements()[1];
    EXPECT_NEAR(rectangle.bounds().left(), 400, 2);
    EXPECT_NEAR(rectangle.bounds().right(), 700, 2);
}

TEST_F(CanvasPointerTest, SelectMoveAndMarqueeWithTheSelectTool) {
    const std::optional<QUuid> note = document.addDrawnElement(EditorTool::rectangle, {100, 100}, {200, 160});
    ASSERT_TRUE(note);
    document.setSelectedIDs({});
    document.setTool(EditorTool::select);
    drag({100, 130}, {200, 230});
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>{*note});
    EXPECT_EQ(lastUndoName(), QStringLiteral("Move"));
    EXPECT_NEAR(document.element(*note)->position.x(), 250, 1);
    EXPECT_NEAR(document.element(*note)->position.y(), 230, 1);

    // From empty canvas, a marquee over both.
    drag({20, 20}, {1000, 700});
    EXPECT_EQ(document.selectedIDs(), (QSet<QUuid>{*note, pictureID}));
}

TEST_F(CanvasPointerTest, CursorsFollowHandlesAndTools) {
    document.setTool(EditorTool::select);
    document.selectOnly(pictureID);
    const CanvasElement shot = *document.element(pictureID);
    const QRectF frame = shot.bounds();

    hover(QPointF(frame.right(), frame.center().y()));
    EXPECT_EQ(view.cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(view.pointer().hoverHandle(), CanvasHandle::resize(ResizeHandleKind::right));

    // Beyond a corner, within the rotation zone: the painted rotate arrow.
    const double tolerance = 11 / document.zoom();
    hover(frame.topRight() + QPointF(1.3, -1.3) * tolerance);
    EXPECT_EQ(view.pointer().hoverHandle(), CanvasHandle::rotate(ResizeHandleKind::topRight));
    EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(view.cursor().pixmap().deviceIndependentSize(), QSizeF(24, 24));
    EXPECT_EQ(view.cursor().hotSpot(), QPoint(12, 12));

    hover(frame.center());
    EXPECT_EQ(view.cursor().shape(), Qt::OpenHandCursor);
    EXPECT_FALSE(view.pointer().hoverHandle());

    // The highlighter bar grows with the line width and the zoom: max(14, 10 x 2.6) x 0.5 = 13.
    document.setSelectedIDs({});
    document.setTool(EditorTool::highlight);
    document.setLineWidth(10);
    hover({100, 700});
    EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
    EXPECT_NEAR(view.cursor().pixmap().deviceIndependentSize().height(), 6 + 13, 0.5);
    // Hovering about without a change of cursor sets it once.
    const int changes = view.pointer().cursorChanges();
    for (int x = 1; x < 5; ++x)
        hover({double(100 + 10 * x), 700});
    EXPECT_EQ(view.pointer().cursorChanges(), changes);
    // A zoom change rebuilds it where the pointer rests.
    document.setZoom(0.6);
    EXPECT_NEAR(view.cursor().pixmap().deviceIndependentSize().height(), 6 + 26 * 0.6, 0.5);
}

// The areas the view was asked to paint, in view pixels.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget& view) { view.installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Every pointer action repaints only part of the view, yet leaves on screen exactly what painting
// the whole view shows: no strip of an old frame stays beside what moved, was drawn or committed.
TEST_F(CanvasPointerTest, PointerActionsRepaintWhatChangedAndLeaveNothingStale) {
    // Fits asked for by an undo land at once, so each action is judged on a settled view.
    qputenv("VISTROLA_REDUCE_MOTION", "1");
    // A plain background: a preset's picture arriving from its render thread repaints everything,
    // so the one asked for at the start has arrived before the actions begin.
    CanvasSettings settings = document.settings();
    settings.background = CanvasBackground::solid;
    document.setSettings(settings);
    BackgroundRenderCache::shared().waitForRenders();
    const QUuid box = *document.addDrawnElement(EditorTool::rectangle, {100, 100}, {260, 200});
    const QUuid lens = *document.addMagnifier(pictureID, {520, 380}, {560, 420});
    document.setSelectedIDs({});
    document.setTool(EditorTool::select);
    // A drop plays a short settling animation; on a busy machine a few passes of the event loop end
    // in its middle, with its next frame asked for but not yet painted.
    const auto settle = [&] {
        const auto animating = [&] {
            const QList<QAbstractAnimation*> animations = view.findChildren<QAbstractAnimation*>();
            return std::ranges::any_of(animations, [](const QAbstractAnimation* animation) {
                return animation->state() == QAbstractAnimation::Running;
            });
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return !animating(); }, stateBoundMs)) << "an animation never ends";
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    // The view's own pixels (what its partial repaints left) against a repaint of all of it.
    const auto expectNothingStale = [&] {
        settle();
        const QImage shown = view.screen()->grabWindow(view.winId()).toImage();
        view.repaint();
        const QImage whole = view.screen()->grabWindow(view.winId()).toImage();
        EXPECT_EQ(compareImages(shown, whole, 2).differingPixels, 0);
    };
    const auto onScreen = [&](const QRectF& canvasArea) {
        return QRectF(view.canvasRect().topLeft() + canvasArea.topLeft() * document.zoom(),
                      canvasArea.size() * document.zoom())
            .toAlignedRect()
            .intersected(view.rect());
    };
    // A point on the rectangle's left edge, where a press takes it.
    const auto onBox = [&] { return document.element(box)->canvasPointOfUnit(QPointF(0, 0.5)); };
    const auto boxBounds = [&] { return document.element(box)->bounds(); };
    const auto sourceHandle = [&] {
        return CanvasOverlays::magnifierSourceHandleArea(
            CanvasGesture::magnifierSourcePoint(*view.pointer().gesture().selectedMagnifierSource()),
            document.zoom());
    };
    struct Action {
        const char* name;
        std::function<void()> run;
        // What moves, in canvas points: where it was and where it is must be repainted.
        std::function<QRectF()> moves;
        // Whether it may repaint the whole view (a move of everything, the canvas trimmed to its
        // content after a resize).
        bool mayRepaintAll = false;
    };
    const Action actions[] = {
        {"hover a handle",
         [&] {
             document.selectOnly(pictureID);
             settle();
             hover(document.element(pictureID)->bounds().topRight());
         },
         {}},
        {"move", [&] { drag(onBox(), onBox() + QPointF(150, 110)); }, boxBounds},
        {"resize by a corner",
         [&] {
             const QPointF corner = boxBounds().bottomRight();
             drag(corner, corner + QPointF(60, 40));
         },
         boxBounds, true},
        {"rotate by the handle",
         [&] {
             const QPointF corner = boxBounds().topRight();
             drag(corner + QPointF(1.3, -1.3) * (11 / document.zoom()), corner + QPointF(60, 90));
         },
         boxBounds},
        {"marquee",
         [&] {
             drag({20, 20}, {1180, 780});
         },
         {}},
        {"move all", [&] { drag(onBox(), onBox() + QPointF(-40, 30)); }, boxBounds, true},
        {"select a magnifier", [&] { document.selectOnly(lens); }, {}},
        {"drag a magnifier source",
         [&] {
             const QPointF from = sourceHandle().center();
             drag(from, from + QPointF(-90, 50));
         },
         [&] { return sourceHandle(); }},
        {"draw a rectangle",
         [&] {
             document.setTool(EditorTool::rectangle);
             drag({300, 600}, {520, 700});
         },
         {}},
        {"draw a highlight",
         [&] {
             document.setTool(EditorTool::highlight);
             drag({600, 650}, {900, 660});
         },
         {}},
        {"draw freehand",
         [&] {
             document.setTool(EditorTool::draw);
             drag({700, 80}, {1000, 200});
         },
         {}},
        {"undo",
         [&] {
             document.setTool(EditorTool::select);
             document.undo();
         },
         {}},
        {"undo the moves",
         [&] {
             for (int i = 0; i < 4; ++i)
                 document.undo();
         },
         {}},
        {"commit a crop by double click",
         [&] {
             document.selectOnly(pictureID);
             document.beginCrop();
             document.setCropSession(CropSession{pictureID, QRectF(90, 40, 300, 250)});
             settle();
             auto* crop = view.findChild<CropOverlay*>();
             ASSERT_NE(crop, nullptr);
             const QPoint inside = toView(document.element(pictureID)->canvasPointOfUnit(QPointF(0.4, 0.4)));
             QTest::mousePress(crop, Qt::LeftButton, {}, inside);
             QTest::mouseRelease(crop, Qt::LeftButton, {}, inside);
             QTest::mouseDClick(crop, Qt::LeftButton, {}, inside);
             QTest::mouseRelease(crop, Qt::LeftButton, {}, inside);
             ASSERT_FALSE(document.cropSession());
             EXPECT_EQ(lastUndoName(), QStringLiteral("Crop"));
         },
         {}},
        {"guides show",
         [&] {
             document.setActiveGuides({CanvasGuide{CanvasGuide::Axis::vertical, 300},
                                       CanvasGuide{CanvasGuide::Axis::horizontal, 410}});
         },
         {}},
        {"a guide moves",
         [&] {
             document.setActiveGuides({CanvasGuide{CanvasGuide::Axis::vertical, 301.5}});
         },
         {}},
        {"guides go", [&] { document.setActiveGuides({}); }, {}},
        {"zoom", [&] { document.setZoom(0.62); }, {}},
    };
    const QRegion wholeView(view.rect());
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        settle();
        const std::optional<QRectF> before = action.moves ? std::optional(action.moves()) : std::nullopt;
        const std::optional<QRect> beforeOnScreen = before ? std::optional(onScreen(*before)) : std::nullopt;
        PaintedRegion painted(view);
        action.run();
        settle();
        if (before) {
            const QRectF after = action.moves();
            EXPECT_NE(after, *before) << "the action moved nothing";
            EXPECT_TRUE((QRegion(*beforeOnScreen) - painted.region).isEmpty()) << "where it was";
            EXPECT_TRUE((QRegion(onScreen(after)) - painted.region).isEmpty()) << "where it is";
            if (!action.mayRepaintAll) {
                EXPECT_NE(painted.region.intersected(wholeView), wholeView) << "repainted everything";
            }
        }
        expectNothingStale();
    }
}

} // namespace
