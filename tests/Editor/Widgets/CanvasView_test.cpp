/*
 * Moves one element of an overlapping scene in steps and then pans, comparing the frame of a
 * long-lived view each time with that of a view built on the spot. Both views draw the same
 * document through the same viewport and intake, so a difference points to what the long-lived
 * view kept from its earlier frames.
 */
#include "Document/CanvasDocument.h"
#include "Editor/EditorViewport.h"
#include "Editor/PictureIntake.h"
#include "Editor/Widgets/CanvasView.h"
#include "support/GoldenImage.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage picture(QColor color) {
    QImage image(300, 180, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    QPainter painter(&image);
    // The white block breaks up the flat fill, so a picture drawn at the wrong offset also differs
    // inside its area, not just along its edges.
    painter.fillRect(20, 20, 120, 60, Qt::white);
    return image;
}

// The view as a fresh one, with nothing kept from earlier frames, draws the document.
QImage freshFrame(CanvasDocument& document, EditorViewport& viewport, PictureIntake& intake) {
    CanvasView view(document, viewport, intake);
    view.resize(900, 600);
    return view.grab().toImage();
}

TEST(CanvasView, DraggingOneElementDrawsWhatAFullPaintDraws) {
    CanvasDocument document;
    document.addImage(picture(Qt::darkBlue), QPointF(300, 300));
    const QUuid middle = document.addImage(picture(Qt::darkGreen), QPointF(500, 380));
    document.addText(QStringLiteral("Over it"), QPointF(520, 400), false);
    document.addDrawnElement(EditorTool::rectangle, QPointF(450, 300), QPointF(700, 500));
    document.setSelectedIDs({});
    EditorViewport viewport(document);
    PictureIntake intake(document);
    CanvasView view(document, viewport, intake);
    view.resize(900, 600);
    viewport.setViewportSize(QSizeF(900, 600));
    // This paints a whole frame before anything moves; without it the grab of step 1 would itself
    // be a first paint and would test nothing kept.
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

} // namespace
