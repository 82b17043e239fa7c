#include "Document/Document/CanvasDocument.h"
#include "Editor/GreyPicture.h"
#include "Editor/Pointer/CanvasGesture.h"
#include "Editor/View/CanvasExpansionSuggestion.h"
#include "Editor/View/CanvasReadout.h"
#include "support/WaitingAssertions.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A canvas with one picture, and the picture pushed past the canvas's right edge.
struct OverflowingCanvas {
    OverflowingCanvas() {
        picture = document.addImageAndFit(greyPicture(400, 300));
        document.updateElement(
            picture, [this](CanvasElement& e) { e.position.setX(document.settings().size.width()); });
    }
    CanvasDocument document;
    QUuid picture;
};

} // namespace

TEST(CanvasExpansionSuggestion, ShowsWhileRaisedAndOverflowingUntilItsTimeOrTheOverflowEnds) {
    OverflowingCanvas canvas;
    CanvasDocument& document = canvas.document;
    CanvasExpansionSuggestion suggestion(document, 300ms);
    QSignalSpy changes(&suggestion, &CanvasExpansionSuggestion::shownChanged);
    EXPECT_FALSE(suggestion.isShown()) << "content sticking out alone raises nothing";

    document.setShowsCanvasExpansionSuggestion(true);
    EXPECT_TRUE(suggestion.isShown());
    ASSERT_EVENTUALLY(!document.showsCanvasExpansionSuggestion());
    EXPECT_FALSE(suggestion.isShown());
    EXPECT_EQ(changes.size(), 2);

    // Brought back inside: taken back at once.
    document.setShowsCanvasExpansionSuggestion(true);
    ASSERT_TRUE(suggestion.isShown());
    document.updateElement(canvas.picture, [&](CanvasElement& e) { e.position = document.canvasCenter(); });
    EXPECT_FALSE(suggestion.isShown());
    EXPECT_FALSE(document.showsCanvasExpansionSuggestion());

    // A raised flag with nothing sticking out shows nothing.
    document.setShowsCanvasExpansionSuggestion(true);
    EXPECT_FALSE(suggestion.isShown());
}

TEST(CanvasExpansionSuggestion, ExpandGrowsTheCanvasAsOneStepAndDismissOnlyHides) {
    OverflowingCanvas canvas;
    CanvasDocument& document = canvas.document;
    CanvasExpansionSuggestion suggestion(document);
    const QSizeF before = document.settings().size;

    document.setShowsCanvasExpansionSuggestion(true);
    suggestion.dismiss();
    EXPECT_FALSE(suggestion.isShown());
    EXPECT_EQ(document.settings().size, before);

    document.setShowsCanvasExpansionSuggestion(true);
    suggestion.expand();
    EXPECT_FALSE(suggestion.isShown());
    EXPECT_FALSE(document.contentOverflowsCanvas());
    EXPECT_GT(document.settings().size.width(), before.width());
    EXPECT_EQ(document.undoStack().last().name, QStringLiteral("Expand Canvas"));
    EXPECT_GT(document.canvasExtension().right, 0);

    // The next drag counts the canvas's growth afresh.
    CanvasGesture gesture(document, CanvasReadout::shared());
    gesture.begin(document.canvasCenter(), Qt::NoModifier);
    gesture.end(document.canvasCenter(), Qt::NoModifier, 1);
    EXPECT_EQ(document.canvasExtension().right, 0);
}
