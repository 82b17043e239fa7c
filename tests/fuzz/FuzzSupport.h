#pragma once

// What every fuzz target shares: an offscreen application whose preferences and data live in a
// private scratch folder, and a loud stop for a broken property.

#include "Document/File/CanvasFile.h"
#include "Document/File/CanvasFileError.h"

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline QString fuzzScratchFolder() {
    static const QString folder = [] {
        QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/vistrola-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        if (!made) {
            std::abort();
        }
        return QString::fromLocal8Bit(made);
    }();
    return folder;
}

inline void startFuzzApplication(int* argc, char*** argv) {
    // libFuzzer ends the run with exit(): the folder goes with it, before its name does.
    fuzzScratchFolder();
    std::atexit([] { QDir(fuzzScratchFolder()).removeRecursively(); });
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const QByteArray scratch = fuzzScratchFolder().toLocal8Bit();
    setenv("XDG_CONFIG_HOME", scratch + "/config", 1);
    setenv("XDG_DATA_HOME", scratch + "/data", 1);
    static QGuiApplication application(*argc, *argv);
}

inline QByteArray fuzzBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

[[noreturn]] inline void propertyBroken(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A canvas that reads must save and read back unchanged, or the user could not keep their work.
inline void requireSavesAndReadsBack(const CanvasFile& file, const char* what) {
    try {
        if (!(CanvasFile::fromJsonData(file.jsonData()) == file)) {
            std::fprintf(stderr, "%s: changed on its way through the writer\n", what);
            std::abort();
        }
    } catch (const CanvasFileError& error) {
        std::fprintf(stderr, "%s: did not save: %s\n", what, error.what());
        std::abort();
    }
}
