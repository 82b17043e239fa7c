/*
 * Puts pictures on the canvas from an image in memory, from files or from a capture, and refuses
 * those that would exceed the canvas's picture limits. Each route ends in addImage, which shares
 * the pixels, asks hasRoomForPictures and builds the element. The callers around it then trim,
 * arrange or rebalance, and they treat a null id as a refusal. A new background picture goes
 * through the same room check, against the limits held in m_pictureRoom.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/Element/FullColourPicture.h"
#include "Document/Element/SharedPictures.h"
#include "Document/File/CanvasElementRecord.h"
#include "Document/File/CanvasJson.h"
#include "Document/File/EncodedPictureCache.h"
#include "Document/File/PictureCodec.h"
#include "Document/File/PictureDecodeBudget.h"
#include "Document/Layout/PlacedPictureSize.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"
#include "Platform/Preferences.h"

#include <QSet>
#include <algorithm>

namespace {

constexpr double cascadeStep = 26;

// A picture's size in points, or in pixels when it reports no point width.
QSizeF measuredSize(const QImage& picture) {
    const QSizeF points = picturePointSize(picture);
    return points.width() > 0 ? points : QSizeF(picture.size());
}

} // namespace

QString CanvasDocument::noRoomForPicturesText() {
    return QStringLiteral("Not added: the canvas would hold more pictures than a canvas file can keep "
                          "(%1 million pixels, or %2 of stored pictures, together).")
        .arg(InputLimits::maxDecodedPixelsTogether / 1000000)
        .arg(mebibytesText(InputLimits::maxStoredPictureBytes));
}

void CanvasDocument::setPictureRoom(PictureRoom room) {
    m_pictureRoom = room;
}

// Adds up what the canvas would hold and compares pixels and stored bytes with m_pictureRoom
// separately; both must fit. A background passed in stands in for the current custom one, so the
// old one is left out of both sums. A refusal is announced by the signal here, and the caller only
// has to stop.
bool CanvasDocument::hasRoomForPictures(const QList<CanvasElementKind>& arriving, const QImage* background,
                                        qint64 backgroundStoredBytes) {
    // Pixels: shared pictures with the same pixels are one picture, counted once, as they are held
    // and as the reader decodes them.
    QSet<qint64> counted;
    std::int64_t held = 0;
    // QImage copies that share their data have the same cacheKey, while equal pixels loaded
    // separately do not. One 4000 by 3000 picture used by three elements therefore counts as 12
    // million pixels once, provided the elements share it.
    const auto count = [&counted, &held](const QImage& picture) {
        if (!picture.isNull() && !counted.contains(picture.cacheKey())) {
            counted.insert(picture.cacheKey());
            // The width is widened before the multiplication, since 60000 by 60000 is 3.6 billion
            // and would overflow an int.
            held += std::int64_t(picture.width()) * picture.height();
        }
    };
    // These pointers lead into m_elements and arriving, so neither list may change until the byte
    // sums are done.
    QList<const CanvasElementKind*> stored;
    for (const CanvasElement& element : m_elements) {
        if (element.isKind(CanvasElementKind::Type::image)) {
            count(element.kind.image);
            stored.append(&element.kind);
        }
    }
    if (background == nullptr && m_settings.customImage) {
        count(m_settings.customImage->image());
    }
    const std::int64_t before = held;
    bool adds = false;
    for (const CanvasElementKind& kind : arriving) {
        if (kind.is(CanvasElementKind::Type::image)) {
            count(kind.image);
            stored.append(&kind);
            adds = true;
        }
    }
    if (background != nullptr) {
        count(*background);
        adds = true;
    }
    // A canvas already over the limit still takes a picture that adds no pixels. With a limit of
    // 100 million and 120 million held, another copy of a shared picture passes, but a new one of
    // 1 million does not.
    const bool pixelsFit = held == before || held <= m_pictureRoom.pixels;
    // Bytes: the file stores every element's picture again, so each counts, as the writer writes
    // it. Bounds first, which cost nothing; the exact lengths only when the bounds do not fit.
    const qint64 backgroundBytes =
        background != nullptr
            ? backgroundStoredBytes
            : (m_settings.customImage ? storedBytesTextSize(m_settings.customImage->data()) : 0);
    const auto storedBytes = [&stored, backgroundBytes](bool exact) {
        qint64 bytes = backgroundBytes;
        for (const CanvasElementKind* kind : stored) {
            bytes += storedPictureTextSize(*kind, exact);
        }
        return bytes;
    };
    // When no picture arrives, the bytes are not checked at all, so a canvas that is already too
    // large does not cause a refusal by itself.
    const bool bytesFit = !adds || storedBytes(false) <= m_pictureRoom.storedBytes ||
                          storedBytes(true) <= m_pictureRoom.storedBytes;
    if (pixelsFit && bytesFit) {
        return true;
    }
    Q_EMIT picturesRefusedForRoom();
    return false;
}

bool CanvasDocument::hasRoomForBackgroundPicture(const QImage& picture, qint64 storedBytes) {
    return hasRoomForPictures({}, &picture, storedBytes);
}

QPointF CanvasDocument::canvasCenter() const {
    return QPointF(m_settings.size.width() * 0.5, m_settings.size.height() * 0.5);
}

QUuid CanvasDocument::addImage(const QImage& picture, std::optional<QPointF> point) {
    // The same picture pasted or dropped again shares the pixels already on the canvas. It is shared
    // in the form the element keeps: a palette picture (as the X11 clipboard hands a PNG over) would
    // otherwise be shared and then widened into new pixels on every paste.
    const QImage shared = sharedPicture(fullColourPicture(picture));
    // Refusal comes before anything is changed, and the null id is how callers learn of it.
    if (!hasRoomForPictures({CanvasElementKind::ofImage(shared)})) {
        return {};
    }
    const ChangeBatch batch(*this);
    const QSizeF measured = measuredSize(picture);
    const double padding = m_settings.padding;
    // The padding is taken off both sides: a canvas of 800 by 600 with a padding of 40 leaves 720
    // by 520.
    const QSizeF room = m_settings.size - QSizeF(2 * padding, 2 * padding);
    const auto images = std::count_if(m_elements.begin(), m_elements.end(), [](const CanvasElement& e) {
        return e.isKind(CanvasElementKind::Type::image);
    });
    // The count is taken before the new element is added, so the first image lands on the centre
    // and the third 52 points right of it and below it. A point given by the caller is used as it
    // is, without the cascade.
    const QPointF position =
        point.value_or(canvasCenter() + QPointF(cascadeStep * images, cascadeStep * images));
    CanvasElement element(QUuid::createUuid(), CanvasElementKind::ofImage(shared), position,
                          placedPictureSize(measured, room));
    element.cornerRadius = 14;
    element.shadow = 24;
    element.naturalSize = measured;
    return addBuiltElement(element, QStringLiteral("Add Image"), std::nullopt);
}

QUuid CanvasDocument::addImageAndFit(const QImage& picture) {
    const ChangeBatch batch(*this);
    const QUuid id = addImage(picture, std::nullopt);
    if (id.isNull()) {
        return id;
    }
    // Trimming is the fallback: it runs only when no first pair was arranged.
    if (!autoArrangeFirstPair()) {
        trimCanvas(false, true);
    }
    return id;
}

int CanvasDocument::importImageFiles(const QStringList& paths) {
    const ChangeBatch batch(*this);
    int added = 0;
    // One budget serves the whole import, so the files draw on it together and not each on its
    // own.
    PictureDecodeBudget budget;
    for (const QString& path : paths) {
        const std::optional<QByteArray> bytes = readFileWithin(path, InputLimits::maxCanvasFileBytes);
        // A file that cannot be read, decoded or given room is skipped and the rest still go in;
        // the result counts only the pictures added.
        if (!bytes) {
            continue;
        }
        const QImage picture = decodePicture(*bytes, &budget);
        if (!picture.isNull() && !addImageAndFit(picture).isNull()) {
            ++added;
        }
    }
    return added;
}

QUuid CanvasDocument::placeCapture(const QImage& picture) {
    const ChangeBatch batch(*this);
    const bool fits = Preferences::shared().boolValue(QStringLiteral("vistrola.capture.fitCanvas"), true);
    const bool rebalances =
        Preferences::shared().boolValue(QStringLiteral("vistrola.capture.rebalance"), true);
    // This is true for an empty canvas too, so a first capture takes the fitting path. A single
    // text or other non-image element is enough to keep the canvas size as it is.
    const bool onlyImages = std::all_of(m_elements.begin(), m_elements.end(), [](const CanvasElement& e) {
        return e.isKind(CanvasElementKind::Type::image);
    });
    const QUuid id = addImage(picture, std::nullopt);
    if (id.isNull()) {
        return id;
    }
    if (fits && onlyImages) {
        // A capture enters at one canvas point per picture point and the canvas hugs it.
        if (const std::optional<int> index = indexOfElement(id)) {
            // addImage has sized the element for the room inside the padding; that size is
            // replaced here. It has to happen before rebalanceImage, which scales its new frame
            // from the element's current size.
            QList<CanvasElement> elements = m_elements;
            elements[*index].size = measuredSize(picture);
            setElements(elements);
        }
        if (rebalances) {
            rebalanceImage(id);
        }
        // This comes after the rebalance because that changes the image's frame, and the canvas
        // should be trimmed to the final one.
        if (!autoArrangeFirstPair()) {
            trimCanvas(false, true);
        }
    } else {
        if (rebalances) {
            rebalanceImage(id);
        }
        // The result is not needed here, as the canvas is not trimmed on this path.
        autoArrangeFirstPair();
    }
    return id;
}
