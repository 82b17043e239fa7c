#include "Capture/PngEncoder.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tbb/parallel_for.h>
#include <utility>
#include <vector>
#include <zlib.h>

namespace {

// Well below zlib's default level in time, at a few per cent more size.
constexpr int compressionLevel = 5;
constexpr int rowsPerStripe = 48;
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

// Paeth's predictor, as the format defines it.
unsigned char paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return static_cast<unsigned char>(a);
    }
    return static_cast<unsigned char>(pb <= pc ? b : c);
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

// The row with one filter applied; `above` is null on the first row.
template <int filter>
long applyFilter(const unsigned char* row, const unsigned char* above, std::size_t length, std::size_t bpp,
                 unsigned char* out) {
    long sum = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = above ? above[i] : 0;
        const int c = above && i >= bpp ? above[i - bpp] : 0;
        int predicted = 0;
        if constexpr (filter == 1) {
            predicted = a;
        } else if constexpr (filter == 2) {
            predicted = b;
        } else if constexpr (filter == 3) {
            predicted = (a + b) / 2;
        } else if constexpr (filter == 4) {
            predicted = paeth(a, b, c);
        }
        const auto value = static_cast<unsigned char>(row[i] - predicted);
        out[i] = value;
        sum += value < 128 ? value : 256 - value;
    }
    return sum;
}

// Writes the filter byte and the filtered row to `out`, choosing for each row the filter whose
// output has the smallest sum of magnitudes (the usual heuristic).
void filterRow(const unsigned char* row, const unsigned char* above, std::size_t length, std::size_t bpp,
               std::vector<unsigned char>& trial, unsigned char* out) {
    trial.resize(length * 5);
    const long sums[5] = {applyFilter<0>(row, above, length, bpp, trial.data()),
                          applyFilter<1>(row, above, length, bpp, trial.data() + length),
                          applyFilter<2>(row, above, length, bpp, trial.data() + 2 * length),
                          applyFilter<3>(row, above, length, bpp, trial.data() + 3 * length),
                          applyFilter<4>(row, above, length, bpp, trial.data() + 4 * length)};
    const auto best = std::size_t(std::min_element(sums, sums + 5) - sums);
    out[0] = static_cast<unsigned char>(best);
    std::memcpy(out + 1, trial.data() + best * length, length);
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

} // namespace

