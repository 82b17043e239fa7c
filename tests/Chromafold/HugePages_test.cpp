#include "Chromafold/HugePages.h"

#include <QFile>
#include <QImage>
#include <cstdint>
#include <gtest/gtest.h>
#include <sys/mman.h>

namespace {

constexpr std::size_t mebibyte = std::size_t(1) << 20;

// The flags the kernel shows for the mapping that holds `address`: "hg" marks advised huge pages.
QByteArray mappingFlags(const void* address) {
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return {};
    }
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash && line.at(0) != 'V') {
            bool ok = false;
            const auto from = std::uintptr_t(line.left(dash).toULongLong(&ok, 16));
            const auto to = std::uintptr_t(line.mid(dash + 1, space - dash - 1).toULongLong(&ok, 16));
            inside = ok && at >= from && at < to;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line;
        }
    }
    return {};
}

bool hasHugePageAdvice(const void* address) {
    return mappingFlags(address).contains(" hg");
}

struct FreshMapping {
    std::size_t length;
    void* memory;
    explicit FreshMapping(std::size_t bytes)
        : length(bytes),
          memory(::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {}
    ~FreshMapping() {
        if (memory != MAP_FAILED) {
            ::munmap(memory, length);
        }
    }
    // An address inside the buffer, past the first 2 MiB that may not be a whole huge page.
    const char* middle() const { return static_cast<const char*>(memory) + length / 2; }
};

} // namespace

// Only a program that asks for it, and only for large buffers, gets the advice; the buffer's
// contents are not touched by it.
TEST(HugePages, AdvisesLargeBuffersOnlyWhenPreferred) {
    if (mappingFlags(&mebibyte).isEmpty() ||
        !QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"))) {
        GTEST_SKIP() << "this kernel has no transparent huge pages or shows no mapping flags";
    }
    {
        FreshMapping off(16 * mebibyte);
        ASSERT_NE(off.memory, MAP_FAILED);
        adviseHugePages(off.memory, off.length);
        EXPECT_FALSE(hasHugePageAdvice(off.middle()));
    }
    preferHugePages(true);
    FreshMapping large(16 * mebibyte);
    FreshMapping small(2 * mebibyte);
    ASSERT_NE(large.memory, MAP_FAILED);
    ASSERT_NE(small.memory, MAP_FAILED);
    static_cast<char*>(large.memory)[5] = 42;
    adviseHugePages(large.memory, large.length);
    adviseHugePages(small.memory, small.length);
    const bool advised = hasHugePageAdvice(large.middle());
    preferHugePages(false);
    EXPECT_TRUE(advised) << mappingFlags(large.middle()).constData();
    EXPECT_FALSE(hasHugePageAdvice(small.middle()));
    EXPECT_EQ(static_cast<char*>(large.memory)[5], 42);
}

// A picture in memory of its own holds its pixels like any other, in rows of whole 32-bit words,
// copies keep theirs, and its memory leaves the process with it.
TEST(HugePages, APictureInMemoryOfItsOwnGivesItBackWhenItGoes) {
    // The middle of its memory: what is mapped after it goes (the reading of the mappings) may take
    // the edge of the hole it leaves, never the middle.
    const void* middle = nullptr;
    QImage kept;
    {
        QImage picture = pictureInMemoryOfItsOwn(QSize(3001, 2000), QImage::Format_Indexed8);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(3001, 2000));
        EXPECT_EQ(picture.bytesPerLine(), 3004);
        picture.setColorTable({qRgb(0, 0, 0), qRgb(250, 20, 30)});
        picture.fill(1);
        picture.setPixel(3000, 1999, 0);
        middle = picture.constScanLine(1000);
        EXPECT_FALSE(mappingFlags(middle).isEmpty());
        kept = picture.convertToFormat(QImage::Format_RGB32);
    }
    EXPECT_TRUE(mappingFlags(middle).isEmpty()) << "the picture's memory is still mapped";
    EXPECT_EQ(kept.pixel(0, 0), qRgb(250, 20, 30));
    EXPECT_EQ(kept.pixel(3000, 1999), qRgb(0, 0, 0));
    EXPECT_TRUE(pictureInMemoryOfItsOwn(QSize(0, 10), QImage::Format_RGB32).isNull());
    EXPECT_TRUE(pictureInMemoryOfItsOwn(QSize(10, 10), QImage::Format_Invalid).isNull());
}
