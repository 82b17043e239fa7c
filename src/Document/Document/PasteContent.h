#pragma once

#include "Document/Document/PastedCopies.h"
#include "Platform/Clipboard.h"

#include <optional>

// The clipboard's content as a paste takes it: our own copied elements read back from their bytes
// and made into the copies the paste places. That is nearly all of the work of pasting thousands of
// elements and needs no document, so it may run on a worker thread.
struct PasteContent {
    ClipboardContent content;
    // None when the content holds no copied elements or they do not read.
    std::optional<PastedCopies> copies;
};

PasteContent readPasteContent(ClipboardContent content);
