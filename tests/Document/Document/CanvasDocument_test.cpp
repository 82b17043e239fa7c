/*
 * Checks the state a CanvasDocument holds around its elements: defaults, change signals,
 * selection, hit tests, markers, canvas resets and remembered tool styles. Most checks are made on
 * the fixture's document, often after several calls that build on each other, and signal spies or
 * the fit request counter show what was announced or asked for. Preferences are shared state that
 * a document reads when it is constructed or when applyCanvasDefaults is called, so they must be
 * written before either. Element order matters as well: later entries lie on top, and numbering
 * and the choice of a representative start at the bottom.
 */
#include "Document/Document/PreferenceDefaults.h"
#include "Document/DocumentFixture.h"
#include "Document/File/HexColor.h"

#include <QSignalSpy>
#include <numbers>

namespace {

using Type = CanvasElementKind::Type;

TEST_F(DocumentTest, NewDocumentTakesThePreferenceDefaults) {
    EXPECT_EQ(document->settings(), loadCanvasDefaults());
    EXPECT_EQ(document->tool(), EditorTool::select);
    EXPECT_EQ(document->annotationColor(), annotationPalette().first());
    EXPECT_EQ(document->emoji(), QStringLiteral("✨"));
    EXPECT_EQ(document->arrowBend(), 0.22);
    EXPECT_EQ(document->fontSize(), 42);
    EXPECT_FALSE(document->canUndo());

    // Out-of-range preferences are pulled to the nearest limit instead of being rejected: a width
    // of 100 becomes 200 and a gap of 500 becomes 160. The height isn't set here and keeps its
    // default of 800.
    Preferences::shared().setValue(QStringLiteral("vistrola.default.canvasWidth"), 100.0);
    Preferences::shared().setValue(QStringLiteral("vistrola.default.gap"), 500.0);
    Preferences::shared().setValue(QStringLiteral("vistrola.default.background"),
                                   QStringLiteral("transparent"));
    Preferences::shared().setValue(QStringLiteral("vistrola.default.snapToGuides"), false);
    // A second document is needed because the fixture's one was built before these preferences
    // were written.
    CanvasDocument configured;
    EXPECT_EQ(configured.settings().size, QSizeF(200, 800));
    EXPECT_EQ(configured.settings().gap, 160);
    EXPECT_EQ(configured.settings().background, CanvasBackground::transparent);
    EXPECT_FALSE(configured.settings().snapToGuides);
}

TEST_F(DocumentTest, EachWriteAnnouncesItsOwnPartOnce) {
    QSignalSpy toolStyle(document.get(), &CanvasDocument::toolStyleChanged);
    QSignalSpy viewport(document.get(), &CanvasDocument::viewportChanged);
    QSignalSpy feedback(document.get(), &CanvasDocument::editingFeedbackChanged);
    QSignalSpy jobs(document.get(), &CanvasDocument::jobStatusChanged);
    QSignalSpy* const parts[] = {&toolStyle, &viewport, &feedback, &jobs};
    // Pairs a write with the one spy that must hear it; the other three must stay silent, so a
    // change to one part doesn't refresh listeners of another.
    struct Write {
        QSignalSpy* part;
        std::function<void(CanvasDocument&)> write;
    };
    // Declared before the table because two of its entries capture it by reference, and used again
    // after the loop to check the stored value.
    const QUuid id = QUuid::createUuid();
    const Write writes[] = {
        {&toolStyle, [](CanvasDocument& d) { d.setAnnotationColor(Qt::red); }},
        {&toolStyle, [](CanvasDocument& d) { d.setLineWidth(9); }},
        {&toolStyle, [](CanvasDocument& d) { d.setMaterialValue(SurfaceMaterial::liquidGlass); }},
        {&toolStyle, [](CanvasDocument& d) { d.setTextTraits(TextTraits{}); }},
        {&toolStyle, [](CanvasDocument& d) { d.setCounterSize(60); }},
        {&toolStyle, [](CanvasDocument& d) { d.setMagnifierShape(MagnifierShape::roundedRect); }},
        {&viewport, [](CanvasDocument& d) { d.setZoom(2); }},
        {&viewport, [](CanvasDocument& d) { d.clampPan(QSizeF(100, 100)); }},
        {&viewport, [](CanvasDocument& d) { d.requestFit(); }},
        {&viewport, [](CanvasDocument& d) { d.setIsAdjustingCanvasFit(true); }},
        {&feedback, [&](CanvasDocument& d) { d.setEditingTextID(id); }},
        {&feedback, [&](CanvasDocument& d) { d.setEnteredGroupID(id); }},
        {&feedback, [](CanvasDocument& d) { d.setActiveGuides({CanvasGuide{}}); }},
        {&feedback, [](CanvasDocument& d) { d.setShowsCanvasExpansionSuggestion(true); }},
        {&jobs, [](CanvasDocument& d) { d.setIsCapturing(true); }},
        {&jobs, [](CanvasDocument& d) { d.setIsRecognizingText(true); }},
    };
    for (const Write& write : writes) {
        // Clearing all the spies before each write keeps the counts independent, although the
        // writes pile up on the same document.
        for (QSignalSpy* part : parts) {
            part->clear();
        }
        write.write(*document);
        for (QSignalSpy* part : parts) {
            // On failure the pointer difference prints the index of the table entry, as the
            // entries have no names.
            EXPECT_EQ(part->count(), part == write.part ? 1 : 0) << &write - writes;
        }
    }
    // The writes that came after setZoom in the table, such as clampPan and requestFit, must not
    // have disturbed the zoom.
    EXPECT_EQ(document->viewport().zoom, 2);
    EXPECT_EQ(document->toolStyle().lineWidth, 9);
    EXPECT_EQ(document->editingFeedback().editingTextID, id);
    EXPECT_TRUE(document->jobStatus().isCapturing());
}

TEST_F(DocumentTest, ClickSelectionWidensToGroups) {
    const QUuid group = QUuid::createUuid();
    const QUuid a = addRect({0, 0}, {10, 10}, [&](CanvasElement& e) { e.groupID = group; });
    const QUuid b = addRect({0, 0}, {10, 10}, [&](CanvasElement& e) { e.groupID = group; });
    const QUuid hidden = addRect({0, 0}, {10, 10}, [&](CanvasElement& e) {
        e.groupID = group;
        e.isHidden = true;
    });
    const QUuid loose = addRect();

    document->select(a, false);
    // Clicking one member selects its group, but the hidden member is left out, so a later command
    // can't change something the user doesn't see.
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{a, b}));

    // Extending with an already selected member of a closed group keeps the whole group.
    document->select(a, true);
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{a, b}));

    document->select(loose, true);
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{a, b, loose}));

    // Inside an entered group members are picked one at a time; a click outside leaves it.
    document->setEnteredGroupID(group);
    document->select(b, false);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{b});
    EXPECT_EQ(document->enteredGroupID(), group);
    document->select(loose, false);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{loose});
    EXPECT_FALSE(document->enteredGroupID());

    document->setEnteredGroupID(group);
    QSignalSpy selectionSpy(document.get(), &CanvasDocument::selectedIDsChanged);
    // An extending click on empty canvas is harmless: it keeps both the selection and the entered
    // group. The plain click on empty canvas further down clears both.
    document->select(std::nullopt, true);
    EXPECT_EQ(selectionSpy.count(), 0);
    EXPECT_EQ(document->enteredGroupID(), group);
    document->select(loose, false);
    EXPECT_EQ(selectionSpy.count(), 0) << "the same selection is not announced again";
    document->select(std::nullopt, false);
    EXPECT_TRUE(document->selectedIDs().isEmpty());
    EXPECT_FALSE(document->enteredGroupID());
    EXPECT_FALSE(document->selectedIDs().contains(hidden));
}

