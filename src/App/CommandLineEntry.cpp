#include "App/CommandLineEntry.h"

#include "Chromafold/HugePages.h"
#include "Chromafold/MeshFrame.h"
#include "CommandLine/CommandLine.h"
#include "Platform/FreedMemoryReturn.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace {

// In command-line mode standard error carries the command's own messages only: Qt's notes about
// the environment (a missing runtime folder, a display to fall back from) stay out of it.
QtMessageHandler qtMessageHandler = nullptr;

void keepQtNotesOffStandardError(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if ((type == QtCriticalMsg || type == QtFatalMsg) && qtMessageHandler) {
        qtMessageHandler(type, context, message);
    }
}

// A standard descriptor closed by the caller would be handed to the next file Qt opens, and the
// command's output would land in that file. Hold each closed one with /dev/null opened for reading
// only, so that writing to it still fails as it should.
void holdClosedStandardDescriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) == -1) {
            const int held = ::open("/dev/null", O_RDONLY);
            if (held >= 0 && held != descriptor) {
                ::dup2(held, descriptor);
                ::close(held);
            }
        }
    }
}

// Ends the process with `status` without the teardown that follows main: joining the worker
// threads, unmapping their stacks, destroying the Qt application and static objects. For a
// finished command that is 10 to 20 ms in which nothing the user asked for happens.
[[noreturn]] void endFinishedCommand(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

QStringList argumentWords(int argc, char** argv) {
    QStringList words;
    for (int index = 1; index < argc; ++index) {
        words.append(QString::fromLocal8Bit(argv[index]));
    }
    return words;
}

std::optional<int> runCommandLineIfRequested(const char* programPath, const QStringList& words) {
    if (words.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QString> command = commandForWord(words.first());
    if (!command) {
        return std::nullopt;
    }
    holdClosedStandardDescriptors();
    // A command renders once: frames kept for reuse would only add to its peak memory, and its
    // few large pictures are written faster in huge pages. What it frees goes back to the system
    // before its next step rather than beside it.
    MeshFrame::setPoolLimit(0);
    preferHugePages(true);
    returnFreedMemoryAtOnce(true);
    // Fonts and painting work offscreen, so commands run without a display. A command that needs
    // the display still falls back to offscreen when there is none, and reports that itself.
    const bool hadPlatform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    const QByteArray chosenPlatform = qgetenv("QT_QPA_PLATFORM");
    if (commandNeedsDisplay(*command)) {
        QByteArray platforms = chosenPlatform;
        if (platforms.isEmpty()) {
            platforms = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "wayland;xcb";
        }
        qputenv("QT_QPA_PLATFORM", platforms + ";offscreen");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qtMessageHandler = qInstallMessageHandler(keepQtNotesOffStandardError);
    // Qt sees only the program path: the command's words are ours, never Qt options.
    int qtArgumentCount = 1;
    char* qtArguments[] = {const_cast<char*>(programPath), nullptr};
    QGuiApplication application(qtArgumentCount, qtArguments);
    QGuiApplication::setApplicationName(QStringLiteral("Vistrola"));
    // Programs the command starts (an image viewer for --open) must show on the user's display.
    if (hadPlatform) {
        qputenv("QT_QPA_PLATFORM", chosenPlatform);
    } else {
        qunsetenv("QT_QPA_PLATFORM");
    }
    const std::optional<int> status = runCommandLine(words);
    if (status && commandEndsWhenDone(*command)) {
        endFinishedCommand(*status);
    }
    return status;
}
