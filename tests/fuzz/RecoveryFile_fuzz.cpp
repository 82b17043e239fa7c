// Writes arbitrary bytes as a recovery file and restores it. The file is read in two steps (what
// the restore question names, then the pictures), which must give what the whole-file reader gives
// or refuse what it refuses. What restores must save and read back unchanged: the restored canvas
// is the user's work from now on.

#include "Document/File/SessionRecovery.h"
#include "FuzzSupport.h"

#include <QFile>

namespace {

std::optional<CanvasFile> readWhole(const QByteArray& bytes) {
    try {
        return CanvasFile::fromJsonData(bytes);
    } catch (const CanvasFileError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzzScratchFolder() + QStringLiteral("/Recovered Session.vistrola");
    const QByteArray bytes = fuzzBytes(data, size);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != qint64(size)) {
        propertyBroken("the scratch recovery file could not be written");
    }
    file.close();
    const RecoveryFileRead read = readRecoveryFile(path);
    if (!read.exists) {
        propertyBroken("a recovery file that is there was not found");
    }
    const std::optional<CanvasFile> whole = readWhole(bytes);
    if (!read.file) {
        if (whole) {
            propertyBroken("a file the whole-file reader reads was refused before its pictures");
        }
        return 0;
    }
    std::optional<CanvasFile> restored;
    try {
        restored = read.file->decoded();
    } catch (const CanvasFileError&) {
    }
    if (restored.has_value() != whole.has_value() || (restored && !(*restored == *whole))) {
        propertyBroken("reading in two steps did not give what the whole-file reader gives");
    }
    if (restored) {
        requireSavesAndReadsBack(*restored, "a restored canvas");
    }
    return 0;
}
