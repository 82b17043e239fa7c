#include "App/ProgramServices.h"

#include "Backgrounds/BackgroundLibraryInstall.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Chromafold/GL/GlLiquidGlassShader.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/PreferenceDefaults.h"
#include "Rendering/CanvasRenderer.h"
#include "Settings/ShortcutStore.h"

void installServices(RenderingDevice device) {
    static bool installed = false;
    static bool gpuInstalled = false;
    if (device == RenderingDevice::gpu && !gpuInstalled) {
        gpuInstalled = true;
        GLMeshRenderer::install();
        GlLiquidGlassShader::install();
    }
    if (installed) {
        return;
    }
    installed = true;
    // New canvases and stored preset ids resolve against the shipped library.
    installBackgroundLibrary();
    // Canvases render through the canvas painter, in the editor and on the command line alike.
    CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
    // "Reset all settings" puts every command back on its default key too.
    addResetAllPreferencesHook([] { ShortcutStore::shared().resetAllShortcuts(); });
}
