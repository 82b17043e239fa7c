/*
 * Exercises the store that keeps recent captures as PNG files with a thumbnail beside each.
 * Captures go in through add(), and the tests then compare the list in entries() with the files
 * really in the folder. File names carry the capture time in UTC, which lets a second store on the
 * same folder rebuild the same list. Every test works in its own temporary directory.
 */
#include "Capture/RecentCaptures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

// The time is in UTC, so the digits in a file name equal the ones given here: minute 5 gives
// 090507. Minutes must stay below 60 for the time to be valid.
QDateTime moment(int minute, int millisecond = 0) {
    return QDateTime(QDate(2025, 1, 31), QTime(9, minute, 7, millisecond), Qt::UTC);
}

class RecentCapturesTest : public ::testing::Test {
protected:
    // The folder does not exist at first; either the store or the test creates it.
    QString folder() const { return work.filePath(QStringLiteral("Recent Captures")); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    QTemporaryDir work;
};

TEST_F(RecentCapturesTest, KeepsTheTenNewestWithTheirThumbnails) {
    RecentCaptures store(folder());
    // Eleven captures, one more than the limit, push out the one of minute 0. Entries run from
    // newest to oldest, so minute 10 is first and minute 1 last.
    for (int minute = 0; minute < 11; ++minute) {
        ASSERT_TRUE(store.add(picture(40, 30), moment(minute)));
    }
    ASSERT_EQ(store.entries().size(), RecentCaptures::limit);
    EXPECT_EQ(store.entries().first().date, moment(10));
    EXPECT_EQ(store.entries().last().date, moment(1));
    EXPECT_EQ(files().size(), 20) << "the oldest capture and its thumbnail are gone";
    EXPECT_FALSE(files().contains(QStringLiteral("20250131-090007-000.png")));
    EXPECT_TRUE(files().contains(QStringLiteral("20250131-091007-000.thumb.png")));
}

TEST_F(RecentCapturesTest, LoadingPrunesToTenAndSkipsForeignNames) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    // Writes the files directly, as if an earlier run had left them. Of minutes 0 to 13 the ten
    // newest are 4 to 13, so loading has to delete four pairs.
    for (int minute = 0; minute < 14; ++minute) {
        const QString stem = folder() + moment(minute).toString(QStringLiteral("/yyyyMMdd-HHmmss-zzz"));
        ASSERT_TRUE(picture(10, 10).save(stem + QStringLiteral(".png")));
        ASSERT_TRUE(picture(10, 10).save(stem + QStringLiteral(".thumb.png")));
    }
    // This name does not follow the date pattern, so the store neither lists nor deletes the file.
    ASSERT_TRUE(picture(10, 10).save(folder() + QStringLiteral("/holiday.png")));
    RecentCaptures store(folder());
    EXPECT_EQ(store.entries().size(), 10);
    EXPECT_EQ(store.entries().last().date, moment(4));
    EXPECT_EQ(files().size(), 21) << "ten captures, ten thumbnails and the foreign file";
}

TEST_F(RecentCapturesTest, NamesAreInUtcAndCapturesOfOneMillisecondAreBothKept) {
    RecentCaptures store(folder());
    // The zone is two hours ahead of UTC, so 09:05:07.123 is stored as 07:05:07.123.
    const QDateTime local(QDate(2025, 1, 31), QTime(9, 5, 7, 123), QTimeZone(2 * 3600));
    const std::optional<RecentCapture> first = store.add(picture(20, 20), local);
    const std::optional<RecentCapture> second = store.add(picture(20, 20), local);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(QFileInfo(first->path).fileName(), QStringLiteral("20250131-070507-123.png"));
    // The name of the first capture is taken, so the second gets a suffix instead of overwriting
    // it. It also counts as the newer of the two.
    EXPECT_EQ(QFileInfo(second->path).fileName(), QStringLiteral("20250131-070507-123-2.png"));
    EXPECT_EQ(store.entries().size(), 2);
    EXPECT_EQ(store.entries().first(), *second);
    // Read back in the same order.
    RecentCaptures reloaded(folder());
    EXPECT_EQ(reloaded.entries(), store.entries());
}

TEST_F(RecentCapturesTest, IsPrivateAndComesBackWhenTheFolderIsDeleted) {
    RecentCaptures store(folder());
    const std::optional<RecentCapture> first = store.add(picture(20, 20), moment(1));
    ASSERT_TRUE(first);
    // Owner, group and others (the "user" bits repeat the owner's for the running user).
    const QFile::Permissions everyone = QFile::Permissions(0x7077);
    // Only the owner may enter the folder, and only the owner may read or write a capture.
    EXPECT_EQ(QFileInfo(folder()).permissions() & everyone,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QFileInfo(first->path).permissions() & everyone, QFile::ReadOwner | QFile::WriteOwner);
    // Removes the folder behind the back of a living store; the next add() has to create it again.
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    EXPECT_TRUE(store.add(picture(20, 20), moment(2)));
    EXPECT_TRUE(QFile::exists(store.entries().first().path));
    // A picture with no pixels is not kept.
    EXPECT_FALSE(store.add(QImage(), moment(3)));
    // The first capture is still listed although its file went with the folder, and the null
    // picture added nothing.
    EXPECT_EQ(store.entries().size(), 2);
}

TEST_F(RecentCapturesTest, ThumbnailsAreAtMost160PixelsAndStandInForNothing) {
    // The longer side shrinks to 160: 1000 × 160 / 3000 is 53.3, which gives 53. A smaller picture
    // is not enlarged.
    EXPECT_EQ(RecentCaptures::makeThumbnail(picture(3000, 1000)).size(), QSize(160, 53));
    EXPECT_EQ(RecentCaptures::makeThumbnail(picture(100, 50)).size(), QSize(100, 50));
    RecentCaptures store(folder());
    const std::optional<RecentCapture> capture = store.add(picture(400, 200), moment(1));
    ASSERT_TRUE(capture);
    EXPECT_EQ(RecentCaptures::thumbnailImage(*capture).size(), QSize(160, 80));
    // Works on a copy of the path, so the capture keeps its own. With the thumbnail gone,
    // thumbnailImage falls back to the full picture at its full size.
    QFile::remove(QString(capture->path).replace(QStringLiteral(".png"), QStringLiteral(".thumb.png")));
    EXPECT_EQ(RecentCaptures::thumbnailImage(*capture).size(), QSize(400, 200));

    // Removing must also work when the thumbnail is already missing.
    store.remove(*capture);
    EXPECT_TRUE(store.entries().isEmpty());
    EXPECT_TRUE(files().isEmpty());
}

} // namespace