TEST_F(DocumentTest, SelectAllSkipsLockedAndHidden) {
    const QUuid a = addRect();
    addRect({0, 0}, {10, 10}, [](CanvasElement& e) { e.isLocked = true; });
    addRect({0, 0}, {10, 10}, [](CanvasElement& e) { e.isHidden = true; });
    document->selectAll();
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{a});
}

TEST_F(DocumentTest, HitTestsHonourTopmostLockedHiddenAndKind) {
    const QUuid image = add(CanvasElementKind::ofImage(QImage()), {100, 100}, {200, 200});
    const QUuid below = addRect({100, 100}, {50, 50});
    const QUuid top = addRect({110, 100}, {50, 50});
    // Both rectangles cover the point, as they span x from 75 to 125 and from 85 to 135, so the
    // later one wins. The image search looks past them to the picture at the bottom.
    EXPECT_EQ(document->topElement({105, 100}, 0)->id, top);
    EXPECT_EQ(document->topImage({105, 100}, 0)->id, image);
    EXPECT_EQ(document->topAnnotation({105, 100}, 0)->id, top);

    QList<CanvasElement> elements = document->elements();
    // The indexes follow the order of creation: 0 is the image, 1 the lower rectangle and 2 the
    // upper one. Locking one and hiding the other peels the stack down to the image, which doesn't
    // count as an annotation.
    elements[2].isLocked = true;
    document->setElements(elements);
    EXPECT_EQ(document->topElement({105, 100}, 0)->id, below);
    elements[1].isHidden = true;
    document->setElements(elements);
    EXPECT_EQ(document->topElement({105, 100}, 0)->id, image);
    EXPECT_FALSE(document->topAnnotation({105, 100}, 0));

    // A turned frame is hit where it is drawn.
    const QUuid bar =
        addRect({400, 400}, {200, 20}, [](CanvasElement& e) { e.rotation = std::numbers::pi / 2; });
    // The upright bar covers x from 390 to 410 and y from 300 to 500. The second point lies inside
    // the frame as it was before the turn, so a test that ignored rotation would get both answers
    // wrong.
    EXPECT_EQ(document->topElement({400, 480}, 0)->id, bar);
    EXPECT_FALSE(document->topElement({480, 400}, 0));
}

