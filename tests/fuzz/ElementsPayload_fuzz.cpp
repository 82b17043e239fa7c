// Feeds arbitrary bytes to the reader of copied elements on the clipboard. Whatever reads must
// store and read back unchanged, or a paste could put elements on the canvas that it cannot save.

#include "Document/File/ElementsPayload.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<QList<CanvasElement>> elements = elementsFromPayload(fuzzBytes(data, size));
    if (!elements) {
        return 0;
    }
    const QByteArray stored = elementsPayload(*elements);
    if (stored.isEmpty()) {
        propertyBroken("pasted elements that read could not be stored");
    }
    if (elementsFromPayload(stored) != *elements) {
        propertyBroken("pasted elements changed on their way through the writer");
    }
    return 0;
}
