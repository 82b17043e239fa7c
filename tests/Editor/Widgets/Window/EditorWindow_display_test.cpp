/*
 * Tests the editor window as a person uses it: real keys, clicks and drags are sent by xdotool
 * through the X server, and the tests read the document, the widgets and the pixels that result.
 * Input arrives asynchronously, so a step that should change something is followed by a wait for
 * that change, and several steps that should change nothing first let the sent input be handled.
 * The fixture shows the window and gives it the keyboard before each test, since keys go to
 * whichever window has the focus. The window starts on its start screen and switches to the
 * workspace once the canvas has content.
 */
#include "Analysis/Text/DrawnText.h"
#include "Analysis/Text/TextRecognizer.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/PictureCodec.h"
#include "Editor/Commands/EditorActions.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Editor/Widgets/Canvas/InlineTextEditor.h"
#include "Editor/Widgets/Onboarding/StartScreen.h"
#include "Editor/Widgets/Popovers/BackgroundPopover.h"
#include "Editor/Widgets/Window/EditorActionBinder.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Window/EditorWindowRecognition.h"
#include "Editor/Widgets/Window/InspectorColumn.h"
#include "Editor/Widgets/Workspace/FloatingControls.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "Platform/Preferences.h"
#include "Rendering/CanvasRenderer.h"
#include "support/ProgramUnderTest.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs xdotool against the test's X server while the window keeps handling its events.
void xdotool(const QStringList& arguments) {
    runXToolAnswering(QStringLiteral("xdotool"), arguments);
}

void moveMouse(QPoint global) {
    // With --sync the call returns after the pointer has moved, so a button pressed next is
    // pressed at the new place.
    xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
}

// One call moves and clicks in order: a synced move to where the pointer already is would wait
// until xdotool gives up.
void click(QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
}

QString writePicture(const QTemporaryDir& folder, const QString& name) {
    QImage image(640, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 120, 200));
    const QString path = folder.filePath(name);
    // The file is flushed and closed when it goes out of scope, so it is complete on disk by the
    // time the caller has the path.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(encodePng(image));
    return path;
}

QString writeText(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("not a picture\n");
    return path;
}

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This state is shared by the whole process, so a background popover left on by an earlier
        // test is switched off before the window appears.
        CanvasChromeState::shared().setShowBackground(false);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, stateBoundMs));
        // Keys sent by xdotool go to the window that holds the X input focus, and a test display
        // may have no window manager to hand it over. The window is exposed first, because focus
        // can't be given to a window that is not on the screen.
        xdotool({"windowfocus", "--sync", QString::number(window.winId())});
        ASSERT_EVENTUALLY(window.isActiveWindow());
    }

    // Tells which of the two pages is showing: the start screen or the workspace.
    QWidget* page() const { return window.findChild<QStackedWidget*>()->currentWidget(); }
    QLabel* notice() const { return window.findChild<QLabel*>(QStringLiteral("vistrola.notice")); }

    void addPicture() {
        // The file is taken in asynchronously, so the wait is part of adding it. It waits for
        // exactly one element and therefore needs an empty canvas to start from.
        window.pictureIntake().takeFiles({writePicture(folder, QStringLiteral("shot.png"))});
        ASSERT_EVENTUALLY_EQ(document.elements().size(), 1);
    }

    QTemporaryDir folder{testScratchFolder() + QStringLiteral("/window-XXXXXX")};
    CanvasDocument document;
    EditorWindow window{document};
};

TEST_F(EditorWindowTest, StartScreenGivesWayToTheFittedCanvas) {
    EXPECT_EQ(page(), &window.startScreen());
    addPicture();
    EXPECT_EQ(page(), &window.workspace());
    // The fit zoom has no value until the viewport knows its size, so it must be waited for before
    // it is dereferenced.
    ASSERT_EVENTUALLY(window.viewport().fitZoom().has_value());
    EXPECT_DOUBLE_EQ(document.zoom(), *window.viewport().fitZoom());
    // The button is for getting back to the fitted view, so it stays hidden while the canvas is
    // already fitted; the zoom test sees it appear.
    EXPECT_FALSE(window.workspace().floatingControls().fitButton()->isVisible());
}

// A capture started from the start screen lands in this canvas ("Add to This Canvas"), not where
// the capture keys send it; while a capture runs the tiles take no clicks.
TEST_F(EditorWindowTest, TheStartScreensCaptureTilesAddToThisCanvasAndRestDuringACapture) {
    QStringList ran;
    // Both routes write to one list, so a tile that ran the capture key's command would leave
    // "key" in it and fail the comparison.
    window.commands().setHandler(ShortcutAction::captureArea, [&ran] { ran.append(QStringLiteral("key")); });
    window.editorActions().setHandler(QStringLiteral("capture.addArea"),
                                      [&ran] { ran.append(QStringLiteral("capture.addArea")); });
    auto* tile =
        window.startScreen().findChild<QAbstractButton*>(QStringLiteral("vistrola.start.capturearea"));
    ASSERT_NE(tile, nullptr);
    click(tile);
    ASSERT_EVENTUALLY(!ran.isEmpty());
    EXPECT_EQ(ran, QStringList{QStringLiteral("capture.addArea")});

    document.setIsCapturing(true);
    click(tile);
    // A click that should do nothing gives no change to wait for. The input is handled first, so
    // that the count below is read after the click arrived and not before.
    handleInputSentSoFar();
    EXPECT_EQ(ran.size(), 1);
    document.setIsCapturing(false);
}

