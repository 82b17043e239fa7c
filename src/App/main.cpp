#include "App/CommandLineEntry.h"
#include "App/DesktopApplication.h"

// The command line is looked at before any Qt application object exists: a command word runs the
// command and ends the process with its status; anything else starts the desktop application.
int main(int argc, char* argv[]) {
    if (const std::optional<int> status =
            runCommandLineIfRequested(argc > 0 ? argv[0] : "vistrola", argumentWords(argc, argv))) {
        return *status;
    }
    return runDesktopApplication(argc, argv);
}
