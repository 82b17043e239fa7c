#pragma once

#include "Document/Document/CanvasSettings.h"
#include "Document/Element/CanvasElement.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// An editable canvas as one JSON document (".vistrola"): its settings, its elements in stacking
// order, the step-marker size and the first-pair flag. The same bytes serve Save, Open, the session
// recovery file and the command line.
struct CanvasFile {
    static constexpr long long currentVersion = 1;
    // The file name extension of canvas files, without the dot.
    static constexpr const char* fileExtension = "vistrola";

    long long version = currentVersion;
    CanvasSettings settings;
    QList<CanvasElement> elements;
    double counterSize = 54;
    // Absent only in files from before the flag was stored; applying the file then derives it.
    std::optional<bool> hasAutoArrangedFirstPair;

    // Compact JSON with sorted keys. Throws CanvasFileError when a picture cannot be encoded or a
    // number is not finite; nothing partial is returned.
    QByteArray jsonData() const;
    // The same bytes in pieces, for writing a large canvas without gathering it in memory first.
    QList<QByteArray> jsonPieces() const;

    // Reads a whole file or throws CanvasFileError and gives nothing. The version is checked first,
    // then every value: finite numbers within the limits of InputLimits, pictures decoded under the
    // allocation limit, unique identifiers and no element anchored or tied to itself.
    static CanvasFile fromJsonData(const QByteArray& bytes);

    // Equal versions, settings, elements, step-marker sizes and flags. A background picture counts
    // as equal when it holds the same bytes.
    bool operator==(const CanvasFile& other) const;
};

// The settings record. The canvas corner radius, the background picture, the saved gradient, the
// blurred tone and the aspect lock are stored as extra keys, so a round trip loses nothing.
QJsonObject encodeCanvasSettings(const CanvasSettings& settings);
class PictureDecodeBudget;
// Its background picture takes its pixels from `budget`.
CanvasSettings decodeCanvasSettings(const QJsonObject& record, PictureDecodeBudget& budget);
// The file from its parsed record, every picture taking its pixels from `budget`; throws
// CanvasFileError as CanvasFile::fromJsonData does.
CanvasFile decodeCanvasFile(const QJsonObject& root, PictureDecodeBudget& budget);

// The content type of canvas files and the picture types Open and Import accept, in order: of PNG,
// JPEG, TIFF, GIF, HEIC, WebP and BMP, those that this computer's image readers can decode.
QString canvasDocumentMimeType();
const QStringList& importableImageMimeTypes();