TEST_F(EditorWindowTest, PasteKeyPlacesPictureFilesAndRefusesOthers) {
    // The clipboard takes ownership of the data, so it is made with new, not deleted here, and
    // made afresh for the second paste.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(writeText(folder))});
    QApplication::clipboard()->setMimeData(data);
    xdotool({"key", "ctrl+v"});
    ASSERT_EVENTUALLY(notice()->isVisible());
    EXPECT_TRUE(notice()->text().contains(QStringLiteral("notes.txt")));
    EXPECT_TRUE(document.elements().isEmpty());
    // A second notice while the first shows is added below it, once.
    window.showNotice(QStringLiteral("Your last session was kept."));
    window.showNotice(QStringLiteral("Your last session was kept."));
    // One line break means two lines, the refused file and the session message, although the
    // latter was asked for twice.
    EXPECT_EQ(notice()->text().count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(notice()->text().contains(QStringLiteral("notes.txt")));

    data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(writePicture(folder, QStringLiteral("pasted.png")))});
    QApplication::clipboard()->setMimeData(data);
    xdotool({"key", "ctrl+v"});
    ASSERT_EVENTUALLY_EQ(document.elements().size(), 1);
}

TEST_F(EditorWindowTest, DroppedPicturesArePlacedAndOtherFilesRefused) {
    // A drop reaches a widget only after it took the drag's entry, as in a real drag.
    const auto drop = [](QWidget* target, const QList<QUrl>& urls) {
        // The events are sent and handled before sendEvent returns, so the data can live on the
        // stack.
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(target->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent event(QPointF(target->rect().center()), Qt::CopyAction, &data, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    drop(&window.startScreen(), {QUrl::fromLocalFile(writeText(folder))});
    ASSERT_EVENTUALLY(notice()->isVisible());
    EXPECT_TRUE(notice()->text().contains(QStringLiteral("notes.txt")));
    EXPECT_TRUE(document.elements().isEmpty());
    // A second notice while the first shows is added below it, once.
    window.showNotice(QStringLiteral("Your last session was kept."));
    window.showNotice(QStringLiteral("Your last session was kept."));
    EXPECT_EQ(notice()->text().count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(notice()->text().contains(QStringLiteral("notes.txt")));
    // A link to another host is no local file. It is refused like the text file, and the notice
    // names it.
    drop(&window.startScreen(), {QUrl(QStringLiteral("https://example.com/a.png"))});
    ASSERT_EVENTUALLY(notice()->text().contains(QStringLiteral("example.com")));
    drop(&window.startScreen(), {QUrl::fromLocalFile(writePicture(folder, QStringLiteral("a.png")))});
    ASSERT_EVENTUALLY_EQ(document.elements().size(), 1);
    // The first picture has replaced the start screen by now, so this drop goes to the canvas
    // itself, which has to accept files too.
    drop(&window.workspace().canvasView(),
         {QUrl::fromLocalFile(writePicture(folder, QStringLiteral("b.png")))});
    ASSERT_EVENTUALLY_EQ(document.elements().size(), 2);
}

TEST_F(EditorWindowTest, CtrlWheelZoomsAboutThePointerAndZoomKeysAboutTheCentre) {
    addPicture();
    CanvasView& canvas = window.workspace().canvasView();
    const QSizeF viewportSize = window.viewport().viewportSize();
    // A third of the way in from the left and top lies well off the centre, so a zoom about the
    // centre would visibly shift the point under the pointer and fail the test.
    const QPoint pointer(canvas.width() / 3, canvas.height() / 3);
    const QPointF under = document.canvasPoint(pointer, viewportSize);
    const double zoom = document.zoom();
    moveMouse(canvas.mapToGlobal(pointer));
    // Button 4 is one notch of the wheel upwards in X. Ctrl goes down and up within the same call,
    // so it is not left held for the keys that follow.
    xdotool({"keydown", "ctrl", "click", "4", "keyup", "ctrl"});
    ASSERT_EVENTUALLY(document.zoom() > zoom);
    // A notch multiplies the zoom by 1.12 and the key below by 1.2: from 0.5 it would go to 0.56
    // and then to 0.672.
    EXPECT_NEAR(document.zoom(), zoom * 1.12, 1e-9);
    const QPointF stays = document.canvasPoint(pointer, viewportSize);
    EXPECT_NEAR(stays.x(), under.x(), 1e-6);
    EXPECT_NEAR(stays.y(), under.y(), 1e-6);

    const QPointF centre(viewportSize.width() / 2, viewportSize.height() / 2);
    const QPointF underCentre = document.canvasPoint(centre, viewportSize);
    // Read again after the wheel step, since the key multiplies the zoom that is current by then.
    const double before = document.zoom();
    xdotool({"key", "ctrl+equal"});
    ASSERT_EVENTUALLY(document.zoom() > before);
    EXPECT_NEAR(document.zoom(), before * 1.2, 1e-9);
    EXPECT_NEAR(document.canvasPoint(centre, viewportSize).x(), underCentre.x(), 1e-6);
    EXPECT_TRUE(window.workspace().floatingControls().fitButton()->isVisible());
}

TEST_F(EditorWindowTest, BackgroundButtonOpensAndClosesItsPopover) {
    addPicture();
    auto* content = new QLabel(QStringLiteral("Gallery"));
    window.backgroundPopover().setContent(content);
    QToolButton* button = window.workspace().floatingControls().backgroundButton();
    click(button);
    ASSERT_EVENTUALLY(window.backgroundPopover().isVisible());
    // The popover and the shared state have to agree after every way of opening and closing it:
    // button, key and Escape.
    EXPECT_TRUE(CanvasChromeState::shared().showBackground());
    EXPECT_EQ(window.backgroundPopover().content(), content);
    click(button);
    ASSERT_EVENTUALLY(!window.backgroundPopover().isVisible());
    EXPECT_FALSE(CanvasChromeState::shared().showBackground());
    xdotool({"key", "b"});
    ASSERT_EVENTUALLY(window.backgroundPopover().isVisible());
    // Undo and redo reach the document while the popover holds the keyboard.
    xdotool({"key", "ctrl+z"});
    // Adding the picture was the last recorded step, so undo empties the canvas and redo brings
    // the picture back.
    ASSERT_EVENTUALLY(document.elements().isEmpty());
    xdotool({"key", "ctrl+shift+z"});
    ASSERT_EVENTUALLY_EQ(document.elements().size(), 1);
    xdotool({"key", "Escape"});
    ASSERT_EVENTUALLY(!window.backgroundPopover().isVisible());
    EXPECT_FALSE(CanvasChromeState::shared().showBackground());
}

TEST_F(EditorWindowTest, BackgroundAndCanvasSizeKeysWaitForACanvasAndCloseThePopover) {
    CanvasChromeState& chrome = CanvasChromeState::shared();
    // The requests are a running count in shared state that other tests may have raised, so the
    // test compares with the value found here and not with zero.
    const qint64 requests = chrome.canvasSizeRequest();
    // The start screen shows no canvas to edit.
    xdotool({"key", "b"});
    xdotool({"key", "ctrl+alt+r"});
    // Neither key may have an effect, so the input is let through before the unchanged state means
    // anything.
    handleInputSentSoFar();
    EXPECT_FALSE(chrome.showBackground());
    EXPECT_EQ(chrome.canvasSizeRequest(), requests);

    addPicture();
    xdotool({"key", "b"});
    ASSERT_EVENTUALLY(window.backgroundPopover().isVisible());
    xdotool({"key", "b"});
    ASSERT_EVENTUALLY(!window.backgroundPopover().isVisible());
    xdotool({"key", "b"});
    ASSERT_EVENTUALLY(window.backgroundPopover().isVisible());
    // The popover is open at this point, so this one key has to do two things: close it and ask
    // for the canvas size once.
    xdotool({"key", "ctrl+alt+r"});
    ASSERT_EVENTUALLY(!window.backgroundPopover().isVisible());
    EXPECT_EQ(chrome.canvasSizeRequest(), requests + 1);
}

TEST_F(EditorWindowTest, TheBackgroundPopoverStaysInsideASmallWindowAndScrolls) {
    // The window's own minimum could otherwise keep it from shrinking to the size the test needs.
    window.setMinimumSize(0, 0);
    window.resize(700, 500);
    ASSERT_EVENTUALLY(window.height() == 500);
    addPicture();
    auto* content = new QLabel(QStringLiteral("A tall gallery"));
    // At 900 the content is taller than the whole window of 500, so the popover can't show it all
    // and has to limit its height and scroll.
    content->setMinimumHeight(900);
    window.backgroundPopover().setContent(content);
    click(window.workspace().floatingControls().backgroundButton());
    ASSERT_EVENTUALLY(window.backgroundPopover().isVisible());
    // The window's area in screen coordinates, in which the popover's whole frame has to lie.
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_TRUE(inside.contains(window.backgroundPopover().frameGeometry()))
        << "popover at y " << window.backgroundPopover().y() << ", height "
        << window.backgroundPopover().height() << " in a window from y " << inside.top() << " to "
        << inside.bottom();
    const auto* scroll = window.backgroundPopover().findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // A scroll bar's maximum is how far the content exceeds the visible part, so zero would mean
    // that the rest could not be reached.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the rest of the gallery scrolls into view";
    xdotool({"key", "Escape"});
    ASSERT_EVENTUALLY(!window.backgroundPopover().isVisible());
}

TEST_F(EditorWindowTest, KeysTypedInATextFieldNeverReachTheCanvas) {
    addPicture();
    const QUuid id = document.elements().first().id;
    document.selectOnly(id);
    const QPointF position = document.elements().first().position;
    auto* field = new QLineEdit(&window.workspace());
    field->setGeometry(20, 20, 200, 28);
    field->show();
    field->setFocus();
    ASSERT_EVENTUALLY(field->hasFocus());
    // On the canvas, b would open the background popover and Right would move the selected
    // picture. The checks below make sure that neither happened while the field had the keyboard.
    xdotool({"type", "b"});
    xdotool({"key", "Right", "BackSpace", "Tab"});
    ASSERT_EVENTUALLY_EQ(field->cursorPosition(), 0);
    EXPECT_EQ(document.elements().size(), 1);
    EXPECT_EQ(document.elements().first().position, position);
    EXPECT_FALSE(CanvasChromeState::shared().showBackground());

    // Off the field, the same keys act on the canvas.
    field->clearFocus();
    window.workspace().canvasView().setFocus();
    xdotool({"key", "Right"});
    // One press of Right moves the selected picture one canvas point, which also shows that the
    // key was a working one when the field swallowed it.
    ASSERT_EVENTUALLY_EQ(document.elements().first().position, position + QPointF(1, 0));
}

} // namespace

namespace {

TEST_F(EditorWindowTest, RightClickOpensTheMenuForTheTopmostVisibleElement) {
    addPicture();
    ASSERT_EVENTUALLY(window.viewport().fitZoom().has_value());
    const CanvasElement picture = document.elements().first();
    // A rectangle over the picture's middle, and a hidden one over that.
    QList<CanvasElement> elements = document.elements();
    // Later elements in the list lie on top: the picture, then this shape, then the hidden one.
    // All three are centred on the same spot, so a click there has to choose between them.
    CanvasElement shape(QUuid::createUuid(), CanvasElementKind::of(CanvasElementKind::Type::rectangle),
                        picture.position, QSizeF(120, 80));
    shape.fill = ShapeFill::filled;
    CanvasElement hidden(QUuid::createUuid(), CanvasElementKind::of(CanvasElementKind::Type::rectangle),
                         picture.position, QSizeF(200, 160));
    hidden.fill = ShapeFill::filled;
    hidden.isHidden = true;
    elements << shape << hidden;
    document.setElements(elements);
    document.setSelectedIDs({});

    CanvasView& canvas = window.workspace().canvasView();
    const auto rightClickAt = [&](QPointF canvasPoint) {
        // Canvas points are scaled by the zoom and counted from the canvas's corner in the view,
        // then mapped to the screen. At zoom 0.5, the canvas point (100, 40) lies 50 and 20 pixels
        // from that corner.
        const QPoint global =
            canvas.mapToGlobal((canvas.canvasRect().topLeft() + canvasPoint * document.zoom()).toPoint());
        // One call moves and clicks in order; a synced move to where the pointer already is would wait
        // for ever.
        xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "3"});
    };
    // Looked up anew each time, because a closed menu is deleted and a kept pointer would dangle.
    // No menu gives null.
    const auto openMenu = [&] { return window.findChild<QMenu*>(QStringLiteral("vistrola.contextMenu")); };

    rightClickAt(picture.position);
    ASSERT_EVENTUALLY(openMenu() && openMenu()->isVisible());
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>{shape.id}) << "the hidden one is passed over";
    // The first item tells which kind of element the menu was made for: here a shape, and further
    // down a picture.
    EXPECT_EQ(openMenu()->actions().first()->text(), QStringLiteral("Bring Forward"));
    xdotool({"key", "Escape"});
    ASSERT_EVENTUALLY(!openMenu());

    // Positions are centres, so 0.4 of the width to the right is still inside the picture, whose
    // edge is at 0.5. The two rectangles reach just 60 and 100 points from the middle, which
    // leaves the picture as the element that is hit.
    rightClickAt(picture.position + QPointF(picture.size.width() * 0.4, 0));
    ASSERT_EVENTUALLY(openMenu() && openMenu()->isVisible());
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>{picture.id});
    EXPECT_EQ(openMenu()->actions().first()->text(), QStringLiteral("Remove Background"));
    xdotool({"key", "Escape"});
    ASSERT_EVENTUALLY(!openMenu());

    // Empty canvas beside the picture opens nothing.
    rightClickAt(QPointF(2, 2));
    QCoreApplication::processEvents();
    EXPECT_FALSE(openMenu());
}

