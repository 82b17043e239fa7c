#include "Document/Document/CanvasDocument.h"
#include "Platform/FakeClipboard.h"
#include "Rendering/Caches/MemoryPressureWatch.h"
#include "Rendering/Caches/RedactionRenderCache.h"
#include "Rendering/CanvasRenderer.h"
#include "Rendering/EveryKindCanvas.h"
#include "Rendering/OverlayProbes.h"
#include "Rendering/Painters/CanvasPainter.h"
#include "Rendering/Painters/RedactionPainter.h"
#include "support/GoldenImage.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace OverlayProbes;

namespace {

using Type = CanvasElementKind::Type;

CanvasSettings redactionCanvas(CanvasBackground background = CanvasBackground::solid,
                               QSizeF size = QSizeF(200, 120)) {
    CanvasSettings settings;
    settings.size = size;
    settings.background = background;
    settings.solidColor = QColor(30, 90, 160);
    settings.cornerRadius = 0;
    settings.showShadow = false;
    return settings;
}

CanvasElement picture(const QImage& image, QRectF frame) {
    CanvasElement element(QUuid::createUuid(), CanvasElementKind::ofImage(image), frame.center(),
                          frame.size());
    element.cornerRadius = 0;
    element.shadowEnabled = false;
    return element;
}

// A secret of black and white stripes one point wide, at four pixels per point so that every
// export scale sees them.
CanvasElement secret(QRectF frame) {
    QImage stripes(frame.size().toSize() * 4, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x) {
        const QRgb colour = (x / 4) % 2 ? 0xFFFFFFFF : 0xFF000000;
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, colour);
    }
    stripes.setDevicePixelRatio(4);
    return picture(stripes, frame);
}

CanvasElement redaction(RedactionMode mode, QRectF frame, double rotation = 0) {
    CanvasElement element(QUuid::createUuid(), CanvasElementKind::of(Type::blur), frame.center(),
                          frame.size());
    element.redaction = mode;
    element.rotation = rotation;
    element.color = QColor(20, 20, 20);
    element.cornerRadius = 6;
    element.blurRadius = 12;
    return element;
}

QColor mean(const QImage& image, const QRectF& points) {
    const double scale = image.devicePixelRatio();
    const QRect area = QRectF(points.topLeft() * scale, points.size() * scale).toAlignedRect();
    double r = 0, g = 0, b = 0, a = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p), g += qGreen(p), b += qBlue(p), a += qAlpha(p);
        }
    }
    const double n = double(area.width()) * area.height();
    return QColor(int(r / n), int(g / n), int(b / n), int(a / n));
}

// The canvas as the editor paints it on an opaque screen at `scale` device pixels per point.
QImage onScreen(const QList<CanvasElement>& elements, const CanvasSettings& settings, double scale) {
    QImage screen((settings.size * scale).toSize(), QImage::Format_RGB32);
    screen.fill(Qt::white);
    screen.setDevicePixelRatio(scale);
    CanvasContent content = CanvasContent::forDocument(elements, settings);
    content.forExport = false;
    QPainter painter(&screen);
    paintCanvas(painter, content);
    painter.end();
    return screen;
}

// The canvas as the editor paints it at `zoom` on a screen of one pixel a point: every length
// scaled, redactions drawn from the document's own lists. The picture's pixel ratio is set to the
// zoom afterwards, so that the probes read it in canvas points.
QImage onScreenAtZoom(const QList<CanvasElement>& elements, const CanvasSettings& settings, double zoom) {
    QImage screen((settings.size * zoom).toSize(), QImage::Format_RGB32);
    screen.fill(Qt::white);
    CanvasContent content = CanvasContent::zoomed(elements, settings, zoom);
    content.forExport = false;
    QPainter painter(&screen);
    paintCanvas(painter, content);
    painter.end();
    screen.setDevicePixelRatio(zoom);
    return screen;
}

