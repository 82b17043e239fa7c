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

// What keeps the store's changes from reaching its file, and the path it concerns.
struct PreferencesWriteObstacle {
    enum class Kind {
        // Something other than a regular file stands at the file's path (a folder, a pipe), or a
        // file too large to read: the store was kept in a private folder from the start.
        notAFile,
        tooLarge,
        // A file stands where a folder on the way to the file should be.
        notAFolder,
        readOnlyFolder,
        readOnlyFile,
        diskFull,
        // The write failed for another reason.
        notWritten,
    };
    Kind kind = Kind::notWritten;
    QString path;

    friend bool operator==(const PreferencesWriteObstacle&, const PreferencesWriteObstacle&) = default;
};

// The user's preference store: one value per "vistrola." key, in an INI file under the XDG config
// folder ($XDG_CONFIG_HOME/Vistrola/Vistrola.conf). Reads are typed and strict: a value of another
// kind, text that does not parse, or a non-finite number counts as absent, so the caller's default
// applies. Every write and removal announces the key through `changed`. Changes reach the file on a
// writer thread of the store's own: the file is written safely (a new file synced to the disk, then
// renamed), and the disk may take seconds to confirm while other files are written. A store whose
// file cannot be written (a read-only folder, a full disk) keeps every change in memory for the
// rest of the process and says what stands in the way through `writeObstacle`.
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
    // Waits until the writes under way have reached the disk or found it unwritable, and what they
    // found is noted. For checks of what the file holds; the window never waits on the disk.
    void waitForWrites();
    // Waits for the writer thread and writes what is pending; later changes are written before
    // their call returns. The shared store does this as the application object goes.
    void finishWriting();

    QString filePath() const { return m_settings.fileName(); }

    // What kept the last write of changes from reaching the file; none while changes are kept.
    // Learnt on the writer thread and announced on the store's own, so it may follow a change by
    // as long as the disk takes.
    std::optional<PreferencesWriteObstacle> writeObstacle() const { return m_writeObstacle; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void changed(const QString& key);
    // Changes stopped reaching the file, or reach it again.
    void writeObstacleChanged();

private:
    // Where the store keeps its values: the file asked for, or a private stand-in when that file
    // cannot be read safely.
    struct Place {
        QString filePath;
        std::optional<PreferencesWriteObstacle> keptAsideFor;
    };
    static Place readablePlace(const QString& filePath);
    Preferences(const Place& place, QObject* parent);

    void writeAside();
    void noteWriteObstacle(const std::optional<PreferencesWriteObstacle>& obstacle);

    QSettings m_settings;
    QThreadPool m_writer;
    std::atomic<bool> m_writeDue = false;
    std::atomic<bool> m_writesAtOnce = false;
    bool m_keptAside = false;
    std::optional<PreferencesWriteObstacle> m_writeObstacle;
};
