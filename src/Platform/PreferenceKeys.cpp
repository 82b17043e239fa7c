#include "Platform/PreferenceKeys.h"

#include <algorithm>

namespace PreferenceKeys {

const QList<Entry>& all() {
    static const QList<Entry> entries = [] {
        QList<Entry> list;
        const auto reset = [&list](const char* key) { list.append({QString::fromLatin1(key), Fate::reset}); };
        const auto kept = [&list](const char* key) { list.append({QString::fromLatin1(key), Fate::kept}); };
        // The editor, the onboarding aids and the new-canvas defaults.
        reset("vistrola.showInspector");
        reset("vistrola.keepToolActive");
        reset("vistrola.showToolHints");
        reset("vistrola.hasSeenWelcome");
        reset("vistrola.default.canvasWidth");
        reset("vistrola.default.canvasHeight");
        reset("vistrola.default.padding");
        reset("vistrola.default.gap");
        reset("vistrola.default.cornerRadius");
        reset("vistrola.default.background");
        reset("vistrola.default.solidColor");
        reset("vistrola.default.dropShadows");
        reset("vistrola.default.snapToGuides");
        reset("vistrola.capture.delay");
        reset("vistrola.capture.windowShadow");
        reset("vistrola.capture.hideApp");
        reset("vistrola.export.scale");
        reset("vistrola.export.baseName");
        reset("vistrola.export.timestamp");
        reset("vistrola.export.alsoCopies");
        reset("vistrola.default.backgroundPreset");
        reset("vistrola.default.backgroundTone");
        reset("vistrola.default.backgroundSavedGradient");
        reset("vistrola.capture.fitCanvas");
        reset("vistrola.capture.rebalance");
        reset("vistrola.capture.subjectMargin");
        reset("vistrola.view.safeArea");
        reset("vistrola.whatsNew.lastSeen");
        // "Use the current canvas as the default" writes the adjustments beside the preset; left
        // behind, new canvases would keep an adjusted look after a reset.
        reset("vistrola.default.backgroundAdjustments");
        // The menu-bar, capture-delivery and export-format choices.
        reset("vistrola.menuBar.showStatusItem");
        reset("vistrola.menuBar.hideDockIcon");
        reset("vistrola.menuBar.launchAtLogin");
        reset("vistrola.updates.automaticChecks");
        reset("vistrola.capture.autoCopy");
        reset("vistrola.capture.destination");
        reset("vistrola.export.format");
        reset("vistrola.export.jpegQuality");
        reset("vistrola.export.folder");
        reset("vistrola.export.customFolder");
        reset("vistrola.capture.destination.area");
        reset("vistrola.capture.destination.window");
        reset("vistrola.capture.destination.screen");
        // First-use tips.
        reset("vistrola.tips.seen");
        reset("vistrola.tips.enabled");
        // Not settings: gradients and style presets the user saved (and stored presets this build
        // could not read), the style each tool was last used with, the recent canvases, and which
        // file an unsaved session belongs to.
        kept("vistrola.savedGradients");
        kept("vistrola.recentDocuments");
        kept("vistrola.autosave.source");
        // When the update feed was last read, so automatic checks stay once a day across starts.
        kept("vistrola.updates.lastCheck");
        kept("vistrola.stylePresets");
        kept("vistrola.stylePresets.unreadable");
        kept("vistrola.toolStyles");
        return list;
    }();
    return entries;
}

QStringList resetKeys() {
    QStringList keys;
    for (const Entry& entry : all()) {
        if (entry.fate == Fate::reset) {
            keys.append(entry.key);
        }
    }
    return keys;
}

bool isListed(const QString& key) {
    return std::any_of(all().begin(), all().end(), [&key](const Entry& entry) { return entry.key == key; });
}

} // namespace PreferenceKeys
