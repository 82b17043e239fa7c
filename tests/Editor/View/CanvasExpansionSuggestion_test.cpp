/*
 * The tests cover an offer to enlarge the canvas when content sticks out of it. The document holds
 * a flag that raises the offer, and CanvasExpansionSuggestion watches the document and shows
 * itself while the flag is up and something overflows. Timing out or bringing the content back
 * inside lowers the flag again. The last test reaches the offer through typing, where ending the
 * edit raises it rather than the test.
 */
#include "Document/Document/CanvasDocument.h"
#include "Editor/GreyPicture.h"
#include "Editor/Pointer/CanvasGesture.h"
#include "Editor/Text/InlineTextSession.h"
#include "Editor/View/CanvasExpansionSuggestion.h"
#include "Editor/View/CanvasReadout.h"
#include "support/WaitingAssertions.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A canvas with one picture, and the picture pushed past the canvas's right edge.
struct OverflowingCanvas {
    OverflowingCanvas() {
        picture = document.addImageAndFit(greyPicture(400, 300));
        // The x position is set to the canvas width, so part of the picture lies beyond the right
        // edge. This alone does not raise the offer; a test has to set the flag itself.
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
    // A short time is passed in so that the test can wait for the offer to run out.
    CanvasExpansionSuggestion suggestion(document, 300ms);
    QSignalSpy changes(&suggestion, &CanvasExpansionSuggestion::shownChanged);
    EXPECT_FALSE(suggestion.isShown()) << "content sticking out alone raises nothing";

    document.setShowsCanvasExpansionSuggestion(true);
    EXPECT_TRUE(suggestion.isShown());
    ASSERT_EVENTUALLY(!document.showsCanvasExpansionSuggestion());
    EXPECT_FALSE(suggestion.isShown());
    // One change for appearing and one for going away; the raising and the timeout must not signal
    // twice.
    EXPECT_EQ(changes.size(), 2);

    // Brought back inside: taken back at once.
    document.setShowsCanvasExpansionSuggestion(true);
    ASSERT_TRUE(suggestion.isShown());
    // The checks follow directly, with no waiting, so the offer has to be withdrawn during the
    // update itself and not by its timer.
    document.updateElement(canvas.picture, [&](CanvasElement& e) { e.position = document.canvasCenter(); });
    EXPECT_FALSE(suggestion.isShown());
    EXPECT_FALSE(document.showsCanvasExpansionSuggestion());

    // A raised flag with nothing sticking out shows nothing.
    document.setShowsCanvasExpansionSuggestion(true);
    // The flag is up here, yet nothing is shown: isShown needs the overflow too, so it cannot be
    // replaced by reading the flag.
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

    // The picture still sticks out after dismissing, so raising the flag again is enough to bring
    // the offer back.
    document.setShowsCanvasExpansionSuggestion(true);
    suggestion.expand();
    EXPECT_FALSE(suggestion.isShown());
    EXPECT_FALSE(document.contentOverflowsCanvas());
    EXPECT_GT(document.settings().size.width(), before.width());
    EXPECT_EQ(document.undoStack().last().name, QStringLiteral("Expand Canvas"));
    // The document keeps how far the canvas has grown on each side, and this must be above zero
    // here for the reset below to prove anything.
    EXPECT_GT(document.canvasExtension().right, 0);

    // The next drag counts the canvas's growth afresh.
    CanvasGesture gesture(document, CanvasReadout::shared());
    // A press and release on one spot, without a move, is enough to set the growth back to zero.
    gesture.begin(document.canvasCenter(), Qt::NoModifier);
    gesture.end(document.canvasCenter(), Qt::NoModifier, 1);
    EXPECT_EQ(document.canvasExtension().right, 0);
}

// A note typed near the right edge runs past it while it is typed; once typing ends the canvas cuts
// it, so the canvas is offered the room, as after a drag. The note stays as it was typed.
TEST(CanvasExpansionSuggestion, ANoteTypedPastTheEdgeIsOfferedRoomWhenTypingEnds) {
    // The cases differ in whether the text passes the edge and whether the canvas has room to
    // grow. From x = 1150 on a 1280 wide canvas there are 130 units left, too few for the
    // sentence, while from 300 there are 980. The blank note sits near the edge but is gone once
    // editing ends, and the 8000 wide canvas gets no offer although its note starts 50 units from
    // the edge.
    const struct {
        const char* name;
        double canvasWidth;
        double x; // where the note is placed; it grows to the right from there
        QString typed;
        bool endedByAClickElsewhere;
        bool offered;
    } cases[] = {
        {"past the right edge, Escape", 1280, 1150, QStringLiteral("Click here to save"), false, true},
        {"past the right edge, a click elsewhere", 1280, 1150, QStringLiteral("Click here to save"), true,
         true},
        {"inside the canvas", 1280, 300, QStringLiteral("Click here to save"), false, false},
        {"left blank, so removed", 1280, 1250, QStringLiteral("   "), false, false},
        {"on a canvas at its widest", 8000, 7950, QStringLiteral("Click here to save"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasDocument document;
        CanvasSettings settings = document.settings();
        settings.size = QSizeF(c.canvasWidth, 800);
        document.setSettings(settings);
        CanvasExpansionSuggestion suggestion(document);
        const QUuid id = document.addText(QString(), QPointF(c.x, 400), true);
        {
            InlineTextSession session(document, id);
            for (const QChar character : c.typed) {
                session.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character));
            }
            EXPECT_FALSE(suggestion.isShown()) << "nothing is offered while the note is typed";
            // A copy taken before the edit ends, so the comparison below covers the whole element,
            // its size and position included, and not just its text.
            const std::optional<CanvasElement> typed = document.element(id);
            if (c.endedByAClickElsewhere) {
                CanvasGesture gesture(document, CanvasReadout::shared());
                // The point (20, 20) is far from the note at y = 400, so the press lands outside
                // it and ends the edit while the session still exists.
                gesture.begin(QPointF(20, 20), Qt::NoModifier);
                gesture.end(QPointF(20, 20), Qt::NoModifier, 1);
            } else {
                session.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            }
            EXPECT_FALSE(document.editingTextID());
            // A note of nothing but spaces is expected to be removed from the document, so its
            // lookup gives no element.
            EXPECT_EQ(document.element(id), c.typed.trimmed().isEmpty() ? std::nullopt : typed)
                << "ending the edit leaves the note as typed";
        }
        // Checked after the session is destroyed, so the offer must outlast the session that led
        // to it.
        EXPECT_EQ(suggestion.isShown(), c.offered);
        EXPECT_EQ(document.showsCanvasExpansionSuggestion(), c.offered);
        if (c.offered) {
            suggestion.expand();
            EXPECT_FALSE(document.contentOverflowsCanvas()) << "the canvas grew around the whole note";
        }
    }
}
