/*
 * Turns the feed's bytes into a checked entry and orders version texts. Parsing is all or nothing:
 * one bad member among those it reads refuses the whole feed, so an entry that comes back carries
 * a version that passed `isVersionText`, as `compareVersions` needs.
 */
#include "Platform/UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Longer notes are not release notes; a feed with them is not read.
constexpr qsizetype maxUpdateNotesLength = 8000;

// Expects text that passed `isVersionText`: parts of at most nine digits fit the type easily,
// while a part that is no number would silently count as 0.
QList<qulonglong> versionParts(const QString& version) {
    QList<qulonglong> parts;
    for (const QString& part : version.split(QLatin1Char('.'))) {
        parts.append(part.toULongLong());
    }
    return parts;
}

} // namespace

bool isVersionText(const QString& version) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,3}$"));
    return pattern.match(version).hasMatch();
}

int compareVersions(const QString& a, const QString& b) {
    QList<qulonglong> left = versionParts(a);
    QList<qulonglong> right = versionParts(b);
    // The shorter list is padded with zeros, so "2" against "2.0.1" becomes 2, 0, 0 against 2, 0,
    // 1 and gives -1 at the third part.
    while (left.size() < right.size()) {
        left.append(0);
    }
    while (right.size() < left.size()) {
        right.append(0);
    }
    for (qsizetype i = 0; i < left.size(); ++i) {
        if (left[i] != right[i]) {
            return left[i] < right[i] ? -1 : 1;
        }
    }
    return 0;
}

std::optional<UpdateFeedEntry> parseUpdateFeed(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) {
        return std::nullopt;
    }
    const QJsonObject feed = json.object();
    const QJsonValue version = feed.value(QStringLiteral("version"));
    const QJsonValue url = feed.value(QStringLiteral("url"));
    const QJsonValue notes = feed.value(QStringLiteral("notes"));
    // Missing notes are undefined and become empty text; a null or a number there refuses the
    // feed.
    if (!version.isString() || !isVersionText(version.toString()) || !url.isString() ||
        !(notes.isUndefined() || notes.isString()) || notes.toString().size() > maxUpdateNotesLength) {
        return std::nullopt;
    }
    const QUrl page(url.toString(), QUrl::StrictMode);
    if (!page.isValid() || page.scheme() != QLatin1String("https") || page.host().isEmpty()) {
        return std::nullopt;
    }
    return UpdateFeedEntry{version.toString(), page, notes.toString()};
}
