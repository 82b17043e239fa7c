// Feeds arbitrary bytes to the canvas-file reader. Every input must either read or fail with
// CanvasFileError; a crash, a sanitizer report or any other exception is a fault.

#include "FuzzSupport.h"

#include <optional>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<CanvasFile> file;
    try {
        file = CanvasFile::fromJsonData(fuzzBytes(data, size));
    } catch (const CanvasFileError&) {
        return 0;
    }
    requireSavesAndReadsBack(*file, "a canvas file that reads");
    return 0;
}
