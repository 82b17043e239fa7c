#include "Document/File/PictureCodec.h"

#include "Chromafold/HugePages.h"
#include "Document/Element/FullColourPicture.h"
#include "Document/File/DecoderWarnings.h"
#include "Document/File/PictureDecodeBudget.h"
#include "Platform/InputLimits.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <cmath>

namespace {

constexpr double inchesPerMeter = 0.0254;
constexpr const char* pngSignature = "\x89PNG\r\n\x1a\n";
constexpr double pointsPerInch = 72;

bool isAcceptedFormat(const QByteArray& format) {
    static const QList<QByteArray> accepted{"png", "jpeg", "jpg", "tiff", "tif", "gif", "webp", "bmp"};
    return accepted.contains(format.toLower());
}

double pixelRatioOf(const QImage& image) {
    const double dpi = image.dotsPerMeterX() * inchesPerMeter;
    const double ratio = std::round(dpi / pointsPerInch);
    if (ratio >= 2 && ratio <= 4 && std::abs(dpi - ratio * pointsPerInch) < 1) {
        return ratio;
    }
    return 1;
}

// A BMP whose header promises more bytes than there are: the rows that are missing would be read as
// whatever memory held before.
bool isShortBitmap(const QByteArray& bytes) {
    if (bytes.size() < 6 || !bytes.startsWith("BM")) {
        return false;
    }
    const auto byte = [&](int i) { return quint32(quint8(bytes.at(i))); };
    const quint32 promised = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
    return promised > quint32(bytes.size());
}

// The format the first bytes announce, for the formats a picture is commonly in; empty for others.
// Naming it spares the reader from loading every image plugin to ask each whether it knows the
// bytes, which costs more than decoding a screenshot.
QByteArray announcedFormat(const QByteArray& bytes) {
    struct Signature {
        const char* magic;
        const char* format;
    };
    static const Signature signatures[] = {
        {pngSignature, "png"}, {"\xff\xd8\xff", "jpeg"}, {"GIF87a", "gif"}, {"GIF89a", "gif"}};
    for (const Signature& signature : signatures) {
        if (bytes.startsWith(signature.magic)) {
            return signature.format;
        }
    }
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") {
        return "webp";
    }
    return {};
}

} // namespace

struct PictureDecoder::Reading {
    explicit Reading(const QByteArray& bytes) : bytes(bytes) {}
    // Listens from the first byte read: a damaged header warns too.
    const DecoderWarnings warnings;
    QByteArray bytes;
    QBuffer buffer;
    QImageReader reader;
};

PictureDecoder::PictureDecoder(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return;
    }
    m_reading = std::make_unique<Reading>(bytes);
    QBuffer& buffer = m_reading->buffer;
    QImageReader& reader = m_reading->reader;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setAllocationLimit(InputLimits::pictureAllocationLimitMiB);
    reader.setAutoTransform(false);
    if (const QByteArray format = announcedFormat(bytes); !format.isEmpty()) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    }
    if (!isAcceptedFormat(reader.format())) {
        return;
    }
    const QSize size = reader.size();
    // Bytes that start as a picture we import but whose header does not read are a damaged picture.
    if (!size.isValid()) {
        m_fault = PictureFault::damaged;
        return;
    }
    if (size.width() > InputLimits::maxPictureSide || size.height() > InputLimits::maxPictureSide ||
        std::int64_t(size.width()) * size.height() > InputLimits::maxPicturePixels) {
        m_fault = PictureFault::tooLarge;
        return;
    }
    m_size = size;
    m_fault = PictureFault::none;
}

PictureDecoder::~PictureDecoder() = default;

QImage PictureDecoder::read(bool* damaged) {
    if (damaged != nullptr) {
        *damaged = false;
    }
    if (!m_size.isValid()) {
        return {};
    }
    QImageReader& reader = m_reading->reader;
    // Read into a picture made here, whose memory is asked for in huge pages: the reader fills a
    // picture of the size and format it makes rather than making its own.
    QImage image(m_size, reader.imageFormat());
    adviseHugePages(image);
    if (!reader.read(&image)) {
        image = QImage();
    }
    // From here on a picture that gives nothing is damaged: its header read, its pixels did not.
    const bool shortBitmap = isShortBitmap(m_reading->bytes);
    if (m_reading->warnings.any() || shortBitmap) {
        if (damaged != nullptr) {
            *damaged = true;
        }
        if (image.isNull() || shortBitmap) {
            m_fault = PictureFault::damaged;
            return {};
        }
    }
    if (image.isNull() || image.width() > InputLimits::maxPictureSide ||
        image.height() > InputLimits::maxPictureSide) {
        m_fault = PictureFault::damaged;
        return {};
    }
    image = fullColourPicture(image);
    image.setDevicePixelRatio(pixelRatioOf(image));
    return image;
}

QImage decodePicture(const QByteArray& bytes, PictureDecodeBudget* budget, bool* damaged,
                     PictureFault* fault) {
    if (damaged != nullptr) {
        *damaged = false;
    }
    PictureFault unasked = PictureFault::none;
    PictureFault& why = fault != nullptr ? *fault : unasked;
    why = PictureFault::none;
    if (budget != nullptr) {
        if (QImage before = budget->decodedBefore(bytes); !before.isNull()) {
            return before;
        }
    }
    PictureDecoder decoder(bytes);
    if (!decoder.size().isValid()) {
        why = decoder.fault();
        return {};
    }
    if (budget != nullptr && !budget->take(decoder.size())) {
        why = PictureFault::overBudget;
        return {};
    }
    if (budget != nullptr && budget->isMeasuringOnly()) {
        QImage standIn(1, 1, QImage::Format_ARGB32_Premultiplied);
        standIn.fill(Qt::transparent);
        budget->rememberDecoded(bytes, standIn);
        return standIn;
    }
    QImage picture = decoder.read(damaged);
    why = decoder.fault();
    // A damaged picture is told each time it is read, so only whole ones are remembered.
    if (budget != nullptr && !picture.isNull() && (damaged == nullptr || !*damaged)) {
        budget->rememberDecoded(bytes, picture);
    }
    return picture;
}

bool isPng(const QByteArray& bytes) {
    return bytes.startsWith(pngSignature);
}

QByteArray encodePng(const QImage& picture) {
    if (picture.isNull()) {
        return {};
    }
    QImage image = picture;
    const double ratio = picture.devicePixelRatio();
    const int dotsPerMeter = static_cast<int>(std::lround(ratio * pointsPerInch / inchesPerMeter));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        return {};
    }
    return bytes;
}
