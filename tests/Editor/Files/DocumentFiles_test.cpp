/*
 * Drives the controller that opens, saves, reverts and autosaves a canvas, against real files and
 * with scripted answers in place of dialogs. A case queues the answers it needs, calls a command,
 * then compares the prompts recorded, the document's elements and the files left behind. Unsaved
 * work goes through a recovery folder that the cases share, so the fixture empties it around each
 * one. Some reads and writes finish on other threads, so those cases wait for a state, with a
 * bound, before they look at the result. Element counts serve to tell which canvas ended up where.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/PictureCodec.h"
#include "Document/File/SessionRecovery.h"
#include "Document/PngFixtures.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Platform/Preferences.h"
#include "Platform/ProcessFileLock.h"
#include "support/FileSizeLimit.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

QImage smallPicture(QColor color) {
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Each picture becomes one element, so the count passed in is what the cases look for after
// opening or restoring the bytes. The hue i * 40 stays below 360 for up to nine pictures.
QByteArray canvasBytes(int pictures) {
    CanvasDocument document;
    for (int i = 0; i < pictures; ++i) {
        document.addImage(smallPicture(QColor::fromHsv(i * 40, 200, 200)));
    }
    return document.canvasFile().jsonData();
}

// A failed ASSERT leaves only this helper, and the calling case goes on with the failure recorded.
// An existing file is truncated and rewritten in place; it's closed when `file` goes out of scope.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Puts `bytes` in place of the file at `path` as another program's save does: a new file renamed
// over the old one.
void replaceFile(const QString& path, const QByteArray& bytes) {
    writeBytes(path + QStringLiteral(".new"), bytes);
    ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                       QFile::encodeName(path).constData()),
              0);
}

void setModified(const QString& path, int secondsFromNow) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(secondsFromNow), QFileDevice::FileModificationTime);
}

// An empty result means that the file couldn't be opened, so ASSERT_TRUE on it tells a missing
// file from one with the wrong contents.
std::optional<CanvasFile> readCanvas(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return CanvasFile::fromJsonData(file.readAll());
}

QString slotPath(int slot) {
    return recoveredSessionFolder() + (slot == 1
                                           ? QStringLiteral("/Recovered Session.vistrola")
                                           : QStringLiteral("/Recovered Session %1.vistrola").arg(slot));
}

// The recovery files in the folder: each running copy's own and the replaced work held for later.
QStringList slotFiles() {
    // Anchored at both ends so that neighbours in the folder don't count: "Recovered Session
    // 2.vistrola.lock" and names beginning "Recovered Session (kept" don't match.
    static const QRegularExpression name(QStringLiteral("^Recovered Session( [0-9]+)?\\.vistrola$"));
    return QDir(recoveredSessionFolder()).entryList(QDir::Files).filter(name);
}

// The controller works on the document and the prompts it is given, so `files` is declared after
// them and is destroyed first. `document` belongs to the first run; once a case has called
// relaunch, the live canvas is the one current() returns.
class DocumentFilesTest : public ::testing::Test {
protected:
    // Also called by cases with a table, to begin each row from an untitled canvas with no
    // history, no leftover answers and an empty recovery folder. The temporary folder isn't
    // emptied, so files a case made before its loop are still there in each pass. The 20ms handed
    // over is short beside the waits of 100ms and more that look for a late write.
    void SetUp() override {
        document.newCanvas();
        document.clearHistory();
        prompts = ScriptedDocumentPrompts();
        clearRecoveredSession();
        Preferences::shared().clear();
        QDir(recoveredSessionFolder()).removeRecursively();
        files = std::make_unique<DocumentFiles>(document, prompts, 20ms);
    }
    void TearDown() override {
        // The controller goes first, so that it can't write into the folder again once it has been
        // removed.
        files.reset();
        QDir(recoveredSessionFolder()).removeRecursively();
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    QString canvasFile(const QString& name, int pictures) const {
        writeBytes(path(name), canvasBytes(pictures));
        return path(name);
    }
    QString pictureFile(const QString& name) const {
        writeBytes(path(name), encodePng(smallPicture(Qt::blue)));
        return path(name);
    }
    // The canvas as a user leaves it: two pictures, unsaved.
    void edit(int pictures = 2) {
        // Works on `document`, the canvas of the first run. After relaunch the controller watches
        // another one, so later edits have to go through current().
        for (int i = 0; i < pictures; ++i) {
            document.addImage(smallPicture(Qt::red));
        }
    }
    // Starts the program again: a new document and controller over the same disk.
    void relaunch() {
        // The old controller must be gone before the next line: from the second relaunch on, that
        // line destroys the document it works on. The prompts stay the same object, so unused
        // answers and the record of questions carry over into the new run.
        files.reset();
        freshDocument = std::make_unique<CanvasDocument>();
        files = std::make_unique<DocumentFiles>(*freshDocument, prompts, 20ms);
    }
    CanvasDocument& current() { return freshDocument ? *freshDocument : document; }

    QTemporaryDir folder{testScratchFolder() + QStringLiteral("/files-XXXXXX")};
    CanvasDocument document;
    std::unique_ptr<CanvasDocument> freshDocument;
    ScriptedDocumentPrompts prompts;
    std::unique_ptr<DocumentFiles> files;
};

TEST_F(DocumentFilesTest, EditsOfTheDrawingMakeTheCanvasDirtyAndNothingElseDoes) {
    document.setZoom(2);
    document.selectAll();
    document.setTool(EditorTool::arrow);
    EXPECT_FALSE(files->isDirty());
    EXPECT_FALSE(files->isAutosavePending());
    int changes = 0;
    QObject::connect(files.get(), &DocumentFiles::isDirtyChanged, [&] { ++changes; });
    edit(3);
    EXPECT_TRUE(files->isDirty());
    EXPECT_EQ(changes, 1) << "the window's edited mark changes once";
    EXPECT_EQ(files->displayName(), QStringLiteral("this canvas"));
}

TEST_F(DocumentFilesTest, NewCanvasAsksOnlyWhenUnsavedWorkWouldBeLost) {
    struct Case {
        const char* name;
        int pictures;
        std::optional<SaveChangesChoice> answer; // none: no question expected
        qsizetype elementsAfter;
    };
    // The last row scripts no place to save to, which the prompts answer as a cancelled panel.
    // Nothing has been saved then, so New Canvas must give up as it does after Cancel: both
    // pictures stay.
    for (const Case& c :
         {Case{"clean", 0, std::nullopt, 0}, Case{"dirty, Don't Save", 2, SaveChangesChoice::discard, 0},
          Case{"dirty, Cancel", 2, SaveChangesChoice::cancel, 2},
          Case{"dirty, Save with the panel cancelled", 2, SaveChangesChoice::save, 2}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        edit(c.pictures);
        if (c.answer) {
            prompts.saveChangesAnswers.push_back(*c.answer);
        }
        prompts.asked.clear();
        files->newCanvas();
        EXPECT_EQ(document.elements().size(), c.elementsAfter);
        if (!c.answer) {
            EXPECT_TRUE(prompts.asked.isEmpty());
            continue;
        }
        ASSERT_FALSE(prompts.asked.isEmpty());
        EXPECT_EQ(prompts.asked.first().message,
                  QStringLiteral("Do you want to save the changes made to this canvas?"));
        EXPECT_EQ(
            prompts.asked.first().informative,
            QStringLiteral(
                "Your changes will be lost if you don\u2019t save them before you start a new canvas."));
    }
}

TEST_F(DocumentFilesTest, NewCanvasAfterSavingWritesTheFileFirst) {
    edit();
    prompts.saveChangesAnswers.push_back(SaveChangesChoice::save);
    prompts.saveLocationAnswers.push_back(path("kept"));
    files->newCanvas();
    EXPECT_TRUE(document.elements().isEmpty());
    EXPECT_TRUE(files->filePath().isEmpty());
    EXPECT_FALSE(files->isDirty());
    ASSERT_TRUE(readCanvas(path("kept.vistrola")));
    EXPECT_EQ(readCanvas(path("kept.vistrola"))->elements.size(), 2);
    // New Canvas can be undone, but the file stays behind.
    document.undo();
    // The file's path isn't part of what undo restores: the two pictures return to an untitled
    // canvas, so the next save has to ask for a place instead of writing over kept.vistrola.
    EXPECT_EQ(document.elements().size(), 2);
    EXPECT_TRUE(files->filePath().isEmpty());
}

TEST_F(DocumentFilesTest, OpeningTwoCanvasesAndTwoPicturesOpensTheFirstCanvasAndAddsBothPictures) {
    const QString first = canvasFile("first.VISTROLA", 3);
    const QString second = canvasFile("second.vistrola", 1);
    edit();
    prompts.saveChangesAnswers.push_back(SaveChangesChoice::discard);
    // A picture comes first in the list, yet the canvas has to be opened before a picture is
    // placed, or opening it would wipe the picture out. The count shows this: 3 elements of the
    // first canvas plus 2 pictures make 5, with the 2 discarded ones gone. The upper-case
    // extension of the first file must be recognised too.
    files->open({pictureFile("one.png"), first, second, pictureFile("two.png")});
    ASSERT_EVENTUALLY(!files->isAddingPictures());
    EXPECT_EQ(files->filePath(), first);
    EXPECT_EQ(document.elements().size(), 5);
    EXPECT_EQ(prompts.kinds(), QStringList({"save changes", "notice"}));
    EXPECT_EQ(prompts.asked.last().message, QStringLiteral("Only the first canvas was opened."));
    EXPECT_EQ(prompts.asked.first().informative,
              QStringLiteral(
                  "Your changes will be lost if you don\u2019t save them before you open another file."));
    EXPECT_EQ(files->recentPaths(), QStringList{first});
}

TEST_F(DocumentFilesTest, OpeningPicturesAloneAddsThemWithoutAskingAndReportsEachUnreadableOne) {
    const QString titled = canvasFile("titled.vistrola", 1);
    files->open({titled});
    writeBytes(path("notes.png"), "not a picture");
    // With no canvas in the list nothing is replaced, so there's no question and the titled file
    // stays open: 1 element plus the single readable picture make 2. The alerts keep the order of
    // the list.
    files->open({path("notes.png"), pictureFile("shot.png"), path("missing.jpg")});
    ASSERT_EVENTUALLY(!files->isAddingPictures());
    EXPECT_EQ(document.elements().size(), 2);
    EXPECT_EQ(files->filePath(), titled);
    EXPECT_EQ(prompts.kinds(), QStringList({"alert", "alert"}));
    EXPECT_EQ(prompts.asked[0].message, QStringLiteral("Couldn\u2019t open notes.png"));
    EXPECT_EQ(prompts.asked[1].message, QStringLiteral("Couldn\u2019t open missing.jpg"));
    EXPECT_EQ(prompts.asked[0].informative,
              QStringLiteral("The file isn\u2019t an image Vistrola can read."));
    EXPECT_EQ(prompts.asked[1].informative,
              QStringLiteral("The file doesn\u2019t exist: it may have been moved, renamed or deleted."));

    // Pictures whose header reads but which cannot be opened are told apart from what is no picture.
    prompts.asked.clear();
    writeBytes(path("cut.png"), pngCutShort());
    // 60000 a side breaks both limits the message names: it's above 32768, and 60000 * 60000 is
    // 3600 million pixels.
    writeBytes(path("vast.png"), pngClaimingSize(QSize(60000, 60000)));
    files->open({path("cut.png"), path("vast.png")});
    ASSERT_EVENTUALLY(!files->isAddingPictures());
    EXPECT_EQ(document.elements().size(), 2);
    ASSERT_EQ(prompts.kinds(), QStringList({"alert", "alert"}));
    EXPECT_EQ(prompts.asked[0].message, QStringLiteral("Couldn\u2019t open cut.png"));
    EXPECT_EQ(prompts.asked[0].informative,
              QStringLiteral("The picture is damaged: nothing usable could be read from it."));
    EXPECT_EQ(prompts.asked[1].message, QStringLiteral("Couldn\u2019t open vast.png"));
    EXPECT_EQ(prompts.asked[1].informative,
              QStringLiteral("The picture is larger than Vistrola opens (at most 32768 pixels a side and 120 "
                             "million in all)."));
}

TEST_F(DocumentFilesTest, ManyPicturesOpenedTogetherArePlacedASliceAtATime) {
    constexpr int count = 40;
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths.append(pictureFile(QStringLiteral("shot-%1.png").arg(i)));
    }
    for (const bool atStart : {false, true}) {
        SCOPED_TRACE(atStart ? "named at start" : "File > Open");
        SetUp();
        // What the window sees between its turns.
        QList<qsizetype> seen;
        QTimer look;
        // An interval of 0 fires once in each turn of the event loop, so `seen` gets the element
        // count between the controller's turns, for instance 0, 0, 8, 16 and so on up to 40.
        look.setInterval(0);
        QObject::connect(&look, &QTimer::timeout, [&] { seen.append(document.elements().size()); });
        int announced = 0;
        // The timer is also the context of this connection, which ends with it at the close of the
        // pass, so the lambda doesn't outlive the counter it refers to. It's made after SetUp,
        // whose own clearing of the canvas could otherwise be counted.
        QObject::connect(&document, &CanvasDocument::elementsChanged, &look, [&] { ++announced; });
        look.start();
        if (atStart) {
            files->openAfterReading(paths);
        } else {
            files->open(paths);
        }
        EXPECT_TRUE(document.elements().isEmpty()) << "read and decoded on a worker thread";
        ASSERT_EVENTUALLY(!files->isAddingPictures());
        EXPECT_EQ(document.elements().size(), count);
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](qsizetype n) { return n > 0 && n < count; }))
            << "all placed in one turn of the event loop";
        // Each turn that placed some announced them once.
        const auto turnsPlacing = std::unique(seen.begin(), seen.end()) - seen.begin();
        // std::unique closes up equal neighbours, so what's left is the number of different counts
        // seen: 0, 0, 8, 8, 40 becomes 0, 8, 40, which is 3. The starting 0 needs no announcement,
        // so one signal a slice stays within this, while one a picture would give 40.
        EXPECT_LE(announced, turnsPlacing) << "the document's listeners run once a slice, not once a picture";
        EXPECT_EQ(document.undoStack().size(), count) << "one step a picture";
    }
}

TEST_F(DocumentFilesTest, ImportAddsTheChosenPicturesOneStepEachAndKeepsTheFile) {
    const QString titled = canvasFile("titled.vistrola", 1);
    files->open({titled});
    writeBytes(path("notes.png"), "not a picture");
    prompts.openAnswers.push_back({pictureFile("a.png"), path("notes.png"), pictureFile("b.png")});
    files->importImages();
    ASSERT_EVENTUALLY(!files->isAddingPictures());
    EXPECT_EQ(document.elements().size(), 3);
    EXPECT_EQ(files->filePath(), titled);
    EXPECT_EQ(prompts.kinds(), QStringList({"open", "alert"}));
    EXPECT_EQ(prompts.asked[1].message, QStringLiteral("Couldn\u2019t open notes.png"));
    EXPECT_EQ(document.undoMenuTitle(), QStringLiteral("Undo Add Image"));
    document.undo();
    EXPECT_EQ(document.elements().size(), 2);
    // A cancelled panel adds nothing.
    files->importImages();
    EXPECT_EQ(document.elements().size(), 2);
}

TEST_F(DocumentFilesTest, ACanvasThatCannotBeReadLeavesEverythingAsItWas) {
    QByteArray newer = canvasBytes(1);
    // Changes the version in the bytes themselves. The check after it matters: if the JSON were
    // spelled differently, the replacement would find nothing and the file would be an ordinary,
    // readable canvas.
    newer.replace("\"version\":1", "\"version\":2");
    ASSERT_TRUE(newer.contains("\"version\":2"));
    writeBytes(path("newer.vistrola"), newer);
    writeBytes(path("damaged.vistrola"), "{\"version\":1,");
    for (const QString& name : {QStringLiteral("newer.vistrola"), QStringLiteral("damaged.vistrola")}) {
        SCOPED_TRACE(name.toStdString());
        SetUp();
        edit();
        prompts.saveChangesAnswers.push_back(SaveChangesChoice::discard);
        // Don't Save has already been answered when the failure is reported. The canvas may be
        // replaced only once the new one has been read; otherwise the two unsaved pictures would
        // be lost for nothing. The picture named along with the broken canvas is left out as well.
        files->open({path(name), pictureFile("shot.png")});
        EXPECT_FALSE(files->isAddingPictures());
        EXPECT_EQ(document.elements().size(), 2) << "nothing replaced, the picture not added";
        EXPECT_TRUE(files->isDirty());
        EXPECT_TRUE(files->filePath().isEmpty());
        ASSERT_EQ(prompts.kinds(), QStringList({"save changes", "alert"}));
        EXPECT_EQ(prompts.asked.last().message, QStringLiteral("Couldn\u2019t open ") + name);
    }
    EXPECT_FALSE(prompts.asked.last().informative.isEmpty());
    prompts.asked.clear();
    prompts.saveChangesAnswers.push_back(SaveChangesChoice::discard);
    files->open({path("newer.vistrola")});
    EXPECT_EQ(
        prompts.asked.last().informative,
        QStringLiteral("This file was saved by a newer Vistrola (format 2) and can\u2019t be opened here."));
}

TEST_F(DocumentFilesTest, SaveAsSuggestsTheBaseNameAndAddsTheExtension) {
    Preferences::shared().setValue(QStringLiteral("vistrola.export.baseName"),
                                   QStringLiteral("  Trip Notes "));
    edit();
    prompts.saveLocationAnswers.push_back(path("Trip"));
    // On an untitled canvas save() turns into Save As. The suggestion is the stored base name
    // without its outer spaces, plus the extension; the prompts record the suggested path as the
    // message.
    EXPECT_TRUE(files->save());
    EXPECT_EQ(QFileInfo(prompts.asked.first().message).fileName(), QStringLiteral("Trip Notes.vistrola"));
    EXPECT_EQ(files->filePath(), path("Trip.vistrola"));
    EXPECT_EQ(files->displayName(), QStringLiteral("Trip"));
    EXPECT_FALSE(files->isDirty());
    // Titled: Save writes in place without a panel; Save As suggests the current file.
    edit(1);
    prompts.asked.clear();
    EXPECT_TRUE(files->save());
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_EQ(readCanvas(path("Trip.vistrola"))->elements.size(), 3);
    EXPECT_FALSE(files->saveAs());
    EXPECT_EQ(prompts.asked.first().message, path("Trip.vistrola"));
}

TEST_F(DocumentFilesTest, SavingPicturesUnderRedactionsSaysTheFileStillHoldsTheirPixels) {
    edit(1);
    prompts.saveLocationAnswers.push_back(path("plain"));
    EXPECT_TRUE(files->save());
    EXPECT_EQ(prompts.kinds(), QStringList({"save as"}));
    const QUuid picture = document.elements().first().id;
    document.applyAutoRedaction({QRectF(0.25, 0.25, 0.5, 0.5)}, picture);
    // The second save writes in place, so "save as" isn't asked again. The notice follows a save
    // that worked: the canvas counts as saved, and the notice only tells that the covered picture
    // is still in the file.
    EXPECT_TRUE(files->save());
    ASSERT_EQ(prompts.kinds(), QStringList({"save as", "notice"}));
    EXPECT_TRUE(prompts.asked.last().message.startsWith(QStringLiteral("plain.vistrola still holds")));
    EXPECT_FALSE(files->isDirty());
}

TEST_F(DocumentFilesTest, ASaveThatFailsSaysWhyAndKeepsTheCanvasUnsaved) {
    edit();
    prompts.saveLocationAnswers.push_back(path("gone/shot.vistrola"));
    EXPECT_FALSE(files->save());
    // The folder "gone" doesn't exist and saving doesn't create it. The new path is taken on only
    // after a write that worked; otherwise the canvas would pass for titled with no file behind
    // it.
    EXPECT_TRUE(files->isDirty());
    EXPECT_TRUE(files->filePath().isEmpty());
    ASSERT_EQ(prompts.kinds(), QStringList({"save as", "alert"}));
    EXPECT_EQ(prompts.asked.last().message, QStringLiteral("Couldn\u2019t save shot.vistrola"));
    EXPECT_FALSE(prompts.asked.last().informative.isEmpty());
}

TEST_F(DocumentFilesTest, RevertIsOfferedOnlyWhileTitledAndDirtyAndReadsTheFileAgain) {
    edit();
    EXPECT_FALSE(files->canRevert()) << "untitled";
    prompts.saveChangesAnswers.push_back(SaveChangesChoice::discard);
    files->open({canvasFile("plan.vistrola", 1)});
    EXPECT_FALSE(files->canRevert()) << "clean";
    edit(2);
    EXPECT_TRUE(files->canRevert());
    // The autosave keeps the user's file as saved, so Revert stays useful after it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(recoveredSessionPath()); }, stateBoundMs));
    EXPECT_EQ(readCanvas(path("plan.vistrola"))->elements.size(), 1);
    EXPECT_TRUE(files->canRevert());
    // The first answer declines, so the 1 saved and 2 added pictures stay; the second accepts and
    // goes back to the 1 in the file. Reverting also drops the recovery file, which would
    // otherwise offer the rejected work at the next start.
    prompts.confirmAnswers = {false, true};
    files->revertToSaved();
    EXPECT_EQ(document.elements().size(), 3);
    files->revertToSaved();
    EXPECT_EQ(document.elements().size(), 1);
    EXPECT_FALSE(files->isDirty());
    EXPECT_EQ(prompts.asked.last().message, QStringLiteral("Revert to the saved version of plan?"));
    EXPECT_EQ(prompts.asked.last().informative,
              QStringLiteral("Every change since it was last saved will be lost."));
    EXPECT_FALSE(QFileInfo::exists(recoveredSessionPath()));
}

TEST_F(DocumentFilesTest, TenQuickEditsGiveOneAutosaveOfTheLastState) {
    for (int i = 0; i < 10; ++i) {
        edit(1);
    }
    EXPECT_TRUE(files->isAutosavePending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(recoveredSessionPath()); }, stateBoundMs));
    EXPECT_EQ(loadRecoveredSession()->file.elements.size(), 10);
    EXPECT_FALSE(loadRecoveredSession()->source);
    EXPECT_TRUE(files->isDirty()) << "an untitled canvas stays unsaved";
    // Removing the file shows up a second write: ten edits must share one autosave, so nothing may
    // bring the file back in the 200ms.
    QFile::remove(recoveredSessionPath());
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(recoveredSessionPath())) << "written a second time";
    // Emptying the canvas removes the recovery file at the next autosave.
    files->writeSessionNow();
    document.setElements({});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !files->isAutosavePending(); }, stateBoundMs));
    EXPECT_FALSE(QFileInfo::exists(recoveredSessionPath()));
}

TEST_F(DocumentFilesTest, SavingCancelsThePendingAutosave) {
    edit();
    prompts.saveLocationAnswers.push_back(path("saved.vistrola"));
    ASSERT_TRUE(files->save());
    EXPECT_FALSE(files->isAutosavePending());
    QTest::qWait(100);
    EXPECT_FALSE(QFileInfo::exists(recoveredSessionPath()));
}

TEST_F(DocumentFilesTest, AFailedAutosaveIsReportedOnce) {
    // A file where the data folder should be: nothing can be written under it.
    QDir(recoveredSessionFolder()).removeRecursively();
    QDir().mkpath(QFileInfo(recoveredSessionFolder()).path());
    writeBytes(recoveredSessionFolder(), "in the way");
    edit();
    EXPECT_FALSE(files->writeSessionNow());
    edit();
    EXPECT_FALSE(files->writeSessionNow());
    ASSERT_EQ(prompts.kinds(), QStringList({"notice"}));
    EXPECT_TRUE(prompts.asked.first().message.startsWith(QStringLiteral("Couldn\u2019t save this canvas: ")));
    // TearDown removes a folder and would leave this plain file, on which the next case's writes
    // would fail.
    QFile::remove(recoveredSessionFolder());
}

TEST_F(DocumentFilesTest, TheAutosaveWrittenInTheBackgroundIsTheFileAnImmediateWriteMakes) {
    for (const bool titled : {false, true}) {
        SCOPED_TRACE(titled ? "titled" : "untitled");
        clearRecoveredSession();
        if (titled) {
            // In the second pass the canvas is still dirty from the first, so opening asks and
            // this answer is used.
            prompts.saveChangesAnswers.push_back(SaveChangesChoice::discard);
            files->open({canvasFile("plan.vistrola", 1)});
        }
        edit(2);
        document.addText(QStringLiteral("a note"), QPointF(30, 40), false);
        ASSERT_TRUE(files->isAutosavePending());
        ASSERT_EVENTUALLY(!files->isAutosavePending());
        const QByteArray autosaved = [] {
            QFile file(recoveredSessionPath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        EXPECT_EQ(autosaved, document.canvasFile().jsonData());
        const std::optional<RecoveredSession> session = loadRecoveredSession();
        ASSERT_TRUE(session);
        EXPECT_EQ(session->file, document.canvasFile());
        EXPECT_EQ(session->source, titled ? document.fileURL() : std::nullopt);
        EXPECT_TRUE(files->isDirty());
    }
}

TEST_F(DocumentFilesTest, QuittingRightAfterAnEditKeepsTheLastState) {
    // The edit's autosave waiting for its moment, or already handed to the writer (which may still
    // be writing an earlier state).
    for (const bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver ? "handed over" : "waiting");
        relaunch();
        CanvasDocument& canvas = current();
        canvas.addImage(smallPicture(Qt::red));
        // Leaves a file with 1 element on disk, so if quitting wrote nothing, the check below
        // would find an old count there.
        ASSERT_EVENTUALLY(!files->isAutosavePending());
        for (int i = 0; i < 200; ++i) {
            canvas.addText(QStringLiteral("note %1").arg(i), QPointF(20, 20 + i), false);
        }
        if (handedOver) {
            // 40ms is twice the 20ms given to the controller, so the state with 201 elements is
            // due for the writer when the picture makes it 202. Quitting has to end with the
            // newest state on disk, and a slower write of the older state mustn't land on top of
            // it afterwards. The wait of 100ms after quitting looks for that.
            QTest::qWait(40);
            canvas.addImage(smallPicture(Qt::blue));
        }
        const int last = int(canvas.elements().size());
        ASSERT_TRUE(files->shouldQuit());
        EXPECT_EQ(loadRecoveredSession()->file.elements.size(), last);
        QTest::qWait(100);
        EXPECT_EQ(loadRecoveredSession()->file.elements.size(), last) << "an older write came after";
    }
}

TEST_F(DocumentFilesTest, TheLastSessionIsOfferedWithItsCountAndPlace) {
    const QString plan = canvasFile("Plan.vistrola", 1);
    struct Case {
        const char* name;
        int pictures;
        bool withSource;
        const char* change; // what happens to the source after the crash
        QString informative;
        bool restoresTitled;
    };
    for (const Case& c :
         {Case{"untitled", 3, false, "",
               QStringLiteral("Vistrola closed with 3 objects on an unsaved canvas that were never saved."),
               false},
          Case{"titled", 1, true, "",
               QStringLiteral("Vistrola closed with 1 object on \u201CPlan\u201D that were never saved."),
               true},
          Case{"source gone", 1, true, "remove", {}, false},
          Case{"source changed", 1, true, "touch", {}, false}}) {
        SCOPED_TRACE(c.name);
        // Written again for each row, since an earlier row may have removed or touched it. The
        // time is set a minute back, so the session written next is newer than its source, which
        // is how an untouched source looks.
        writeBytes(plan, canvasBytes(1));
        setModified(plan, -60);
        const CanvasFile session = CanvasFile::fromJsonData(canvasBytes(c.pictures));
        writeRecoveredSession(session,
                              c.withSource ? std::optional<QUrl>(QUrl::fromLocalFile(plan)) : std::nullopt);
        if (QByteArray(c.change) == "remove") {
            QFile::remove(plan);
        } else if (QByteArray(c.change) == "touch") {
            // A minute ahead is later than the recovery file: the source has changed since, so the
            // work comes back without its title and a Save can't overwrite the newer file.
            setModified(plan, 60);
        }
        relaunch();
        prompts.asked.clear();
        prompts.confirmAnswers.push_back(true);
        files->offerSessionRestore();
        ASSERT_EQ(prompts.kinds(), QStringList{"vistrola.restoreSession"});
        EXPECT_EQ(prompts.asked.first().message, QStringLiteral("Restore your last session?"));
        if (!c.informative.isEmpty()) {
            EXPECT_EQ(prompts.asked.first().informative, c.informative);
        }
        EXPECT_EQ(current().canvasFile().elements, session.elements);
        EXPECT_TRUE(files->isDirty());
        EXPECT_EQ(files->filePath(), c.restoresTitled ? plan : QString());
        // Offered once per run.
        files->offerSessionRestore();
        EXPECT_EQ(prompts.asked.size(), 1);
    }
}

TEST_F(DocumentFilesTest, StartFreshRemovesTheLastSessionAndAnEmptyOneIsNotOffered) {
    writeRecoveredSession(CanvasFile::fromJsonData(canvasBytes(0)), std::nullopt);
    relaunch();
    files->offerSessionRestore();
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(recoveredSessionPath()));
    writeRecoveredSession(CanvasFile::fromJsonData(canvasBytes(2)), std::nullopt);
    relaunch();
    prompts.confirmAnswers.push_back(false);
    files->offerSessionRestore();
    EXPECT_EQ(prompts.kinds(), QStringList{"vistrola.restoreSession"});
    EXPECT_TRUE(current().elements().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(recoveredSessionPath()));
}

// A picture handed over while the person is asked whether to restore: the session offered stays
// in the recovery file until the answer, and the picture is kept either way.
TEST_F(DocumentFilesTest, APictureHandedOverWhileRestoreIsAskedLosesNothing) {
    for (const bool restoring : {true, false}) {
        SCOPED_TRACE(restoring ? "Restore" : "Start Fresh");
        const CanvasFile session = CanvasFile::fromJsonData(canvasBytes(3));
        writeRecoveredSession(session, std::nullopt);
        relaunch();
        prompts.asked.clear();
        prompts.confirmAnswers.push_back(restoring);
        std::optional<CanvasFile> onDiskWhileAsked;
        prompts.whileConfirming = [&] {
            // The added picture makes the canvas dirty while the question is still open, and its
            // autosave comes due during the wait below. Writing it then would replace the three
            // pictures being offered, so the autosave has to hold back until there's an answer.
            current().addImage(smallPicture(Qt::green));
            // Time for the picture's autosave to come due.
            QTest::qWait(300);
            onDiskWhileAsked = loadRecoveredSession()->file;
        };
        files->offerSessionRestore();
        prompts.whileConfirming = nullptr;
        ASSERT_TRUE(onDiskWhileAsked);
        EXPECT_EQ(onDiskWhileAsked->elements, session.elements);
        // Restoring puts the session together with the picture, 3 + 1 = 4; starting fresh leaves
        // the picture alone.
        EXPECT_EQ(current().elements().size(), restoring ? 4 : 1);
        ASSERT_EVENTUALLY(!files->isAutosavePending());
        EXPECT_EQ(loadRecoveredSession()->file.elements.size(), restoring ? 4 : 1);
    }
}

TEST_F(DocumentFilesTest, ASessionThatWasNeverOfferedIsKeptAside) {
    const QString opened = canvasFile("opened.vistrola", 1);
    writeRecoveredSession(CanvasFile::fromJsonData(canvasBytes(2)), std::nullopt);
    relaunch();
    // Started to open a file: opening it would otherwise delete the earlier session.
    files->setLaunchedToOpenFiles(true);
    files->open({opened});
    files->offerSessionRestore();
    EXPECT_FALSE(prompts.kinds().contains("vistrola.restoreSession"));
    const QStringList kept =
        QDir(recoveredSessionFolder()).entryList({"Recovered Session (kept *"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readCanvas(QDir(recoveredSessionFolder()).filePath(kept.first()))->elements.size(), 2);
    EXPECT_EQ(prompts.kinds(), QStringList{"notice"});
}

TEST_F(DocumentFilesTest, QuittingSavesTheWorkOrAsks) {
    // Clean: quits at once.
    EXPECT_TRUE(files->shouldQuit());
    // Untitled with content: into the recovery file, no question.
    edit();
    EXPECT_TRUE(files->shouldQuit());
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_EQ(loadRecoveredSession()->file.elements.size(), 2);

    // Titled in a folder that has gone: asked, with the work in the recovery file first.
    QDir().mkpath(path("folder"));
    prompts.saveLocationAnswers.push_back(path("folder/plan.vistrola"));
    ASSERT_TRUE(files->save());
    edit(1);
    ASSERT_TRUE(QDir(path("folder")).removeRecursively());
    // One answer for each of the three quits below. Cancel stops the first; Save stops the second,
    // because the folder is gone and the write fails; Don't Save lets the third through and
    // deletes the recovery file.
    prompts.saveChangesAnswers = {SaveChangesChoice::cancel, SaveChangesChoice::save,
                                  SaveChangesChoice::discard};
    EXPECT_FALSE(files->shouldQuit());
    EXPECT_EQ(prompts.asked.last().message, QStringLiteral("Do you want to save the changes made to plan?"));
    EXPECT_EQ(prompts.asked.last().informative,
              QStringLiteral("Your changes will be lost if you don\u2019t save them before you quit."));
    EXPECT_EQ(loadRecoveredSession()->source, QUrl::fromLocalFile(path("folder/plan.vistrola")));
    EXPECT_FALSE(files->shouldQuit()) << "the save failed";
    EXPECT_EQ(prompts.asked.last().kind, QStringLiteral("alert"));
    EXPECT_TRUE(files->shouldQuit());
    EXPECT_FALSE(QFileInfo::exists(recoveredSessionPath()));
}

TEST_F(DocumentFilesTest, ACaptureOnAFreshCanvasKeepsTheReplacedWorkForTheNextStart) {
    // False here means that nothing was replaced: the canvas is empty, and a capture can go onto
    // it as it is.
    EXPECT_FALSE(files->startFreshCanvasForCapture());
    edit();
    EXPECT_TRUE(files->startFreshCanvasForCapture());
    EXPECT_TRUE(document.elements().isEmpty());
    EXPECT_FALSE(files->isDirty());

    // The new canvas's autosave and quit write its own work and leave the replaced work alone; the
    // next start offers both.
    edit(1);
    ASSERT_TRUE(files->writeSessionNow());
    EXPECT_TRUE(files->shouldQuit());
    EXPECT_TRUE(prompts.asked.isEmpty());
    relaunch();
    prompts.confirmAnswers = {false, false};
    files->offerSessionRestore();
    ASSERT_EQ(prompts.kinds(), QStringList({"vistrola.restoreSession", "vistrola.restoreSession"}));
    // Keeps the first sentence only, because a question may add a remark that another session is
    // kept. The two files are written close together, so which is asked about first isn't relied
    // on, and the texts are sorted.
    QStringList offered{prompts.asked[0].informative.section(u'.', 0, 0),
                        prompts.asked[1].informative.section(u'.', 0, 0)};
    offered.sort();
    EXPECT_EQ(offered,
              QStringList({"Vistrola closed with 1 object on an unsaved canvas that were never saved",
                           "Vistrola closed with 2 objects on an unsaved canvas that were never saved"}));
}

TEST_F(DocumentFilesTest, ReplacedWorkThatUndoBringsBackIsOfferedOnce) {
    edit();
    ASSERT_TRUE(files->startFreshCanvasForCapture());
    document.addImage(smallPicture(Qt::blue));
    // The first undo takes away the blue picture, the second the switch to a fresh canvas. The 2
    // old pictures are then both on the canvas and in the file held for them, and the next start
    // must not offer them twice.
    document.undo();
    document.undo();
    ASSERT_EQ(document.elements().size(), 2);
    EXPECT_TRUE(files->shouldQuit());
    relaunch();
    prompts.confirmAnswers = {true};
    files->offerSessionRestore();
    EXPECT_EQ(prompts.kinds(), QStringList{"vistrola.restoreSession"});
    EXPECT_EQ(current().elements().size(), 2);
}

TEST_F(DocumentFilesTest, ACaptureReplacingWorkThatIsKeptElsewhereTakesNoFileOfItsOwn) {
    const QString plan = canvasFile("plan.vistrola", 1);
    // As the capture flow places a shot on an empty canvas.
    const auto capture = [this](CanvasDocument& canvas) {
        // Order matters: the note is about the canvas as it stands after the shot is placed, and a
        // picture added later ends that state, as the second row shows.
        canvas.placeCapture(smallPicture(Qt::green));
        files->noteCanvasHoldsOnlyACapture();
    };
    struct Case {
        const char* name;
        std::function<void(CanvasDocument&)> leave;
        bool held;
    };
    // `held` says whether the replaced work needs a file. It doesn't when nothing would be lost: a
    // capture nobody drew on, or a canvas whose contents are back to what its own file holds, even
    // though it still counts as dirty. The lambdas reach `files` through the fixture, so they use
    // the controller of the pass they run in.
    const Case cases[] = {
        {"an untouched capture", capture, false},
        {"a capture drawn on",
         [&](CanvasDocument& canvas) {
             capture(canvas);
             canvas.addImage(smallPicture(Qt::blue));
         },
         true},
        {"a saved canvas changed and changed back",
         [&](CanvasDocument& canvas) {
             files->open({plan});
             canvas.addImage(smallPicture(Qt::blue));
             canvas.undo();
         },
         false},
        {"a saved canvas changed",
         [&](CanvasDocument& canvas) {
             files->open({plan});
             canvas.addImage(smallPicture(Qt::blue));
         },
         true},
        {"pictures never saved", [](CanvasDocument& canvas) { canvas.addImage(smallPicture(Qt::blue)); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        QDir(recoveredSessionFolder()).removeRecursively();
        c.leave(current());
        ASSERT_TRUE(files->isDirty());
        ASSERT_TRUE(files->startFreshCanvasForCapture());
        capture(current());
        ASSERT_TRUE(files->writeSessionNow());
        // One file is this copy's own, holding the new capture; a second appears when the old work
        // was held.
        EXPECT_EQ(slotFiles().size(), c.held ? 2 : 1) << slotFiles().join(", ").toStdString();
    }
}

TEST_F(DocumentFilesTest, WithNoFileLeftForReplacedWorkTheCaptureGoesOntoItAndTheNextStartOffersIt) {
    // Earlier runs left replaced work in every other slot.
    for (int slot = 2; slot <= 64; ++slot) {
        writeBytes(slotPath(slot), canvasBytes(1));
        setModified(slotPath(slot), -3600);
    }
    edit();
    // False has another reason here than an empty canvas, but it asks the same of the caller: put
    // the capture on the canvas that is open.
    EXPECT_FALSE(files->startFreshCanvasForCapture());
    ASSERT_EQ(prompts.kinds(), QStringList{"notice"});
    EXPECT_EQ(
        prompts.asked.first().message,
        QStringLiteral("No room is left to keep this canvas for later, so the capture was added to it."));
    ASSERT_EQ(document.elements().size(), 2) << "the work stays on the canvas";
    // The flow then adds the shot to the open canvas; quitting keeps both.
    document.placeCapture(smallPicture(Qt::green));
    EXPECT_TRUE(files->shouldQuit());

    // The next start offers every file, the oldest first: the 63 declined, the last one restored.
    relaunch();
    prompts.asked.clear();
    // 63 times no and one yes make 64 questions. The last file is slot 1, written on quitting with
    // 2 pictures and the capture, so 3 elements come back.
    prompts.confirmAnswers = std::deque<bool>(63, false);
    prompts.confirmAnswers.push_back(true);
    files->offerSessionRestore();
    EXPECT_EQ(prompts.kinds().count(QStringLiteral("vistrola.restoreSession")), 64);
    EXPECT_EQ(current().elements().size(), 3);

    // Declined files are gone, so replaced work has room again.
    EXPECT_EQ(slotFiles(), QStringList{"Recovered Session.vistrola"});
    EXPECT_TRUE(files->startFreshCanvasForCapture());
    EXPECT_EQ(readCanvas(slotPath(2))->elements.size(), 3);
}

TEST_F(DocumentFilesTest, AHeldFileIsLetGoWhenItsWorkIsDeclinedOrRestoredAndSaved) {
    for (const bool restores : {false, true}) {
        SCOPED_TRACE(restores ? "restored and saved" : "declined");
        current().addImage(smallPicture(Qt::red));
        ASSERT_TRUE(files->startFreshCanvasForCapture());
        ASSERT_EQ(slotFiles().size(), 1);
        relaunch();
        prompts.confirmAnswers = {restores};
        files->offerSessionRestore();
        if (restores) {
            ASSERT_EQ(current().elements().size(), 1);
            prompts.saveLocationAnswers.push_back(path("kept.vistrola"));
            // Once the restored work is in a file of the person's own, nothing in the recovery
            // folder may be left to offer it again.
            ASSERT_TRUE(files->save());
        }
        EXPECT_EQ(slotFiles(), QStringList());
    }
}

TEST_F(DocumentFilesTest, EachEndedCopysWorkIsOfferedInTurnAndARunningCopysIsLeftAlone) {
    ASSERT_TRUE(recoveredSessionPath().endsWith(QStringLiteral("/Recovered Session.vistrola")));
    const auto slot = [](int n) {
        return recoveredSessionFolder() + QStringLiteral("/Recovered Session %1.vistrola").arg(n);
    };
    // Two copies ended an hour apart; a third still runs.
    const QDateTime now = QDateTime::currentDateTime();
    // Slot number and element count are the same, so a count tells which file was offered: 2
    // elements mean slot 2. Slot 2 is the older of the two and comes first.
    for (const auto& [n, hoursAgo] : {std::pair{2, 2}, std::pair{3, 1}}) {
        writeBytes(slot(n), canvasBytes(n));
        QFile file(slot(n));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addSecs(-3600 * hoursAgo), QFileDevice::FileModificationTime));
    }
    const QByteArray running = canvasBytes(4);
    writeBytes(slot(4), running);
    // The lock beside the file is what marks its owner as running. It's held to the end of the
    // case, so slot 4 has to be passed over at each of the three starts.
    ProcessFileLock runningCopy(slot(4) + QStringLiteral(".lock"));
    ASSERT_TRUE(runningCopy.tryLock());

    // The earlier copy's work is restored and goes on in its own file; the other waits for the next
    // start, with a word.
    relaunch();
    prompts.confirmAnswers = {true};
    files->offerSessionRestore();
    ASSERT_EQ(prompts.kinds(), QStringList({"vistrola.restoreSession", "notice"}));
    EXPECT_EQ(prompts.asked.first().informative,
              QStringLiteral("Vistrola closed with 2 objects on an unsaved canvas that were never saved.\n\n"
                             "Another unsaved session is kept too; Vistrola offers it after this one."));
    EXPECT_EQ(current().elements().size(), 2);
    // This copy now writes to slot 2, the file it restored from. Going on there leaves one file
    // for the work and not two.
    EXPECT_EQ(recoveredSessionPath(), slot(2));
    EXPECT_EQ(loadRecoveredSession()->file.elements.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(slot(3)));

    // This copy quits with its work on disk. The next start asks first about the work that waited,
    // and the restored work of the last start waits in turn.
    ASSERT_TRUE(files->writeSessionNow());
    // The write just made slot 2 the newer file, so this start asks first about slot 3 and its 3
    // elements.
    relaunch();
    prompts.asked.clear();
    prompts.confirmAnswers = {true};
    files->offerSessionRestore();
    EXPECT_EQ(prompts.kinds(), QStringList({"vistrola.restoreSession", "notice"}));
    EXPECT_EQ(current().elements().size(), 3);
    EXPECT_EQ(readCanvas(slot(2))->elements.size(), 2);

    // Declined, a file is gone; the one after it is asked about.
    ASSERT_TRUE(files->writeSessionNow());
    relaunch();
    prompts.asked.clear();
    prompts.confirmAnswers = {false, false};
    files->offerSessionRestore();
    EXPECT_EQ(prompts.kinds(), QStringList({"vistrola.restoreSession", "vistrola.restoreSession"}));
    EXPECT_TRUE(current().elements().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(slot(2)));
    EXPECT_FALSE(QFileInfo::exists(slot(3)));

    // The running copy's file was never offered, moved or rewritten.
    QFile kept(slot(4));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), running);
}

TEST_F(DocumentFilesTest, SaveAndRevertThatFailKeepTheFileAndTheUnsavedCanvasAndSayWhy) {
    const QString plan = canvasFile("plan.vistrola", 1);
    const QByteArray saved = canvasBytes(1);
    // A missing file reads as empty bytes, which is how the row that deletes the file states its
    // outcome.
    const auto contents = [](const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<bool()> command;
        QString informative;
        // What the file holds afterwards, when not the saved bytes.
        std::optional<QByteArray> onDisk;
    };
    const QByteArray theirs = canvasBytes(3);
    // For each row the loop opens the one-picture canvas, adds a picture, lets `before` disturb
    // the files, then runs a command that has to fail. `before` must come after the opening: a
    // replacement made earlier would simply be the file that was opened.
    const std::vector<Case> cases = {
        {"disk full",
         [] {},
         [&] {
             // The limit is a local, so it ends with this lambda and doesn't reach the reads and
             // writes of later rows.
             const FileSizeLimit limit(64);
             return files->save();
         },
         QStringLiteral("File too large"),
         {}},
        {"replaced by another program", [&] { replaceFile(plan, theirs); }, [&] { return files->save(); },
         QStringLiteral("Another program changed or replaced the file since Vistrola opened or saved it. Use "
                        "Save As to keep this canvas under another name, or Revert to Saved to take the "
                        "version on disk."),
         theirs},
        {"deleted, then reverted", [&] { QFile::remove(plan); },
         [&] {
             prompts.confirmAnswers.push_back(true);
             files->revertToSaved();
             return false;
         },
         QStringLiteral("The file doesn\u2019t exist: it may have been moved, renamed or deleted."),
         QByteArray()},
        {"save as onto a pipe",
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.vistrola")).constData(), 0600), 0); },
         [&] {
             // Opening a pipe that nobody reads can block, so Save As has to find out that the
             // target isn't a regular file without waiting on it.
             prompts.saveLocationAnswers.push_back(path("pipe.vistrola"));
             return files->saveAs();
         },
         QStringLiteral("Not a regular file"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(plan, saved);
        // From the second row on the canvas is still dirty from the failed command before, so
        // opening asks.
        prompts.saveChangesAnswers.push_back(SaveChangesChoice::discard);
        files->open({plan});
        ASSERT_EQ(files->filePath(), plan);
        edit(1);
        c.before();
        prompts.asked.clear();
        EXPECT_FALSE(c.command());
        ASSERT_EQ(prompts.asked.last().kind, QStringLiteral("alert"));
        EXPECT_EQ(prompts.asked.last().informative, c.informative);
        EXPECT_TRUE(files->isDirty());
        EXPECT_EQ(document.elements().size(), 2);
        EXPECT_EQ(contents(plan), c.onDisk.value_or(saved));
    }

    // Revert takes the other program's version; a Save after it writes again.
    replaceFile(plan, theirs);
    prompts.confirmAnswers.push_back(true);
    // Save refuses while the file on disk isn't the one known here. Reverting reads the 3 elements
    // of the other version and makes that the known one, so the next save goes through with 3 + 1
    // = 4.
    files->revertToSaved();
    EXPECT_EQ(document.elements().size(), 3);
    edit(1);
    EXPECT_TRUE(files->save());
    EXPECT_EQ(readCanvas(plan)->elements.size(), 4);

    // A folder that became read-only (root writes anywhere, so only for other users).
    if (::geteuid() != 0) {
        edit(1);
        // Only the folder loses its write permission, not the file. The save still has to fail,
        // and the old 4 elements stay readable.
        ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        prompts.asked.clear();
        EXPECT_FALSE(files->save());
        // Given back before the ASSERT below can end the case; otherwise the temporary folder
        // couldn't be cleared away.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_EQ(prompts.kinds(), QStringList{"alert"});
        EXPECT_FALSE(prompts.asked.last().informative.isEmpty());
        EXPECT_TRUE(files->isDirty());
        EXPECT_EQ(readCanvas(plan)->elements.size(), 4);
    }
}

TEST_F(DocumentFilesTest, TheOfferAfterReadingAsksOnceTheFileIsReadAndNotOverWorkBegunMeanwhile) {
    writeRecoveredSession(CanvasFile::fromJsonData(canvasBytes(2)), std::nullopt);
    relaunch();
    prompts.confirmAnswers = {true};
    files->offerSessionRestoreAfterReading();
    // No event has been handled since the call, so a question already asked would mean that the
    // file was read before the call returned.
    EXPECT_TRUE(prompts.asked.isEmpty()) << "read on the calling thread";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.asked.isEmpty(); }, stateBoundMs));
    EXPECT_EQ(prompts.kinds(), QStringList{"vistrola.restoreSession"});
    EXPECT_EQ(current().elements().size(), 2);

    // A picture added while the file is read: the earlier work is kept aside instead of asked about.
    ASSERT_TRUE(files->writeSessionNow());
    relaunch();
    prompts.asked.clear();
    files->offerSessionRestoreAfterReading();
    // Added before the event loop runs, so the canvas has work by the time the reading is
    // reported. The old session is then kept aside with a notice instead of being mixed into this
    // work, and the canvas holds just the new picture.
    current().addImage(smallPicture(Qt::green));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.asked.isEmpty(); }, stateBoundMs));
    EXPECT_EQ(prompts.kinds(), QStringList{"notice"});
    EXPECT_EQ(current().elements().size(), 1);
    EXPECT_EQ(QDir(recoveredSessionFolder()).entryList({"Recovered Session (kept *"}, QDir::Files).size(), 1);
}

TEST_F(DocumentFilesTest, FilesNamedAtStartAreReadOffTheCallingThreadThenOpenedAsOpenDoes) {
    const QString plan = canvasFile("plan.vistrola", 2);
    // Reading a pipe without a writer could wait for ever, so the reading has to refuse it by its
    // type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.png")).constData(), 0600), 0);
    files->openAfterReading({plan, pictureFile("shot.png"), path("pipe.png")});
    EXPECT_TRUE(document.elements().isEmpty()) << "read on the calling thread";
    // The alert for the pipe is the one prompt expected, so its arrival is what the wait goes by.
    // The checks after it count on the canvas and the picture being in place by then: 2 + 1 = 3
    // elements.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.asked.isEmpty(); }, stateBoundMs));
    EXPECT_EQ(files->filePath(), plan);
    EXPECT_EQ(document.elements().size(), 3);
    ASSERT_EQ(prompts.kinds(), QStringList{"alert"});
    EXPECT_EQ(prompts.asked.first().message, QStringLiteral("Couldn\u2019t open pipe.png"));
    EXPECT_EQ(prompts.asked.first().informative,
              QStringLiteral("It isn\u2019t a regular file: a folder, pipe or device can\u2019t be opened."));
}

} // namespace

TEST_F(DocumentFilesTest, SavingAndKeepingTheWorkWriteOnAnotherThreadWhileEventsGoOn) {
    // Noise of four million pixels takes a while to encode: long enough for events to come in.
    QImage noise(2000, 2000, QImage::Format_RGB32);
    quint32 seed = 11;
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            // A simple generator with a fixed start gives the same noise in each run, and noise
            // hardly compresses. The alpha byte is set to 255, as this 32-bit format expects.
            seed = seed * 1664525u + 1013904223u;
            line[x] = seed | 0xff000000u;
        }
    }
    struct Write {
        const char* what;
        std::function<bool()> run;
        QString file;
    };
    const std::vector<Write> writes{
        {"Save As", [&] { return files->save(); }, path("during.vistrola")},
        {"Save", [&] { return files->save(); }, path("during.vistrola")},
        {"the recovery file written now", [&] { return files->writeSessionNow(); }, slotPath(1)},
    };
    // One place is enough for the three writes: the first save asks for it, the second goes to the
    // same file, and the third writes the recovery file.
    prompts.saveLocationAnswers.push_back(path("during"));
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        noise.setPixel(0, 0, qRgb(0, 0, seed & 255));
        seed = seed * 1664525u + 1013904223u;
        document.addImage(noise);
        const qsizetype saved = document.elements().size();
        // A picture handed over while the file is written: the file holds the canvas as the write
        // found it, and the canvas stays unsaved, its autosave waiting, until the new picture is
        // kept too.
        bool eventsWentOn = false;
        // Due at the next turn of the event loop, and the one place that can run it before the
        // check is inside write.run(). If the write held up this thread throughout, the flag would
        // still be false when it returns.
        QTimer::singleShot(0, &document, [&] {
            eventsWentOn = true;
            document.addImage(smallPicture(Qt::green));
        });
        EXPECT_TRUE(write.run());
        EXPECT_TRUE(eventsWentOn);
        ASSERT_TRUE(readCanvas(write.file));
        // In the second pass, for example, the canvas holds 3 elements when the write begins and 4
        // when it ends; the file must have 3. Counting the late picture as saved would let it be
        // lost without a question.
        EXPECT_EQ(readCanvas(write.file)->elements.size(), saved);
        EXPECT_TRUE(files->isDirty());
        EXPECT_TRUE(files->isAutosavePending());
    }
    EXPECT_EQ(files->filePath(), path("during.vistrola"));
}
