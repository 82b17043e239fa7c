#pragma once

#include <QString>
#include <optional>

// What tells one version of a file from another without reading it: the file it is (device and
// inode, which a replacement changes), its size and its last change. Two equal stamps mean the file
// was neither rewritten nor replaced in between, as far as the system can tell.
struct FileStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` (a link is followed), or none when nothing is there.
std::optional<FileStamp> fileStampOf(const QString& path);
