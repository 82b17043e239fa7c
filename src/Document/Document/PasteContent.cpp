/*
 * Turns clipboard bytes into ready copies, reading the elements before the content is moved into
 * the result, as a moved-from value cannot be relied on.
 */
#include "Document/Document/PasteContent.h"

#include "Document/File/ElementsPayload.h"

#include <utility>

PasteContent readPasteContent(ClipboardContent content) {
    PasteContent read;
    if (!content.elements.isEmpty()) {
        if (const std::optional<QList<CanvasElement>> copied = elementsFromPayload(content.elements)) {
            read.copies = pastedCopies(*copied);
        }
    }
    read.content = std::move(content);
    return read;
}
