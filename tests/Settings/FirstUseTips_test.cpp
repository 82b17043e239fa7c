#include "Platform/Preferences.h"
#include "Settings/FirstUseTips.h"
#include "Settings/OnboardingKeys.h"
#include "support/TestApplication.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Tips over a preference file of their own; `reopen` reads the file afresh, as a relaunch does.
class FirstUseTipsTest : public ::testing::Test {
protected:
    FirstUseTipsTest() {
        static int count = 0;
        m_path = testScratchFolder() + QStringLiteral("/tips-%1.conf").arg(++count);
        reopen();
    }

    void reopen() {
        if (preferences) {
            preferences->sync();
        }
        tips.reset();
        preferences = std::make_unique<Preferences>(m_path);
        tips = std::make_unique<FirstUseTips>(*preferences);
    }

    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<FirstUseTips> tips;

private:
    QString m_path;
};

} // namespace

TEST_F(FirstUseTipsTest, EveryToolButDrawHasOneTipInToolbarOrder) {
    const QList<ToolTip>& all = ToolTip::all();
    ASSERT_EQ(all.size(), 11);
    QSet<QString> ids;
    for (const EditorTool tool : allCases<EditorTool>()) {
        const std::optional<ToolTip> tip = ToolTip::tipForTool(tool);
        EXPECT_EQ(tip.has_value(), tool != EditorTool::draw) << rawValue(tool).toStdString();
        if (tip) {
            EXPECT_EQ(tip->tool, tool);
            EXPECT_TRUE(tip->id.startsWith(rawValue(tool) + QLatin1Char('.'))) << tip->id.toStdString();
            ids.insert(tip->id);
        }
    }
    EXPECT_EQ(ids.size(), 11);
    EXPECT_EQ(all.first().id, QStringLiteral("select.rotate"));
    EXPECT_EQ(all.last().id, QStringLiteral("magnifier.zoom"));
}

TEST_F(FirstUseTipsTest, ATipIsPendingUntilDismissedAndTheSeenListIsWrittenSortedAndSurvivesARelaunch) {
    const ToolTip text = *ToolTip::tipForTool(EditorTool::text);
    const ToolTip arrow = *ToolTip::tipForTool(EditorTool::arrow);
    EXPECT_EQ(tips->pendingTip(EditorTool::text), text);
    EXPECT_FALSE(tips->pendingTip(EditorTool::draw));

    QSignalSpy changes(tips.get(), &FirstUseTips::tipsDidChange);
    tips->markSeen(text);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(tips->pendingTip(EditorTool::text));
    EXPECT_EQ(tips->pendingTip(EditorTool::arrow), arrow);
    tips->markSeen(arrow);
    EXPECT_EQ(preferences->stringListValue(OnboardingKeys::tipsSeen),
              QStringList({QStringLiteral("arrow.settings"), QStringLiteral("text.wrap")}));

    // The file cannot tell a one-item list from a text: both read back as the list.
    reopen();
    EXPECT_FALSE(tips->pendingTip(EditorTool::text));
    EXPECT_FALSE(tips->pendingTip(EditorTool::arrow));
    EXPECT_EQ(tips->pendingTip(EditorTool::line), ToolTip::tipForTool(EditorTool::line));
    preferences->setValue(OnboardingKeys::tipsSeen, QStringList{QStringLiteral("line.constrain")});
    reopen();
    EXPECT_EQ(tips->seenIDs(), QSet<QString>{QStringLiteral("line.constrain")});
}

TEST_F(FirstUseTipsTest, StoredValuesOfAnotherKindCountAsTipsOnAndNothingSeen) {
    const struct {
        const char* name;
        QVariant enabled;
        QVariant seen;
    } cases[] = {
        {"a number for the switch and the list", QVariant(0), QVariant(3)},
        {"text for the switch", QVariant(QStringLiteral("no")), QVariant()},
        {"a list of numbers", QVariant(), QVariant(QVariantList{1, 2})},
        {"a Boolean for the list", QVariant(QStringLiteral("maybe")), QVariant(true)},
    };
    for (const auto& row : cases) {
        if (row.enabled.isValid()) {
            preferences->setValue(OnboardingKeys::tipsEnabled, row.enabled);
        }
        if (row.seen.isValid()) {
            preferences->setValue(OnboardingKeys::tipsSeen, row.seen);
        }
        EXPECT_TRUE(tips->tipsEnabled()) << row.name;
        EXPECT_TRUE(tips->seenIDs().isEmpty()) << row.name;
        EXPECT_TRUE(tips->pendingTip(EditorTool::select)) << row.name;
        preferences->clear();
    }
    // A Boolean false, written by the settings switch, turns every tip off.
    preferences->setValue(OnboardingKeys::tipsEnabled, false);
    EXPECT_FALSE(tips->pendingTip(EditorTool::select));
}

TEST_F(FirstUseTipsTest, UnknownIDsAreKeptWhenATipIsDismissed) {
    preferences->setValue(OnboardingKeys::tipsSeen,
                          QStringList{QStringLiteral("zoom.retired"), QStringLiteral("a.older")});
    tips->markSeen(*ToolTip::tipForTool(EditorTool::blur));
    EXPECT_EQ(preferences->stringListValue(OnboardingKeys::tipsSeen),
              QStringList({QStringLiteral("a.older"), QStringLiteral("blur.anchor"),
                           QStringLiteral("zoom.retired")}));
}

TEST_F(FirstUseTipsTest, TurningOffAndResettingAnnounceAndResetBringsEveryTipBack) {
    tips->markSeen(*ToolTip::tipForTool(EditorTool::counter));
    QSignalSpy changes(tips.get(), &FirstUseTips::tipsDidChange);
    tips->turnOff();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(tips->tipsEnabled());
    EXPECT_FALSE(tips->pendingTip(EditorTool::emoji));

    tips->resetAll();
    EXPECT_GE(changes.count(), 2);
    EXPECT_FALSE(preferences->contains(OnboardingKeys::tipsSeen));
    EXPECT_FALSE(preferences->contains(OnboardingKeys::tipsEnabled));
    EXPECT_EQ(tips->pendingTip(EditorTool::counter), ToolTip::tipForTool(EditorTool::counter));
}

TEST_F(FirstUseTipsTest, TheSettingsSwitchWritingTheKeyDirectlyIsAnnouncedToo) {
    // The settings window binds its switch to the key and posts nothing of its own; an open tip bar
    // must still hear of it.
    QSignalSpy changes(tips.get(), &FirstUseTips::tipsDidChange);
    preferences->setValue(OnboardingKeys::tipsEnabled, false);
    EXPECT_EQ(changes.count(), 1);
    preferences->setValue(QStringLiteral("vistrola.showToolHints"), false);
    EXPECT_EQ(changes.count(), 1);
}