TEST_F(EditorWindowTest, MouseDragsDrawAndMoveOnTheCanvas) {
    addPicture();
    CanvasView& canvas = window.workspace().canvasView();
    ASSERT_EVENTUALLY(window.viewport().fitZoom().has_value());
    // A copy of the picture's bounds from before the drags, so the points worked out from it stay
    // put when the picture moves.
    const QRectF shot = document.elements().first().bounds();
    const auto screenPoint = [&](QPointF canvasPoint) {
        return canvas.mapToGlobal((canvas.canvasRect().topLeft() + canvasPoint * document.zoom()).toPoint());
    };
    const auto drag = [&](QPointF from, QPointF to) {
        // The pointer goes to the start before the press, then travels in five equal steps, so the
        // view sees a series of moves with the button down and not one jump.
        moveMouse(screenPoint(from));
        xdotool({"mousedown", "1"});
        for (int step = 1; step <= 5; ++step)
            moveMouse(screenPoint(from + (to - from) * step / 5.0));
        xdotool({"mouseup", "1"});
    };
    // Needs at least one recorded step, which adding the picture provides.
    const auto lastUndoName = [&] { return document.undoStack().last().name; };

    document.setTool(EditorTool::rectangle);
    const QPointF corner = shot.topLeft() + QPointF(shot.width() * 0.2, shot.height() * 0.2);
    drag(corner, shot.center());
    ASSERT_EVENTUALLY_EQ(document.elements().size(), 2);
    EXPECT_EQ(lastUndoName(), QStringLiteral("Add Rectangle"));
    // The pointer lands on whole pixels, so the tolerance is two screen pixels turned into canvas
    // points: 4 points at zoom 0.5.
    EXPECT_NEAR(document.elements().last().bounds().left(), corner.x(), 2 / document.zoom());

    // With the select tool the picture's inside moves it.
    document.setTool(EditorTool::select);
    const QPointF before = document.elements().first().position;
    // The new rectangle ends at the picture's centre, so a start a quarter of the height below it
    // lies on the picture alone and drags the picture, not the rectangle.
    drag(shot.center() + QPointF(0, shot.height() / 4), shot.center() + QPointF(60, shot.height() / 4 + 40));
    ASSERT_EVENTUALLY_EQ(lastUndoName(), QStringLiteral("Move"));
    // The step is recorded when the drag starts: wait for the release to reach the view too.
    ASSERT_EVENTUALLY(QGuiApplication::mouseButtons() == Qt::NoButton);
    // Snapping to the canvas's guides may pull it a few points.
    EXPECT_NEAR(document.elements().first().position.x(), before.x() + 60, 8 / document.zoom());
    EXPECT_EQ(canvas.cursor().shape(), Qt::ArrowCursor) << "every drag ends on the arrow";
}

} // namespace

