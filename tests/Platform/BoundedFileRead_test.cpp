/*
 * Checks that a bounded read gives either the whole content or a reason for refusing, and never
 * part of a file. The first test runs a table of paths through readFileWithin(), which takes
 * regular files only; the second uses readFileOrStreamWithin(), which also accepts devices.
 */
#include "Platform/BoundedFileRead.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(BoundedFileRead, OnlyRegularFilesWithinTheLimitAreReadAndNothingWaitsOnAPipeOrDevice) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("shot.png"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("12345");
    // Closing flushes the five bytes, so the limits of 5 and 4 in the table fall exactly on and
    // just below the file's size.
    out.close();
    const QString link = folder.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(file, link));
    // A pipe nobody writes into: open() without O_NONBLOCK would wait for a writer for ever.
    const QString pipe = folder.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    struct Case {
        QString path;
        qint64 limit;
        std::optional<QByteArray> bytes;
        FileReadRefusal why;
    };
    const Case cases[] = {
        {file, 5, QByteArray("12345"), {}},
        {link, 5, QByteArray("12345"), {}},
        {file, 4, std::nullopt, FileReadRefusal::tooLarge},
        {folder.filePath(QStringLiteral("gone.png")), 5, std::nullopt, FileReadRefusal::missing},
        {folder.path(), 5, std::nullopt, FileReadRefusal::notARegularFile},
        {pipe, 5, std::nullopt, FileReadRefusal::notARegularFile},
        // Endless, and a reader of it would fill memory up to the limit first.
        {QStringLiteral("/dev/zero"), qint64(1) << 30, std::nullopt, FileReadRefusal::notARegularFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QElapsedTimer clock;
        clock.start();
        FileReadRefusal why = FileReadRefusal::unreadable;
        EXPECT_EQ(readFileWithin(c.path, c.limit, &why), c.bytes);
        // The reason is compared for refusals only; the rows with bytes hold a mere filler there.
        if (!c.bytes) {
            EXPECT_EQ(why, c.why);
        }
        // Catches a read that ends correctly but only after waiting on the pipe or filling memory
        // from the device.
        EXPECT_LT(clock.elapsed(), 1000);
    }
}

TEST(BoundedFileRead, ACommandLineStreamIsReadUpToTheLimit) {
    FileReadRefusal why = FileReadRefusal::unreadable;
    // An empty stream gives empty bytes, which differ from the nullopt of a refusal.
    EXPECT_EQ(readFileOrStreamWithin(QStringLiteral("/dev/null"), 10), QByteArray());
    // The stream has no size to ask for beforehand, so the refusal can come only from reading past
    // 3 MiB.
    EXPECT_EQ(readFileOrStreamWithin(QStringLiteral("/dev/zero"), 3 << 20, &why), std::nullopt);
    EXPECT_EQ(why, FileReadRefusal::tooLarge);
}