std::optional<QByteArray> encodeStripedPng(const QImage& picture, int dotsPerMeter) {
    if (picture.isNull() || !isEightBitRgb(picture.format())) {
        return std::nullopt;
    }
    const QImage::Format format = picture.format();
    QImage image = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                           format == QImage::Format_ARGB32_Premultiplied
                       ? picture
                       : picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                           : QImage::Format_RGB32);
    const bool alpha = !image.isNull() && !isOpaque(image);
    // Straight alpha as Qt's own writer makes it; an opaque picture is the same either way.
    if (alpha && image.format() == QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    if (image.isNull()) {
        return std::nullopt;
    }
    const int width = image.width();
    const int height = image.height();
    const int bpp = alpha ? 4 : 3;
    const std::size_t rowLength = std::size_t(width) * std::size_t(bpp);
    const std::size_t filteredLength = rowLength + 1;
    const int stripes = (height + rowsPerStripe - 1) / rowsPerStripe;

    // First every row filtered, so that each stripe can be primed with the rows before it. Every
    // byte is written by the stripes, so the buffer starts unset: its pages are first touched on
    // all cores rather than zeroed on this thread.
    const std::size_t filteredSize = filteredLength * std::size_t(height);
    const std::unique_ptr<unsigned char[]> filtered =
        std::make_unique_for_overwrite<unsigned char[]>(filteredSize);
    tbb::parallel_for(0, stripes, [&](int stripe) {
        const int first = stripe * rowsPerStripe;
        const int end = std::min(height, first + rowsPerStripe);
        std::vector<unsigned char> above(rowLength);
        std::vector<unsigned char> row(rowLength);
        std::vector<unsigned char> trial;
        const auto unpack = [&](int y, std::vector<unsigned char>& out) {
            unpackRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, alpha, out.data());
        };
        if (first > 0) {
            unpack(first - 1, above);
        }
        for (int y = first; y < end; ++y) {
            unpack(y, row);
            filterRow(row.data(), y > 0 ? above.data() : nullptr, rowLength, std::size_t(bpp), trial,
                      filtered.get() + std::size_t(y) * filteredLength);
            std::swap(row, above);
        }
    });

    // Where a stripe's filtered rows lie in `filtered`.
    const auto stripeBytes = [&](int stripe) {
        const std::size_t begin = std::size_t(stripe) * rowsPerStripe * filteredLength;
        return std::pair(begin, std::min(filteredSize, begin + rowsPerStripe * filteredLength));
    };
    std::vector<std::vector<unsigned char>> deflated(static_cast<std::size_t>(stripes));
    std::atomic<bool> failed = false;
    tbb::parallel_for(0, stripes, [&](int stripe) {
        const auto [begin, end] = stripeBytes(stripe);
        z_stream stream{};
        // Raw deflate: the zlib header and check are written once around all stripes.
        if (deflateInit2(&stream, compressionLevel, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK) {
            failed = true;
            return;
        }
        if (begin > 0) {
            const std::size_t primer = std::min(windowSize, begin);
            deflateSetDictionary(&stream, filtered.get() + begin - primer, uInt(primer));
        }
        std::vector<unsigned char>& out = deflated[std::size_t(stripe)];
        out.resize(deflateBound(&stream, uLong(end - begin)) + 16);
        stream.next_in = filtered.get() + begin;
        stream.avail_in = uInt(end - begin);
        stream.next_out = out.data();
        stream.avail_out = uInt(out.size());
        // Every stripe but the last ends on a byte boundary with its last block still open.
        const int flush = stripe + 1 == stripes ? Z_FINISH : Z_SYNC_FLUSH;
        const int status = deflate(&stream, flush);
        if (status != (flush == Z_FINISH ? Z_STREAM_END : Z_OK) || stream.avail_in != 0) {
            failed = true;
        }
        out.resize(out.size() - stream.avail_out);
        deflateEnd(&stream);
    });
    if (failed) {
        return std::nullopt;
    }
    // The check of the whole stream, from each stripe's own.
    std::vector<uLong> checks(deflated.size());
    tbb::parallel_for(0, stripes, [&](int stripe) {
        const auto [begin, end] = stripeBytes(stripe);
        checks[std::size_t(stripe)] =
            adler32(adler32(0, nullptr, 0), filtered.get() + begin, uInt(end - begin));
    });
    uLong check = adler32(0, nullptr, 0);
    for (int stripe = 0; stripe < stripes; ++stripe) {
        const auto [begin, end] = stripeBytes(stripe);
        check = adler32_combine(check, checks[std::size_t(stripe)], z_off_t(end - begin));
    }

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
    std::size_t total = 2 + 4;
    for (const std::vector<unsigned char>& stripe : deflated) {
        total += stripe.size();
    }
    // The image data chunk is written straight into the file, which has room for it and the end
    // chunk: length, type, the zlib header, the stripes, the check, then the chunk's CRC.
    png.reserve(png.size() + qsizetype(total) + 24);
    appendBigEndian(png, quint32(total));
    const qsizetype chunkStart = png.size();
    png.append("IDAT", 4);
    png.append(char(0x78)); // deflate, 32 KiB window
    png.append(char(0x5e)); // the level class of 5, and the header check
    for (const std::vector<unsigned char>& stripe : deflated) {
        png.append(reinterpret_cast<const char*>(stripe.data()), qsizetype(stripe.size()));
    }
    appendBigEndian(png, quint32(check));
    const auto* typed = reinterpret_cast<const Bytef*>(png.constData() + chunkStart);
    appendBigEndian(png, quint32(crc32(0, typed, uInt(total + 4))));
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}
