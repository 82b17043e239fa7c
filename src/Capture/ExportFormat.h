#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <optional>

// The picture formats every export writes, in the order every list of them shows.
enum class ExportFormat { png, jpeg, webp, pdf };

// The four formats in order.
const QList<ExportFormat>& allExportFormats();
// The formats this computer can write, in order; PDF is always among them.
QList<ExportFormat> writableExportFormats();

// "png", "jpeg", "webp", "pdf": what preferences store.
QString exportFormatRawValue(ExportFormat format);
// "PNG", "JPEG", "WebP", "PDF".
QString exportFormatTitle(ExportFormat format);
// "png", "jpg", "webp", "pdf".
QString exportFormatFileExtension(ExportFormat format);
// The MIME type of the encoded bytes.
QString exportFormatMimeType(ExportFormat format);
// JPEG and WebP take a quality.
bool exportFormatIsLossy(ExportFormat format);
// PDF always; the others when Qt has an image writer for them.
bool exportFormatIsWritable(ExportFormat format);

// The exact raw value only ("jpg" is no raw value).
std::optional<ExportFormat> exportFormatFromRawValue(const QString& text);
// Compared lower-cased: "jpg" and "jpeg" give JPEG, "png", "webp", "pdf" their formats.
std::optional<ExportFormat> exportFormatFromFileExtension(const QString& extension);

// The bytes of `picture` in `format`, or nothing when it has no pixels or the encoder fails. The
// quality (limited to 0...1) is used for JPEG and WebP only. The pixel size is the picture's own; its
// device pixel ratio is the export scale: PNG records it as 72 dpi × the ratio so that a re-import
// has the right point size, and PDF makes a page of the picture's point size. JPEG is stored as
// small as the writer can without losing anything: optimised Huffman tables, progressive scans when
// they come out smaller.
std::optional<QByteArray> encodeExport(const QImage& picture, ExportFormat format, double quality);

// A PDF of one page of `pageSize` points that holds `picture` at full resolution, stored losslessly.
std::optional<QByteArray> pdfPageData(const QImage& picture, const QSizeF& pageSize);

// Tests stand in for a computer without some image writers; nothing restores Qt's answer.
void setWritableImageFormatsForTesting(std::optional<QList<ExportFormat>> formats);
