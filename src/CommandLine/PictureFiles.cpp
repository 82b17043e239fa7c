#include "CommandLine/PictureFiles.h"

#include "CommandLine/CLIError.h"
#include "CommandLine/ConsoleOutput.h"
#include "Document/File/CanvasJson.h"
#include "Document/File/PictureCodec.h"
#include "Document/File/PictureDecodeBudget.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void unreadable(const QString& path) {
    throw CLIError::unreadable(printableText(QFileInfo(path).absoluteFilePath()));
}

} // namespace

QByteArray readInputFile(const QString& path) {
    // A pipe or device is read too (a shell's `<(...)`), within the same limit.
    FileReadRefusal refusal = FileReadRefusal::unreadable;
    std::optional<QByteArray> bytes = readFileOrStreamWithin(path, InputLimits::maxCanvasFileBytes, &refusal);
    if (!bytes && refusal == FileReadRefusal::tooLarge) {
        throw CLIError::failure(printableText(QFileInfo(path).absoluteFilePath()) +
                                QStringLiteral(" is not read: an input file may hold at most ") +
                                mebibytesText(InputLimits::maxCanvasFileBytes) + QLatin1Char('.'));
    }
    if (!bytes) {
        unreadable(path);
    }
    return *std::move(bytes);
}

namespace {

// What became of one file before its turn to be reported.
struct PictureRead {
    std::exception_ptr failure; // reading the file
    bool refused = false;       // the budget was spent
    bool damaged = false;
    QImage picture;
};

// The checks of one file, in the order a person would meet them reading the files one by one.
QImage checkedPicture(const QString& path, const PictureRead& read, const PictureDecodeBudget& budget) {
    if (read.failure) {
        std::rethrow_exception(read.failure);
    }
    const QString shownPath = printableText(QFileInfo(path).absoluteFilePath());
    if (read.refused) {
        throw CLIError::failure(
            shownPath + QStringLiteral(" is not read: the pictures of one command may hold at most ") +
            budget.limitText() + QStringLiteral(" together."));
    }
    if (read.damaged && read.picture.isNull()) {
        throw CLIError::failure(shownPath +
                                QStringLiteral(" is damaged: nothing usable could be read from it."));
    }
    if (read.damaged) {
        printErrorLine(QStringLiteral("vistrola: warning: ") + shownPath +
                       QStringLiteral(" is damaged: only part of it could be read."));
    }
    if (read.picture.isNull() || read.picture.width() <= 0) {
        unreadable(path);
    }
    return read.picture;
}

} // namespace

QList<QImage> readPictureFiles(const QStringList& paths, PictureDecodeBudget& budget) {
    const int count = int(paths.size());
    std::vector<PictureRead> reads(std::size_t(count), PictureRead{});
    // Files are claimed in order, so whoever waits for its turn at the budget waits only for files
    // already being read: nobody waits for a file nobody has.
    std::atomic<int> nextFile{0};
    std::mutex turnLock;
    std::condition_variable turnPassed;
    int turn = 0;
    // The first file known to fail: files after it are not decoded, since nothing uses them.
    std::atomic<int> firstFailure{count};
    const auto noteFailure = [&](int file) {
        int seen = firstFailure.load();
        while (file < seen && !firstFailure.compare_exchange_weak(seen, file)) {
        }
    };
    const auto readFiles = [&] {
        for (int file = nextFile++; file < count; file = nextFile++) {
            PictureRead& read = reads[std::size_t(file)];
            std::optional<PictureDecoder> decoder;
            try {
                decoder.emplace(readInputFile(paths[int(file)]));
            } catch (...) {
                read.failure = std::current_exception();
            }
            const bool sized = decoder && decoder->size().isValid();
            {
                // The pixels are taken in the files' order, as if they were read one by one.
                std::unique_lock guard(turnLock);
                turnPassed.wait(guard, [&] { return turn == file; });
                if (sized && file < firstFailure.load()) {
                    read.refused = !budget.take(decoder->size());
                }
                ++turn;
            }
            turnPassed.notify_all();
            if (!sized || read.refused) {
                noteFailure(file);
                continue;
            }
            if (file > firstFailure.load()) {
                continue;
            }
            read.picture = decoder->read(&read.damaged);
            if (read.picture.isNull()) {
                noteFailure(file);
            }
        }
    };
    const int helpers = std::min(count, std::max(1, int(std::thread::hardware_concurrency()))) - 1;
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(std::max(0, helpers)));
    for (int helper = 0; helper < helpers; ++helper) {
        threads.emplace_back(readFiles);
    }
    readFiles();
    for (std::thread& thread : threads) {
        thread.join();
    }
    QList<QImage> pictures;
    pictures.reserve(count);
    for (int file = 0; file < count; ++file) {
        pictures.append(checkedPicture(paths[file], reads[std::size_t(file)], budget));
    }
    return pictures;
}
