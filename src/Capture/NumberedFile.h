#pragma once

#include <QString>
#include <optional>

// Files that must not replace anything: the name is claimed by creating the file exclusively (the
// system refuses when anything, a link included, stands at the path), so two writers racing for
// one name in the same second get "Shot.png" and "Shot 2.png", never one file.

// `name` in `folder`, or its n-th variant for n ≥ 2: "Shot.png" → "Shot 2.png"; a name without an
// extension gets " 2" at its end.
QString numberedFilePath(const QString& folder, const QString& name, int n);

struct ClaimedFile {
    QString path;
    QString error;
    bool ok() const { return !path.isEmpty(); }
};

// Creates an empty file at the first free variant of `name` in `folder` (the name itself, then
// " 2", " 3", …) and returns its path; the caller writes it and removes it when the write fails.
// A failure other than a taken name (a missing folder, no permission) ends the search with the
// system's message.
ClaimedFile claimNumberedFile(const QString& folder, const QString& name);

// Writes `bytes` into a file claimed with `claimNumberedFile`, replacing it at once when all is
// written; a failed write removes the claimed file. Nothing, or why it failed.
std::optional<QString> fillClaimedFile(const QString& path, const QByteArray& bytes);