TEST_F(EditorWindowTest, TypingIntoANewNoteShowsEveryKeystrokeAndEscapeKeepsTheText) {
    addPicture();
    // The last argument opens the note for typing at once, so the inline editor appears and takes
    // the keyboard without a click.
    const QUuid id = document.addText(QString(), document.canvasCenter(), true);
    auto* editor = window.findChild<InlineTextEditor*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EVENTUALLY(editor->isVisible() && editor->hasFocus());
    // Kept for comparison at the end of the typing: the text could reach the document without
    // being drawn in the editor.
    const QImage empty = editor->grab().toImage();
    QString expected;
    for (const QString& typed :
         {QStringLiteral("H"), QStringLiteral("i"), QStringLiteral(" "), QStringLiteral("\u00e9")}) {
        // A character missing from the keymap is typed by remapping a key for the one press; on
        // a busy machine the program may read the map only after it was put back, and the press
        // is lost (never doubled), so such a key is typed again. A press that is only late must not
        // be typed twice: the wait is long, and ends with the input the server has sent so far.
        expected += typed;
        // The whole text is compared and not just its last letter, so a lost, doubled or misplaced
        // character leaves this false and fails the assertion after the attempts.
        const auto typedSoFar = [&] { return document.element(id)->kind.text == expected; };
        for (int attempt = 0; attempt < 3; ++attempt) {
            xdotool({"type", "--delay", "100", typed});
            if (QTest::qWaitFor(typedSoFar, 15000)) {
                break;
            }
            // The wait ran out, so input that is still on its way is handled and the text looked
            // at once more before the key is pressed again.
            handleInputSentSoFar();
            if (typedSoFar()) {
                break;
            }
        }
        ASSERT_EQ(document.element(id)->kind.text, expected);
    }
    EXPECT_NE(editor->grab().toImage(), empty) << "the note shows what was typed";
    // Return adds a line to the note and does not end the typing, so the x after it lands on the
    // second line.
    xdotool({"key", "Return"});
    xdotool({"type", "--delay", "0", "x"});
    ASSERT_EVENTUALLY_EQ(document.element(id)->kind.text, expected + QStringLiteral("\nx"));
    xdotool({"key", "Escape"});
    // Escape ends the editing, which shows as an empty editing id and a hidden editor, while the
    // note stays in the document.
    ASSERT_EVENTUALLY(!document.editingTextID());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(document.element(id)->kind.text, expected + QStringLiteral("\nx")) << "Escape keeps the text";
    EXPECT_EQ(document.elements().size(), 2) << "a picture and the note";
}

