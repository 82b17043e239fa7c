#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// The update feed: one small JSON object naming the newest release,
//   {"version": "1.4.0", "url": "https://…/download", "notes": "What changed"}
// read strictly: the version is numbers and dots (at most four parts), the page an https address,
// the notes optional text. Other members are ignored. Vistrola only tells the user and opens the
// page in the browser on request: nothing is downloaded or run.
struct UpdateFeedEntry {
    QString version;
    QUrl downloadPage;
    QString notes;
};

// The entry, or nothing when the text is not such a feed.
std::optional<UpdateFeedEntry> parseUpdateFeed(const QByteArray& bytes);

// Whether this is a version text the feed may carry ("1", "1.4", "1.4.0.2").
bool isVersionText(const QString& version);

// Negative, 0 or positive as `a` is older than, the same as or newer than `b`, part by part as
// numbers ("1.10" is newer than "1.9"; "1.4" is the same as "1.4.0"). Both must be version texts.
int compareVersions(const QString& a, const QString& b);