// The darkness in an area (points): how many square points of full black it adds up to, and its
// centre. A blur or a pixelation on the right grid moves neither.
struct Ink {
    double mass = 0;
    QPointF centre;
};

Ink inkIn(const QImage& image, const QRectF& points) {
    const double scale = image.devicePixelRatio();
    const QRect area = QRectF(points.topLeft() * scale, points.size() * scale).toAlignedRect() & image.rect();
    double mass = 0, x = 0, y = 0;
    for (int py = area.top(); py <= area.bottom(); ++py) {
        for (int px = area.left(); px <= area.right(); ++px) {
            const double dark = (255 - qGray(image.pixel(px, py))) / 255.0;
            mass += dark;
            x += dark * (px + 0.5);
            y += dark * (py + 0.5);
        }
    }
    if (mass <= 0)
        return {};
    return {mass / (scale * scale), QPointF(x, y) / mass / scale};
}
} // namespace

TEST(RedactionCovering, NoModeShowsTheStripesBeneathAtAnyScale) {
    // Each mode over one-point stripes, straight and turned, on an opaque and a transparent canvas,
    // exported at 1x, 2x and 4x: in the middle of the shape the stripes are gone.
    const QRectF box(36, 28, 104, 56);
    const QRectF inside(box.center() - QPointF(30, 12), QSizeF(60, 24));
    for (const RedactionMode mode : {RedactionMode::blur, RedactionMode::pixelate, RedactionMode::block}) {
        for (const CanvasBackground background : {CanvasBackground::solid, CanvasBackground::transparent}) {
            for (const double rotation : {0.0, 0.35}) {
                for (const double scale : {1.0, 2.0, 4.0}) {
                    const CanvasSettings settings = redactionCanvas(background);
                    const QImage image = renderCanvasImage(
                        {secret(QRectF(QPointF(0, 0), settings.size)), redaction(mode, box, rotation)},
                        settings, scale);
                    const std::string what = rawValue(mode).toStdString() + " on " +
                                             rawValue(background).toStdString() + ", turned " +
                                             std::to_string(rotation) + ", at " + std::to_string(scale);
                    EXPECT_LE(largestNeighbourStep(image, inside), mode == RedactionMode::pixelate ? 0 : 3)
                        << what;
                    const QColor average = mean(image, inside);
                    EXPECT_EQ(average.alpha(), 255) << what;
                    if (mode != RedactionMode::block) {
                        EXPECT_NEAR(average.red(), 128, 12) << what; // half black, half white
                    }
                    // Outside the redaction the stripes stay sharp.
                    EXPECT_GT(largestNeighbourStep(image, QRectF(4, 4, 20, 10)), 200) << what;
                }
            }
        }
    }
}

