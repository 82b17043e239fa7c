#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>

// Whether large buffers are asked for in huge pages; off until a program turns it on. A command
// turns it on: it writes a few large pictures once, as fast as it can. The editor leaves it off,
// since a fault that waits for the kernel to gather a huge page would be felt there, and many of
// its buffers are written only in part.
void preferHugePages(bool preferred);

// Asks the kernel to back a large fresh buffer with 2 MiB pages when it is first written, where
// it hands them out on request (transparent huge pages in "madvise" mode, the usual default). A
// 16 MiB picture then costs 8 page faults instead of 4096, and on a virtual machine those faults
// are a good part of the time spent drawing it. Call it before the buffer is first written: it
// changes nothing but speed, and does nothing unless preferred, where huge pages are off, or for
// a small buffer.
void adviseHugePages(void* begin, std::size_t length);

// The same for a picture just made, before its pixels are written.
void adviseHugePages(QImage& image);

// A new picture in memory of its own, straight from the system and given back to it the moment the
// picture goes, advised as above; its pixels are not cleared. A picture freed soon after it is made
// (a palette picture's indices, widened to full colour once read) would otherwise stay with the heap
// of the thread that made it. Null when the memory is not there.
QImage pictureInMemoryOfItsOwn(QSize size, QImage::Format format);
