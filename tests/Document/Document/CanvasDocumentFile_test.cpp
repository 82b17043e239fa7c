/*
 * Tests what applying a CanvasFile does to a document that already has content, history and a
 * view. A test builds the file in memory, hands it to applyFile and reads the document back
 * through its getters. The file's elements and settings replace the old ones, while undo history,
 * selection and pan are dropped and zoom is left alone. Ties whose host is absent from the file
 * are cut, and canvasFile turns the result back into a file.
 */
#include "Document/DocumentFixture.h"
#include "Document/File/CanvasFile.h"

namespace {

QImage tiny() {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// A fresh id per call keeps elements distinct. The position is the centre, so the default 40 x 40
// box spans 30 to 70 on both axes.
CanvasElement element(const CanvasElementKind& kind, QSizeF size = {40, 40}) {
    return CanvasElement(QUuid::createUuid(), kind, QPointF(50, 50), size);
}

} // namespace

using ApplyFileTest = DocumentTest;

TEST_F(ApplyFileTest, ReplacesTheCanvasClearsHistoryAndAsksForAFit) {
    // Selection, history, pan and zoom get non-default values first, so the checks below can tell
    // a reset from a value that was left untouched.
    const QUuid old = addRect();
    document->setSelectedIDs({old});
    document->recordUndo(QStringLiteral("Something"));
    document->setPanOffset(QSizeF(10, 20));
    document->setZoom(1.5);
    const int fits = document->fitRequest();

    CanvasFile file;
    file.settings.size = QSizeF(640, 480);
    file.elements = {element(CanvasElementKind::ofCounter(1), QSizeF(30, 30))};
    file.counterSize = 80;
    document->applyFile(file);

    EXPECT_EQ(document->elements(), file.elements);
    EXPECT_EQ(document->settings().size, QSizeF(640, 480));
    // Loaded step markers keep their stored size although the document's marker size changed.
    EXPECT_EQ(document->elements()[0].size, QSizeF(30, 30));
    EXPECT_EQ(document->counterSize(), 80);
    EXPECT_TRUE(document->selectedIDs().isEmpty());
    EXPECT_FALSE(document->arrangement());
    EXPECT_FALSE(document->canUndo());
    EXPECT_FALSE(document->canRedo());
    EXPECT_EQ(document->panOffset(), QSizeF(0, 0));
    EXPECT_EQ(document->zoom(), 1.5);
    EXPECT_EQ(document->fitRequest(), fits + 1);
    EXPECT_TRUE(document->canvasFile() == CanvasFile::fromJsonData(document->canvasFile().jsonData()));
}

TEST_F(ApplyFileTest, FirstPairFlagIsDerivedOnlyWhenTheFileLacksIt) {
    CanvasFile file;
    file.elements = {element(CanvasElementKind::ofImage(tiny())),
                     element(CanvasElementKind::ofImage(tiny()))};
    document->applyFile(file);
    EXPECT_TRUE(document->hasAutoArrangedFirstPair());

    // The file still carries no flag, so the document works it out again: an image with a text is
    // no pair, and the true from the previous load must not linger.
    file.elements = {element(CanvasElementKind::ofImage(tiny())),
                     element(CanvasElementKind::ofText(QStringLiteral("x")))};
    document->applyFile(file);
    EXPECT_FALSE(document->hasAutoArrangedFirstPair());

    // The same image and text would derive false, so a true here shows that the stored value wins.
    file.hasAutoArrangedFirstPair = true;
    document->applyFile(file);
    EXPECT_TRUE(document->hasAutoArrangedFirstPair());
    EXPECT_EQ(document->canvasFile().hasAutoArrangedFirstPair, true);
}

TEST_F(ApplyFileTest, AnEmptyFileGivesAnEmptyCanvasWithItsSettings) {
    addRect();
    CanvasFile file;
    file.settings.background = CanvasBackground::transparent;
    document->applyFile(file);
    EXPECT_TRUE(document->elements().isEmpty());
    EXPECT_EQ(document->settings().background, CanvasBackground::transparent);
}

TEST_F(ApplyFileTest, TiesToElementsTheFileLacksAreDropped) {
    CanvasElement picture = element(CanvasElementKind::ofImage(tiny()));
    CanvasElement note = element(CanvasElementKind::ofText(QStringLiteral("n")));
    note.calloutTarget = QPointF(10, 10);
    note.calloutAttachment = PointAttachment{QUuid::createUuid(), {0.5, 0.5}};
    CanvasElement arrow = element(CanvasElementKind::ofArrow({0, 0}, {1, 1}));
    arrow.startAttachment = PointAttachment{picture.id, {0, 0}};
    arrow.endAttachment = PointAttachment{QUuid::createUuid(), {1, 1}};
    CanvasFile file;
    file.elements = {picture, note, arrow};
    document->applyFile(file);
    // Losing the tie does not move the callout: its tip stays at the stored (10, 10) as a free
    // point.
    EXPECT_FALSE(document->elements()[1].calloutAttachment);
    EXPECT_EQ(document->elements()[1].calloutTarget, QPointF(10, 10));
    EXPECT_EQ(document->elements()[2].startAttachment, arrow.startAttachment) << "its host is in the file";
    EXPECT_FALSE(document->elements()[2].endAttachment);
}