TEST_F(EditorWindowTest, TheInspectorSlidesInAndOutWithItsKeyAndNeverBesideTheStartScreen) {
    // The preference is shared and outlasts a test, so it is set here for the column to start
    // closed.
    Preferences::shared().setValue(QStringLiteral("vistrola.showInspector"), false);
    InspectorColumn& column = window.inspectorColumn();
    addPicture();
    EXPECT_FALSE(column.isVisible());
    xdotool({"key", "ctrl+alt+i"});
    // Part-way widths show on the way in.
    bool sawPartWay = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The condition is evaluated again and again while events run, and the flag stays set
            // once a width between closed and full was seen. The wait itself ends at the full
            // width.
            sawPartWay = sawPartWay || (column.isVisible() && column.width() > 1 &&
                                        column.width() < InspectorColumn::contentWidth);
            return column.width() == InspectorColumn::contentWidth + 1;
        },
        stateBoundMs))
        << column.width();
    EXPECT_TRUE(sawPartWay) << "it slides in";
    // A rectangle's right edge is its left plus its width minus one, so touching the window's edge
    // means a value of at least the width minus one.
    EXPECT_GE(column.geometry().right(), window.centralWidget()->width() - 1) << "on the trailing side";
    xdotool({"key", "ctrl+alt+i"});
    ASSERT_EVENTUALLY(!column.isVisible());
    // The fallback is true, so false proves that the key stored the closed state.
    EXPECT_FALSE(Preferences::shared().boolValue(QStringLiteral("vistrola.showInspector"), true));
    // With less motion asked for, it comes and goes at once.
    qputenv("VISTROLA_REDUCE_MOTION", "1");
    xdotool({"key", "ctrl+alt+i"});
    ASSERT_EVENTUALLY(column.isOpen());
    // The maximum width has to be the full one as soon as the column is open. The actual width
    // follows with the layout and is waited for below.
    EXPECT_EQ(column.maximumWidth(), InspectorColumn::contentWidth + 1) << "no part-way width";
    qunsetenv("VISTROLA_REDUCE_MOTION");
    ASSERT_EVENTUALLY_EQ(column.width(), InspectorColumn::contentWidth + 1);
    // Back on the start screen the column goes, though the inspector stays on.
    document.setElements({});
    ASSERT_EVENTUALLY(!column.isVisible());
    EXPECT_TRUE(Preferences::shared().boolValue(QStringLiteral("vistrola.showInspector"), false));
    // Put back to closed, because the preference would otherwise open the inspector in later
    // tests.
    Preferences::shared().setValue(QStringLiteral("vistrola.showInspector"), false);
}

