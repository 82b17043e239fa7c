#include "Capture/PngEncoder.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <utility>
#include <vector>
#include <zlib.h>

namespace {

// Well below zlib's default level in time, at a few per cent more size.
constexpr int compressionLevel = 5;
constexpr std::size_t windowSize = 32768;

bool isEightBitRgb(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGB16:
    case QImage::Format_RGB444:
    case QImage::Format_RGB555:
    case QImage::Format_RGB666:
    case QImage::Format_ARGB8565_Premultiplied:
    case QImage::Format_ARGB6666_Premultiplied:
    case QImage::Format_ARGB8555_Premultiplied:
    case QImage::Format_ARGB4444_Premultiplied:
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return true;
    default:
        return false;
    }
}

bool isOpaque(const QImage& image) {
    if (!image.hasAlphaChannel()) {
        return true;
    }
    std::atomic<bool> opaque = true;
    tbb::parallel_for(0, image.height(), [&](int y) {
        if (!opaque.load(std::memory_order_relaxed)) {
            return;
        }
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255) {
                opaque = false;
                return;
            }
        }
    });
    return opaque;
}

// Paeth's predictor, as the format defines it, without branches so that a row's worth
// vectorises: `a` left, `b` above, `c` above left.
inline int paeth(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    const int notA = pa > pb || pa > pc;
    const int notB = pb > pc;
    return notA ? (notB ? c : b) : a;
}

// The magnitude of a filtered byte read as signed, the measure of the usual filter heuristic.
inline int magnitude(unsigned char value) {
    return value < 128 ? value : 256 - value;
}

// One scanline's bytes (RGB or RGBA) from a row of (A)RGB32.
void unpackRow(const QRgb* source, int width, bool alpha, unsigned char* out) {
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = source[x];
        *out++ = static_cast<unsigned char>(qRed(pixel));
        *out++ = static_cast<unsigned char>(qGreen(pixel));
        *out++ = static_cast<unsigned char>(qBlue(pixel));
        if (alpha) {
            *out++ = static_cast<unsigned char>(qAlpha(pixel));
        }
    }
}

// The row with one filter applied into `out`; the sum of its magnitudes. `above` is the row
// before (all zero above the first); the first `bpp` bytes have no left neighbour.
template <int filter>
long applyFilter(const unsigned char* row, const unsigned char* above, std::size_t length, std::size_t bpp,
                 unsigned char* out) {
    const auto predict = [](int a, int b, int c) {
        if constexpr (filter == 1) {
            return a;
        } else if constexpr (filter == 2) {
            return b;
        } else if constexpr (filter == 3) {
            return (a + b) >> 1;
        } else if constexpr (filter == 4) {
            return paeth(a, b, c);
        } else {
            return 0;
        }
    };
    long sum = 0;
    const std::size_t lead = std::min(bpp, length);
    for (std::size_t i = 0; i < lead; ++i) {
        const auto value = static_cast<unsigned char>(row[i] - predict(0, above[i], 0));
        out[i] = value;
        sum += magnitude(value);
    }
    // The bulk, with no branch on the position: this loop is what the vectoriser takes.
    long bulk = 0;
    for (std::size_t i = lead; i < length; ++i) {
        const auto value =
            static_cast<unsigned char>(row[i] - predict(row[i - bpp], above[i], above[i - bpp]));
        out[i] = value;
        bulk += magnitude(value);
    }
    return sum + bulk;
}

// Writes the filter byte and the filtered row to `out`, choosing for each row the filter whose
// output has the smallest sum of magnitudes (the first of equals).
void filterRow(const unsigned char* row, const unsigned char* above, std::size_t length, std::size_t bpp,
               unsigned char* trial, unsigned char* out) {
    const long sums[5] = {applyFilter<0>(row, above, length, bpp, trial),
                          applyFilter<1>(row, above, length, bpp, trial + length),
                          applyFilter<2>(row, above, length, bpp, trial + 2 * length),
                          applyFilter<3>(row, above, length, bpp, trial + 3 * length),
                          applyFilter<4>(row, above, length, bpp, trial + 4 * length)};
    const auto best = std::size_t(std::min_element(sums, sums + 5) - sums);
    out[0] = static_cast<unsigned char>(best);
    std::memcpy(out + 1, trial + best * length, length);
}

void appendBigEndian(QByteArray& bytes, quint32 value) {
    const char b[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    bytes.append(b, 4);
}

void appendChunk(QByteArray& png, const char* type, const char* data, std::size_t length) {
    appendBigEndian(png, quint32(length));
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data, qsizetype(length));
    const auto* typed = reinterpret_cast<const Bytef*>(png.constData() + start);
    appendBigEndian(png, quint32(crc32(0, typed, uInt(length + 4))));
}

// The rows of one stripe: about 256 KiB of filtered bytes and at least 48 rows, so that the rows
// each stripe filters again for its primer stay a small share of its own.
int rowsPerStripe(std::size_t filteredLength) {
    const std::size_t rows = (256 * 1024 + filteredLength - 1) / filteredLength;
    return int(std::clamp<std::size_t>(rows, 48, 1 << 20));
}

