/*
 * Checks the document's layout commands: arrange, tidyUp, fitToPadding, autoArrangeFirstPair and
 * the setters for gap, spacing, padding and canvas size. A command places the pictures and leaves
 * an arrangement record with its targets, canvas size and any dressing, and later setters read
 * that record to decide whether to lay out again. Expected positions come from layoutFrames where
 * possible, so these tests cover the document's part and not the cell arithmetic. The final test
 * runs six ways into a layout and checks that anchored elements and tied ends move with their
 * pictures.
 */
#include "Document/DocumentFixture.h"
#include "Document/Element/TextMetrics.h"
#include "Document/GeometryPrinters.h"
#include "Document/Layout/ArrangementFrames.h"

#include <cmath>

namespace {

QImage solid(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

} // namespace

class ArrangementTest : public DocumentTest {
protected:
    // A canvas of 1000 x 800 with padding 50 and gap 20: the layout area is (50, 50, 900, 700).
    void SetUp() override {
        DocumentTest::SetUp();
        CanvasSettings settings = document->settings();
        settings.size = QSizeF(1000, 800);
        settings.padding = 50;
        settings.gap = 20;
        document->setSettings(settings);
    }

    // The image has as many pixels as the element has points, so a picture starts at its natural
    // proportions. The position is the element's centre, not its corner.
    QUuid addImage(QSizeF size, QPointF position = {300, 300}) {
        return add(CanvasElementKind::ofImage(solid(size.toSize())), position, size);
    }

    // Edits a copy of the element list and hands the whole list back, so the picture changes
    // without a layout command knowing of it. The id must be in the document, since the index is
    // dereferenced unchecked.
    void change(const QUuid& id, const std::function<void(CanvasElement&)>& edit) {
        QList<CanvasElement> elements = document->elements();
        edit(elements[*document->indexOfElement(id)]);
        document->setElements(elements);
    }

