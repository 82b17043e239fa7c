/*
 * Checks that a file lock has one holder at a time, first between two objects of one process and
 * then against a forked child that is killed while it holds the lock.
 */
#include "Platform/ProcessFileLock.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(ProcessFileLock, OneHolderAtATimeAndAnEndedHolderLetsGo) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("slot.lock"));
    ProcessFileLock first(path);
    ProcessFileLock second(path);
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(first.isHeld());
    EXPECT_FALSE(second.tryLock());
    first.release();
    EXPECT_TRUE(second.tryLock());
    second.release();

    // Another process takes the lock and is killed without a chance to let go of it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The child opens the path itself, so its flock sits on an open file description of its
        // own and ends with the child.
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR);
        ::flock(descriptor, LOCK_EX);
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char signal = 0;
    // The byte is written after flock returns, so this read keeps the next tryLock from running
    // before the child has locked.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    EXPECT_FALSE(first.tryLock()) << "held by a running process";
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(first.tryLock()) << "freed when its holder died";
    ::close(ready[0]);
    ::close(ready[1]);

    // A lock file deleted underneath no longer counts as held.
    QFile::remove(path);
    EXPECT_FALSE(first.isHeld());
}
