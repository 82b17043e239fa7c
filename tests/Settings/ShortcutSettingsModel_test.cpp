#include "Platform/HotKeyRegistryFake.h"
#include "Platform/Preferences.h"
#include "Settings/MacKey.h"
#include "Settings/ShortcutSettingsModel.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

QList<ShortcutGroup> groupsOf(const QList<ShortcutSettingsSection>& sections) {
    QList<ShortcutGroup> groups;
    for (const ShortcutSettingsSection& section : sections) {
        groups.append(section.group);
    }
    return groups;
}

QList<ShortcutAction> actionsOf(const QList<ShortcutSettingsSection>& sections) {
    QList<ShortcutAction> all;
    for (const ShortcutSettingsSection& section : sections) {
        all += section.actions;
    }
    return all;
}

const QList<ShortcutGroup> listedGroups{ShortcutGroup::capture,   ShortcutGroup::tools,
                                        ShortcutGroup::file,      ShortcutGroup::editing,
                                        ShortcutGroup::arranging, ShortcutGroup::view};

class ShortcutSettingsModelTest : public ::testing::Test {
protected:
    ShortcutSettingsModelTest()
        : preferences(testScratchFolder() + QStringLiteral("/settings-model-%1.conf").arg(++count)),
          registry(preferences, hotKeys), store(registry), model(store) {}

    static inline int count = 0;
    HotKeyRegistryFake hotKeys;
    Preferences preferences;
    ShortcutRegistry registry;
    ShortcutStore store;
    ShortcutSettingsModel model;
};

} // namespace

TEST_F(ShortcutSettingsModelTest, TheSearchMatchesTitlesDetailsAndKeyTextsInAnyCase) {
    store.setKey(ShortcutAction::toolBlur, std::nullopt);
    model.setQuery(QStringLiteral(" \t "));
    EXPECT_FALSE(model.isSearching());
    EXPECT_EQ(groupsOf(model.visibleSections()), listedGroups);
    EXPECT_EQ(actionsOf(model.visibleSections()).size(), shortcutActionCount);

    // A group whose title matches keeps every command; other groups keep their matching commands.
    model.setQuery(QStringLiteral("VIEW"));
    const QList<ShortcutSettingsSection> view = model.visibleSections();
    ASSERT_FALSE(view.isEmpty());
    EXPECT_EQ(view.last().group, ShortcutGroup::view);
    EXPECT_EQ(view.last().actions, actions(ShortcutGroup::view));
    for (const ShortcutSettingsSection& section : view.mid(0, view.size() - 1)) {
        for (const ShortcutAction action : section.actions) {
            EXPECT_TRUE(model.searchLine(action).contains(QStringLiteral("view")))
                << rawValue(action).toStdString();
        }
    }

    const struct {
        const char* query;
        QList<ShortcutAction> expected; // among the matches
    } cases[] = {
        {"\u2014", {ShortcutAction::toolBlur, ShortcutAction::cropImage}}, // no key; an em dash in the detail
        {"CTRL+alt+shift",
         {ShortcutAction::captureArea, ShortcutAction::captureWindow, ShortcutAction::captureScreen,
          ShortcutAction::copyMarkdown}},
    };
    for (const auto& c : cases) {
        model.setQuery(QString::fromUtf8(c.query));
        EXPECT_TRUE(model.isSearching());
        QList<ShortcutAction> found = actionsOf(model.visibleSections());
        for (const ShortcutAction action : c.expected) {
            EXPECT_TRUE(found.contains(action)) << c.query << " " << rawValue(action).toStdString();
        }
        for (const ShortcutAction action : found) {
            EXPECT_TRUE(model.searchLine(action).contains(model.searchText()))
                << rawValue(action).toStdString();
        }
    }

    model.setQuery(QStringLiteral("  Nothing Here "));
    EXPECT_TRUE(model.visibleSections().isEmpty());
    EXPECT_EQ(model.noMatchText(), QStringLiteral("No shortcut matches \u201C  Nothing Here \u201D."));
}

