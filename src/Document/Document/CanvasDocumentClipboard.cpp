#include "Document/Document/CanvasDocument.h"
#include "Document/Document/PasteContent.h"
#include "Document/Element/FrameGeometry.h"
#include "Document/File/ElementsPayload.h"
#include "Platform/Clipboard.h"
#include "Platform/InputLimits.h"
#include "Platform/Preferences.h"

#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double pasteOffset = 26;

CanvasDocument::CanvasRenderer& installedRenderer() {
    static CanvasDocument::CanvasRenderer renderer;
    return renderer;
}

// The drawing of a canvas belongs to the rendering library, installed at start-up; it holds the
// render limits itself. Without it nothing is drawn, rather than a second, different picture.
QImage renderScene(const QList<CanvasElement>& elements, const CanvasSettings& settings, double scale) {
    const CanvasDocument::CanvasRenderer& renderer = installedRenderer();
    if (!renderer) {
        return {};
    }
    return renderer(elements, settings, scale);
}

// What the canvas shows of the picture at `index`: its crop, inside any device frame, with the
// redactions that lie over it drawn in, at the crop's own pixel density. Other programs get this,
// never the parts that were cropped away or covered. Null when it cannot be drawn.
QImage shownPicture(const QList<CanvasElement>& elements, qsizetype index) {
    const CanvasElement& source = elements[index];
    const QImage& image = source.kind.image;
    const QRectF content = framedContentRect(source.framePreset, source.size);
    if (image.isNull() || !(content.width() > 0) || !(content.height() > 0)) {
        return {};
    }
    const QRectF whole(0, 0, 1, 1);
    QRectF crop = source.cropRect.value_or(whole).normalized() & whole;
    if (crop.isEmpty()) {
        crop = whole;
    }
    const double scale = crop.width() * image.width() / content.width();

    CanvasElement bare = source;
    bare.position = QPointF(content.width() / 2, content.height() / 2);
    bare.size = content.size();
    bare.rotation = 0;
    bare.framePreset = FramePreset::none;
    bare.cornerRadius = 0;
    bare.borderWidth = 0;
    bare.shadowEnabled = false;
    bare.opacity = 1;
    bare.isHidden = false;
    QList<CanvasElement> scene{bare};
    for (qsizetype i = index + 1; i < elements.size(); ++i) {
        const CanvasElement& above = elements[i];
        if (above.isHidden || !above.isKind(CanvasElementKind::Type::blur)) {
            continue;
        }
        CanvasElement redaction = above;
        redaction.position = source.localPoint(above.position) - content.topLeft();
        redaction.rotation = above.rotation - source.rotation;
        scene.append(redaction);
    }
    CanvasSettings settings;
    settings.size = content.size();
    settings.background = CanvasBackground::transparent;
    settings.cornerRadius = 0;
    settings.showShadow = false;
    return renderScene(scene, settings, scale);
}

} // namespace

std::optional<QString> CanvasDocument::renderLimitError(QSizeF canvas, double scale) {
    if (!std::isfinite(scale) || scale <= 0) {
        return QStringLiteral("The scale %1 is not a positive number.").arg(scale);
    }
    const double width = std::ceil(canvas.width() * scale);
    const double height = std::ceil(canvas.height() * scale);
    if (!(width >= 1) || !(height >= 1) || width > InputLimits::maxRenderSide ||
        height > InputLimits::maxRenderSide ||
        width * height > static_cast<double>(InputLimits::maxRenderPixels)) {
        return QStringLiteral("The picture would be %1 \u00D7 %2 pixels, more than can be made (at most %3 "
                              "pixels a side "
                              "and %4 million in all).")
            .arg(width)
            .arg(height)
            .arg(InputLimits::maxRenderSide)
            .arg(InputLimits::maxRenderPixels / 1000000);
    }
    return std::nullopt;
}

void CanvasDocument::setCanvasRenderer(CanvasRenderer renderer) {
    installedRenderer() = std::move(renderer);
}

void CanvasDocument::copySelection() {
    if (!hasSelection()) {
        return;
    }
    m_clipboard = selectedElements();
    ClipboardContent content;
    content.elements = elementsPayload(m_clipboard);
    // Other programs get the topmost selected picture as the canvas shows it, else the topmost
    // selected text.
    for (auto it = m_clipboard.crbegin(); it != m_clipboard.crend(); ++it) {
        if (it->isKind(CanvasElementKind::Type::image)) {
            content.image = shownPicture(m_elements, *indexOfElement(it->id));
            break;
        }
        if (it->isKind(CanvasElementKind::Type::text)) {
            content.text = it->kind.text;
            break;
        }
    }
    Clipboard::shared().write(content);
    const QSet<QUuid> covered = picturesUnderRedactions();
    if (std::any_of(m_clipboard.cbegin(), m_clipboard.cend(),
                    [&covered](const CanvasElement& e) { return covered.contains(e.id); })) {
        Q_EMIT copiedPicturesUnderRedactions();
    }
}