TEST(RedactionCovering, DrawsWhatLiesBeneathInItsPlaceAtEveryZoomAndSize) {
    // A black bar on white under a blur or a pixelation (its edges on the 12-point block grid): on
    // screen at zooms below 1 and in the export at scale 1, the darkness in the redaction stays
    // where the bar is and as much as it is. Working pictures coarser than one pixel a point, made
    // for a zoom below 1 or for a redaction too large for the full density, used to show the canvas
    // beneath shifted and enlarged, or not at all.
    const struct {
        const char* what;
        QSizeF canvas;
        QRectF box;
        QRectF bar;
        double zoom;
    } cases[] = {
        {"zoom 0.45", {400, 240}, {60, 48, 180, 120}, {120, 96, 60, 24}, 0.45},
        {"zoom 0.77", {400, 240}, {60, 48, 180, 120}, {120, 96, 60, 24}, 0.77},
        {"zoom 0.93", {400, 240}, {60, 48, 180, 120}, {120, 96, 60, 24}, 0.93},
        {"over 16.8 M square points", {4400, 4200}, {100, 50, 4200, 4100}, {2004, 1992, 60, 24}, 0.2},
    };
    RedactionRenderCache::shared().purge();
    for (const auto& c : cases) {
        CanvasSettings settings = redactionCanvas(CanvasBackground::solid, c.canvas);
        settings.solidColor = Qt::white;
        QImage black(60, 24, QImage::Format_RGB32);
        black.fill(Qt::black);
        for (const RedactionMode mode : {RedactionMode::blur, RedactionMode::pixelate}) {
            const QList<CanvasElement> elements = {picture(black, c.bar), redaction(mode, c.box)};
            // Inside the shape's rounded corners; the blur's reach stays within.
            const QRectF inside = c.box.adjusted(10, 10, -10, -10);
            const std::pair<const char*, QImage> views[] = {
                {"on screen", onScreenAtZoom(elements, settings, c.zoom)},
                {"exported at 1", renderCanvasImage(elements, settings, 1)},
            };
            for (const auto& [where, image] : views) {
                const Ink ink = inkIn(image, inside);
                const std::string what = rawValue(mode).toStdString() + " " + where + ", " + c.what;
                EXPECT_NEAR(ink.mass, 60 * 24, 60 * 24 * 0.1) << what;
                EXPECT_NEAR(ink.centre.x(), c.bar.center().x(), 2) << what;
                EXPECT_NEAR(ink.centre.y(), c.bar.center().y(), 2) << what;
            }
            RedactionRenderCache::shared().purge();
        }
    }
}

TEST(RedactionCovering, ABlurOverAPictureEdgeOnATransparentCanvasLeavesNoSharpFringe) {
    // The stripes end inside the blur; the canvas beyond them is clear. Where the blurred copy is
    // itself partly transparent, the sharp stripes must not show through it.
    const CanvasSettings settings = redactionCanvas(CanvasBackground::transparent);
    const QRectF box(40, 20, 120, 80);
    for (const RedactionMode mode : {RedactionMode::blur, RedactionMode::pixelate}) {
        for (const double scale : {1.0, 2.0, 4.0}) {
            const QImage image =
                renderCanvasImage({secret(QRectF(0, 0, 100, 120)), redaction(mode, box)}, settings, scale);
            // Across the stripes' edge, inside the shape, in bands of one point.
            for (double y = 30; y < 90; y += 10) {
                const QRectF band(48, y, 104, 1);
                EXPECT_LE(largestNeighbourStep(image, band), mode == RedactionMode::blur ? 24 : 255)
                    << rawValue(mode).toStdString() << " at " << scale;
            }
            // On the stripes' side no column shows a stripe: equal blocks or an even blur.
            EXPECT_LE(largestNeighbourStep(image, QRectF(48, 30, 30, 60)),
                      mode == RedactionMode::blur ? 3 : 0);
            // The block across the stripes' edge is one even colour, partly transparent.
            if (mode == RedactionMode::pixelate) {
                EXPECT_EQ(largestNeighbourStep(image, QRectF(96.5, 36.5, 11, 11)), 0) << scale;
            }
        }
    }
}

TEST(RedactionCovering, ABlurAtTheCanvasEdgeStaysEvenInExportsAndOnScreen) {
    // The blur reaches past the canvas's left and top edges. Beyond the edge it repeats the edge,
    // so the blurred copy is opaque up to the edge and the stripes do not show through a rim there.
    const CanvasSettings settings = redactionCanvas();
    const QList<CanvasElement> elements = {secret(QRectF(QPointF(0, 0), settings.size)),
                                           redaction(RedactionMode::blur, QRectF(-20, -20, 90, 70))};
    for (const double scale : {1.0, 2.0, 4.0}) {
        EXPECT_LE(largestNeighbourStep(renderCanvasImage(elements, settings, scale), QRectF(0, 0, 60, 40)), 6)
            << scale;
        EXPECT_LE(largestNeighbourStep(onScreen(elements, settings, scale), QRectF(0, 0, 60, 40)), 6)
            << scale;
    }
}

