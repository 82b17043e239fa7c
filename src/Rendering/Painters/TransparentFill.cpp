#include "Rendering/Painters/TransparentFill.h"

#include "Chromafold/HugePages.h"
#include "Chromafold/ParallelRows.h"
#include "Chromafold/RowTasks.h"

#include <cstdlib>
#include <cstring>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

void fillTransparent(QImage& image) {
    switch (image.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        break;
    default:
        // Formats whose transparent is not all zero bits, or that have no alpha at all.
        image.fill(Qt::transparent);
        return;
    }
    if (image.isNull()) {
        return;
    }
    uchar* bits = image.bits(); // detaches a shared picture first
    const qsizetype stride = image.bytesPerLine();
    const std::size_t rowBytes = std::size_t(image.width()) * 4;
    forRowTasks(tbb::blocked_range<int>(0, image.height(), rowsPerTask(image.width())),
                [&](const tbb::blocked_range<int>& rows) {
                    for (int y = rows.begin(); y < rows.end(); ++y) {
                        std::memset(bits + y * stride, 0, rowBytes);
                    }
                });
}

QImage newTransparentImage(QSize size) {
    if (size.isEmpty()) {
        return {};
    }
    const qsizetype stride = qsizetype(size.width()) * 4;
    // calloc skips its own clearing for the fresh pages a large block is given.
    void* bits = std::calloc(std::size_t(size.height()), std::size_t(stride));
    if (!bits) {
        return {};
    }
    adviseHugePages(bits, std::size_t(size.height()) * std::size_t(stride));
    return QImage(
        static_cast<uchar*>(bits), size.width(), size.height(), stride, QImage::Format_ARGB32_Premultiplied,
        [](void* memory) { std::free(memory); }, bits);
}