TEST_F(EditorWindowTest, TheNoteBeingTypedKeepsTheKeyboardAfterItsHandlesAreDragged) {
    addPicture();
    CanvasView& canvas = window.workspace().canvasView();
    ASSERT_EVENTUALLY(window.viewport().fitZoom().has_value());
    const QUuid id = document.addText(QString(), document.canvasCenter(), true);
    auto* editor = window.findChild<InlineTextEditor*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EVENTUALLY(editor->isVisible() && editor->hasFocus());
    xdotool({"type", "--delay", "0", "a"});
    ASSERT_EVENTUALLY_EQ(document.element(id)->kind.text, QStringLiteral("a"));
    const auto screenPoint = [&](QPointF canvasPoint) {
        return canvas.mapToGlobal((canvas.canvasRect().topLeft() + canvasPoint * document.zoom()).toPoint());
    };
    // The rotation zone beyond the top-right corner, then the width handle on the right side.
    const auto rotationZone = [&] {
        // The note is fetched at each call, because a drag changes its position, size or rotation
        // and an older copy would give the wrong spot.
        const CanvasElement note = *document.element(id);
        return localToCanvasTransform(note.position, note.size, note.rotation)
            .map(QPointF(note.size.width(), 0) + QPointF(14, -14) / document.zoom());
    };
    // The middle of the right edge in the note's own coordinates, which start at its top-left
    // corner; the transform then applies the rotation that the first drag gave it.
    const auto widthHandle = [&] {
        const CanvasElement note = *document.element(id);
        return localToCanvasTransform(note.position, note.size, note.rotation)
            .map(QPointF(note.size.width(), note.size.height() / 2));
    };
    QString expected = QStringLiteral("a");
    for (const auto& handle :
         {std::function<QPointF()>(rotationZone), std::function<QPointF()>(widthHandle)}) {
        // Worked out inside the loop, so the second handle is looked for where it stands after the
        // first drag.
        const QPointF from = handle();
        moveMouse(screenPoint(from));
        xdotool({"mousedown", "1"});
        for (int step = 1; step <= 4; ++step) {
            // Dividing by the zoom keeps the path the same on the screen: 12 pixels further down
            // at each of four steps, 48 in all.
            moveMouse(screenPoint(from + QPointF(0, 12 * step / document.zoom())));
        }
        xdotool({"mouseup", "1"});
        ASSERT_EVENTUALLY(QGuiApplication::mouseButtons() == Qt::NoButton);
        // The drag must leave the same note open for typing. The b typed next is the real proof,
        // as it reaches the text only if the editor has the keyboard again.
        ASSERT_EQ(document.editingTextID(), std::optional<QUuid>(id));
        ASSERT_EVENTUALLY(editor->hasFocus());
        xdotool({"type", "--delay", "0", "b"});
        expected += QStringLiteral("b");
        ASSERT_EVENTUALLY_EQ(document.element(id)->kind.text, expected);
    }
    EXPECT_NE(document.element(id)->rotation, 0.0) << "the first drag turned the note";
}