TEST_F(ShortcutSettingsModelTest, FoldingFollowsTheHeadersAndTheFoldAllButtonAndASearchOpensAllForAWhile) {
    EXPECT_EQ(model.foldAllTitle(), QStringLiteral("Collapse all"));
    model.toggle(ShortcutGroup::file);
    EXPECT_FALSE(model.isOpen(ShortcutGroup::file));
    EXPECT_EQ(model.headerToolTip(ShortcutGroup::file), QStringLiteral("Open this section"));
    EXPECT_EQ(model.headerToolTip(ShortcutGroup::tools), QStringLiteral("Fold this section away"));
    EXPECT_EQ(model.foldAllTitle(), QStringLiteral("Expand all"));
    model.foldAll();
    for (const ShortcutGroup group : allShortcutGroups()) {
        EXPECT_TRUE(model.isOpen(group));
    }
    model.foldAll();
    for (const ShortcutGroup group : allShortcutGroups()) {
        EXPECT_FALSE(model.isOpen(group));
    }
    model.toggle(ShortcutGroup::tools);

    model.setQuery(QStringLiteral("zoom"));
    EXPECT_TRUE(model.isOpen(ShortcutGroup::capture));
    EXPECT_FALSE(model.isFoldAllEnabled());
    EXPECT_EQ(model.foldAllTitle(), QStringLiteral("Expand all"));
    EXPECT_TRUE(model.headerToolTip(ShortcutGroup::view).isEmpty());
    model.toggle(ShortcutGroup::view); // headers do nothing during a search
    model.foldAll();

    model.setQuery(QString());
    for (const ShortcutGroup group : allShortcutGroups()) {
        EXPECT_EQ(model.isOpen(group), group == ShortcutGroup::tools) << rawValue(group).toStdString();
    }
}

TEST_F(ShortcutSettingsModelTest, TheBannerNamesEverySharedKeyAndTheCommandThatFires) {
    EXPECT_TRUE(model.conflicts().isEmpty());
    const KeyShortcut zoomInKey = *store.currentKey(ShortcutAction::zoomIn);
    store.setKey(ShortcutAction::zoomOut, zoomInKey);
    EXPECT_EQ(ShortcutSettingsModel::bannerTitle(model.conflicts()),
              QStringLiteral("Two commands share a key"));
    EXPECT_EQ(ShortcutSettingsModel::bannerLine(model.conflicts().first()),
              displayText(zoomInKey) + QStringLiteral(" fires Zoom in \u2014 Zoom out never sees it."));

    store.setKey(ShortcutAction::actualSize, zoomInKey);
    ASSERT_EQ(model.conflicts().size(), 1);
    EXPECT_EQ(ShortcutSettingsModel::bannerTitle(model.conflicts()),
              QStringLiteral("Some commands share a key"));
    EXPECT_EQ(ShortcutSettingsModel::bannerLine(model.conflicts().first()),
              displayText(zoomInKey) +
                  QStringLiteral(" fires Actual size \u2014 Zoom in, Zoom out never sees it."));

    store.setKey(ShortcutAction::actualSize, std::nullopt);
    store.setKey(ShortcutAction::toolLine, store.currentKey(ShortcutAction::toolArrow));
    const QList<ShortcutConflict> two = model.conflicts();
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(ShortcutSettingsModel::bannerTitle(two), QStringLiteral("Some commands share a key"));
    EXPECT_LT(displayText(two[0].key), displayText(two[1].key));
}

TEST_F(ShortcutSettingsModelTest, RestoresPutKeysBackAndHoldOnlyTheThreeCaptureKeys) {
    EXPECT_FALSE(model.isRestoreDefaultsEnabled());
    store.setKey(ShortcutAction::zoomIn, std::nullopt);
    EXPECT_TRUE(model.isRestoreDefaultsEnabled());
    store.setKey(ShortcutAction::captureArea, macKey(0, Qt::MetaModifier | Qt::ShiftModifier));
    store.setKey(ShortcutAction::toolArrow, macKey(1));

    model.restoreSection(ShortcutGroup::capture);
    EXPECT_FALSE(store.isCustomized(ShortcutAction::captureArea));
    EXPECT_TRUE(store.isCustomized(ShortcutAction::toolArrow));
    EXPECT_TRUE(store.isCustomized(ShortcutAction::zoomIn));

    model.restoreDefaults();
    EXPECT_FALSE(model.isRestoreDefaultsEnabled());
    QList<HotKey> capture;
    for (const ShortcutName& name : globalShortcutNames()) {
        capture.append(*name.defaultKey);
    }
    QList<HotKey> held = hotKeys.grabbedKeys();
    std::sort(held.begin(), held.end());
    std::sort(capture.begin(), capture.end());
    EXPECT_EQ(held, capture);
}

TEST(ShortcutSettingsModel, CaptureRowsSayWhereTheirKeyCannotWork) {
    EXPECT_EQ(
        ShortcutSettingsModel::hotKeyStatusText(HotKeyStatus::unavailable, ShortcutAction::captureWindow),
        QStringLiteral("This desktop binds keys itself: in its keyboard settings, bind \u201Cvistrola "
                       "--capture=window\u201D to start this capture in the running Vistrola."));
    EXPECT_TRUE(ShortcutSettingsModel::hotKeyStatusText(HotKeyStatus::taken, ShortcutAction::captureArea)
                    .has_value());
    EXPECT_FALSE(ShortcutSettingsModel::hotKeyStatusText(HotKeyStatus::active, ShortcutAction::captureArea));
    EXPECT_FALSE(ShortcutSettingsModel::hotKeyStatusText(HotKeyStatus::off, ShortcutAction::zoomIn));
}