TEST_F(DocumentTest, CountersAreNumberedAndSizedTogether) {
    const QUuid first = add(CanvasElementKind::ofCounter(5), {10, 10}, {54, 54});
    addRect();
    const QUuid second = add(CanvasElementKind::ofCounter(1), {40, 60}, {54, 54});
    const QUuid third = add(CanvasElementKind::ofCounter(9), {80, 80}, {54, 54});
    // Numbers are handed out in element order, whatever they were before: 5, 1 and 9 become 1, 2
    // and 3. The rectangle in between doesn't use one up.
    document->renumberCounters();
    EXPECT_EQ(get(first).kind.number, 1);
    EXPECT_EQ(get(second).kind.number, 2);
    EXPECT_EQ(get(third).kind.number, 3);

    // The size is a tool style, yet it also resizes the markers already on the canvas, each about
    // its own centre.
    document->setCounterSize(70);
    EXPECT_EQ(get(second).size, QSizeF(70, 70));
    EXPECT_EQ(get(second).position, QPointF(40, 60));
}

TEST_F(DocumentTest, NewCanvasCanBeUndone) {
    const QUuid a = addRect();
    document->selectOnly(a);
    CanvasArrangement arrangement;
    arrangement.kind.type = CanvasArrangement::Kind::Type::tidy;
    document->setArrangement(arrangement);
    CanvasSettings settings = document->settings();
    // A padding other than the default of 56 makes it visible that the reset takes the defaults
    // and that undo brings the old settings back.
    settings.padding = 12;
    document->setSettings(settings);
    const int fits = document->fitRequest();

    document->newCanvas();
    EXPECT_TRUE(document->elements().isEmpty());
    EXPECT_TRUE(document->selectedIDs().isEmpty());
    EXPECT_FALSE(document->arrangement());
    EXPECT_EQ(document->settings().padding, 56);
    // The request is a counter, so a view can notice a new request by comparing numbers; here
    // exactly one more is expected.
    EXPECT_EQ(document->fitRequest(), fits + 1);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo New Canvas"));

    // A single undo must restore elements, selection, settings and arrangement together, otherwise
    // the arrangement could refer to a canvas that no longer matches it.
    document->undo();
    EXPECT_EQ(document->elements().size(), 1);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{a});
    EXPECT_EQ(document->settings().padding, 12);
    EXPECT_EQ(document->arrangement(), arrangement);
}

