#include "Rendering/CanvasRendererInstall.h"

#include "Document/Document/CanvasDocument.h"
#include "Rendering/CanvasRenderer.h"

void installCanvasRenderer() {
    CanvasDocument::setCanvasRenderer(
        [](const QList<CanvasElement>& elements, const CanvasSettings& settings, double scale) {
            try {
                return renderCanvasImage(elements, settings, scale);
            } catch (const CanvasRenderError&) {
                // The document reports a render it cannot make as no picture.
                return QImage();
            }
        });
}
