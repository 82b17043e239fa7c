/*
 * Checks how SessionWriter saves canvases to disk in the background, judging by the file's
 * contents and by the written and failed signals. Canvases differ in their number of notes, so the
 * count read back tells which write reached the file. The tests cover a burst of writes, a writer
 * destroyed with work pending, a caller taking over after settle, and a path that cannot be
 * written.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/SessionRecovery.h"
#include "Editor/Files/SessionWriter.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A canvas of `notes` text notes: each count gives a file of its own.
CanvasFile canvasOf(int notes) {
    CanvasDocument document;
    for (int i = 0; i < notes; ++i) {
        document.addText(QStringLiteral("note %1").arg(i), QPointF(40 + i, 40), false);
    }
    return document.canvasFile();
}

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison.
QByteArray bytesAt(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SessionWriterTest : public ::testing::Test {
protected:
    QTemporaryDir folder{testScratchFolder() + QStringLiteral("/writer-XXXXXX")};
    QString path = folder.filePath(QStringLiteral("session.vistrola"));
};

TEST_F(SessionWriterTest, OfQuickWritesTheNewestEndsInTheFileAndAloneIsAnnounced) {
    SessionWriter writer;
    QList<std::optional<QUrl>> announced;
    QObject::connect(&writer, &SessionWriter::written,
                     [&](const std::optional<QUrl>& source) { announced.append(source); });
    const QUrl source = QUrl::fromLocalFile(folder.filePath(QStringLiteral("plan.vistrola")));
    const CanvasFile last = canvasOf(12);
    // Eleven writes without a source, of 1 to 11 notes, are followed by a twelfth with one. The
    // source therefore marks the newest write among the announcements.
    for (int notes = 1; notes < 12; ++notes) {
        writer.write(path, canvasOf(notes), std::nullopt);
    }
    writer.write(path, last, source);
    ASSERT_EVENTUALLY(!writer.isBusy());
    EXPECT_EQ(bytesAt(path), last.jsonData()) << "the file as a write on this thread makes it";
    EXPECT_EQ(announced, QList<std::optional<QUrl>>{source}) << "older writes' news is stale";
}

TEST_F(SessionWriterTest, NothingHandedOverIsLostWhenTheWriterGoes) {
    {
        SessionWriter writer;
        // No event loop runs before the scope ends, so the destructor itself has to see the newest
        // canvas, the one of 40 notes, onto the disk.
        writer.write(path, canvasOf(1), std::nullopt);
        writer.write(path, canvasOf(40), std::nullopt);
    }
    EXPECT_EQ(CanvasFile::fromJsonData(bytesAt(path)).elements.size(), 40);
}

TEST_F(SessionWriterTest, AfterSettlingNoEarlierWriteLandsOrIsAnnounced) {
    SessionWriter writer;
    int announced = 0;
    QObject::connect(&writer, &SessionWriter::written, [&] { ++announced; });
    writer.write(path, canvasOf(30), std::nullopt);
    writer.write(path, canvasOf(31), std::nullopt);
    // From here the path belongs to the caller: a late write of 30 or 31 notes would replace the 2
    // notes written next.
    writer.settle();
    // The caller's own write, as writing the recovery file at once does.
    writeRecoveryFile(path, canvasOf(2));
    ASSERT_EVENTUALLY(!writer.isBusy());
    // Keeps the event loop running a little longer, so a late write or a queued announcement would
    // show in the checks below.
    QTest::qWait(50);
    EXPECT_EQ(CanvasFile::fromJsonData(bytesAt(path)).elements.size(), 2);
    EXPECT_EQ(announced, 0);
}

TEST_F(SessionWriterTest, AFailedWriteIsAnnouncedWithItsReason) {
    SessionWriter writer;
    QString reason;
    QObject::connect(&writer, &SessionWriter::failed, [&](const QString& message) { reason = message; });
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const QString nowhere = folder.filePath(QStringLiteral("missing/session.vistrola"));
    writer.write(nowhere, canvasOf(1), std::nullopt);
    ASSERT_EVENTUALLY(!reason.isEmpty());
    EXPECT_TRUE(reason.contains(nowhere)) << reason.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));
}

} // namespace
