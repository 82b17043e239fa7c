// Writes arbitrary bytes as a recovery file and restores it. What restores must save and read back
// unchanged: the restored canvas is the user's work from now on.

#include "Document/File/SessionRecovery.h"
#include "FuzzSupport.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzzScratchFolder() + QStringLiteral("/Recovered Session.vistrola");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(fuzzBytes(data, size)) != qint64(size)) {
        propertyBroken("the scratch recovery file could not be written");
    }
    file.close();
    const RecoveryFileRead read = readRecoveryFile(path);
    if (!read.exists) {
        propertyBroken("a recovery file that is there was not found");
    }
    if (!read.file) {
        return 0;
    }
    requireSavesAndReadsBack(*read.file, "a restored canvas");
    return 0;
}
