/*
 * Checks pasting when the copied elements are read on a worker thread and land on the canvas
 * later. A test copies through the document into a fake shared clipboard, asks for a paste, sees
 * that nothing has landed yet, and then runs the event loop until the paste reports that it has
 * settled. The order of pastes, their undo steps and a paste object destroyed half way are
 * covered.
 */
#include "Document/DocumentFixture.h"
#include "Editor/Commands/ClipboardPaste.h"
#include "Platform/FakeClipboard.h"
#include "Platform/WorkerThreads.h"
#include "support/WaitingAssertions.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThreadPool>
#include <memory>

namespace {

class ClipboardPasteTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        Clipboard::setShared(&clipboard);
        // Every copy of elements is read on a worker, however small.
        paste = std::make_unique<ClipboardPaste>(*document, nullptr, 0);
    }
    // The paste object works on the document and the shared clipboard, so it goes before either of
    // them is taken away.
    void TearDown() override {
        paste.reset();
        Clipboard::setShared(nullptr);
        DocumentTest::TearDown();
    }

    // Puts `count` rectangles on the canvas, in a row, and copies them all.
    QList<CanvasElement> copyRow(int count) {
        for (int i = 0; i < count; ++i) {
            addRect(QPointF(40 + 10 * i, 60 + 5 * i));
        }
        document->selectAll();
        document->copySelection();
        return document->elements();
    }

    // Waits only while something is pending, because a signal sent before the spy exists would
    // never be seen. A failed assertion here leaves this helper, not the test that called it.
    void waitUntilLanded() {
        if (paste->pending() > 0) {
            QSignalSpy settled(paste.get(), &ClipboardPaste::settled);
            ASSERT_TRUE(settled.wait(stateBoundMs));
        }
        EXPECT_EQ(paste->pending(), 0);
    }

    FakeClipboard clipboard;
    std::unique_ptr<ClipboardPaste> paste;
};

} // namespace

TEST_F(ClipboardPasteTest, ACopyReadOnAWorkerLandsLaterAsOnePasteStepWithTheWholeSelection) {
    const QList<CanvasElement> originals = copyRow(300);
    paste->paste();
    // The event loop has not run since the call, so the result cannot have been delivered.
    EXPECT_EQ(document->elements().size(), originals.size()) << "the copy is still being read";
    EXPECT_EQ(paste->pending(), 1);

    waitUntilLanded();
    ASSERT_EQ(document->elements().size(), 2 * originals.size());
    QSet<QUuid> pasted;
    for (qsizetype i = 0; i < originals.size(); ++i) {
        const CanvasElement& copy = document->elements()[originals.size() + i];
        EXPECT_EQ(copy.position, originals[i].position + QPointF(26, 26)) << i;
        EXPECT_NE(copy.id, originals[i].id);
        pasted.insert(copy.id);
    }
    // A set as large as the copied list means that no two copies share an id.
    EXPECT_EQ(pasted.size(), originals.size());
    EXPECT_EQ(document->selectedIDs(), pasted);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Paste"));
    document->undo();
    EXPECT_EQ(document->elements(), originals);
}

TEST_F(ClipboardPasteTest, PastesLandInTheOrderAskedThoughALaterOneReadsSooner) {
    const QList<CanvasElement> originals = copyRow(200);
    paste->paste();
    ClipboardContent text;
    text.text = QStringLiteral("after the copies");
    // Replaces the clipboard while the first paste is still pending. The copies land all the same,
    // so a paste holds what it found when it was asked for.
    clipboard.write(text);
    paste->paste();
    EXPECT_EQ(document->elements().size(), originals.size()) << "the note waits for the copies";
    EXPECT_EQ(paste->pending(), 2);

    waitUntilLanded();
    ASSERT_EQ(document->elements().size(), 2 * originals.size() + 1);
    EXPECT_EQ(document->elements().last().kind.text, QStringLiteral("after the copies"));
    // With 200 originals the copies end at index 399 and the note follows at 400.
    EXPECT_EQ(document->elements()[2 * originals.size() - 1].position,
              originals.last().position + QPointF(26, 26));
    // One undo takes back one paste, and the title shows that another is still below it.
    document->undo();
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Paste"));
}

TEST_F(ClipboardPasteTest, APasteWhoseWindowClosedWhileItWasReadLandsNothing) {
    const QList<CanvasElement> originals = copyRow(200);
    paste->paste();
    paste.reset();
    // The worker has to finish and its queued result be delivered before the check, or the canvas
    // would look untouched merely because nothing had arrived yet.
    workerThreads().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(document->elements(), originals);
}
