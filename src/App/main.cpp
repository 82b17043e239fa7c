#include "App/CommandLineEntry.h"
#include "App/DesktopApplication.h"
#include "App/ProgramServices.h"
#include "Backgrounds/BackgroundLibraryInstall.h"
#include "Chromafold/GL/GlLiquidGlassShader.h"
#include "Chromafold/GL/MetalMeshRenderer.h"
#include "Rendering/CanvasRendererInstall.h"

// The command line is looked at before any Qt application object exists: a command word runs the
// command and ends the process with its status; anything else starts the desktop application.
int main(int argc, char* argv[]) {
    // New canvases and stored preset ids resolve against the shipped library.
    installBackgroundLibrary();
    // Canvases render through the canvas painter, in the editor and on the command line alike.
    installCanvasRenderer();
    installServices();
    // A command renders once: gradients and glass on the CPU cost less than starting OpenGL.
    if (const std::optional<int> status =
            runCommandLineIfRequested(argc > 0 ? argv[0] : "vistrola", argumentWords(argc, argv))) {
        return *status;
    }
    // The editor renders again and again: gradients and liquid glass on the GPU where an OpenGL
    // context can be made, else on the CPU.
    MetalMeshRenderer::install();
    GlLiquidGlassShader::install();
    return runDesktopApplication(argc, argv);
}
