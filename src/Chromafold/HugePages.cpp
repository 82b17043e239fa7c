#include "Chromafold/HugePages.h"

#include <QImage>
#include <atomic>
#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr std::uintptr_t hugePageBytes = std::uintptr_t(2) << 20;
// Below this a buffer holds at most one whole huge page, and splitting its mapping is not worth it.
constexpr std::size_t smallestAdvisedBytes = std::size_t(4) << 20;

std::atomic<bool> hugePagesPreferred = false;

} // namespace

void preferHugePages(bool preferred) {
    hugePagesPreferred = preferred;
}

void adviseHugePages(void* begin, std::size_t length) {
#ifdef MADV_HUGEPAGE
    if (!hugePagesPreferred.load(std::memory_order_relaxed) || begin == nullptr ||
        length < smallestAdvisedBytes) {
        return;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + hugePageBytes - 1) & ~(hugePageBytes - 1);
    const std::uintptr_t end = (start + length) & ~(hugePageBytes - 1);
    if (end > first) {
        // Only the whole huge pages inside the buffer, so that no other allocation's memory is
        // touched by the advice. A refusal leaves ordinary pages.
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
#else
    (void)begin;
    (void)length;
#endif
}

void adviseHugePages(QImage& image) {
    if (!image.isNull()) {
        adviseHugePages(image.bits(), std::size_t(image.sizeInBytes()));
    }
}

QImage pictureInMemoryOfItsOwn(QSize size, QImage::Format format) {
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth <= 0) {
        return {};
    }
    // Rows start on 32-bit boundaries, as in a picture Qt makes.
    const qsizetype stride = (qsizetype(size.width()) * depth + 31) / 32 * 4;
    const std::size_t length = std::size_t(stride) * std::size_t(size.height());
    void* bits = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (bits == MAP_FAILED) {
        return {};
    }
    adviseHugePages(bits, length);
    struct Mapping {
        void* bits;
        std::size_t length;
    };
    return QImage(
        static_cast<uchar*>(bits), size.width(), size.height(), stride, format,
        [](void* mapping) {
            const auto* own = static_cast<Mapping*>(mapping);
            ::munmap(own->bits, own->length);
            delete own;
        },
        new Mapping{bits, length});
}
