/*
 * Holds one menu picture for each listed capture path and reads files only for paths it does not
 * know yet.
 */
#include "App/Tray/RecentCaptureThumbnails.h"

#include "Capture/RecentCaptures.h"

RecentCaptureThumbnails::RecentCaptureThumbnails(RecentCaptures& captures, QObject* parent)
    : QObject(parent), m_captures(captures) {
    connect(&m_captures, &RecentCaptures::entriesChanged, this, [this] {
        // The pictures are updated before the signal, so its listeners already find the new ones.
        follow();
        Q_EMIT changed();
    });
    follow();
}

void RecentCaptureThumbnails::follow() {
    QHash<QString, QImage> kept;
    for (const RecentCapture& capture : m_captures.entries()) {
        if (const auto known = m_thumbnails.constFind(capture.path); known != m_thumbnails.cend()) {
            kept.insert(capture.path, *known);
            continue;
        }
        const QImage read = RecentCaptures::thumbnailImage(capture);
        const bool tooLarge =
            read.width() > RecentCaptures::thumbnailSide || read.height() > RecentCaptures::thumbnailSide;
        // A failed read is kept as a null image, so it is not tried again while listed.
        kept.insert(capture.path, tooLarge ? RecentCaptures::makeThumbnail(read) : read);
    }
    m_thumbnails = std::move(kept);
}
