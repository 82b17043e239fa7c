#pragma once

#include <tesseract/capi.h>

// The text engine's library, opened when text is first read rather than at every start of the
// program: it and the libraries it needs make up about a third of what a command spends before it
// starts its work. The engine is called through its C interface, whose entry points are these.
struct TextEngineLibrary {
    decltype(&TessBaseAPICreate) create;
    decltype(&TessBaseAPIDelete) destroy;
    decltype(&TessBaseAPISetVariable) setVariable;
    decltype(&TessBaseAPIInit4) init;
    decltype(&TessBaseAPIInit5) initFromMemory;
    decltype(&TessBaseAPIGetDatapath) datapath;
    decltype(&TessBaseAPIClear) clear;
    decltype(&TessBaseAPISetPageSegMode) setPageSegMode;
    decltype(&TessBaseAPISetImage) setImage;
    decltype(&TessBaseAPISetSourceResolution) setSourceResolution;
    decltype(&TessBaseAPIRecognize) recognize;
    decltype(&TessBaseAPIGetIterator) resultIterator;
    decltype(&TessPageIteratorIsAtFinalElement) isAtFinalElement;
    decltype(&TessPageIteratorBoundingBox) boundingBox;
    decltype(&TessResultIteratorDelete) deleteResultIterator;
    decltype(&TessResultIteratorGetPageIterator) pageIteratorOf;
    decltype(&TessResultIteratorNext) nextResult;
    decltype(&TessResultIteratorGetUTF8Text) text;
    decltype(&TessResultIteratorConfidence) confidence;
    decltype(&TessDeleteText) deleteText;
    decltype(&TessMonitorCreate) createMonitor;
    decltype(&TessMonitorDelete) deleteMonitor;
    decltype(&TessMonitorSetCancelFunc) setCancelFunction;
    decltype(&TessMonitorSetCancelThis) setCancelArgument;

    // The library, opened on the first call from any thread and kept for the process. Throws
    // TextRecognitionError when it or one of its entry points is missing.
    static const TextEngineLibrary& loaded();
};