// What one thread keeps from stripe to stripe: its rows, their filtered bytes and its compressor.
// Bytes that are always written before they are read, so growing them clears nothing.
class ScratchBytes {
public:
    unsigned char* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    void resize(std::size_t size) {
        if (size > m_capacity) {
            m_bytes = std::make_unique_for_overwrite<unsigned char[]>(size);
            m_capacity = size;
        }
        m_size = size;
    }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

struct StripeWorkspace {
    std::vector<unsigned char> above, row;
    ScratchBytes trial, filtered, deflated;
    z_stream stream{};
    bool ready = false;

    StripeWorkspace() = default;
    StripeWorkspace(const StripeWorkspace&) = delete;
    StripeWorkspace& operator=(const StripeWorkspace&) = delete;
    ~StripeWorkspace() {
        if (ready) {
            deflateEnd(&stream);
        }
    }

    // Raw deflate: the zlib header and check are written once around all stripes.
    bool reset() {
        if (ready) {
            return deflateReset(&stream) == Z_OK;
        }
        ready = deflateInit2(&stream, compressionLevel, Z_DEFLATED, -15, 8, Z_FILTERED) == Z_OK;
        return ready;
    }
};

// The signature and the chunks before the image data: the header, and the resolution when
// `dotsPerMeter` is above 0.
QByteArray pngHead(int width, int height, bool alpha, int dotsPerMeter) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    char header[13];
    const quint32 sides[2] = {quint32(width), quint32(height)};
    for (int k = 0; k < 2; ++k) {
        for (int b = 0; b < 4; ++b) {
            header[k * 4 + b] = char(sides[k] >> (24 - 8 * b));
        }
    }
    header[8] = 8;               // bits a channel
    header[9] = alpha ? 6 : 2;   // RGBA or RGB
    header[10] = header[11] = 0; // deflate, adaptive filtering
    header[12] = 0;              // not interlaced
    appendChunk(png, "IHDR", header, sizeof header);
    if (dotsPerMeter > 0) {
        char physical[9];
        for (int k = 0; k < 2; ++k) {
            for (int b = 0; b < 4; ++b) {
                physical[k * 4 + b] = char(quint32(dotsPerMeter) >> (24 - 8 * b));
            }
        }
        physical[8] = 1; // per metre
        appendChunk(png, "pHYs", physical, sizeof physical);
    }
    return png;
}

} // namespace

