/*
 * Opens a change batch around each slice; leaving the scope closes it, even after an exception.
 */
#include "Editor/Files/AnnouncedOnceASlice.h"

#include "Document/Document/CanvasDocument.h"

SlicedWork::SliceScope announcedOnceASlice(CanvasDocument& document) {
    return [&document](const std::function<void()>& slice) {
        const CanvasDocument::ChangeBatch batch(document);
        slice();
    };
}
