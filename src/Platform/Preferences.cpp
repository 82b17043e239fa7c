#include "Platform/Preferences.h"

#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vistrola/Vistrola.conf");
}

// What a failed write ran into, looked for along the way to the file.
PreferencesWriteObstacle obstacleToWriting(const QString& path) {
    using Kind = PreferencesWriteObstacle::Kind;
    const QFileInfo file(path);
    // The nearest part of the way that exists: the folder itself, or where making it would start.
    QString folder = file.absolutePath();
    while (!QFileInfo(folder).exists() && QFileInfo(folder).absolutePath() != folder) {
        folder = QFileInfo(folder).absolutePath();
    }
    const QByteArray folderName = QFile::encodeName(folder);
    if (!QFileInfo(folder).isDir()) {
        return {Kind::notAFolder, folder};
    }
    if (::access(folderName.constData(), W_OK | X_OK) != 0) {
        return {Kind::readOnlyFolder, folder};
    }
    if (file.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0) {
        return {Kind::readOnlyFile, path};
    }
    // Less room than the file takes, with some to spare.
    struct statvfs space {};
    if (::statvfs(folderName.constData(), &space) == 0 &&
        static_cast<qint64>(space.f_bavail) * static_cast<qint64>(space.f_frsize) < file.size() + 64 * 1024) {
        return {Kind::diskFull, folder};
    }
    return {Kind::notWritten, path};
}

} // namespace

// QSettings opens and reads the whole file on the calling thread, the GUI thread at start: a pipe or
// device left at the path would hang it, and a huge file would stall it. Such a store is left alone
// and this run keeps its preferences in a private folder instead.
Preferences::Place Preferences::readablePlace(const QString& filePath) {
    const QFileInfo entry(filePath);
    if (!entry.exists() || isRegularFileWithin(filePath, InputLimits::maxPreferencesFileBytes)) {
        return {filePath, std::nullopt};
    }
    static QTemporaryDir standIn;
    std::fprintf(
        stderr,
        "vistrola: %s is not a regular file of at most %lld bytes; preferences changed now are not kept\n",
        qPrintable(filePath), static_cast<long long>(InputLimits::maxPreferencesFileBytes));
    using Kind = PreferencesWriteObstacle::Kind;
    return {standIn.filePath(entry.fileName()),
            PreferencesWriteObstacle{entry.isFile() ? Kind::tooLarge : Kind::notAFile, filePath}};
}