TEST_F(DocumentTest, ApplyCanvasDefaultsAsksForAFitOnlyWhenTheSizeChanges) {
    document->setPanOffset(QSizeF(30, 40));
    const int fits = document->fitRequest();
    // The preferences still match the document's size, so the user's pan must survive and no fit
    // is requested.
    document->applyCanvasDefaults();
    EXPECT_EQ(document->panOffset(), QSizeF(30, 40));
    EXPECT_EQ(document->fitRequest(), fits);

    Preferences::shared().setValue(QStringLiteral("vistrola.default.canvasWidth"), 1600.0);
    // A default-constructed arrangement counts as fitted to the canvas, so it loses its meaning
    // when the canvas size changes.
    CanvasArrangement fitted;
    document->setArrangement(fitted);
    document->applyCanvasDefaults();
    EXPECT_EQ(document->settings().size, QSizeF(1600, 800));
    EXPECT_EQ(document->panOffset(), QSizeF(0, 0));
    EXPECT_EQ(document->fitRequest(), fits + 1);
    EXPECT_FALSE(document->arrangement()) << "a fitted arrangement is dropped";

    CanvasArrangement grid;
    grid.kind.type = CanvasArrangement::Kind::Type::layout;
    grid.trimsCanvas = true;
    document->setArrangement(grid);
    // Refitting keeps the arrangement but ties it to the current canvas: it takes over the size
    // 1600 by 800 and stops trimming.
    document->refitArrangementToCanvas();
    EXPECT_EQ(document->arrangement()->canvasSize, QSizeF(1600, 800));
    EXPECT_FALSE(document->arrangement()->trimsCanvas);
}

TEST_F(DocumentTest, WritingSettingsEndsALiveBackgroundPreview) {
    BackgroundAdjustmentPreview& preview = document->backgroundAdjustmentPreview();
    preview.adjustments = QMap<QString, double>{{QStringLiteral("grain"), 0.2}};
    preview.original = QStringLiteral("original preset");
    QSignalSpy changes(&preview, &BackgroundAdjustmentPreview::changes);
    // The settings written are the ones already there. Even so the preview must end, and its
    // signal carries the original preset so that listeners can return to it.
    document->setSettings(document->settings());
    EXPECT_FALSE(preview.isActive());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().first().toString(), QStringLiteral("original preset"));
}

TEST_F(DocumentTest, ToolsRememberTheirStyle) {
    document->setTool(EditorTool::arrow);
    document->setLineWidth(12);
    document->setAnnotationColor(Qt::red);
    document->setTool(EditorTool::highlight);
    // A tool used for the first time brings its own default colour, here the third of the palette,
    // but takes the current line width along. Comparing hex text leaves aside how QColor stores
    // the value.
    EXPECT_EQ(hexString(document->annotationColor()), hexString(annotationPalette().at(2)));
    EXPECT_EQ(document->lineWidth(), 12);
    document->setLineWidth(20);
    document->setCounterSize(80);
    document->setTool(EditorTool::arrow);
    EXPECT_EQ(document->lineWidth(), 12);
    EXPECT_EQ(hexString(document->annotationColor()), QStringLiteral("#FF0000"));
    EXPECT_EQ(document->counterSize(), 80) << "switching tools never changes the marker size";
    document->setTool(EditorTool::select);
    // This width is set under the select tool, so it must not overwrite the 20 remembered for
    // highlight.
    document->setLineWidth(3);
    document->setTool(EditorTool::highlight);
    EXPECT_EQ(document->lineWidth(), 20);
    EXPECT_FALSE(document->canUndo());
}

} // namespace

TEST_F(DocumentTest, TheRepresentativeOfASelectionIsItsFirstElementInCanvasOrder) {
    QList<QUuid> ids;
    for (int i = 0; i < 24; ++i) {
        ids.append(addRect({10.0 * i, 10}, {8, 8}));
    }
    // Whatever order the set keeps, the bottommost selected element stands for the selection.
    for (const int first : {0, 5, 17}) {
        QSet<QUuid> selection;
        for (int i = first; i < ids.size(); i += 3) {
            selection.insert(ids[i]);
        }
        document->setSelectedIDs(selection);
        EXPECT_EQ(document->selectedElement()->id, ids[first]);
        EXPECT_EQ(document->selectedIndex(), first);
    }
    // The loop ended with elements 17, 20 and 23 selected. One step up moves 17 past its
    // unselected neighbour to index 18.
    document->moveSelectionOneStep(1);
    EXPECT_EQ(document->elements()[18].id, ids[17]) << "the step moves the representative";
}
