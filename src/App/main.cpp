#include "App/CommandLineEntry.h"
#include "App/DesktopApplication.h"
#include "App/ProgramServices.h"

#include <csignal>

// The command line is looked at before any Qt application object exists: a command word runs the
// command and ends the process with its status; anything else starts the desktop application.
int main(int argc, char* argv[]) {
    // A file grown past the size limit fails its write with EFBIG, reported like a full disk,
    // instead of the signal ending the program with the work unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    // A command renders once: gradients and glass on the CPU cost less than starting OpenGL.
    installServices(RenderingDevice::cpu);
    if (const std::optional<int> status =
            runCommandLineIfRequested(argc > 0 ? argv[0] : "vistrola", argumentWords(argc, argv))) {
        return *status;
    }
    // The editor renders again and again: gradients and liquid glass on the GPU where an OpenGL
    // context can be made, else on the CPU.
    installServices(RenderingDevice::gpu);
    return runDesktopApplication(argc, argv);
}