std::optional<QByteArray> encodeStripedPng(const QImage& picture, int dotsPerMeter) {
    if (picture.isNull() || !isEightBitRgb(picture.format())) {
        return std::nullopt;
    }
    const QImage::Format format = picture.format();
    const QImage image = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                                 format == QImage::Format_ARGB32_Premultiplied
                             ? picture
                             : picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                                 : QImage::Format_RGB32);
    if (image.isNull()) {
        return std::nullopt;
    }
    const bool alpha = !isOpaque(image);
    // Straight alpha as Qt's own writer makes it; an opaque picture is the same either way.
    const bool premultiplied = alpha && image.format() == QImage::Format_ARGB32_Premultiplied;
    const int width = image.width();
    const int height = image.height();
    const int bpp = alpha ? 4 : 3;
    const std::size_t rowLength = std::size_t(width) * std::size_t(bpp);
    const std::size_t filteredLength = rowLength + 1;
    const int stripeRows = rowsPerStripe(filteredLength);
    const int stripes = (height + stripeRows - 1) / stripeRows;
    // Every stripe but the first is primed with the last 32 KiB of the filtered rows before it, so
    // the file stays as small as a serial one; it filters those rows again itself (each row's
    // filter depends only on it and the row above), so that no stripe waits for another.
    const int primerRows = int(
        std::min<std::size_t>((windowSize + filteredLength - 1) / filteredLength, std::size_t(stripeRows)));

    // The file is put together while the stripes are made: a stripe finished in its turn is
    // appended at once, one finished early waits in a copy of its own until those before it are
    // in. So the compressed stripes and the file are never both whole.
    QByteArray png = pngHead(width, height, alpha, dotsPerMeter);
    // Room for rows that do not compress: the pages beyond what is written are never touched, and
    // growing the file by copies instead would leave each smaller copy behind in the heap.
    png.reserve(png.size() + qsizetype(std::size_t(height) * filteredLength) + 64);
    const qsizetype chunkStart = png.size() + 4;
    appendBigEndian(png, 0); // the image data's length, known at the end
    png.append("IDAT", 4);
    png.append(char(0x78)); // deflate, 32 KiB window
    png.append(char(0x5e)); // the level class of 5, and the header check
    std::vector<std::vector<unsigned char>> waiting(static_cast<std::size_t>(stripes));
    std::vector<char> finished(waiting.size(), 0);
    std::vector<uLong> checks(waiting.size());
    std::vector<std::size_t> lengths(waiting.size());
    std::mutex assembly;
    int nextToAppend = 0;
    std::atomic<bool> failed = false;
    tbb::enumerable_thread_specific<StripeWorkspace> workspaces;
    const auto encodeStripe = [&](int stripe) {
        StripeWorkspace& work = workspaces.local();
        const int first = stripe * stripeRows;
        const int end = std::min(height, first + stripeRows);
        const int lead = std::min(first, primerRows);
        const int rows = end - first + lead;
        work.above.assign(rowLength, 0);
        work.row.resize(rowLength);
        work.trial.resize(rowLength * 5);
        work.filtered.resize(std::size_t(rows) * filteredLength);
        // A premultiplied picture's rows are made straight by Qt's own conversion, a stripe at a
        // time, so that its pixels are the very ones Qt's writer stores.
        const int top = std::max(0, first - lead - 1);
        const QImage straight = premultiplied ? QImage(image.constScanLine(top), width, end - top,
                                                       image.bytesPerLine(), image.format())
                                                    .convertToFormat(QImage::Format_ARGB32)
                                              : QImage();
        const QImage& source = premultiplied ? straight : image;
        const int sourceTop = premultiplied ? top : 0;
        if (source.isNull()) {
            failed = true;
            return;
        }
        const auto unpack = [&](int y, std::vector<unsigned char>& out) {
            unpackRow(reinterpret_cast<const QRgb*>(source.constScanLine(y - sourceTop)), width, alpha,
                      out.data());
        };
        if (first - lead > 0) {
            unpack(first - lead - 1, work.above);
        }
        for (int y = first - lead; y < end; ++y) {
            unpack(y, work.row);
            filterRow(work.row.data(), work.above.data(), rowLength, std::size_t(bpp), work.trial.data(),
                      work.filtered.data() + std::size_t(y - first + lead) * filteredLength);
            std::swap(work.row, work.above);
        }
        const unsigned char* own = work.filtered.data() + std::size_t(lead) * filteredLength;
        const std::size_t ownLength = std::size_t(end - first) * filteredLength;
        checks[std::size_t(stripe)] = adler32(adler32(0, nullptr, 0), own, uInt(ownLength));
        lengths[std::size_t(stripe)] = ownLength;
        if (!work.reset()) {
            failed = true;
            return;
        }
        z_stream& stream = work.stream;
        if (lead > 0) {
            const std::size_t primer = std::min(windowSize, std::size_t(lead) * filteredLength);
            deflateSetDictionary(&stream, own - primer, uInt(primer));
        }
        work.deflated.resize(deflateBound(&stream, uLong(ownLength)) + 16);
        stream.next_in = const_cast<unsigned char*>(own);
        stream.avail_in = uInt(ownLength);
        stream.next_out = work.deflated.data();
        stream.avail_out = uInt(work.deflated.size());
        // Every stripe but the last ends on a byte boundary with its last block still open.
        const int flush = stripe + 1 == stripes ? Z_FINISH : Z_SYNC_FLUSH;
        const int status = deflate(&stream, flush);
        if (status != (flush == Z_FINISH ? Z_STREAM_END : Z_OK) || stream.avail_in != 0) {
            failed = true;
            return;
        }
        const unsigned char* deflated = work.deflated.data();
        const std::size_t deflatedLength = work.deflated.size() - stream.avail_out;
        const std::lock_guard lock(assembly);
        if (stripe != nextToAppend) {
            waiting[std::size_t(stripe)].assign(deflated, deflated + deflatedLength);
            finished[std::size_t(stripe)] = 1;
            return;
        }
        png.append(reinterpret_cast<const char*>(deflated), qsizetype(deflatedLength));
        for (++nextToAppend; nextToAppend < stripes && finished[std::size_t(nextToAppend)] != 0;
             ++nextToAppend) {
            std::vector<unsigned char>& early = waiting[std::size_t(nextToAppend)];
            png.append(reinterpret_cast<const char*>(early.data()), qsizetype(early.size()));
            std::vector<unsigned char>().swap(early);
        }
    };
    // Stripes are claimed in order, so that they finish about in order and few wait.
    std::atomic<int> nextStripe{0};
    const int workers = std::min(stripes, std::max(1, tbb::this_task_arena::max_concurrency()));
    tbb::parallel_for(0, workers, [&](int) {
        for (int stripe = nextStripe++; stripe < stripes; stripe = nextStripe++) {
            encodeStripe(stripe);
        }
    });
    workspaces.clear();
    if (failed || nextToAppend != stripes) {
        return std::nullopt;
    }
    // The check of the whole stream, from each stripe's own.
    uLong check = adler32(0, nullptr, 0);
    for (std::size_t stripe = 0; stripe < checks.size(); ++stripe) {
        check = adler32_combine(check, checks[stripe], z_off_t(lengths[stripe]));
    }
    appendBigEndian(png, quint32(check));
    const auto dataLength = quint32(png.size() - chunkStart - 4);
    for (int b = 0; b < 4; ++b) {
        png[chunkStart - 4 + b] = char(dataLength >> (24 - 8 * b));
    }
    const auto* typed = reinterpret_cast<const Bytef*>(png.constData() + chunkStart);
    appendBigEndian(png, quint32(crc32(0, typed, uInt(dataLength + 4))));
    appendChunk(png, "IEND", nullptr, 0);
    png.squeeze();
    return png;
}