// With the real engine: once Auto-redact has blacked out the address, neither Copy as Markdown on
// its key nor Copy Text from Image puts the address on the clipboard; the words beside it still go.
TEST_F(EditorWindowTest, ARedactedAddressNeverReachesTheClipboard) {
    // The document draws its canvas through this renderer, so it is set before anything is copied.
    CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
    ScriptedDocumentPrompts prompts;
    EditorWindowRecognition recognition(window, prompts, recognizeText);
    const QUuid id = document.addImage(twoLines().picture);
    ASSERT_EVENTUALLY(page() == &window.workspace());
    const auto run = [&](const QString& action) {
        // The actions are brought up to date with the selection first, since a command that is
        // still disabled from before would fail the check below.
        window.actionBinder().refresh();
        QAction* item = window.actionBinder().action(action);
        ASSERT_TRUE(item && item->isEnabled()) << action.toStdString();
        item->trigger();
        // The command runs in the background with a real text engine, so the wait is up to a
        // minute and ends when no command is running.
        ASSERT_EVENTUALLY_WITHIN(recognition.commands().runningCount() == 0, 60000);
        // A question or message here means that the command failed. Its text is read only when the
        // list isn't empty, because a failed assertion is what evaluates it.
        ASSERT_TRUE(prompts.asked.isEmpty()) << prompts.asked.first().message.toStdString();
    };
    document.selectOnly(id);
    run(QStringLiteral("image.autoRedact"));
    // The picture itself and the one block added over it.
    ASSERT_EQ(document.elements().size(), 2) << "one block over the address";

    QClipboard& clipboard = *QGuiApplication::clipboard();
    // Emptied first, so that text from an earlier copy can't end the wait below.
    clipboard.clear();
    xdotool({"key", "ctrl+alt+shift+c"});
    ASSERT_EVENTUALLY_WITHIN(clipboard.text().startsWith(QStringLiteral("![")), 60000);
    const QString markdown = clipboard.text();
    EXPECT_TRUE(clipboard.mimeData()->hasImage());
    // Markdown joins the lines that were read with spaces, while Copy Text from Image further down
    // keeps the line break between the same words.
    EXPECT_TRUE(markdown.startsWith(QStringLiteral("![Sign in to continue Reply to")))
        << markdown.toStdString();

    document.selectOnly(id);
    run(QStringLiteral("image.copyText"));
    const QString text = clipboard.text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Sign in to continue\nReply to"))) << text.toStdString();
    // Two parts of the address are looked for separately, so a copy that holds just a piece of it
    // fails too.
    for (const QString& copied : {markdown, text}) {
        EXPECT_FALSE(copied.contains(QStringLiteral("alice"))) << copied.toStdString();
        EXPECT_FALSE(copied.contains(QStringLiteral("example"))) << copied.toStdString();
    }
}

