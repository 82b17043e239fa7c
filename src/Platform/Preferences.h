#pragma once

#include <QByteArray>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>
#include <atomic>
#include <optional>

// The user's preference store: one value per "vistrola." key, in an INI file under the XDG config
// folder ($XDG_CONFIG_HOME/Vistrola/Vistrola.conf). Reads are typed and strict: a value of another
// kind, text that does not parse, or a non-finite number counts as absent, so the caller's default
// applies. Every write and removal announces the key through `changed`. Changes reach the file on a
// writer thread of the store's own: the file is written safely (a new file synced to the disk, then
// renamed), and the disk may take seconds to confirm while other files are written.
class Preferences : public QObject {
    Q_OBJECT

public:
    // The store of this process, created on first use.
    static Preferences& shared();

    // A store in the given INI file; tests and tools use it for a store of their own.
    explicit Preferences(const QString& filePath, QObject* parent = nullptr);
    ~Preferences() override;

    bool contains(const QString& key) const;
    QStringList keys() const;

    std::optional<double> doubleValue(const QString& key) const;
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    // A list of texts. The INI file cannot tell a one-item list from a text, so a stored text reads
    // as a list of that one item; values of any other kind count as absent.
    std::optional<QStringList> stringListValue(const QString& key) const;
    // The value as it is stored, of whatever kind: for keeping aside a value that does not read.
    QVariant storedValue(const QString& key) const { return m_settings.value(key); }

    double doubleValue(const QString& key, double fallback) const {
        return doubleValue(key).value_or(fallback);
    }
    bool boolValue(const QString& key, bool fallback) const { return boolValue(key).value_or(fallback); }

    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // Removes every key; announces each removed key.
    void clear();
    // Writes pending changes to disk before it returns.
    void sync();
    // Waits for the writer thread and writes what is pending; later changes are written before
    // their call returns. The shared store does this as the application object goes.
    void finishWriting();

    QString filePath() const { return m_settings.fileName(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void changed(const QString& key);

private:
    void writeAside();

    QSettings m_settings;
    QThreadPool m_writer;
    std::atomic<bool> m_writeDue = false;
    std::atomic<bool> m_writesAtOnce = false;
};
