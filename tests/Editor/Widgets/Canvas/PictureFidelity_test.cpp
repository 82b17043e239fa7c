#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Rendering/CanvasRenderer.h"
#include "support/WaitingAssertions.h"

#include <QImageReader>
#include <QSignalSpy>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The picture kinds of tests/pictures (see make-pictures.sh there): four flat panels of 120 by 80.
const char* const pictureKinds[] = {
    "palette-1bit-gamma.png",
    "palette-2bit-gamma.png",
    "palette-4bit-gamma.png",
    "palette-8bit-gamma.png",
    "palette-8bit-plain.png",
    "palette-8bit-transparent.png",
    "grey-8bit.png",
    "rgb-8bit.png",
    "rgb-16bit.png",
    "rgba-8bit.png",
    "photo.jpg",
};
// A flat spot in each panel: the middle of the first three, above the text in the fourth.
const QPoint panelSpots[] = {{60, 40}, {180, 40}, {60, 120}, {200, 92}};

QString picturePath(const char* name) {
    return QStringLiteral(VISTROLA_TEST_SOURCE_DIR "/pictures/") + QString::fromLatin1(name);
}

int largestChannelDifference(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// How far the pixels of a 5-by-5 block around `centre` stray from `expected` at most: scaling may
// blend neighbours at a panel's edge, never within it.
int worstStrayAround(const QImage& shown, QPointF centre, QRgb expected) {
    int worst = 0;
    const QPoint middle = centre.toPoint();
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            worst = std::max(worst, largestChannelDifference(shown.pixel(middle + QPoint(dx, dy)), expected));
        }
    }
    return worst;
}

// Where a pixel of the picture element lies on the canvas, in canvas points.
QPointF canvasPointOf(const CanvasElement& picture, QPoint pixel) {
    const QSizeF scale(picture.size.width() / picture.kind.image.width(),
                       picture.size.height() / picture.kind.image.height());
    const QPointF local((pixel.x() + 0.5) * scale.width(), (pixel.y() + 0.5) * scale.height());
    return localToCanvasTransform(picture.position, picture.size, picture.rotation).map(local);
}

} // namespace

TEST(PictureFidelity, EveryKindOfPictureShowsItsOwnPixelsOnScreenAtEveryZoomAndInExports) {
    for (const char* kind : pictureKinds) {
        SCOPED_TRACE(kind);
        // The truth: the file's own pixels as the decoder gives them.
        const QImage truth = QImageReader(picturePath(kind)).read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(truth.isNull());

        CanvasDocument document;
        EditorViewport viewport(document);
        PictureIntake intake(document);
        CanvasView view(document, viewport, intake);
        view.resize(900, 600);
        viewport.setViewportSize(QSizeF(900, 600));
        QSignalSpy settled(&intake, &PictureIntake::settled);
        intake.takeFiles({picturePath(kind)});
        ASSERT_TRUE(settled.wait(stateBoundMs));
        ASSERT_EQ(document.elements().size(), 1);
        const CanvasElement picture = document.elements().first();
        document.setSelectedIDs({});

        const QImage exported = renderCanvasImage(document.elements(), document.settings(), 1);
        // Shrunk by more than half (a screenshot in a small window), near its size, and enlarged.
        for (const double zoom : {0.3, 0.45, 1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom);
            document.setZoom(zoom);
            const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            for (const QPoint centre : panelSpots) {
                const QRgb expected = truth.pixel(centre);
                if (qAlpha(expected) != 255) {
                    continue;
                }
                const QPointF onCanvas = canvasPointOf(picture, centre);
                EXPECT_LE(worstStrayAround(shown, view.canvasRect().topLeft() + onCanvas * zoom, expected), 2)
                    << "panel at " << centre.x() << "," << centre.y();
                if (zoom == 1.0) {
                    EXPECT_LE(worstStrayAround(exported, onCanvas, expected), 2)
                        << "exported panel at " << centre.x() << "," << centre.y();
                }
            }
        }
    }
}
