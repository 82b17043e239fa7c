/*
 * Keeps captures as PNG files in one folder, with a list of them in memory. The constructor
 * rebuilds that list from the file names alone; afterwards adding, removing and clearing change
 * the files first and the list second. Each of these paths ends in publish(), which replaces the
 * list and then signals, so a listener already sees the new entries. Loading and adding also
 * prune, which deletes files as well as entries. Thumbnails are secondary: one that is absent or
 * unreadable is replaced by the full picture when shown.
 */
#include "Capture/RecentCaptures.h"

#include "Platform/InputLimits.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace {

// Used both to write names and to read them back; the expression in parseCaptureName must change
// with it, or stored captures are no longer listed.
const QString captureNamePattern = QStringLiteral("yyyyMMdd-HHmmss-zzz");
const QString thumbnailSuffix = QStringLiteral(".thumb.png");
constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// A capture name read back: its moment and the number that tells apart captures of one millisecond.
struct CaptureName {
    QDateTime date;
    int number = 1;
};

std::optional<CaptureName> parseCaptureName(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{8}-\\d{6}-\\d{3})(?:-(\\d{1,4}))?\\.png$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QDateTime date = QDateTime::fromString(match.captured(1), captureNamePattern);
    if (!date.isValid()) {
        return std::nullopt;
    }
    // Parsing yields local time. This relabels the same clock reading as UTC, without converting
    // it, because add() writes names in UTC.
    date.setTimeSpec(Qt::UTC);
    // A name without a suffix counts as number 1, so "-2" marks the second capture of that
    // millisecond.
    const int number = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
    return CaptureName{date, std::max(number, 1)};
}

QString thumbnailPath(const QString& capturePath) {
    // Drops ".png" first: "20240102-030405-678.png" becomes "20240102-030405-678.thumb.png".
    return capturePath.chopped(4) + thumbnailSuffix;
}

void deleteCaptureFiles(const RecentCapture& capture) {
    QFile::remove(capture.path);
    QFile::remove(thumbnailPath(capture.path));
}

std::optional<QByteArray> pngBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return bytes;
}

// Writes a file that must not exist yet, readable by the user only; a failed write leaves nothing.
bool writeNewPrivateFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // NewOnly makes the open fail on an existing file, which add() relies on to find a free name.
    // The permissions go in with the creation, so there is no moment with wider ones.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnlyFile)) {
        return false;
    }
    // The flush brings out errors that buffered writing would otherwise hide until the close.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        QFile::remove(path);
        return false;
    }
    return true;
}

QImage readPicture(const QString& path) {
    QImageReader reader(path);
    // Set before reading, so that a picture needing more memory than this is refused and comes
    // back null.
    reader.setAllocationLimit(InputLimits::pictureAllocationLimitMiB);
    return reader.read();
}

// Keeps the first `limit` captures and deletes the files of the others.
QList<RecentCapture> pruned(QList<RecentCapture> entries) {
    while (entries.size() > RecentCaptures::limit) {
        // Relies on newest-first order: the last entry is the oldest.
        deleteCaptureFiles(entries.takeLast());
    }
    return entries;
}

} // namespace

RecentCaptures& RecentCaptures::shared() {
    static RecentCaptures store;
    return store;
}

QString RecentCaptures::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/Recent Captures");
}

RecentCaptures::RecentCaptures(const QString& folder, QObject* parent) : QObject(parent), m_folder(folder) {
    makeFolder();
    load();
}

bool RecentCaptures::makeFolder() const {
    QDir dir(m_folder);
    if (!dir.exists() && !QDir().mkpath(m_folder)) {
        return false;
    }
    // Applied to a folder that already exists too, so wider permissions are narrowed again at each
    // start and each capture.
    return QFile::setPermissions(m_folder, ownerOnlyFolder);
}

void RecentCaptures::load() {
    struct Found {
        RecentCapture capture;
        int number;
    };
    QList<Found> found;
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.png")}, QDir::Files | QDir::NoSymLinks)) {
        // Thumbnails match "*.png" as well.
        if (name.endsWith(thumbnailSuffix)) {
            continue;
        }
        if (const std::optional<CaptureName> parsed = parseCaptureName(name)) {
            found.append({{dir.filePath(name), parsed->date}, parsed->number});
        }
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Within one millisecond the higher number was taken later and comes first: "-3", "-2",
        // then the plain name.
        return a.capture.date != b.capture.date ? a.capture.date > b.capture.date : a.number > b.number;
    });
    QList<RecentCapture> entries;
    for (const Found& entry : found) {
        entries.append(entry.capture);
    }
    // During construction nobody can be connected yet, so the first list has to be read through
    // entries().
    publish(pruned(entries));
}

