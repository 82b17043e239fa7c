#pragma once

#include <QString>

// An exclusive lock on a file, held until it is released or this object goes. The system frees it
// when the process ends in any way (quit, crash, kill -9), so a lock that cannot be taken always
// means a running process holds it: there is no guessing from process ids or the lock's age. The
// lock file itself stays in place; only the lock on it comes and goes.
class ProcessFileLock {
public:
    explicit ProcessFileLock(QString path);
    ~ProcessFileLock();
    ProcessFileLock(const ProcessFileLock&) = delete;
    ProcessFileLock& operator=(const ProcessFileLock&) = delete;

    // Takes the lock without waiting; false when another holder has it or the file cannot be made.
    bool tryLock();
    // Whether this object holds the lock on the file that is at the path now (a lock file that was
    // deleted or replaced underneath no longer keeps others out).
    bool isHeld() const;
    void release();
    const QString& path() const { return m_path; }

    // Whether a process (this one included) holds the lock on the file at `path`, seen from outside
    // without trying to take it, so that looking never keeps another process from taking it at that
    // moment. False when it cannot be told.
    static bool isHeldByAnyProcess(const QString& path);

private:
    QString m_path;
    int m_descriptor = -1;
};
