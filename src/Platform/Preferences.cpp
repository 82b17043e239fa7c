#include "Platform/Preferences.h"

#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

namespace {

QString defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vistrola/Vistrola.conf");
}

// QSettings opens and reads the whole file on the calling thread, the GUI thread at start: a pipe or
// device left at the path would hang it, and a huge file would stall it. Such a store is left alone
// and this run keeps its preferences in a private folder instead.
QString readableStorePath(const QString& filePath) {
    const QFileInfo entry(filePath);
    if (!entry.exists() || isRegularFileWithin(filePath, InputLimits::maxPreferencesFileBytes)) {
        return filePath;
    }
    static QTemporaryDir standIn;
    std::fprintf(
        stderr,
        "vistrola: %s is not a regular file of at most %lld bytes; preferences changed now are not kept\n",
        qPrintable(filePath), static_cast<long long>(InputLimits::maxPreferencesFileBytes));
    return standIn.filePath(entry.fileName());
}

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
    : QObject(parent), m_settings(readableStorePath(filePath), QSettings::IniFormat) {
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
    const auto write = [path = m_settings.fileName()] { QSettings(path, QSettings::IniFormat).sync(); };
    // Without an application (the command line) or once it has ended, no window waits for the
    // disk, and no writer thread may be left running into the process's end.
    if (m_writesAtOnce || QCoreApplication::instance() == nullptr) {
        write();
        return;
    }
    if (m_writeDue.exchange(true)) {
        return;
    }
    m_writer.start([this, write] {
        m_writeDue = false;
        write();
    });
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
