#include "Document/File/CanvasFileOutline.h"

#include "Document/File/CanvasElementRecord.h"
#include "Document/File/CanvasFileError.h"
#include "Document/File/CanvasJson.h"
#include "Document/File/CanvasPictureTexts.h"
#include "Document/File/PictureCodec.h"
#include "Document/File/PictureDecodeBudget.h"

#include <QHash>
#include <QJsonArray>
#include <QRandomGenerator>
#include <optional>

namespace {

// A picture's header (a PNG's chunks up to its pixel data) lies well within this much of its start.
constexpr qsizetype pictureHeaderBytes = 64 * 1024;

// The size a picture's header gives; invalid when it is no picture we accept or too large.
QSize pictureSizeOf(QByteArrayView text) {
    const std::optional<QByteArray> head = pictureTextBytes(text, pictureHeaderBytes);
    if (!head) {
        return {};
    }
    if (const QSize size = PictureDecoder(*head).size();
        size.isValid() || head->size() < pictureHeaderBytes) {
        return size;
    }
    // A header that does not fit (a long colour profile): the whole picture is asked.
    const std::optional<QByteArray> whole = pictureTextBytes(text);
    return whole ? PictureDecoder(*whole).size() : QSize();
}

QImage pictureStandInImage() {
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::transparent);
    return pixel;
}

} // namespace

CanvasFileOutline CanvasFileOutline::read(const QByteArray& bytes) {
    checkCanvasFileSize(bytes.size());
    CanvasFileOutline outline;
    outline.m_bytes = bytes;
    // Each cut picture's place holds a text of its own that no file can hold by chance: the reader
    // finds the picture there as one it has decoded before, a one-pixel stand-in.
    QByteArray nonce(12, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nonce.data()), nonce.size() / 4);
    QList<QByteArray> markers;
    const CanvasPictureTexts cut = cutPictureTexts(outline.m_bytes, [&](qsizetype number) {
        QByteArray marker = nonce;
        const auto n = quint32(number);
        marker.append(reinterpret_cast<const char*>(&n), sizeof n);
        markers.append(marker);
        return marker.toBase64();
    });
    const QJsonObject root = parseCanvasJson(cut.record);

    // The pictures the image elements name, each once, in the order they first come.
    QHash<QString, qsizetype> numberOfMarker;
    for (qsizetype number = 0; number < markers.size(); ++number) {
        numberOfMarker.insert(QString::fromLatin1(markers[number].toBase64()), number);
    }
    QHash<qsizetype, qsizetype> pictureOfNumber;
    std::vector<qsizetype> numbers;
    for (const QJsonValue& record : root.value(QStringLiteral("elements")).toArray()) {
        const QJsonObject kind = record.toObject().value(QStringLiteral("kind")).toObject();
        const auto number = kind.value(QStringLiteral("type")).toString() == QLatin1String("image")
                                ? numberOfMarker.value(kind.value(QStringLiteral("png")).toString(), -1)
                                : -1;
        if (number >= 0 && !pictureOfNumber.contains(number)) {
            pictureOfNumber.insert(number, qsizetype(numbers.size()));
            numbers.push_back(number);
        }
        outline.m_pictureOfElement.push_back(number >= 0 ? pictureOfNumber.value(number) : -1);
    }

    // Their pixels are counted against the limits now, from their headers; the record reads each
    // as the stand-in already decoded.
    PictureDecodeBudget budget;
    const QImage standIn = pictureStandInImage();
    for (const qsizetype number : numbers) {
        const QSize size = pictureSizeOf(cut.texts[number]);
        if (!size.isValid() || !budget.take(size)) {
            throwUnreadablePicture(budget);
        }
        budget.rememberDecoded(markers[number], standIn);
        outline.m_pictures.push_back(cut.texts[number]);
    }
    // Elements are read from the same records, one each, in order.
    outline.m_file = decodeCanvasFile(root, budget);
    return outline;
}

CanvasFileOutline::Picture CanvasFileOutline::decodePicture(qsizetype index) const {
    const std::optional<QByteArray> bytes = pictureTextBytes(m_pictures.at(std::size_t(index)));
    if (!bytes) {
        return {};
    }
    // Its pixels were counted when the file was read.
    return {::decodePicture(*bytes), *bytes};
}

CanvasFile CanvasFileOutline::withPictures(const std::vector<Picture>& pictures) const {
    // Each picture's content once, however many elements hold it.
    std::vector<std::optional<CanvasElementKind>> kinds(pictures.size());
    CanvasFile file = m_file;
    for (qsizetype i = 0; i < file.elements.size(); ++i) {
        const qsizetype index = m_pictureOfElement[std::size_t(i)];
        if (index < 0) {
            continue;
        }
        std::optional<CanvasElementKind>& kind = kinds.at(std::size_t(index));
        if (!kind) {
            const Picture& picture = pictures.at(std::size_t(index));
            if (picture.image.isNull()) {
                throw CanvasFileError::unreadableImage();
            }
            kind = storedImageKind(picture.image, picture.bytes);
        }
        file.elements[i].kind = *kind;
    }
    return file;
}

CanvasFile CanvasFileOutline::decoded() const {
    std::vector<Picture> pictures;
    for (qsizetype index = 0; index < pictureCount(); ++index) {
        pictures.push_back(decodePicture(index));
    }
    return withPictures(pictures);
}