    // Keeps the order of the ids, so the result can be compared directly with a list from
    // layoutFrames.
    QList<QRectF> framesOf(const QList<QUuid>& ids) const {
        QList<QRectF> frames;
        for (const QUuid& id : ids) {
            frames.append(get(id).bounds());
        }
        return frames;
    }
};

TEST_F(ArrangementTest, GridRowAndColumnPlaceThePicturesInTheirFrames) {
    QList<QUuid> ids;
    for (int i = 0; i < 4; ++i) {
        ids.append(addImage(QSizeF(400, 300)));
    }
    const QRectF area(50, 50, 900, 700);
    for (ImageLayout layout : {ImageLayout::grid, ImageLayout::row, ImageLayout::column}) {
        // Each run lays out from the sizes the pictures have when it starts.
        QList<QSizeF> sizes;
        // Rounding makes this matter: the row puts a 4:3 picture into a cell 210 wide as 210 x
        // 157, so the column that follows starts from slightly different proportions than the
        // original 400 x 300.
        for (const QUuid& id : ids) {
            sizes.append(get(id).size);
        }
        document->arrange(layout, false, false);
        EXPECT_EQ(framesOf(ids), layoutFrames(sizes, layout, area, 20)) << rawValue(layout).toStdString();
        EXPECT_EQ(document->settings().size, QSizeF(1000, 800));
        ASSERT_TRUE(document->arrangement());
        EXPECT_EQ(document->arrangement()->kind.layout, layout);
        EXPECT_TRUE(document->isArrangementIntact());
    }
    // Four pictures in a grid make two rows of two.
    document->arrange(ImageLayout::grid, false, false);
    EXPECT_EQ(get(ids[0]).bounds().top(), get(ids[1]).bounds().top());
    EXPECT_LT(get(ids[1]).bounds().bottom(), get(ids[2]).bounds().top());
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Arrange"));
}

TEST_F(ArrangementTest, OnePictureFillsTheAreaAndRotationIsCleared) {
    const QUuid id = addImage(QSizeF(100, 50));
    change(id, [](CanvasElement& e) { e.rotation = 0.5; });
    document->arrange(ImageLayout::grid, false, false);
    EXPECT_EQ(get(id).rotation, 0);
    // In the area of 900 x 700 the scale is the smaller of 9 and 14, giving 900 x 450. The spare
    // 250 points are split, so the top is 50 + 125 = 175.
    EXPECT_EQ(get(id).bounds(), QRectF(50, 175, 900, 450));
}

TEST_F(ArrangementTest, SelectedPicturesOnlyWhenTwoOrMoreAreSelected) {
    const QUuid a = addImage(QSizeF(200, 100), QPointF(100, 100));
    const QUuid b = addImage(QSizeF(200, 100), QPointF(200, 200));
    const QUuid c = addImage(QSizeF(200, 100), QPointF(300, 300));
    // With two pictures selected the layout takes just those and b stays where it is. With one
    // selected, further down, the selection is ignored and the three pictures are all targets.
    document->setSelectedIDs({a, c});
    document->arrange(ImageLayout::row, false, false);
    EXPECT_EQ(document->arrangement()->targets, (QList<QUuid>{a, c}));
    EXPECT_EQ(get(b).position, QPointF(200, 200));
    document->setSelectedIDs({a});
    document->arrange(ImageLayout::row, false, false);
    EXPECT_EQ(document->arrangement()->targets, (QList<QUuid>{a, b, c}));
}

TEST_F(ArrangementTest, NoPicturesNoStep) {
    // A rectangle is no picture, so both commands find nothing to lay out and must leave neither
    // an undo step nor a record.
    addRect();
    document->arrange(ImageLayout::grid, false, true);
    document->tidyUp(true, true);
    EXPECT_FALSE(document->canUndo());
    EXPECT_FALSE(document->arrangement());
}

TEST_F(ArrangementTest, BeforeAfterAddsADividerAndCaptionsAboveThePictures) {
    const QUuid before = addImage(QSizeF(400, 300));
    const QUuid after = addImage(QSizeF(400, 300));
    document->setFontSize(42);
    document->arrange(ImageLayout::beforeAfter, true, false);
    // A copy, because the re-run further down replaces the document's record and the old dressing
    // ids are still needed then. The dressing holds the divider first, then the captions for
    // before and after.
    const CanvasArrangement arrangement = *document->arrangement();
    ASSERT_EQ(arrangement.dressing.size(), 3);

    // The caption band is 67.2 points: the pictures are laid out below it.
    const QRectF area(50, 50 + 67.2, 900, 700 - 67.2);
    const QList<QRectF> frames =
        layoutFrames({QSizeF(400, 300), QSizeF(400, 300)}, ImageLayout::beforeAfter, area, 20);
    EXPECT_EQ(framesOf({before, after}), frames);

    const CanvasElement divider = get(arrangement.dressing[0]);
    EXPECT_TRUE(divider.isKind(CanvasElementKind::Type::line));
    // The frames are 440 wide and span 50 to 490 and 510 to 950, so the divider stands in the
    // middle of the gap at 500. Its box is 8 wide although the line drawn is 3.
    EXPECT_EQ(divider.position.x(), std::round((frames[0].right() + frames[1].left()) / 2));
    EXPECT_EQ(divider.size, QSizeF(8, frames[0].height()));
    EXPECT_EQ(divider.lineWidth, 3);
    EXPECT_EQ(divider.color, QColor(Qt::white));

    const CanvasElement beforeCaption = get(arrangement.dressing[1]);
    const CanvasElement afterCaption = get(arrangement.dressing[2]);
    EXPECT_EQ(beforeCaption.kind.text, QStringLiteral("Before"));
    EXPECT_EQ(afterCaption.kind.text, QStringLiteral("After"));
    EXPECT_EQ(beforeCaption.fontSize, 42);
    EXPECT_EQ(beforeCaption.size, textBoxSize(QStringLiteral("Before"), 42, document->textStyle(),
                                              document->textTraits(), std::nullopt));
    EXPECT_EQ(beforeCaption.position.x(), frames[0].center().x());
    // The caption ends 8 points above its picture; the tolerance of half a point leaves room for
    // rounding.
    EXPECT_NEAR(beforeCaption.bounds().bottom(), frames[0].top() - 8, 0.5);
    EXPECT_FALSE(document->selectedIDs().contains(arrangement.dressing[1]));

    // Running again replaces the dressing with new elements.
    document->setFontSize(12);
    document->setSpacing(8);
    const CanvasArrangement again = *document->arrangement();
    ASSERT_EQ(again.dressing.size(), 3);
    EXPECT_FALSE(document->containsElement(arrangement.dressing[0]));
    // A font size of 12 gives captions of 28 here, so the caption size has a lower limit on
    // pictures with enough room. The test of small pictures below shows it giving way when they
    // have not.
    EXPECT_EQ(get(again.dressing[1]).fontSize, 28);
    // Two pictures and three pieces of dressing: the old divider and captions were removed, not
    // left under the new ones.
    EXPECT_EQ(document->elements().size(), 5);
}

// Small pictures keep captions that fit them: never wider than their picture, never overlapping.
TEST_F(ArrangementTest, BeforeAfterCaptionsOfSmallPicturesFitTheirPictures) {
    for (const QSizeF canvas : {QSizeF(260, 200), QSizeF(400, 250), QSizeF(1000, 800)}) {
        // Elements of the previous round have to go, or its pictures would be laid out along with
        // the new pair.
        document->setElements({});
        document->setSelectedIDs({});
        CanvasSettings settings = document->settings();
        settings.size = canvas;
        settings.padding = 20;
        settings.gap = 10;
        document->setSettings(settings);
        const QUuid before = addImage(QSizeF(80, 60));
        const QUuid after = addImage(QSizeF(80, 60));
        document->setFontSize(64);
        document->arrange(ImageLayout::beforeAfter, true, true);
        const CanvasArrangement arrangement = *document->arrangement();
        ASSERT_EQ(arrangement.dressing.size(), 3);
        const CanvasElement beforeCaption = get(arrangement.dressing[1]);
        const CanvasElement afterCaption = get(arrangement.dressing[2]);
        const QString what = QStringLiteral("%1 x %2").arg(canvas.width()).arg(canvas.height());
        EXPECT_FALSE(beforeCaption.bounds().intersects(afterCaption.bounds())) << what.toStdString();
        // One size serves both captions, so the word that needs more room limits the other too.
        EXPECT_EQ(beforeCaption.fontSize, afterCaption.fontSize) << what.toStdString();
        for (const auto& [caption, picture] :
             {std::pair{beforeCaption, get(before)}, std::pair{afterCaption, get(after)}}) {
            EXPECT_LE(caption.size.width(), picture.size.width()) << what.toStdString();
            // The font size of 64 asked for is far too tall here: a picture 60 high allows a
            // caption of at most 15.
            EXPECT_LE(caption.size.height(), picture.size.height() / 4) << what.toStdString();
            EXPECT_NEAR(caption.bounds().bottom(), picture.bounds().top() - 8, 0.5) << what.toStdString();
        }
    }
}

TEST_F(ArrangementTest, BeforeAfterWithThreePicturesDressesOnlyTheFirstTwo) {
    addImage(QSizeF(100, 100));
    addImage(QSizeF(100, 100));
    addImage(QSizeF(100, 100));
    document->arrange(ImageLayout::beforeAfter, false, false);
    // Captions are off, so the single piece of dressing is the divider between the first two
    // pictures.
    EXPECT_EQ(document->arrangement()->dressing.size(), 1);
}

TEST_F(ArrangementTest, TrimmingLayoutKeepsItsCanvasSizeForReruns) {
    const QUuid a = addImage(QSizeF(400, 300));
    addImage(QSizeF(400, 300));
    document->tidyUp(true, true);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Tidy Up"));
    const CanvasArrangement arrangement = *document->arrangement();
    EXPECT_EQ(arrangement.kind.type, CanvasArrangement::Kind::Type::tidy);
    // Trimming may shrink the canvas itself, so the record keeps the size from before it. A re-run
    // that started from the trimmed size would shrink the layout again each time.
    EXPECT_EQ(arrangement.canvasSize, QSizeF(1000, 800));
    EXPECT_EQ(get(a).bounds().topLeft(), QPointF(50, 50));
    EXPECT_TRUE(document->isArrangementIntact());
}

TEST_F(ArrangementTest, GapChangesRerunOnlyAnIntactArrangement) {
    const QUuid a = addImage(QSizeF(400, 300));
    const QUuid b = addImage(QSizeF(400, 300));
    document->arrange(ImageLayout::row, false, false);
    document->setGap(200);
    // The gap is limited to 160. The pictures then share 900 - 160 = 740 points, 370 each, and the
    // distance between them is the limited value, not the 200 asked for.
    EXPECT_EQ(document->settings().gap, 160);
    EXPECT_EQ(get(b).bounds().left() - get(a).bounds().right(), 160);

    // A moved picture ends the live layout; the record stays.
    change(a, [](CanvasElement& e) { e.position += QPointF(3, 0); });
    // Picture b was not touched, so its position tells whether setGap laid out again.
    const QPointF moved = get(b).position;
    document->setGap(10);
    EXPECT_EQ(get(b).position, moved);
    EXPECT_TRUE(document->hasLayoutArrangement());
    EXPECT_FALSE(document->isArrangementIntact());

    // Spacing re-runs it anyway, as one step.
    document->setSpacing(72);
    // Unlike setGap, setSpacing lays out again after a picture was moved by hand. This also makes
    // the arrangement intact once more, so the deletion below is tested on its own.
    EXPECT_EQ(get(b).bounds().left() - get(a).bounds().right(), 72);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Spacing"));

    // A deleted target is skipped: the rest still counts as intact and is laid out alone.
    QList<CanvasElement> elements = document->elements();
    elements.removeIf([&](const CanvasElement& e) { return e.id == a; });
    document->setElements(elements);
    EXPECT_TRUE(document->isArrangementIntact());
    document->setGap(20);
    // The re-run writes the targets anew, so the id of the deleted picture drops out of the
    // record.
    EXPECT_EQ(document->arrangement()->targets, QList<QUuid>{b});
}

TEST_F(ArrangementTest, SpacingWithoutArrangementOnlySetsTheGap) {
    document->setSpacing(-5);
    // A negative gap is raised to 0. With no arrangement to run again, the change makes no undo
    // step either.
    EXPECT_EQ(document->settings().gap, 0);
    EXPECT_FALSE(document->canUndo());
}

TEST_F(ArrangementTest, PaddingChangesTrimAndMakeTheArrangementFitted) {
    addImage(QSizeF(400, 300));
    addImage(QSizeF(400, 300));
    document->arrange(ImageLayout::row, false, false);
    document->setPadding(500);
    // Padding is limited to 200. The record turns from a layout into a fitted one, so
    // hasArrangement stays true while hasLayoutArrangement turns false.
    EXPECT_EQ(document->settings().padding, 200);
    EXPECT_EQ(document->arrangement()->kind.type, CanvasArrangement::Kind::Type::fitted);
    EXPECT_TRUE(document->hasArrangement());
    EXPECT_FALSE(document->hasLayoutArrangement());
}

TEST_F(ArrangementTest, CanvasSizeChangesRerunTheLayoutWithoutTrimming) {
    const QUuid a = addImage(QSizeF(400, 300));
    addImage(QSizeF(400, 300));
    document->arrange(ImageLayout::row, false, true);
    document->setCanvasSize(2000, 1000);
    EXPECT_EQ(document->settings().size, QSizeF(2000, 1000));
    EXPECT_FALSE(document->arrangement()->trimsCanvas);
    EXPECT_EQ(document->arrangement()->canvasSize, QSizeF(2000, 1000));
    // The area is now 1900 x 900, so each picture gets 940 points and scales by 2.35 to 940 x 705.
    // Two of them and the gap of 20 fill the width exactly, which puts the left edge at the
    // padding.
    EXPECT_EQ(get(a).bounds().left(), 50);
}

TEST_F(ArrangementTest, FirstPairIsTidiedOnce) {
    addImage(QSizeF(400, 300));
    // One picture is no pair, and this refusal must not use up the single chance: the call after
    // the second picture still succeeds.
    EXPECT_FALSE(document->autoArrangeFirstPair());
    addImage(QSizeF(400, 300));
    EXPECT_TRUE(document->autoArrangeFirstPair());
    EXPECT_TRUE(document->hasAutoArrangedFirstPair());
    EXPECT_EQ(document->arrangement()->kind.type, CanvasArrangement::Kind::Type::tidy);
    // The automatic layout adds no undo step of its own, so the user is not offered one for
    // something they did not ask for.
    EXPECT_FALSE(document->canUndo());
    EXPECT_FALSE(document->autoArrangeFirstPair());
}

TEST_F(ArrangementTest, FitToPaddingIsOneStepAndNothingWhenAlreadyFitted) {
    const QUuid a = addRect(QPointF(100, 100), QSizeF(10, 10));
    document->fitToPadding();
    // The area of 900 x 700 has room for 700 x 700, yet the element stops growing at 200 x 200. It
    // ends up centred on the canvas at (500, 400).
    EXPECT_EQ(get(a).size, QSizeF(200, 200));
    EXPECT_EQ(get(a).position, QPointF(500, 400));
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Fit to Padding"));
    const qsizetype steps = document->undoStack().size();
    document->setElements(document->elements());
    CanvasSettings settings = document->settings();
    // Padding of 300 leaves an area of 400 x 200, which the 200 x 200 element fills in height
    // already, so this second fit changes nothing and must add no step.
    settings.padding = 300;
    document->setSettings(settings);
    document->fitToPadding();
    EXPECT_EQ(get(a).size, QSizeF(200, 200));
    EXPECT_EQ(document->undoStack().size(), steps);
}

TEST_F(ArrangementTest, EveryLayoutPathCarriesFollowersAndTiedEnds) {
    // One way into a layout. prepare runs before the followers are attached, and run is the change
    // under test.
    struct Path {
        const char* name;
        std::function<void(CanvasDocument&)> prepare;
        std::function<void(CanvasDocument&)> run;
    };
    const std::function<void(CanvasDocument&)> none = [](CanvasDocument&) {};
    // Spacing, gap and canvas size lay out again from an existing record, so those paths need a
    // row arranged beforehand.
    const std::function<void(CanvasDocument&)> row = [](CanvasDocument& d) {
        d.arrange(ImageLayout::row, false, false);
    };
    const QList<Path> paths{
        {"arrange", none, [](CanvasDocument& d) { d.arrange(ImageLayout::grid, false, false); }},
        {"tidy up", none, [](CanvasDocument& d) { d.tidyUp(true, true); }},
        {"spacing", row, [](CanvasDocument& d) { d.setSpacing(120); }},
        {"gap", row, [](CanvasDocument& d) { d.setGap(100); }},
        {"canvas size", row, [](CanvasDocument& d) { d.setCanvasSize(2000, 1000); }},
        {"first pair", none, [](CanvasDocument& d) { d.autoArrangeFirstPair(); }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // Called again by hand for each path, because the canvas size, gap and pictures of the
        // previous path would otherwise carry over.
        SetUp();
        const QUuid a = addImage(QSizeF(400, 300), QPointF(300, 300));
        const QUuid b = addImage(QSizeF(400, 300), QPointF(700, 500));
        path.prepare(*document);
        const QUuid blur = add(CanvasElementKind::of(CanvasElementKind::Type::blur),
                               get(a).canvasPointOfUnit({0.25, 0.25}), {40, 30});
        // Anchoring stores the follower's centre and size as fractions of its host. A blur of 40 x
        // 30 on a picture of 400 x 300 is a tenth each way, so it becomes 44 x 33 if the host
        // grows to 440 x 330.
        document->anchorElement(blur, a);
        const QUuid lens = add(CanvasElementKind::of(CanvasElementKind::Type::magnifier),
                               get(b).canvasPointOfUnit({0.75, 0.5}), {60, 60});
        document->anchorElement(lens, b);
        const QPointF aTie(0.5, 0.5), bTie(0.2, 0.8), noteTie(0.9, 0.1);
        const QUuid arrow =
            add(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {0, 0}, {8, 8}, [&](CanvasElement& e) {
                // The ends are placed where the ties point to begin with, so a later mismatch
                // comes from the layout and not from the set-up.
                e.placeLineEnds(get(a).canvasPointOfUnit(aTie), get(b).canvasPointOfUnit(bTie));
                e.startAttachment = PointAttachment{a, aTie};
                e.endAttachment = PointAttachment{b, bTie};
            });
        const QUuid note =
            add(CanvasElementKind::ofText(QStringLiteral("n")), {900, 80}, {40, 20}, [&](CanvasElement& e) {
                e.calloutTarget = get(a).canvasPointOfUnit(noteTie);
                e.calloutAttachment = PointAttachment{a, noteTie};
            });
        const QRectF aBefore = get(a).bounds();
        path.run(*document);
        // Without this, a path that did nothing would pass: followers still match a host that has
        // not moved.
        ASSERT_NE(get(a).bounds(), aBefore) << "the path must move the picture";

        // Positions go through fractions and back, so they are compared by distance with a small
        // tolerance instead of exactly.
        const auto near = [](QPointF p, QPointF q) {
            return std::hypot(p.x() - q.x(), p.y() - q.y()) < 1e-6;
        };
        for (const QUuid& follower : {blur, lens}) {
            const CanvasElement f = get(follower);
            const CanvasElement host = get(*f.anchoredTo);
            EXPECT_TRUE(near(f.position, host.canvasPointOfUnit(*f.anchorCenter)));
            EXPECT_TRUE(near(QPointF(f.size.width(), f.size.height()),
                             QPointF(f.anchorSize->width() * host.size.width(),
                                     f.anchorSize->height() * host.size.height())));
        }
        const CanvasElement tied = get(arrow);
        // The arrow's start and end are fractions of its own box, so they are turned into canvas
        // points through the arrow and then compared with the tie points worked out through the
        // pictures.
        EXPECT_TRUE(near(tied.canvasPointOfUnit(tied.kind.start), get(a).canvasPointOfUnit(aTie)));
        EXPECT_TRUE(near(tied.canvasPointOfUnit(tied.kind.end), get(b).canvasPointOfUnit(bTie)));
        // The note itself is not anchored; just the point its callout aims at follows picture a.
        EXPECT_TRUE(near(*get(note).calloutTarget, get(a).canvasPointOfUnit(noteTie)));
    }
}
