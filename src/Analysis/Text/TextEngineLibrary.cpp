/*
 * Binds the Tesseract C interface at run time and hands out one process-wide table of its function
 * pointers. The first caller of `loaded` triggers the opening and the lookup of the entry points,
 * and later callers get the same table. A failure travels inward as an empty optional and becomes
 * an exception only in `loaded`.
 */
#include "Analysis/Text/TextEngineLibrary.h"

#include "Analysis/LibraryLoading.h"
#include "Analysis/Text/TextRecognizer.h"

#include <optional>
#include <string>

namespace {

// The engine's library as Debian's libtesseract5 installs it.
constexpr const char* engineLibraryName = "libtesseract.so.5";

// RTLD_NOW makes unresolved symbols fail here, not in the middle of a reading, and RTLD_LOCAL
// keeps the library's symbols out of the lookup for libraries loaded later.
std::optional<TextEngineLibrary> openEngineLibrary() {
    // Never closed: engines kept in the pool live until the process ends.
    void* library = dlopen(engineLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    TextEngineLibrary engine{};
    // The chain stops at the first entry that fails: without `TessBaseAPIInit5`, four pointers are
    // set and the rest stay null from the `{}` above. A partly filled table must therefore not
    // leave this function.
    const bool complete =
        resolveEntry(library, "TessBaseAPICreate", engine.create) &&
        resolveEntry(library, "TessBaseAPIDelete", engine.destroy) &&
        resolveEntry(library, "TessBaseAPISetVariable", engine.setVariable) &&
        resolveEntry(library, "TessBaseAPIInit4", engine.init) &&
        resolveEntry(library, "TessBaseAPIInit5", engine.initFromMemory) &&
        resolveEntry(library, "TessBaseAPIGetDatapath", engine.datapath) &&
        resolveEntry(library, "TessBaseAPIClear", engine.clear) &&
        resolveEntry(library, "TessBaseAPISetPageSegMode", engine.setPageSegMode) &&
        resolveEntry(library, "TessBaseAPISetImage", engine.setImage) &&
        resolveEntry(library, "TessBaseAPISetSourceResolution", engine.setSourceResolution) &&
        resolveEntry(library, "TessBaseAPIRecognize", engine.recognize) &&
        resolveEntry(library, "TessBaseAPIGetIterator", engine.resultIterator) &&
        resolveEntry(library, "TessPageIteratorIsAtFinalElement", engine.isAtFinalElement) &&
        resolveEntry(library, "TessPageIteratorBoundingBox", engine.boundingBox) &&
        resolveEntry(library, "TessResultIteratorDelete", engine.deleteResultIterator) &&
        resolveEntry(library, "TessResultIteratorGetPageIterator", engine.pageIteratorOf) &&
        resolveEntry(library, "TessResultIteratorNext", engine.nextResult) &&
        resolveEntry(library, "TessResultIteratorGetUTF8Text", engine.text) &&
        resolveEntry(library, "TessResultIteratorConfidence", engine.confidence) &&
        resolveEntry(library, "TessDeleteText", engine.deleteText) &&
        resolveEntry(library, "TessMonitorCreate", engine.createMonitor) &&
        resolveEntry(library, "TessMonitorDelete", engine.deleteMonitor) &&
        resolveEntry(library, "TessMonitorSetCancelFunc", engine.setCancelFunction) &&
        resolveEntry(library, "TessMonitorSetCancelThis", engine.setCancelArgument);
    if (!complete) {
        return std::nullopt;
    }
    return engine;
}

} // namespace

const TextEngineLibrary& TextEngineLibrary::loaded() {
    // Threads arriving together wait for one initialization. An empty result is kept too, so after
    // a failure each later call throws without trying the library again.
    static const std::optional<TextEngineLibrary> library = openEngineLibrary();
    if (!library) {
        throw TextRecognitionError(std::string("Text recognition needs the text engine library ") +
                                   engineLibraryName +
                                   " (the Debian package libtesseract5), which could not be loaded.");
    }
    // The table holds just plain pointers, so no destructor runs on it and the reference stays
    // usable while other statics are destroyed.
    return *library;
}
