/*
 * Checks when a document announces changes: once per operation, and once per outermost batch
 * however many writes it holds. The first test runs a table of operations against a freshly built
 * scene and records the elements as a listener sees them at the moment of the signal. The second
 * nests two batches and counts signals before and after they end.
 */
#include "Document/DocumentFixture.h"

#include <QSignalSpy>

namespace {

using Type = CanvasElementKind::Type;

// Each operation sends each canvas-model signal at most once, after its last write: a listener
// sees the finished state, never a half-done one.
TEST_F(DocumentTest, OneOperationSendsElementsChangedOnce) {
    struct Case {
        const char* name;
        std::function<void(CanvasDocument&, const QUuid& picture, const QUuid& mark, const QUuid& arrow)> run;
    };
    const Case cases[] = {
        {"update", [](CanvasDocument& d, const QUuid&, const QUuid& mark,
                      const QUuid&) { d.updateElement(mark, [](CanvasElement& e) { e.opacity = 0.5; }); }},
        {"move with followers",
         [](CanvasDocument& d, const QUuid& picture, const QUuid&, const QUuid&) {
             d.moveElement(picture, QPointF(300, 300), QPointF(40, 25));
         }},
        {"group move",
         [](CanvasDocument& d, const QUuid& picture, const QUuid& mark, const QUuid&) {
             // Two moves count as one operation only because the batch spans both; it needs a
             // name, since an unnamed temporary would end at once.
             const CanvasDocument::ChangeBatch batch(d);
             for (const QUuid& id : {picture, mark}) {
                 d.moveElement(id, d.element(id)->position, QPointF(-30, 10));
             }
         }},
        {"nudge",
         [](CanvasDocument& d, const QUuid&, const QUuid&, const QUuid&) { d.nudgeSelection(5, 0); }},
        {"paste",
         [](CanvasDocument& d, const QUuid&, const QUuid&, const QUuid&) { d.pasteElements(d.elements()); }},
        {"bring to front",
         [](CanvasDocument& d, const QUuid&, const QUuid&, const QUuid&) { d.bringSelectionToFront(); }},
        {"duplicate",
         [](CanvasDocument& d, const QUuid&, const QUuid&, const QUuid&) { d.duplicateSelection(10, 10); }},
        {"undo", [](CanvasDocument& d, const QUuid&, const QUuid&, const QUuid&) { d.undo(); }},
        {"redo", [](CanvasDocument& d, const QUuid&, const QUuid&, const QUuid&) { d.redo(); }},
    };
    for (const Case& c : cases) {
        // A new document per case keeps undo history, selection and listeners of one case out of
        // the next.
        document = std::make_unique<CanvasDocument>();
        const QUuid picture = add(CanvasElementKind::ofImage(QImage()), {300, 300}, {400, 200});
        const QUuid mark = addRect({250, 280}, {40, 40});
        document->anchorElement(mark, picture);
        // An arrow whose end is tied to the picture's left side.
        const QUuid arrow =
            add(CanvasElementKind::ofArrow(QPointF(0, 0.5), QPointF(1, 0.5)), {0, 300}, {200, 8});
        document->attachLineEnds(arrow);
        ASSERT_TRUE(get(arrow).endAttachment) << "the fixture ties the arrow";
        document->setSelectedIDs({picture, mark});
        // Gives the undo case a step to take back. The redo case also needs that step undone, and
        // both happen before listening starts so that their signals are not counted.
        document->recordUndo(QStringLiteral("Move"));
        document->moveElement(picture, QPointF(300, 300), QPointF(0, 50));
        if (QByteArray(c.name) == "redo") {
            document->undo();
        }

        QList<QList<CanvasElement>> seen;
        // Copies the elements at signal time. If a write followed the signal, this copy would
        // differ from the final elements.
        QObject::connect(document.get(), &CanvasDocument::elementsChanged,
                         [&] { seen.append(document->elements()); });
        QSignalSpy selection(document.get(), &CanvasDocument::selectedIDsChanged);
        c.run(*document, picture, mark, arrow);
        // Stops the test on a count of zero, because `first()` on an empty list is not allowed.
        ASSERT_EQ(seen.size(), 1) << c.name;
        EXPECT_EQ(seen.first(), document->elements()) << c.name << ": the signal comes after the last write";
        EXPECT_LE(selection.count(), 1) << c.name;
    }
}

TEST_F(DocumentTest, ABatchHoldsSignalsUntilTheOutermostEnds) {
    const QUuid id = addRect();
    QSignalSpy elements(document.get(), &CanvasDocument::elementsChanged);
    QSignalSpy settings(document.get(), &CanvasDocument::settingsChanged);
    {
        const CanvasDocument::ChangeBatch outer(*document);
        {
            const CanvasDocument::ChangeBatch inner(*document);
            document->updateElement(id, [](CanvasElement& e) { e.opacity = 0.3; });
        }
        // The inner batch has ended by now, yet both counts must still be zero: only the outer one
        // releases signals.
        document->setPadding(document->settings().padding + 10);
        EXPECT_EQ(elements.count(), 0);
        EXPECT_EQ(settings.count(), 0);
    }
    EXPECT_EQ(elements.count(), 1);
    EXPECT_EQ(settings.count(), 1);
    document->updateElement(id, [](CanvasElement& e) { e.opacity = 0.3; });
    EXPECT_EQ(elements.count(), 2) << "an equal write outside a batch is still announced";
}

} // namespace