namespace {

TEST_F(EditorWindowTest, ANudgeOfAFewElementsLeavesTheCanvasAsDrawingItWholeDoes) {
    addPicture();
    ASSERT_EVENTUALLY(window.viewport().fitZoom().has_value());
    const QRectF shot = document.elements().first().bounds();
    // Shapes, an arrow and a highlighter stroke over the picture: the stroke multiplies into what
    // lies beneath it, the shapes cast shadows across their neighbours.
    QList<CanvasElement> elements = document.elements();
    for (int i = 0; i < 6; ++i) {
        // The centres run from 0.15 to 0.75 of the picture's width in steps of 0.12, all at half
        // its height, which makes a row of close neighbours under the stroke.
        const QPointF at = shot.topLeft() + QPointF(shot.width() * (0.15 + 0.12 * i), shot.height() * 0.5);
        CanvasElement shape(QUuid::createUuid(),
                            CanvasElementKind::of(i % 2 ? CanvasElementKind::Type::rectangle
                                                        : CanvasElementKind::Type::ellipse),
                            at, QSizeF(40, 30));
        shape.fill = ShapeFill::both;
        elements << shape;
    }
    elements << CanvasElement(QUuid::createUuid(), CanvasElementKind::ofArrow({0, 0}, {1, 1}), shot.center(),
                              QSizeF(80, 40));
    elements << CanvasElement(QUuid::createUuid(), CanvasElementKind::ofHighlight({{0, 0.5}, {1, 0.5}}),
                              shot.center(), QSizeF(shot.width() * 0.7, 20));
    document.setElements(elements);
    // A plain background: a preset's picture would come later, from another thread.
    CanvasSettings settings = document.settings();
    settings.background = CanvasBackground::solid;
    document.setSettings(settings);
    CanvasView& canvas = window.workspace().canvasView();
    int frames = 0;
    QObject::connect(&canvas, &CanvasView::framePainted, [&] { ++frames; });
    const auto frameAfter = [&](const std::function<void()>& change) {
        // The count is taken before the change, so a frame painted during it counts as new. The
        // explicit update asks for a frame even when the change itself draws nothing, and a
        // catch-up frame does not end the wait.
        const int before = frames;
        change();
        canvas.update();
        ASSERT_EVENTUALLY(frames > before && !canvas.showsCatchUpFrame());
    };
    // Waits for one complete frame with all the elements, from which the nudges then redraw just a
    // part.
    frameAfter([] {});
    // One shape moves over its neighbours, the others stay: only around it is drawn again.
    document.setSelectedIDs({elements[2].id});
    for (int i = 0; i < 3; ++i) {
        // Three moves of (7, 0), (7, 3) and (7, 0). The picture has index 0, so the moved element
        // is the second shape of the row, with a neighbour on each side.
        frameAfter([&] { document.nudgeSelection(7, i == 1 ? 3 : 0); });
    }
    // The selection's marks are not part of the comparison, so they are gone before the picture of
    // the canvas is taken.
    document.setSelectedIDs({});
    frameAfter([] {});
    const QImage nudged = canvas.grab().toImage();
    // Drawn whole: a change of zoom draws the canvas afresh, and so does going back.
    const double zoom = document.zoom();
    frameAfter([&] { document.setZoom(zoom * 1.01); });
    // Returns to the very same zoom, so both pictures have the same scale and can be compared
    // pixel by pixel.
    frameAfter([&] { document.setZoom(zoom); });
    const QImage whole = canvas.grab().toImage();
    ASSERT_EQ(nudged.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb a = nudged.pixel(x, y);
            const QRgb b = whole.pixel(x, y);
            const int largest = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                          std::abs(qBlue(a) - qBlue(b))});
            // A difference of up to 2 in a colour channel is taken as rounding; a pixel beyond
            // that adds one to the count, and none is allowed.
            differing += largest > 2;
        }
    }
    EXPECT_EQ(differing, 0);
}

} // namespace

TEST_F(EditorWindowTest, ANoticeShowsOnScreenItsWholeTimeThoughTheWindowWasBusyWhenItCame) {
    addPicture();
    // The screen's pixels where the notice's words stand are the words as the notice draws them.
    const auto onScreen = [this] {
        QLabel* words = notice();
        if (!words->isVisible()) {
            return false;
        }
        // Both pictures are brought to the same format without alpha, since the screen has none to
        // compare.
        const QImage own = words->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = words->mapToGlobal(QPoint(0, 0));
        // Window 0 stands for the screen as a whole, so this takes what is really displayed there
        // and not what the label would draw.
        const QImage shown = window.screen()
                                 ->grabWindow(0, at.x(), at.y(), words->width(), words->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        // Pixels can be compared only between pictures of one size; anything else counts as not
        // shown.
        if (shown.size() != own.size()) {
            return false;
        }
        int differing = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x) {
                const QColor a = own.pixelColor(x, y);
                const QColor b = shown.pixelColor(x, y);
                differing += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                       std::abs(a.blue() - b.blue())}) > 24;
            }
        }
        // Up to two percent of the pixels may differ clearly: a notice of 300 by 20 has 6000
        // pixels, so fewer than 120.
        return differing < own.width() * own.height() / 50;
    };
    // The capture's notice comes as the capture is placed, and the window is then busy for longer
    // than a notice shows.
    window.showNotice(
        QStringLiteral("No room is left to keep this canvas for later, so the capture was added to it."));
    // Sleeping blocks the thread that paints and runs the timers. A notice whose time ran from the
    // call above would be due to go before it was ever painted.
    QThread::sleep(6);
    ASSERT_EVENTUALLY(onScreen()) << "the notice never reached the screen";
    QElapsedTimer shown;
    // The time counts from when the words were first seen on the screen, not from the call, so the
    // busy seconds do not help the notice to pass.
    shown.start();
    ASSERT_TRUE(becomesTrueWithin([&] { return !onScreen(); })) << "the notice never went";
    EXPECT_GE(shown.elapsed(), 4500) << "the notice went before a person could read it";
}
