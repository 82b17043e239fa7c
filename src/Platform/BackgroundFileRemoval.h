#pragma once

class QString;

// Removes a file without making the caller wait for the file system. Freeing a large file's blocks
// can take hundreds of milliseconds (longer where the disk is told of every freed block), so the
// file is renamed at once to a hidden name beside it, which leaves its own name free for a new
// file, and deleted on a worker thread. True when the name is free afterwards.
bool removeFileInBackground(const QString& path);

// Removes, on a worker thread, what `removeFileInBackground` left of files of this name when the
// process ended between its rename and its removal (killed, or the machine went down): for a
// recovery file that can be hundreds of MiB nobody sees. A file of that hidden name was on its way
// out whoever renamed it, so one another process is still removing goes no sooner than it would.
void removeLeftoversInBackground(const QString& path);
