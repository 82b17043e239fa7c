/*
 * Renders one sample canvas at several scales and judges the pixels. One test compares each render
 * with a stored golden picture. The other renders the canvas with two opposite secrets, with and
 * without its blur elements, and compares the pairs inside each redaction: the bare pair must
 * differ and the redacted pair must match.
 */
#include "EveryKindCanvas.h"
#include "Rendering/CanvasRenderer.h"
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

namespace {

const double scales[] = {1, 2, 4};

QImage render(double scale, bool invertedSecret = false) {
    return renderCanvasImage(EveryKindCanvas::elements(invertedSecret), EveryKindCanvas::settings(), scale);
}

// The largest channel difference between two renders inside a canvas rectangle.
int largestDifference(const QImage& a, const QImage& b, const QRectF& area) {
    // Canvas coordinates become pixels through the ratio of the first image, so both images must
    // have been rendered at the same scale.
    const double scale = a.devicePixelRatio();
    const QRect pixels = QRectF(area.topLeft() * scale, area.size() * scale).toAlignedRect();
    int largest = 0;
    // QRect::bottom() and right() name the last pixel inside the rectangle, hence <=.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            // Keeping the maximum rather than an average lets a single leaking pixel fail the
            // test.
            largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
}

TEST(EveryKindCanvas, MatchesItsGoldenPictureAtEachScale) {
    for (double scale : scales) {
        const QImage image = render(scale);
        EXPECT_EQ(image.size(), QSize(480, 360) * scale);
        EXPECT_TRUE(matchesGolden(image, QStringLiteral("rendering/every_kind_%1x").arg(scale), {3, 40}));
    }
}

TEST(EveryKindCanvas, RedactionsHideWhatLiesBeneathInEveryExport) {
    // Two canvases whose secrets are opposite stripe patterns render the same inside every redaction.
    QList<CanvasElement> unredacted = EveryKindCanvas::elements();
    // Dropping the blur elements gives a control: if the secrets did not differ under a box, the
    // redacted comparison would pass without proving anything.
    unredacted.removeIf([](const CanvasElement& e) { return e.isKind(CanvasElementKind::Type::blur); });
    QList<CanvasElement> unredactedInverted = EveryKindCanvas::elements(true);
    unredactedInverted.removeIf(
        [](const CanvasElement& e) { return e.isKind(CanvasElementKind::Type::blur); });
    for (double scale : scales) {
        const QImage plain = render(scale);
        const QImage inverted = render(scale, true);
        const QImage bare = renderCanvasImage(unredacted, EveryKindCanvas::settings(), scale);
        const QImage bareInverted = renderCanvasImage(unredactedInverted, EveryKindCanvas::settings(), scale);
        for (const QRectF& box : EveryKindCanvas::redactionRects()) {
            // The redaction's rounded shape, less its antialiased edge: a cross of two rectangles.
            const double r = EveryKindCanvas::redactionCornerRadius;
            // For a 100 by 40 box and r = 6 these are 88 by 38 and 98 by 28, which together miss
            // only the corner squares and a one-point rim.
            for (const QRectF& inside : {box.adjusted(r, 1, -r, -1), box.adjusted(1, r, -1, -r)}) {
                // Without the redaction the secret shows...
                EXPECT_GT(largestDifference(bare, bareInverted, inside), 200) << scale;
                // ...with it, nothing of it does.
                EXPECT_LE(largestDifference(plain, inverted, inside), 3) << scale << " " << box.x();
            }
        }
    }
}

} // namespace
