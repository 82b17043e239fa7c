#include "App/ProgramServices.h"
#include "Document/Document/PreferenceDefaults.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutStore.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramServices, ResetAllSettingsPutsChangedShortcutsBack) {
    installServices();
    installServices();
    ShortcutStore& store = ShortcutStore::shared();
    const std::optional<KeyShortcut> arrowKey = store.currentKey(ShortcutAction::toolArrow);
    store.setKey(ShortcutAction::toolArrow, std::nullopt);
    store.setKey(ShortcutAction::captureArea, arrowKey);
    ASSERT_TRUE(store.hasCustomShortcuts());

    int changes = 0;
    QObject::connect(&store, &ShortcutStore::changed, [&changes] { ++changes; });
    resetAllPreferences();

    EXPECT_FALSE(store.hasCustomShortcuts());
    EXPECT_EQ(store.currentKey(ShortcutAction::toolArrow), arrowKey);
    EXPECT_GT(changes, 0);
    Preferences::shared().clear();
}

} // namespace
