#include "Chromafold/MeshFrame.h"

#include "Chromafold/HugePages.h"

#include <QColorSpace>
#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

struct BufferPool {
    std::mutex mutex;
    std::deque<MeshFrame::Values> buffers; // the most recently returned last
    std::size_t bytes = 0;
    std::size_t limit = std::size_t(256) << 20;

    static std::size_t bytesOf(const MeshFrame::Values& buffer) { return buffer.capacity() * sizeof(float); }
    // Whether a frame of `count` values may take the buffer: it fits without wasting more than
    // half of itself.
    static bool fits(const MeshFrame::Values& buffer, std::size_t count) {
        return buffer.capacity() >= count && buffer.capacity() / 2 <= count;
    }

    // Drops the oldest buffers until the pool fits its limit. Called with the mutex held.
    void trim() {
        while (bytes > limit && !buffers.empty()) {
            bytes -= bytesOf(buffers.front());
            buffers.pop_front();
        }
    }
};

BufferPool& pool() {
    static BufferPool shared;
    return shared;
}

// A buffer of `count` values, left as they are: one the pool holds that fits without wasting
// more than half of itself, else a new one whose pages are first touched by whoever writes them.
MeshFrame::Values takeBuffer(std::size_t count) {
    MeshFrame::Values buffer;
    if (count > 0) {
        BufferPool& shared = pool();
        const std::lock_guard lock(shared.mutex);
        for (auto it = shared.buffers.rbegin(); it != shared.buffers.rend(); ++it) {
            if (BufferPool::fits(*it, count)) {
                shared.bytes -= BufferPool::bytesOf(*it);
                buffer = std::move(*it);
                shared.buffers.erase(std::next(it).base());
                break;
            }
        }
    }
    buffer.resize(count);
    return buffer;
}

void giveBack(MeshFrame::Values&& buffer) {
    if (buffer.capacity() == 0) {
        return;
    }
    BufferPool& shared = pool();
    const std::lock_guard lock(shared.mutex);
    if (BufferPool::bytesOf(buffer) > shared.limit) {
        return;
    }
    shared.bytes += BufferPool::bytesOf(buffer);
    shared.buffers.push_back(std::move(buffer));
    shared.trim();
}

} // namespace

MeshFrame::MeshFrame(std::int64_t width, std::int64_t height) : MeshFrame(width, height, uninitialized) {
    parallelRows(height, [&](std::int64_t first, std::int64_t end) {
        std::fill(m_data.begin() + first * width * 3, m_data.begin() + end * width * 3, 0.0f);
    });
}

MeshFrame::MeshFrame(std::int64_t width, std::int64_t height, Uninitialized)
    : m_width(width), m_height(height), m_data(takeBuffer(std::size_t(width * height * 3))) {}

MeshFrame::MeshFrame(const MeshFrame& other) : MeshFrame(other.m_width, other.m_height, uninitialized) {
    const std::int64_t rowValues = m_width * 3;
    parallelRows(m_height, [&](std::int64_t first, std::int64_t end) {
        std::copy(other.m_data.begin() + first * rowValues, other.m_data.begin() + end * rowValues,
                  m_data.begin() + first * rowValues);
    });
}

MeshFrame::MeshFrame(MeshFrame&& other) noexcept
    : m_width(std::exchange(other.m_width, 0)), m_height(std::exchange(other.m_height, 0)),
      m_data(std::move(other.m_data)) {
    other.m_data.clear();
}

MeshFrame& MeshFrame::operator=(const MeshFrame& other) {
    if (this != &other) {
        *this = MeshFrame(other);
    }
    return *this;
}

MeshFrame& MeshFrame::operator=(MeshFrame&& other) noexcept {
    if (this != &other) {
        // The buffer given up goes to the pool with `other`.
        std::swap(m_width, other.m_width);
        std::swap(m_height, other.m_height);
        m_data.swap(other.m_data);
    }
    return *this;
}

MeshFrame::~MeshFrame() {
    giveBack(std::move(m_data));
}

void MeshFrame::setPoolLimit(std::size_t bytes) {
    BufferPool& shared = pool();
    const std::lock_guard lock(shared.mutex);
    shared.limit = bytes;
    shared.trim();
}

std::size_t MeshFrame::poolLimit() {
    BufferPool& shared = pool();
    const std::lock_guard lock(shared.mutex);
    return shared.limit;
}

bool MeshFrame::isAllowedSize(std::int64_t width, std::int64_t height) {
    if (width < 0 || height < 0) {
        return false;
    }
    return width == 0 || height <= maxPixelCount / width;
}

