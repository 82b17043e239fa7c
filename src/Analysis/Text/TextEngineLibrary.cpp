#include "Analysis/Text/TextEngineLibrary.h"

#include "Analysis/Text/TextRecognizer.h"

#include <dlfcn.h>
#include <optional>
#include <string>

namespace {

// The engine's library as Debian's libtesseract5 installs it.
constexpr const char* engineLibraryName = "libtesseract.so.5";

template <typename Function> bool resolve(void* library, const char* name, Function& entry) {
    entry = reinterpret_cast<Function>(dlsym(library, name));
    return entry != nullptr;
}

std::optional<TextEngineLibrary> openEngineLibrary() {
    // Never closed: engines kept in the pool live until the process ends.
    void* library = dlopen(engineLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    TextEngineLibrary engine{};
    const bool complete = resolve(library, "TessBaseAPICreate", engine.create) &&
                          resolve(library, "TessBaseAPIDelete", engine.destroy) &&
                          resolve(library, "TessBaseAPISetVariable", engine.setVariable) &&
                          resolve(library, "TessBaseAPIInit2", engine.init) &&
                          resolve(library, "TessBaseAPIClear", engine.clear) &&
                          resolve(library, "TessBaseAPISetPageSegMode", engine.setPageSegMode) &&
                          resolve(library, "TessBaseAPISetImage", engine.setImage) &&
                          resolve(library, "TessBaseAPISetSourceResolution", engine.setSourceResolution) &&
                          resolve(library, "TessBaseAPIAnalyseLayout", engine.analyseLayout) &&
                          resolve(library, "TessBaseAPIRecognize", engine.recognize) &&
                          resolve(library, "TessBaseAPIGetIterator", engine.resultIterator) &&
                          resolve(library, "TessPageIteratorDelete", engine.deletePageIterator) &&
                          resolve(library, "TessPageIteratorNext", engine.nextInPage) &&
                          resolve(library, "TessPageIteratorIsAtFinalElement", engine.isAtFinalElement) &&
                          resolve(library, "TessPageIteratorBoundingBox", engine.boundingBox) &&
                          resolve(library, "TessResultIteratorDelete", engine.deleteResultIterator) &&
                          resolve(library, "TessResultIteratorGetPageIterator", engine.pageIteratorOf) &&
                          resolve(library, "TessResultIteratorNext", engine.nextResult) &&
                          resolve(library, "TessResultIteratorGetUTF8Text", engine.text) &&
                          resolve(library, "TessResultIteratorConfidence", engine.confidence) &&
                          resolve(library, "TessDeleteText", engine.deleteText);
    if (!complete) {
        return std::nullopt;
    }
    return engine;
}

} // namespace

const TextEngineLibrary& TextEngineLibrary::loaded() {
    static const std::optional<TextEngineLibrary> library = openEngineLibrary();
    if (!library) {
        throw TextRecognitionError(std::string("Text recognition needs the text engine library ") +
                                   engineLibraryName +
                                   " (the Debian package libtesseract5), which could not be loaded.");
    }
    return *library;
}
