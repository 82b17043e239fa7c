#pragma once

#include "Document/Document/CanvasDocument.h"
#include "Document/Document/CanvasSettings.h"
#include "Document/Element/CanvasElement.h"

#include <QImage>
#include <QList>
#include <QString>
#include <stdexcept>

// A canvas that cannot be rendered: the picture would be larger than the render limits allow, the
// scale is not a positive number, or there is not enough memory for it.
class CanvasRenderError : public std::runtime_error {
public:
    explicit CanvasRenderError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The whole canvas as an exported picture: canvas size times `scale` pixels, device pixel ratio
// `scale`, drawn by paintCanvas at zoom 1 with the document's lists as the redaction pair. It has
// an alpha channel where the canvas is not opaque (a transparent background or rounded canvas
// corners); otherwise it is opaque. Throws CanvasRenderError instead of making a picture that
// breaks the limits.
QImage renderCanvasImage(const QList<CanvasElement>& elements, const CanvasSettings& settings, double scale);

// renderCanvasImage as the document's render hook (CanvasDocument::setCanvasRenderer): a canvas it
// cannot render gives a null picture, as CanvasDocument::renderImage promises.
CanvasDocument::CanvasRenderer documentCanvasRenderer();
