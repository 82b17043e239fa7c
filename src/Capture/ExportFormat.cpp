#include "Capture/ExportFormat.h"

#include "Capture/PdfDocumentInformation.h"
#include "Capture/PngEncoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <future>

namespace {

constexpr double inchesPerMeter = 0.0254;
constexpr double pointsPerInch = 72;

struct FormatRow {
    ExportFormat format;
    const char* rawValue;
    const char* title;
    const char* extension;
    const char* mimeType;
    const char* qtWriter; // nullptr: written by the PDF writer
};

const FormatRow rows[] = {
    {ExportFormat::png, "png", "PNG", "png", "image/png", "png"},
    {ExportFormat::jpeg, "jpeg", "JPEG", "jpg", "image/jpeg", "jpeg"},
    {ExportFormat::webp, "webp", "WebP", "webp", "image/webp", "webp"},
    {ExportFormat::pdf, "pdf", "PDF", "pdf", "application/pdf", nullptr},
};

const FormatRow& rowOf(ExportFormat format) {
    return rows[static_cast<int>(format)];
}

std::optional<QList<ExportFormat>>& writableOverride() {
    static std::optional<QList<ExportFormat>> formats;
    return formats;
}

// Asked once per process; a function-local static is initialised once even across threads.
const QList<QByteArray>& qtWriterFormats() {
    static const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    return formats;
}

struct WriterOptions {
    std::optional<int> quality;
    // Huffman tables made for the picture rather than the standard ones: lossless.
    bool optimized = false;
    // Several scans, each with tables of its own: lossless too.
    bool progressive = false;
};

std::optional<QByteArray> writeImage(const QImage& image, const char* writerFormat, WriterOptions options) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, writerFormat);
    if (options.quality) {
        writer.setQuality(*options.quality);
    }
    writer.setOptimizedWrite(options.optimized);
    writer.setProgressiveScanWrite(options.progressive);
    if (!writer.write(image)) {
        return std::nullopt;
    }
    return bytes;
}

// The smaller of the two lossless ways of storing the same JPEG data. Progressive scans save a
// tenth on screenshots (edges and text) but cost a few percent on smooth gradients and on small
// pictures, and which one a picture is cannot be told before it is written; so both are written,
// the progressive one on a thread of its own.
std::optional<QByteArray> writeSmallestJpeg(const QImage& image, int quality) {
    std::future<std::optional<QByteArray>> progressive = std::async(std::launch::async, [&image, quality] {
        return writeImage(image, "jpeg", {quality, true, true});
    });
    std::optional<QByteArray> sequential = writeImage(image, "jpeg", {quality, true, false});
    std::optional<QByteArray> scans = progressive.get();
    if (sequential && scans && scans->size() < sequential->size()) {
        return scans;
    }
    return sequential ? sequential : scans;
}

// No colour profile travels with the pixels.
QImage plainPixels(const QImage& picture) {
    QImage image = picture;
    image.setColorSpace(QColorSpace());
    return image;
}

// The density a PNG or JPEG of the export states: 72 dots per inch at scale 1, 144 at scale 2, so
// that other programs show the picture at the canvas's size in points.
int exportDotsPerMeter(double ratio) {
    return static_cast<int>(std::lround(ratio * pointsPerInch / inchesPerMeter));
}

} // namespace

const QList<ExportFormat>& allExportFormats() {
    static const QList<ExportFormat> formats{ExportFormat::png, ExportFormat::jpeg, ExportFormat::webp,
                                             ExportFormat::pdf};
    return formats;
}

QList<ExportFormat> writableExportFormats() {
    QList<ExportFormat> formats;
    for (ExportFormat format : allExportFormats()) {
        if (exportFormatIsWritable(format)) {
            formats.append(format);
        }
    }
    return formats;
}

QString exportFormatRawValue(ExportFormat format) {
    return QString::fromLatin1(rowOf(format).rawValue);
}

QString exportFormatTitle(ExportFormat format) {
    return QString::fromLatin1(rowOf(format).title);
}

QString exportFormatFileExtension(ExportFormat format) {
    return QString::fromLatin1(rowOf(format).extension);
}

QString exportFormatMimeType(ExportFormat format) {
    return QString::fromLatin1(rowOf(format).mimeType);
}

