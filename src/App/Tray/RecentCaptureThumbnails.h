#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

class RecentCaptures;

// The menu pictures of the recent captures, read once when a capture joins the list and kept while
// it stays there, so a menu rebuilt for any other change reads no file. A capture whose thumbnail
// file does not read is shrunk from the capture itself, once.
class RecentCaptureThumbnails : public QObject {
    Q_OBJECT

public:
    explicit RecentCaptureThumbnails(RecentCaptures& captures, QObject* parent = nullptr);

    // The picture of the capture at `path`; null when neither file read.
    QImage thumbnail(const QString& path) const { return m_thumbnails.value(path); }

Q_SIGNALS:
    // The list changed and the pictures follow it.
    void changed();

private:
    void follow();

    RecentCaptures& m_captures;
    QHash<QString, QImage> m_thumbnails;
};
