/*
 * Checks that a file is replaced as a whole or not at all, and that no temporary file stays
 * behind. One test makes a write fail with a file size limit; the other goes through links and
 * pipes at the target path under both target modes. An empty optional means success, and otherwise
 * it carries the reason as text.
 */
#include "Platform/AtomicFileWrite.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Gives empty bytes both for an empty file and for one that cannot be opened, so comparisons
// should use non-empty text.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(AtomicFileWrite, AFailedWriteGivesTheSystemsReasonAndKeepsTheOldFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("canvas.vistrola"));
    ASSERT_EQ(writeFileAtomically(path, "old"), std::nullopt);

    std::optional<QString> error;
    {
        // The limit is 64 KiB and the data 1 MiB, so the write is sure to run into it. The inner
        // block ends the limit before the checks and the later write.
        const FileSizeLimit limit(64 * 1024);
        error = writeFileAtomically(path, QByteArray(1024 * 1024, 'x'));
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, QStringLiteral("File too large"));
    EXPECT_EQ(contents(path), QByteArray("old"));
    // The old file must be the only entry, which shows that the partly written data was cleaned
    // up.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("canvas.vistrola")});

    ASSERT_EQ(writeFileAtomically(path, "new"), std::nullopt);
    EXPECT_EQ(contents(path), QByteArray("new"));
}

TEST(AtomicFileWrite, LinksAndPipesAtThePathAreFollowedRefusedOrReplacedAsAsked) {
    enum class Entry { link, pipe };
    // One row of the table: what stands at the path, the mode asked for, and what should be true
    // afterwards.
    struct Case {
        const char* name;
        Entry entry;
        AtomicWriteTarget target;
        bool written;
        // After the write: the path is still a link (or pipe), and the link's target holds "new".
        bool entryKept;
        bool targetRewritten;
    };
    const Case cases[] = {
        {"private file over a link", Entry::link, AtomicWriteTarget::replaceEntry, true, false, false},
        {"private file over a pipe", Entry::pipe, AtomicWriteTarget::replaceEntry, true, false, false},
        {"user's file through a link", Entry::link, AtomicWriteTarget::followLinksRefuseStreams, true, true,
         true},
        {"user's file over a pipe", Entry::pipe, AtomicWriteTarget::followLinksRefuseStreams, false, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("entry.vistrola"));
        const QString elsewhere = folder.filePath(QStringLiteral("theirs.vistrola"));
        ASSERT_EQ(writeFileAtomically(elsewhere, "theirs"), std::nullopt);
        if (c.entry == Entry::link) {
            ASSERT_TRUE(QFile::link(elsewhere, path));
        } else {
            // A pipe is neither a regular file nor a link, which the check on the kept entry below
            // relies on.
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }

        const std::optional<QString> error = writeFileAtomically(path, "new", c.target);
        EXPECT_EQ(!error, c.written) << error.value_or(QString()).toStdString();
        const QFileInfo after(path);
        // True for a link, or for something that exists but is not a regular file, here the pipe.
        EXPECT_EQ(after.isSymLink() || (!after.isFile() && after.exists()), c.entryKept);
        EXPECT_EQ(contents(elsewhere), c.targetRewritten ? QByteArray("new") : QByteArray("theirs"));
        // Read only where a regular file has taken the entry's place: opening a pipe that has no
        // writer would block the test.
        if (c.written && !c.entryKept) {
            EXPECT_EQ(contents(path), QByteArray("new"));
            EXPECT_EQ(after.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        }
        // QDir::System is needed for the pipe to be listed. Two entries are expected, the path and
        // the other file; a third would be a leftover.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::System).size(), 2)
            << "a temporary file was left";
    }
}