bool exportFormatIsLossy(ExportFormat format) {
    return format == ExportFormat::jpeg || format == ExportFormat::webp;
}

bool exportFormatIsWritable(ExportFormat format) {
    if (format == ExportFormat::pdf) {
        return true;
    }
    if (const auto& override = writableOverride()) {
        return override->contains(format);
    }
    // Our own encoder writes PNG, and Qt's writer for it is built in: asking Qt would load every
    // picture format plug-in (a tenth of a command's time) for nothing.
    if (format == ExportFormat::png) {
        return true;
    }
    return qtWriterFormats().contains(QByteArray(rowOf(format).qtWriter));
}

std::optional<ExportFormat> exportFormatFromRawValue(const QString& text) {
    for (const FormatRow& row : rows) {
        if (text == QLatin1String(row.rawValue)) {
            return row.format;
        }
    }
    return std::nullopt;
}

std::optional<ExportFormat> exportFormatFromFileExtension(const QString& extension) {
    const QString lower = extension.toLower();
    if (lower == QLatin1String("jpeg")) {
        return ExportFormat::jpeg;
    }
    for (const FormatRow& row : rows) {
        if (lower == QLatin1String(row.extension)) {
            return row.format;
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> encodeExport(const QImage& picture, ExportFormat format, double quality) {
    if (picture.isNull()) {
        return std::nullopt;
    }
    const double ratio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1;
    if (format == ExportFormat::pdf) {
        return pdfPageData(picture, QSizeF(picture.width() / ratio, picture.height() / ratio));
    }
    if (!exportFormatIsWritable(format)) {
        return std::nullopt;
    }
    QImage image = plainPixels(picture);
    // NaN is not a quality; treat it as the lowest.
    const double limited = std::isnan(quality) ? 0.0 : std::clamp(quality, 0.0, 1.0);
    const int qtQuality = static_cast<int>(std::lround(limited * 100));
    switch (format) {
    case ExportFormat::png: {
        // The PNG writer turns a quality into its compression level, so it gets none.
        const int dotsPerMeter = exportDotsPerMeter(ratio);
        if (std::optional<QByteArray> bytes = encodeStripedPng(image, dotsPerMeter)) {
            return bytes;
        }
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return writeImage(image, "png", {});
    }
    case ExportFormat::jpeg: {
        if (image.hasAlphaChannel()) {
            // JPEG has no alpha: transparent parts show white rather than black.
            QImage flat(image.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter painter(&flat);
            image.setDevicePixelRatio(1);
            painter.drawImage(0, 0, image);
            painter.end();
            image = flat;
        }
        // Qt's JPEG writer states the picture's density in the JFIF header, 96 dpi unless told.
        image.setDotsPerMeterX(exportDotsPerMeter(ratio));
        image.setDotsPerMeterY(exportDotsPerMeter(ratio));
        return writeSmallestJpeg(image, qtQuality);
    }
    case ExportFormat::webp:
        return writeImage(image, "webp", {qtQuality});
    case ExportFormat::pdf:
        break;
    }
    return std::nullopt;
}

std::optional<QByteArray> pdfPageData(const QImage& picture, const QSizeF& pageSize) {
    if (picture.isNull() || !(pageSize.width() > 0) || !(pageSize.height() > 0) ||
        !std::isfinite(pageSize.width()) || !std::isfinite(pageSize.height())) {
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(static_cast<int>(pointsPerInch));
        // An exact page: a size near a paper size must not snap to it.
        const QPageSize page(pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch);
        if (!writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)))) {
            return std::nullopt;
        }
        QPainter painter;
        if (!painter.begin(&writer)) {
            return std::nullopt;
        }
        // Without this the PDF engine stores the picture as a JPEG.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QImage image = plainPixels(picture);
        image.setDevicePixelRatio(1);
        painter.drawImage(QRectF(QPointF(0, 0), pageSize), image);
        if (!painter.end()) {
            return std::nullopt;
        }
    }
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    // The writer names itself as the producer and adds a date, an empty title and an empty
    // creator: a page holds the picture and nothing about it.
    return withoutDocumentInformation(std::move(bytes));
}

void setWritableImageFormatsForTesting(std::optional<QList<ExportFormat>> formats) {
    writableOverride() = std::move(formats);
}