TEST(RedactionCovering, OnScreenATransparentCanvasBlursItsCheckerboard) {
    // An opaque target (the editor's screen) shows a transparent canvas as a checkerboard; the
    // redaction blurs that too, so it is as opaque as what it covers.
    const CanvasSettings settings = redactionCanvas(CanvasBackground::transparent);
    const QImage screen =
        onScreen({secret(QRectF(0, 0, 100, 120)), redaction(RedactionMode::blur, QRectF(40, 20, 120, 80))},
                 settings, 1);
    EXPECT_LE(largestNeighbourStep(screen, QRectF(48, 30, 104, 60)), 24);
}

TEST(Pixelation, BlocksAreTheRadiusInPointsOnTheCanvasGridOrTheHostsGrid) {
    // A steep horizontal ramp, so that every block differs from its neighbours; block edges are
    // where the colour steps.
    QImage ramp(240, 10, QImage::Format_RGB32);
    for (int x = 0; x < 240; ++x)
        for (int y = 0; y < 10; ++y)
            ramp.setPixel(x, y, qRgb((x * 5) % 256, 0, 255 - (x * 5) % 256));
    const CanvasSettings settings = redactionCanvas(CanvasBackground::solid, QSizeF(240, 60));
    const auto edges = [&](const QList<CanvasElement>& elements, double scale) {
        const QImage image = renderCanvasImage(elements, settings, scale);
        QList<int> steps;
        const int y = int(30 * scale);
        for (int x = int(26 * scale); x < int(200 * scale); ++x) {
            if (image.pixel(x, y) != image.pixel(x + 1, y))
                steps.append(x + 1);
        }
        return steps;
    };
    const struct {
        double radius;
        bool anchored;
        QList<int> expected; // block edges, in points
    } cases[] = {
        {16, false, {32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192}}, // multiples of 16
        {1, false, {}},                                                  // 2-point blocks: checked below
        // On its host: 12 columns across the redaction's 180 points, from its left edge at 25.
        {16, true, {40, 55, 70, 85, 100, 115, 130, 145, 160, 175, 190}},
    };
    for (const auto& c : cases) {
        for (const double scale : {1.0, 2.0}) {
            CanvasElement image = picture(ramp, QRectF(0, 0, 240, 60));
            CanvasElement blocks = redaction(RedactionMode::pixelate, QRectF(25, 10, 180, 40));
            blocks.cornerRadius = 0;
            blocks.blurRadius = c.radius;
            if (c.anchored)
                blocks.anchoredTo = image.id;
            const QList<int> steps = edges({image, blocks}, scale);
            if (c.radius < 2) {
                // Blurs below 2 points count as 2: a step every 2 points from x = 26 (the grid) on.
                ASSERT_FALSE(steps.isEmpty());
                for (int step : steps)
                    EXPECT_EQ(step % int(2 * scale), 0) << step;
                EXPECT_GE(steps.size(), int(170 / 2) - 2);
                EXPECT_TRUE(
                    std::any_of(steps.begin(), steps.end(), [&](int step) { return step % int(4 * scale); }));
                continue;
            }
            QList<int> expected;
            for (int x : c.expected)
                expected.append(int(x * scale));
            EXPECT_EQ(steps, expected)
                << "radius " << c.radius << (c.anchored ? " anchored" : "") << " at " << scale;
        }
    }
}

