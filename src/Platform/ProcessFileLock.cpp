#include "Platform/ProcessFileLock.h"

#include <QFile>
#include <QList>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

bool ProcessFileLock::isHeldByAnyProcess(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return false;
    }
    // The kernel lists every lock it holds: "1: FLOCK  ADVISORY  WRITE 1234 00:2d:5678 0 EOF", the
    // file named by its device (major and minor in hex) and inode; a waiter's line has a "->".
    const QByteArray file = QByteArray::number(major(status.st_dev), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(minor(status.st_dev), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(quint64(status.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[5] == file) {
            return true;
        }
    }
    return false;
}