namespace {

// round(value x 255), halves away from zero, limited to 0...255, NaN to 0. At or above zero that
// rounding is adding a half and cutting off, exact in doubles for any float; the comparisons are
// ordered so that a NaN fails them.
uchar floatChannelByte(float value) {
    double b = double(value) * 255 + 0.5;
    b = b > 0 ? b : 0;
    b = b < 255 ? b : 255;
    return uchar(int(b));
}

#ifdef __SSE2__
// Four channels of floatChannelByte, two a lane: max(b, 0) is b > 0 ? b : 0 (a NaN gives 0) and
// min(b, 255) is b < 255 ? b : 255.
inline __m128i channelInts(__m128 channels) {
    const auto two = [](__m128 floats) {
        __m128d b = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(floats), _mm_set1_pd(255)), _mm_set1_pd(0.5));
        b = _mm_min_pd(_mm_max_pd(b, _mm_setzero_pd()), _mm_set1_pd(255));
        return _mm_cvttpd_epi32(b);
    };
    return _mm_unpacklo_epi64(two(channels), two(_mm_movehl_ps(channels, channels)));
}

// Four pixels (12 floats) as 16 bytes of RGBX: the channels regrouped a pixel a lane, the fourth
// lane or-ed with 255 (every channel is at most 255), then narrowed.
inline void fourPixelsToRGBX(const float* source, uchar* line) {
    const __m128i a = channelInts(_mm_loadu_ps(source));     // r0 g0 b0 r1
    const __m128i b = channelInts(_mm_loadu_ps(source + 4)); // g1 b1 r2 g2
    const __m128i c = channelInts(_mm_loadu_ps(source + 8)); // b2 r3 g3 b3
    const __m128i opaque = _mm_set_epi32(255, 0, 0, 0);
    const __m128i p0 = _mm_or_si128(a, opaque);
    const __m128i a3b0b1 = _mm_shuffle_epi32(
        _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(1, 0, 3, 3))),
        _MM_SHUFFLE(3, 3, 2, 1));
    const __m128i p1 = _mm_or_si128(a3b0b1, opaque);
    const __m128i p2 = _mm_or_si128(
        _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(b), _mm_castsi128_ps(c), _MM_SHUFFLE(0, 0, 3, 2))),
        opaque);
    const __m128i p3 = _mm_or_si128(_mm_shuffle_epi32(c, _MM_SHUFFLE(3, 3, 2, 1)), opaque);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line), bytes);
}
#endif

} // namespace

QImage MeshFrame::toImage() const {
    if (isEmpty()) {
        return {};
    }
    QImage image(int(m_width), int(m_height), QImage::Format_RGBX8888);
    if (image.isNull()) {
        return {};
    }
    adviseHugePages(image);
    image.setColorSpace(QColorSpace::SRgb);
    parallelRows(m_height, [&](std::int64_t first, std::int64_t end) {
        for (std::int64_t y = first; y < end; ++y) {
            uchar* line = image.scanLine(int(y));
            const float* source = &m_data[std::size_t(y * m_width * 3)];
            std::int64_t x = 0;
#ifdef __SSE2__
            for (; x + 4 <= m_width; x += 4) {
                fourPixelsToRGBX(source + x * 3, line + x * 4);
            }
#endif
            for (; x < m_width; ++x) {
                line[x * 4] = floatChannelByte(source[x * 3]);
                line[x * 4 + 1] = floatChannelByte(source[x * 3 + 1]);
                line[x * 4 + 2] = floatChannelByte(source[x * 3 + 2]);
                line[x * 4 + 3] = 255;
            }
        }
    });
    return image;
}

void MeshFrame::emptyPool() {
    BufferPool& shared = pool();
    const std::lock_guard lock(shared.mutex);
    shared.buffers.clear();
    shared.bytes = 0;
}

void MeshFrame::trimPool(std::int64_t width, std::int64_t height, std::size_t count) {
    const std::size_t values = isAllowedSize(width, height) ? std::size_t(width * height * 3) : 0;
    std::deque<Values> dropped;
    {
        BufferPool& shared = pool();
        const std::lock_guard lock(shared.mutex);
        std::deque<Values> kept;
        // Newest first, so that the buffers kept are the ones still warm.
        for (auto it = shared.buffers.rbegin(); it != shared.buffers.rend(); ++it) {
            if (values > 0 && kept.size() < count && BufferPool::fits(*it, values)) {
                kept.push_front(std::move(*it));
            } else {
                shared.bytes -= BufferPool::bytesOf(*it);
                dropped.push_back(std::move(*it));
            }
        }
        shared.buffers = std::move(kept);
    }
    // Freed outside the lock: unmapping large buffers takes a while.
}

std::size_t MeshFrame::pooledBytes() {
    BufferPool& shared = pool();
    const std::lock_guard lock(shared.mutex);
    return shared.bytes;
}