void RecentCaptures::publish(QList<RecentCapture> entries) {
    m_entries = std::move(entries);
    Q_EMIT entriesChanged();
}

std::optional<RecentCapture> RecentCaptures::add(const QImage& picture, const QDateTime& date) {
    const std::optional<QByteArray> bytes = pngBytes(picture);
    if (!bytes || !makeFolder()) {
        return std::nullopt;
    }
    // UTC keeps names in order of time across time zone and daylight saving changes.
    const QDateTime moment = date.toUTC();
    const QString stem = moment.toString(captureNamePattern);
    QString path;
    // Two captures of one millisecond both stay: the second takes the next free number.
    for (int number = 1; number < 100; ++number) {
        const QString candidate = QDir(m_folder).filePath(
            stem + (number == 1 ? QString() : QStringLiteral("-%1").arg(number)) + QStringLiteral(".png"));
        if (writeNewPrivateFile(candidate, *bytes)) {
            path = candidate;
            break;
        }
        // The write failed though the name is free, so the cause is something else, such as a full
        // disk, and further numbers would not help. An existing file means the name is taken and
        // the loop goes on.
        if (!QFile::exists(candidate)) {
            return std::nullopt;
        }
    }
    if (path.isEmpty()) {
        return std::nullopt;
    }
    if (const std::optional<QByteArray> thumbnail = pngBytes(makeThumbnail(picture))) {
        // A thumbnail left behind by an earlier capture of this name would make the exclusive
        // write fail. The result is not checked, as the capture is complete without it.
        QFile::remove(thumbnailPath(path));
        writeNewPrivateFile(thumbnailPath(path), *thumbnail);
    }
    // Rebuilt from milliseconds in UTC, the form load() produces, so that it equals the entry read
    // back later.
    RecentCapture capture{path, QDateTime::fromMSecsSinceEpoch(moment.toMSecsSinceEpoch(), Qt::UTC)};
    QList<RecentCapture> entries{capture};
    for (const RecentCapture& entry : m_entries) {
        // A listed capture whose file was deleted from outside frees its name; dropping the old
        // entry keeps a path from being listed twice.
        if (entry.path != path) {
            entries.append(entry);
        }
    }
    publish(pruned(entries));
    return capture;
}

void RecentCaptures::remove(const RecentCapture& capture) {
    // Files are deleted only for a listed capture, matched by path and date, never for an
    // arbitrary path handed in.
    if (!m_entries.contains(capture)) {
        return;
    }
    deleteCaptureFiles(capture);
    QList<RecentCapture> entries = m_entries;
    entries.removeIf([&capture](const RecentCapture& entry) { return entry.path == capture.path; });
    publish(entries);
}

void RecentCaptures::clear() {
    for (const RecentCapture& entry : m_entries) {
        deleteCaptureFiles(entry);
    }
    publish({});
}

QImage RecentCaptures::thumbnailImage(const RecentCapture& capture) {
    const QImage thumbnail = readPicture(thumbnailPath(capture.path));
    return thumbnail.isNull() ? readPicture(capture.path) : thumbnail;
}

QString RecentCaptures::menuTitle(const RecentCapture& capture) {
    return QLocale().toString(capture.date.toLocalTime().time(), QLocale::ShortFormat);
}

QImage RecentCaptures::makeThumbnail(const QImage& picture) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        return {};
    }
    // The cap at 1.0 prevents enlarging. A 1920 x 1080 picture gets 160 / 1920 and becomes 160 x
    // 90.
    const double scale = std::min(double(thumbnailSide) / std::max(picture.width(), picture.height()), 1.0);
    // At least one pixel a side: 5000 x 10 scales to a height of 0.32, which would round to 0 and
    // give a null image.
    const QSize size(std::max(1, int(std::round(picture.width() * scale))),
                     std::max(1, int(std::round(picture.height() * scale))));
    // Premultiplied pixels keep the colour of transparent ones from bleeding into edges while
    // smoothing.
    QImage thumbnail = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                           .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A ratio inherited from a high-density screen would make the thumbnail draw smaller than its
    // pixel size.
    thumbnail.setDevicePixelRatio(1);
    return thumbnail;
}
