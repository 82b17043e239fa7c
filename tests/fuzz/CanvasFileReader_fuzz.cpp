// Feeds arbitrary bytes to the canvas-file reader. Every input must either read or fail with
// CanvasFileError; a crash, a sanitizer report or any other exception is a fault.

#include "Document/File/CanvasFile.h"
#include "Document/File/CanvasFileError.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::optional<CanvasFile> file;
    try {
        file = CanvasFile::fromJsonData(bytes);
    } catch (const CanvasFileError&) {
        return 0;
    }
    // Whatever reads must save and read back unchanged, or the user could not keep their work.
    try {
        if (!(CanvasFile::fromJsonData(file->jsonData()) == *file)) {
            std::fprintf(stderr, "a file changed on its way through the writer\n");
            std::abort();
        }
    } catch (const CanvasFileError& error) {
        std::fprintf(stderr, "a file that reads did not save: %s\n", error.what());
        std::abort();
    }
    return 0;
}