namespace {

std::optional<double> finiteOrAbsent(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

Preferences& Preferences::shared() {
    // Never destroyed, so nothing of it runs while the process's statics go (the writer thread and
    // Qt's own statics among them). The application object's end waits for its writer and writes
    // what is pending, also where the application is itself a static destroyed after this one.
    static Preferences* const store = [] {
        auto* made = new Preferences(defaultFilePath());
        qAddPostRoutine([] { shared().finishWriting(); });
        return made;
    }();
    return *store;
}

Preferences::Preferences(const QString& filePath, QObject* parent)
    : Preferences(readablePlace(filePath), parent) {}

Preferences::Preferences(const Place& place, QObject* parent)
    : QObject(parent), m_settings(place.filePath, QSettings::IniFormat), m_keptAside(place.keptAsideFor),
      m_writeObstacle(place.keptAsideFor) {
    m_writer.setMaxThreadCount(1);
    // QSettings writes its changes on the thread it belongs to, the GUI thread, when that thread
    // next takes in events; the writer thread does that instead.
    m_settings.installEventFilter(this);
}

Preferences::~Preferences() {
    m_writer.waitForDone();
}

bool Preferences::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_settings && event->type() == QEvent::UpdateRequest) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void Preferences::writeAside() {
    // Another QSettings object of the same file shares the changes made through this one (Qt keeps
    // one copy of a file's contents per process, guarded for use from any thread).
    const auto write = [path = m_settings.fileName()]() -> std::optional<PreferencesWriteObstacle> {
        QSettings settings(path, QSettings::IniFormat);
        settings.sync();
        if (settings.status() != QSettings::AccessError) {
            return std::nullopt;
        }
        return obstacleToWriting(path);
    };
    // Without an application (the command line) or once it has ended, no window waits for the
    // disk, and no writer thread may be left running into the process's end; nobody is told then.
    if (m_writesAtOnce || QCoreApplication::instance() == nullptr) {
        const std::optional<PreferencesWriteObstacle> obstacle = write();
        if (!m_keptAside) {
            m_writeObstacle = obstacle;
        }
        return;
    }
    if (m_writeDue.exchange(true)) {
        return;
    }
    m_writer.start([this, write] {
        m_writeDue = false;
        const std::optional<PreferencesWriteObstacle> obstacle = write();
        // Handed over as a flag and a plain value: GCC 12 at -O3 takes an optional holding a
        // QString inside a queued call for uninitialised.
        const bool blocked = obstacle.has_value();
        const PreferencesWriteObstacle found = obstacle.value_or(PreferencesWriteObstacle{});
        QMetaObject::invokeMethod(
            this,
            [this, blocked, found] { noteWriteObstacle(blocked ? std::optional(found) : std::nullopt); },
            Qt::QueuedConnection);
    });
}

void Preferences::noteWriteObstacle(const std::optional<PreferencesWriteObstacle>& obstacle) {
    // A store kept aside writes its private file fine, and keeps nothing all the same.
    if (m_keptAside || obstacle == m_writeObstacle) {
        return;
    }
    m_writeObstacle = obstacle;
    Q_EMIT writeObstacleChanged();
}

void Preferences::finishWriting() {
    m_writesAtOnce = true;
    m_writer.waitForDone();
    m_settings.sync();
}

bool Preferences::contains(const QString& key) const {
    return m_settings.contains(key);
}

QStringList Preferences::keys() const {
    return m_settings.allKeys();
}

std::optional<double> Preferences::doubleValue(const QString& key) const {
    const QVariant value = m_settings.value(key);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return finiteOrAbsent(value.toDouble());
    case QMetaType::QString: {
        // The INI file keeps every number as text.
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? finiteOrAbsent(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> Preferences::boolValue(const QString& key) const {
    const QVariant value = m_settings.value(key);
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text == QLatin1String("true")) {
            return true;
        }
        if (text == QLatin1String("false")) {
            return false;
        }
    }
    return std::nullopt;
}

std::optional<QString> Preferences::stringValue(const QString& key) const {
    const QVariant value = m_settings.value(key);
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<QByteArray> Preferences::dataValue(const QString& key) const {
    const QVariant value = m_settings.value(key);
    if (value.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    return value.toByteArray();
}

std::optional<QStringList> Preferences::stringListValue(const QString& key) const {
    const QVariant value = m_settings.value(key);
    switch (value.typeId()) {
    case QMetaType::QStringList:
        return value.toStringList();
    case QMetaType::QString:
        return QStringList{value.toString()};
    case QMetaType::QVariantList: {
        // A list read back from the file: every item must be text.
        QStringList texts;
        for (const QVariant& item : value.toList()) {
            if (item.typeId() != QMetaType::QString) {
                return std::nullopt;
            }
            texts.append(item.toString());
        }
        return texts;
    }
    default:
        return std::nullopt;
    }
}

void Preferences::setValue(const QString& key, const QVariant& value) {
    m_settings.setValue(key, value);
    writeAside();
    Q_EMIT changed(key);
}

void Preferences::remove(const QString& key) {
    if (!m_settings.contains(key)) {
        return;
    }
    m_settings.remove(key);
    writeAside();
    Q_EMIT changed(key);
}

void Preferences::clear() {
    const QStringList all = m_settings.allKeys();
    m_settings.clear();
    writeAside();
    for (const QString& key : all) {
        Q_EMIT changed(key);
    }
}

void Preferences::sync() {
    m_settings.sync();
}

void Preferences::waitForWrites() {
    m_writer.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
