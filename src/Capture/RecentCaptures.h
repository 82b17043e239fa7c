#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// One kept capture: its PNG file and the moment it was taken (read back from the file name).
struct RecentCapture {
    QString path;
    QDateTime date;

    friend bool operator==(const RecentCapture&, const RecentCapture&) = default;
};

// The ten newest captures on disk, each a PNG with a thumbnail of at most 160 pixels beside it
// ("<stem>.thumb.png"). The folder is the store: names are the capture moment in UTC,
// "yyyyMMdd-HHmmss-zzz.png"; a second capture in the same millisecond is kept as "…-zzz-2.png".
// Screenshots can hold secrets: the folder is private (0700) and the files too (0600). A folder
// removed while the program runs is made again by the next capture.
class RecentCaptures : public QObject {
    Q_OBJECT

public:
    static constexpr int limit = 10;
    static constexpr int thumbnailSide = 160;

    // The store of the process in the default folder, loaded on first use.
    static RecentCaptures& shared();
    // "<program data>/Recent Captures" (~/.local/share/Vistrola/Recent Captures).
    static QString defaultFolder();

    // Makes the folder when missing and loads what it holds.
    explicit RecentCaptures(const QString& folder = defaultFolder(), QObject* parent = nullptr);

    // Stores a capture; nothing when the picture cannot be written.
    std::optional<RecentCapture> add(const QImage& picture, const QDateTime& date);
    // Deletes a listed capture's files and drops it.
    void remove(const RecentCapture& capture);
    // Deletes every listed capture's files.
    void clear();

    // Newest first, at most `limit`.
    const QList<RecentCapture>& entries() const { return m_entries; }
    QString folder() const { return m_folder; }

    // The thumbnail; the capture itself when the thumbnail does not read; null when neither does.
    static QImage thumbnailImage(const RecentCapture& capture);
    // The capture's time of day in the user's locale and time zone (short format).
    static QString menuTitle(const RecentCapture& capture);
    // At most `thumbnailSide` on the longer side, never enlarged; null for an empty picture.
    static QImage makeThumbnail(const QImage& picture);

Q_SIGNALS:
    void entriesChanged();

private:
    void load();
    void publish(QList<RecentCapture> entries);
    bool makeFolder() const;

    QString m_folder;
    QList<RecentCapture> m_entries;
};
