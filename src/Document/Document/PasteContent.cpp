#include "Document/Document/PasteContent.h"

#include "Document/File/ElementsPayload.h"

#include <utility>

PasteContent readPasteContent(ClipboardContent content) {
    PasteContent read;
    if (!content.elements.isEmpty()) {
        read.elements = elementsFromPayload(content.elements);
    }
    read.content = std::move(content);
    return read;
}