void CanvasDocument::paste() {
    paste(readPasteContent(Clipboard::shared().read()));
}

void CanvasDocument::paste(const PasteContent& read) {
    const ChangeBatch batch(*this);
    // Our own copy, from this program or another instance of it: all copied elements come back.
    if (read.elements) {
        pasteElements(*read.elements);
        return;
    }
    const ClipboardContent& content = read.content;
    const QImage& picture = content.image;
    if (!picture.isNull() && picture.width() <= InputLimits::maxPictureSide &&
        picture.height() <= InputLimits::maxPictureSide &&
        std::int64_t(picture.width()) * picture.height() <= InputLimits::maxPicturePixels) {
        addImageAndFit(picture);
        return;
    }
    // Text from another program becomes a note; white space alone is text too.
    if (content.text && !content.text->isEmpty()) {
        addText(*content.text, canvasCenter(), false);
        return;
    }
    if (!m_clipboard.isEmpty()) {
        pasteElements(m_clipboard);
    }
}

void CanvasDocument::pasteElements(const QList<CanvasElement>& copied) {
    const ChangeBatch batch(*this);
    if (copied.isEmpty()) {
        return;
    }
    QList<QImage> pictures;
    for (const CanvasElement& element : copied) {
        if (element.isKind(CanvasElementKind::Type::image)) {
            pictures.append(element.kind.image);
        }
    }
    if (!hasRoomForPictures(pictures)) {
        return;
    }
    recordUndo(QStringLiteral("Paste"));
    QHash<QUuid, QUuid> newIDs;
    for (const CanvasElement& element : copied) {
        newIDs.insert(element.id, QUuid::createUuid());
    }
    QList<CanvasElement> elements = m_elements;
    QSet<QUuid> selection;
    for (const CanvasElement& source : copied) {
        CanvasElement copy = source;
        copy.id = newIDs.value(source.id);
        // A copy is never moved past where a saved canvas may hold it: one near the edge of the
        // stored range stays at that edge, or the canvas would no longer save.
        const double edge = InputLimits::maxStoredCoordinate;
        copy.position = QPointF(std::clamp(copy.position.x() + pasteOffset, -edge, edge),
                                std::clamp(copy.position.y() + pasteOffset, -edge, edge));
        copy.isLocked = false;
        copy.isHidden = false;
        copy.groupID.reset();
        copy.startAttachment.reset();
        copy.endAttachment.reset();
        // A follower copied with its host follows the pasted host; one copied alone follows nothing,
        // or the first move of the old host would pull it back onto the original.
        if (copy.anchoredTo) {
            if (newIDs.contains(*copy.anchoredTo)) {
                copy.anchoredTo = newIDs.value(*copy.anchoredTo);
            } else {
                copy.anchoredTo.reset();
                copy.anchorCenter.reset();
                copy.anchorSize.reset();
                copy.anchorRotation.reset();
            }
        }
        if (copy.calloutAttachment && newIDs.contains(copy.calloutAttachment->hostID)) {
            copy.calloutAttachment->hostID = newIDs.value(copy.calloutAttachment->hostID);
            if (copy.calloutTarget) {
                *copy.calloutTarget += QPointF(pasteOffset, pasteOffset);
            }
        }
        elements.append(copy);
        selection.insert(copy.id);
    }
    setElements(elements);
    // A note copied from another canvas may point at a picture this one does not have.
    detachMissingHosts();
    renumberCounters();
    setSelectedIDs(selection);
}

QImage CanvasDocument::renderImage(std::optional<double> scale) {
    return renderScene(m_elements, m_settings, scale.value_or(exportScale()));
}

double CanvasDocument::exportScale() {
    return std::min(
        std::max(Preferences::shared().doubleValue(QStringLiteral("vistrola.export.scale"), 2), 1.0), 4.0);
}

QImage CanvasDocument::renderScene(const QList<CanvasElement>& elements, const CanvasSettings& settings,
                                   double scale) {
    return ::renderScene(elements, settings, scale);
}

void CanvasDocument::copyCanvasImage() {
    const QImage picture = renderImage();
    if (picture.isNull()) {
        return;
    }
    ClipboardContent content;
    content.image = picture;
    Clipboard::shared().write(content);
}
