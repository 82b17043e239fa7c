#include "Platform/ProcessFileLock.h"

#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

ProcessFileLock::ProcessFileLock(QString path) : m_path(std::move(path)) {}

ProcessFileLock::~ProcessFileLock() {
    release();
}

bool ProcessFileLock::tryLock() {
    if (isHeld()) {
        return true;
    }
    release();
    // O_NOFOLLOW and O_NONBLOCK: a link or pipe planted at the lock's name is neither followed nor
    // waited on.
    const int descriptor = ::open(QFile::encodeName(m_path).constData(),
                                  O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (descriptor < 0) {
        return false;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    return true;
}

bool ProcessFileLock::isHeld() const {
    if (m_descriptor < 0) {
        return false;
    }
    struct stat held {};
    struct stat atPath {};
    return ::fstat(m_descriptor, &held) == 0 &&
           ::lstat(QFile::encodeName(m_path).constData(), &atPath) == 0 && held.st_dev == atPath.st_dev &&
           held.st_ino == atPath.st_ino;
}

void ProcessFileLock::release() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
}
