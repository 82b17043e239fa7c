#include "App/ProgramServices.h"

#include "Document/Document/PreferenceDefaults.h"
#include "Settings/ShortcutStore.h"

void installServices() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    // "Reset all settings" puts every command back on its default key too.
    addResetAllPreferencesHook([] { ShortcutStore::shared().resetAllShortcuts(); });
}
