/*
 * Exports a 300 by 200 canvas through quick export, direct writing and drag files, then checks the
 * names, contents, permissions and clipboard that result. The fixture points the export folder and
 * the drag folder's parent into one temporary directory and installs the canvas renderer. Those
 * settings are process-wide, so TearDown puts back the renderer and the drag parent. The closing
 * test covers only the size arithmetic of the drag preview.
 */
#include "Capture/CanvasExport.h"
#include "Capture/DragFolder.h"
#include "Document/DocumentFixture.h"
#include "Platform/FakeClipboard.h"
#include "Rendering/CanvasRenderer.h"
#include "support/TestApplication.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// A small canvas with one rectangle, rendered as the program renders it, exported into a
// temporary export folder with the timestamp off.
class CanvasExportTest : public DocumentTest {
protected:
    // The base SetUp runs first because the lines after it already use the document.
    void SetUp() override {
        DocumentTest::SetUp();
        CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
        CanvasSettings settings = document->settings();
        settings.size = QSizeF(300, 200);
        document->setSettings(settings);
        addRect();
        set("vistrola.export.folder", QStringLiteral("custom"));
        set("vistrola.export.customFolder", folder.path());
        set("vistrola.export.baseName", QStringLiteral("Shot"));
        set("vistrola.export.timestamp", false);
        set("vistrola.export.scale", 1);
        // The drag folder's parent lies inside the temporary folder but isn't created here, so
        // exporting a drag has to make the path itself.
        setDragFolderParentForTesting(QDir(folder.path()).filePath(QStringLiteral("runtime")));
    }
    // Undoes the global hooks in reverse order before the base class tears down.
    void TearDown() override {
        setDragFolderParentForTesting(QString());
        CanvasDocument::setCanvasRenderer({});
        DocumentTest::TearDown();
    }
    void set(const char* key, const QVariant& value) {
        Preferences::shared().setValue(QLatin1String(key), value);
    }
    QString inFolder(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // Goes through the same preferences SetUp stored, so a test changes the outcome by calling
    // set() first.
    ExportResult quick() { return quickExport(*document, QDateTime::currentDateTime(), clipboard); }

    QTemporaryDir folder;
    FakeClipboard clipboard;
};

TEST_F(CanvasExportTest, QuickExportNumbersTakenNamesAndReusesAFreeBaseName) {
    EXPECT_EQ(quick().path, inFolder(QStringLiteral("Shot.png")));
    EXPECT_EQ(quick().path, inFolder(QStringLiteral("Shot 2.png")));
    EXPECT_EQ(quick().path, inFolder(QStringLiteral("Shot 3.png")));
    // Numbering looks at the files present, not at a counter: with Shot.png gone the plain name is
    // free again, although Shot 2 and Shot 3 remain.
    ASSERT_TRUE(QFile::remove(inFolder(QStringLiteral("Shot.png"))));
    EXPECT_EQ(quick().path, inFolder(QStringLiteral("Shot.png")));
    QImageReader reader(inFolder(QStringLiteral("Shot 2.png")));
    EXPECT_EQ(reader.size(), QSize(300, 200));

    set("vistrola.export.format", QStringLiteral("jpeg"));
    const ExportResult jpeg = quick();
    // No number is added because the extension is part of the name compared: Shot.png exists, but
    // Shot.jpg doesn't.
    EXPECT_EQ(jpeg.path, inFolder(QStringLiteral("Shot.jpg")));
    EXPECT_EQ(QImageReader(jpeg.path).format(), QByteArray("jpeg"));
    // Nothing was asked to go to the clipboard.
    EXPECT_TRUE(clipboard.read().isEmpty());
}

TEST_F(CanvasExportTest, AnEmptyCanvasExportsNothingAndSaysNothing) {
    document->setElements({});
    const ExportResult result = quick();
    // An empty canvas counts as success with an empty path, so a caller has to look at the path as
    // well as ok() to know whether a file was written.
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(CanvasExportTest, FailuresNameTheirCauseAndLeaveTheOldFileAndTheClipboard) {
    set("vistrola.export.alsoCopies", true);
    const QString target = inFolder(QStringLiteral("kept.png"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    // Pretends that only PNG can be written, so WebP fails whatever plugins are installed. The
    // override is global and is lifted straight after the call; nullopt restores the real list.
    setWritableImageFormatsForTesting(QList<ExportFormat>{ExportFormat::png});
    const ExportResult unencodable = writeExport(*document, target, ExportFormat::webp, 0.8, clipboard);
    setWritableImageFormatsForTesting(std::nullopt);
    EXPECT_EQ(unencodable.failure, QStringLiteral("The canvas could not be encoded as WebP."));

    // The folder named missing doesn't exist, so the picture encodes but has nowhere to go.
    const ExportResult unwritable =
        writeExport(*document, inFolder(QStringLiteral("missing/x.png")), ExportFormat::png, 1, clipboard);
    EXPECT_FALSE(unwritable.ok());
    EXPECT_FALSE(unwritable.failure.isEmpty());

    // After both failures the old bytes must still be in place, and the clipboard must be empty
    // even though copying along is switched on.
    QFile check(target);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("old"));
    EXPECT_TRUE(clipboard.read().isEmpty());

    CanvasDocument::setCanvasRenderer({});
    EXPECT_EQ(writeExport(*document, target, ExportFormat::png, 1, clipboard).failure,
              QStringLiteral("The canvas could not be rendered."));

    CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
    // The format argument decides the contents, not the file name: kept.png ends up holding a PDF.
    // The clipboard still receives a 300 by 200 picture.
    const ExportResult written = writeExport(*document, target, ExportFormat::pdf, 0.2, clipboard);
    EXPECT_TRUE(written.ok());
    // Reopened so that the read starts from the beginning of whatever file now has that name.
    check.close();
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_TRUE(check.readAll().startsWith("%PDF"));
    EXPECT_EQ(clipboard.read().image.size(), QSize(300, 200));
}

TEST_F(CanvasExportTest, DragOutsNumberTheirFilesInAPrivateFolder) {
    const std::optional<QString> first = canvasDragFile(*document, QDateTime::currentDateTime());
    const std::optional<QString> second = canvasDragFile(*document, QDateTime::currentDateTime());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(QFileInfo(*first).fileName(), QStringLiteral("Shot.png"));
    EXPECT_EQ(QFileInfo(*second).fileName(), QStringLiteral("Shot 2.png"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(*first).absolutePath()).constData(), &info), 0);
    // Only the owner may read, write or enter the drag folder; the mask keeps the permission bits
    // and drops the file type.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    clearDragFolder();
    EXPECT_FALSE(QFileInfo::exists(*first));
    document->setElements({});
    // With no elements left there is nothing to drag, which is reported as an empty optional.
    EXPECT_FALSE(canvasDragFile(*document, QDateTime::currentDateTime()));
}

TEST_F(CanvasExportTest, ADragFolderThatIsALinkIsNeverUsedOrFollowed) {
    const QString runtime = QDir(folder.path()).filePath(QStringLiteral("runtime"));
    const QString elsewhere = QDir(folder.path()).filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QFile keep(QDir(elsewhere).filePath(QStringLiteral("keep.txt")));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    // Puts a symbolic link where the drag folder would be made, pointing at a folder with a file
    // in it.
    ASSERT_TRUE(QFile::link(elsewhere, QDir(runtime).filePath(QStringLiteral("Vistrola Drags"))));

    EXPECT_FALSE(canvasDragFile(*document, QDateTime::currentDateTime()));
    clearDragFolder();
    EXPECT_TRUE(QFileInfo::exists(keep.fileName()));
    // The exact listing shows both that no drag file was written through the link and that
    // clearing didn't delete what it points to.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
}

// The smaller of the two ratios sets the scale. For 4000 by 1000 that is 160 / 4000 = 0.04, giving
// 160 by 40; for 100 by 100 it is 120 / 100 = 1.2, so small canvases are enlarged. An empty size
// stays empty, where a ratio would divide by zero.
TEST(DragPreview, FitsOneSideOf160By120) {
    EXPECT_EQ(dragPreviewSize(QSizeF(4000, 1000)), QSizeF(160, 40));
    EXPECT_EQ(dragPreviewSize(QSizeF(100, 100)), QSizeF(120, 120));
    EXPECT_EQ(dragPreviewSize(QSizeF(0, 0)), QSizeF(0, 0));
}

} // namespace