TEST(Pixelation, TakesItsHostsPictureOnlyWhenItLiesWhollyOnAVisibleHost) {
    // The host's picture is red; the canvas beneath the host's neighbour is green. A pixelation on
    // the host takes the host's own pixels (red); one reaching off the host, or anchored to a
    // hidden host, renders the canvas beneath (red and green, or the solid blue of the canvas).
    QImage red(100, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage green(100, 100, QImage::Format_RGB32);
    green.fill(Qt::green);
    const CanvasSettings settings = redactionCanvas(CanvasBackground::solid, QSizeF(240, 120));
    CanvasElement host = picture(red, QRectF(10, 10, 100, 100));
    // An element over the host beneath the pixelation: only the canvas-beneath path sees it.
    CanvasElement over = picture(green, QRectF(50, 50, 30, 30));
    CanvasElement blocks = redaction(RedactionMode::pixelate, QRectF(40, 40, 48, 48));
    blocks.anchoredTo = host.id;
    blocks.blurRadius = 48;
    blocks.cornerRadius = 0;
    QImage image = renderCanvasImage({host, over, blocks}, settings, 2);
    EXPECT_TRUE(looksLike(at(image, 64, 64), QColor(Qt::red), 2));

    blocks.position = QPointF(104, 64); // half off the host, over the canvas
    image = renderCanvasImage({host, over, blocks}, settings, 2);
    // On the canvas grid: the block from 96 to 144 holds 14 points of the host and the canvas.
    EXPECT_TRUE(looksLike(at(image, 104, 64), QColor(96, 64, 114), 6));

    blocks.position = QPointF(64, 64);
    host.isHidden = true;
    image = renderCanvasImage({host, over, blocks}, settings, 2);
    // The block from 48 to 96 holds the green element and the canvas; nothing of the hidden host.
    EXPECT_TRUE(looksLike(at(image, 64, 64), QColor(18, 154, 98), 6));
}

TEST(Redaction, HiddenOrOutsideTheListDrawsNothingAndOnlyASolidBlockIgnoresOpacity) {
    const CanvasSettings settings = redactionCanvas();
    const QList<CanvasElement> elements = {redaction(RedactionMode::block, QRectF(20, 20, 60, 40))};
    const auto painted = [&](const CanvasElement& item, int index) {
        QImage image = clearPicture(settings.size, 1);
        QPainter painter(&image);
        paintRedaction(painter, item, elements, index, settings, 1);
        return image;
    };
    EXPECT_EQ(at(painted(elements[0], 0), 50, 40), QColor(20, 20, 20));
    EXPECT_EQ(at(painted(elements[0], 1), 50, 40).alpha(), 0);  // a list that does not hold the index
    EXPECT_EQ(at(painted(elements[0], -1), 50, 40).alpha(), 0); // (the pairing broken by a caller)
    CanvasElement hidden = elements[0];
    hidden.isHidden = true;
    EXPECT_EQ(at(painted(hidden, 0), 50, 40).alpha(), 0);
    // A solid block hides what it covers whatever its opacity and colour say; other modes fade.
    CanvasElement faded = elements[0];
    faded.opacity = 0.3;
    faded.color = QColor(20, 20, 20, 60);
    EXPECT_EQ(at(painted(faded, 0), 50, 40), QColor(20, 20, 20));
    faded.redaction = RedactionMode::pixelate;
    faded.opacity = 0.5;
    EXPECT_NEAR(at(painted(faded, 0), 50, 40).alpha(), 128, 2);
    faded.opacity = std::nan(""); // from a damaged file: hides fully rather than not at all
    EXPECT_EQ(at(painted(faded, 0), 50, 40).alpha(), 255);

    // The editor paints at its zoom from the document's own lists.
    QImage zoomed = clearPicture(settings.size * 2, 1);
    QPainter painter(&zoomed);
    paintRedaction(painter, elements[0], elements, 0, settings, 2);
    painter.end();
    EXPECT_EQ(at(zoomed, 150, 110).alpha(), 255);
    EXPECT_EQ(at(zoomed, 41, 41).alpha(), 0);
}

TEST(RedactionCovering, ALaterRedactionShowsTheEarlierOnesNotWhatTheyHide) {
    // A black-out, then a blur or pixelation over a wider area: where they overlap the later one is
    // made from the black-out, never from the white secret beneath it.
    const CanvasSettings settings = redactionCanvas();
    QImage white(100, 60, QImage::Format_RGB32);
    white.fill(Qt::white);
    const CanvasElement secretPicture = picture(white, QRectF(0, 0, 200, 120));
    CanvasElement blackOut = redaction(RedactionMode::block, QRectF(40, 30, 120, 60));
    blackOut.color = Qt::black;
    blackOut.cornerRadius = 0;
    for (const RedactionMode mode : {RedactionMode::blur, RedactionMode::pixelate}) {
        CanvasElement wider = redaction(mode, QRectF(20, 20, 160, 80));
        wider.blurRadius = 4;
        for (const double scale : {1.0, 2.0}) {
            const QImage image = renderCanvasImage({secretPicture, blackOut, wider}, settings, scale);
            EXPECT_LT(qGray(at(image, 100, 60).rgb()), 40) << rawValue(mode).toStdString() << " at " << scale;
        }
    }
}

TEST(RedactionCache, ReusesPicturesUntilWhatLiesBeneathChanges) {
    RedactionRenderCache& cache = RedactionRenderCache::shared();
    cache.purge();
    const CanvasSettings settings = redactionCanvas();
    QImage red(100, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    CanvasElement under = picture(red, QRectF(0, 0, 200, 120));
    const CanvasElement blur = redaction(RedactionMode::blur, QRectF(50, 30, 100, 60));
    EXPECT_TRUE(looksLike(at(renderCanvasImage({under, blur}, settings, 1), 100, 60), QColor(Qt::red), 2));
    EXPECT_EQ(cache.count(), 1);
    renderCanvasImage({under, blur}, settings, 1);
    EXPECT_EQ(cache.count(), 1);

    QImage blue(100, 100, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    under.kind = CanvasElementKind::ofImage(blue);
    EXPECT_TRUE(looksLike(at(renderCanvasImage({under, blur}, settings, 1), 100, 60), QColor(Qt::blue), 2));
    EXPECT_EQ(cache.count(), 1); // the stale picture was replaced
    renderCanvasImage({under, blur}, settings, 2);
    EXPECT_EQ(cache.count(), 2); // another density
    MemoryPressureWatch::shared().purge(false);
    EXPECT_EQ(cache.count(), 0);
}

TEST(Redaction, MatchesItsGoldenPictures) {
    const CanvasSettings settings = redactionCanvas(CanvasBackground::solid, QSizeF(120, 72));
    const CanvasElement shot =
        picture(EveryKindCanvas::screenshot(QSize(120, 72), QColor(255, 59, 48)), QRectF(0, 0, 120, 72));
    for (const RedactionMode mode : {RedactionMode::blur, RedactionMode::pixelate, RedactionMode::block}) {
        CanvasElement item = redaction(mode, QRectF(14, 14, 92, 44));
        item.blurRadius = 6;
        EXPECT_TRUE(matchesGolden(renderCanvasImage({shot, item}, settings, 2),
                                  QStringLiteral("rendering/redaction_%1").arg(rawValue(mode)), {4, 20}));
    }
}

TEST(RedactionCopy, APictureCopiedForOtherProgramsHasItsRedactionsDrawnIn) {
    CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
    FakeClipboard clipboard;
    Clipboard::setShared(&clipboard);
    QImage white(80, 80, QImage::Format_RGB32);
    white.fill(Qt::white);
    white.setDevicePixelRatio(2);
    CanvasDocument document;
    CanvasElement shot = picture(white, QRectF(60, 60, 40, 40));
    CanvasElement cover = redaction(RedactionMode::block, QRectF(40, 40, 40, 80));
    cover.cornerRadius = 0;
    document.setElements({shot, cover});
    document.selectOnly(shot.id);
    document.copySelection();
    Clipboard::setShared(nullptr);

    const QImage shared = clipboard.read().image;
    ASSERT_EQ(shared.size(), QSize(80, 80));
    EXPECT_LT(qGray(shared.pixel(10, 40)), 60) << "under the redaction";
    EXPECT_EQ(qGray(shared.pixel(70, 40)), 255) << "beside it";
}
