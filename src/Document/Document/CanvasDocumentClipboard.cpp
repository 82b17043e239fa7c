#include "Document/Document/CanvasDocument.h"
#include "Document/Document/PasteContent.h"
#include "Document/Element/FrameGeometry.h"
#include "Document/File/ElementsPayload.h"
#include "Platform/Clipboard.h"
#include "Platform/InputLimits.h"
#include "Platform/Preferences.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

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

void CanvasDocument::paste(PasteContent read) {
    const ChangeBatch batch(*this);
    // Our own copy, from this program or another instance of it: all copied elements come back.
    if (read.copies) {
        placePastedCopies(std::move(*read.copies));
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
    placePastedCopies(pastedCopies(copied));
}

void CanvasDocument::placePastedCopies(PastedCopies pasted) {
    const ChangeBatch batch(*this);
    if (pasted.elements.isEmpty()) {
        return;
    }
    QList<CanvasElementKind> pictures;
    for (const CanvasElement& element : pasted.elements) {
        if (element.isKind(CanvasElementKind::Type::image)) {
            pictures.append(element.kind);
        }
    }
    if (!hasRoomForPictures(pictures)) {
        return;
    }
    recordUndo(QStringLiteral("Paste"));
    {
        // Gone before the ties and counters are written, which would otherwise copy every element.
        QList<CanvasElement> elements = m_elements;
        elements.append(std::move(pasted.elements));
        setElements(elements);
    }
    // A note copied from another canvas may point at a picture this one does not have.
    detachMissingHosts();
    renumberCounters();
    setSelectedIDs(pasted.ids);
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
    const double scale = exportScale();
    const QImage picture = renderImage(scale);
    if (picture.isNull()) {
        Q_EMIT canvasCopyFailed(renderLimitError(m_settings.size, scale)
                                    .value_or(QStringLiteral("The canvas could not be rendered.")));
        return;
    }
    ClipboardContent content;
    content.image = picture;
    Clipboard::shared().write(content);
    Q_EMIT canvasCopied();
}
