/*
 * Checks how EditScope gathers the writes made during its lifetime into one named undo step, and
 * when a new step merges into the previous one. A table of cases runs edits on a fresh document
 * each, compares the names on the undo stack and then undoes everything to see whether the start
 * comes back. Times are passed in as plain numbers, so the merge window is tested without waiting.
 */
#include "Document/Document/EditScope.h"
#include "Document/DocumentFixture.h"

namespace {

// The names come in stack order with the oldest step first, which is how the cases list them.
QStringList undoNames(const CanvasDocument& document) {
    QStringList names;
    for (const CanvasDocument::Snapshot& step : document.undoStack()) {
        names.append(step.name);
    }
    return names;
}

class EditScopeTest : public DocumentTest {
protected:
    // One edit: a scope that moves the rectangle by `dx` in three writes.
    void edit(const QString& name, const std::optional<CanvasDocument::UndoMerge>& merge = std::nullopt,
              double dx = 10) {
        // The scope needs a name: an unnamed temporary would be destroyed at the end of this
        // statement, before the writes it should gather.
        const EditScope scope(*document, name, merge);
        for (int i = 0; i < 3; ++i) {
            document->moveElement(rect, get(rect).position, QPointF(dx / 3, 0));
        }
    }
    // The last value is the merge window, so two edits with the same key merge when they are at
    // most 700 apart.
    static CanvasDocument::UndoMerge key(const char* key, qint64 at) {
        return CanvasDocument::UndoMerge{QString::fromLatin1(key), at, 700};
    }

    QUuid rect;
};

TEST_F(EditScopeTest, EditsBecomeOneStepAndMergeByKey) {
    struct Case {
        const char* name;
        std::function<void()> run;
        QStringList steps;
    };
    const Case cases[] = {
        {"one drag", [this] { edit(QStringLiteral("Move")); }, {"Move"}},
        {"two drags",
         [this] {
             edit(QStringLiteral("Move"));
             edit(QStringLiteral("Move"));
         },
         {"Move", "Move"}},
        {"a command inside the edit folds into it",
         [this] {
             // On their own these commands record steps; inside the open scope only its name may
             // remain.
             const EditScope scope(*document, QStringLiteral("Move"));
             document->duplicateSelection(0, 0);
             document->nudgeSelection(5, 0);
         },
         {"Move"}},
        {"same key within the window",
         [this] {
             // The window runs from the latest merged edit, not the first: the gaps are 600 each,
             // though the last edit comes 1200 after the first.
             edit(QStringLiteral("Rotate"), key("rotate", 1000));
             edit(QStringLiteral("Rotate"), key("rotate", 1600));
             edit(QStringLiteral("Rotate"), key("rotate", 2200));
         },
         {"Rotate"}},
        {"same key after the window",
         [this] {
             edit(QStringLiteral("Rotate"), key("rotate", 1000));
             // 1701 - 1000 = 701, just past the window.
             edit(QStringLiteral("Rotate"), key("rotate", 1701));
         },
         {"Rotate", "Rotate"}},
        {"another key",
         [this] {
             edit(QStringLiteral("Rotate"), key("rotate", 1000));
             edit(QStringLiteral("Opacity"), key("opacity", 1100));
         },
         {"Rotate", "Opacity"}},
        {"another step in between",
         [this] {
             edit(QStringLiteral("Rotate"), key("rotate", 1000));
             // Two toggles leave the element unlocked again, but their steps now lie between the
             // rotations, and merging reaches only the topmost step.
             document->toggleLockSelection();
             document->toggleLockSelection();
             edit(QStringLiteral("Rotate"), key("rotate", 1100));
         },
         {"Rotate", "Lock", "Unlock", "Rotate"}},
        {"an undo in between",
         [this] {
             edit(QStringLiteral("Move"));
             edit(QStringLiteral("Rotate"), key("rotate", 1000));
             // Undo removes the step the key belonged to. The next rotation must get a step of its
             // own rather than merge into the move now on top.
             document->undo();
             edit(QStringLiteral("Rotate"), key("rotate", 1100));
         },
         {"Move", "Rotate"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own document and a selected rectangle, since the commands act on the
        // selection. Adding the rectangle leaves no undo step, so it still exists after the loop
        // below has emptied the stack.
        document = std::make_unique<CanvasDocument>();
        rect = addRect({100, 100});
        document->selectOnly(rect);
        c.run();
        EXPECT_EQ(undoNames(*document), c.steps) << c.name;
        while (document->canUndo()) {
            document->undo();
        }
        EXPECT_EQ(get(rect).position, QPointF(100, 100)) << c.name << ": undo brings back the start";
    }
}

} // namespace
