/*
 * Checks which card the onboarding state offers, welcome or what's new, and when the bars under
 * the canvas and their hint line appear. The tests drive it from two sides, by writing preferences
 * directly and by calling its methods, then read card() to see the result. Both sides meet in the
 * preference store, so a value written there takes effect on the next read. The application
 * version decides which notes count as current, and the fixture fixes it at 0.1.2.
 */
#include "Document/Document/PreferenceDefaults.h"
#include "Platform/Preferences.h"
#include "Settings/OnboardingKeys.h"
#include "Settings/OnboardingState.h"
#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Newest first; the first entry matches the version the fixture runs as.
const QList<ReleaseNote> onboardingStateNotes{
    {QStringLiteral("0.1.2"), QStringLiteral("Newer"), {QStringLiteral("A point")}},
    {QStringLiteral("0.1.1"), QStringLiteral("Older"), {QStringLiteral("Another point")}},
};

// The onboarding state over a preference file of its own, running as version 0.1.2.
class OnboardingStateTest : public ::testing::Test {
protected:
    // The counter gives each test its own file, so no test sees the cards another one dismissed.
    // The old version is saved before the new one is set. The state is created before that change,
    // so it has to look the version up when asked rather than keep it from construction.
    OnboardingStateTest() : m_oldVersion(QCoreApplication::applicationVersion()) {
        static int count = 0;
        preferences = std::make_unique<Preferences>(testScratchFolder() +
                                                    QStringLiteral("/onboarding-%1.conf").arg(++count));
        state = std::make_unique<OnboardingState>(*preferences, onboardingStateNotes);
        QCoreApplication::setApplicationVersion(QStringLiteral("0.1.2"));
    }
    // The application version is global to the process, so it is put back for the tests that
    // follow.
    ~OnboardingStateTest() override { QCoreApplication::setApplicationVersion(m_oldVersion); }

    // Declared before the state that works on it, so it is destroyed after it.
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<OnboardingState> state;

private:
    QString m_oldVersion;
};

} // namespace

TEST_F(OnboardingStateTest, AFirstRunGreetsWithTheWelcomeCardOnlyAndNoNotesFollowIt) {
    // With nothing stored, seeding records the running version as already seen. Without this step
    // the notes would become due as soon as the welcome card is dismissed.
    state->seedWhatsNewOnFirstRun();
    EXPECT_EQ(preferences->stringValue(OnboardingKeys::whatsNewLastSeen), QStringLiteral("0.1.2"));
    EXPECT_EQ(state->card(), OnboardingCard::welcome);
    state->dismissWelcome();
    EXPECT_EQ(preferences->boolValue(OnboardingKeys::hasSeenWelcome), true);
    EXPECT_EQ(state->card(), OnboardingCard::none);
}

TEST_F(OnboardingStateTest, AnUpdateShowsTheNewNotesOnceAndTheWelcomeCardHoldsThemBack) {
    preferences->setValue(OnboardingKeys::hasSeenWelcome, true);
    preferences->setValue(OnboardingKeys::whatsNewLastSeen, QStringLiteral("0.1.1"));
    // Seeding has to leave the stored 0.1.1 alone; replacing it with 0.1.2 would hide the notes of
    // this update.
    state->seedWhatsNewOnFirstRun();
    EXPECT_EQ(state->card(), OnboardingCard::whatsNew);
    EXPECT_EQ(state->currentNote(), onboardingStateNotes[0]);

    // "Show the welcome card again" while the notes are due: the welcome card first, then the notes.
    preferences->setValue(OnboardingKeys::hasSeenWelcome, false);
    EXPECT_EQ(state->card(), OnboardingCard::welcome);
    state->dismissWelcome();
    EXPECT_EQ(state->card(), OnboardingCard::whatsNew);

    // Marking stores the running version, and the notes stop being due because the two versions
    // are now equal.
    state->markWhatsNewSeen();
    EXPECT_EQ(preferences->stringValue(OnboardingKeys::whatsNewLastSeen), QStringLiteral("0.1.2"));
    EXPECT_EQ(state->card(), OnboardingCard::none);

    // The Help menu's "What's New" brings them back.
    state->showWhatsNewAgain();
    EXPECT_EQ(state->card(), OnboardingCard::whatsNew);
}

TEST_F(OnboardingStateTest, AVersionWithoutNotesNeverShowsTheCard) {
    // An empty version matches no entry in the notes, so neither the older stored version nor an
    // explicit request can bring up a card without content.
    QCoreApplication::setApplicationVersion(QString());
    preferences->setValue(OnboardingKeys::hasSeenWelcome, true);
    preferences->setValue(OnboardingKeys::whatsNewLastSeen, QStringLiteral("0.1.1"));
    EXPECT_EQ(state->card(), OnboardingCard::none);
    state->showWhatsNewAgain();
    EXPECT_EQ(state->card(), OnboardingCard::none);
}

TEST_F(OnboardingStateTest, ContentOnTheCanvasDismissesTheWelcomeCardAndAnEmptyCanvasDoesNotBringItBack) {
    // A count of zero does not dismiss the card, and a later return to zero does not undo a
    // dismissal. Only writing the preference makes the card pending again.
    state->markWelcomeSeenOnContent(0);
    EXPECT_TRUE(state->welcomePending());
    state->markWelcomeSeenOnContent(1);
    EXPECT_FALSE(state->welcomePending());
    state->markWelcomeSeenOnContent(0);
    EXPECT_FALSE(state->welcomePending());
    // Brought back with content on the canvas, it stays until the count changes again.
    preferences->setValue(OnboardingKeys::hasSeenWelcome, false);
    EXPECT_TRUE(state->welcomePending());
    state->markWelcomeSeenOnContent(2);
    EXPECT_FALSE(state->welcomePending());
}

TEST_F(OnboardingStateTest, ResetAllSettingsBringsTheWelcomeCardBackThenTheRunningVersionsNotes) {
    preferences->setValue(OnboardingKeys::hasSeenWelcome, true);
    preferences->setValue(OnboardingKeys::whatsNewLastSeen, QStringLiteral("0.1.2"));
    // The spy starts after the two values are set, so it counts only the signals caused by
    // removing them.
    QSignalSpy cards(state.get(), &OnboardingState::cardChanged);
    for (const QString& key : resetPreferenceKeys()) {
        preferences->remove(key);
    }
    // Two signals for the two values stored above; removing keys that were never set adds none.
    EXPECT_EQ(cards.count(), 2);
    EXPECT_EQ(state->card(), OnboardingCard::welcome);
    // Seeding is not repeated after a reset, so the missing last-seen version counts as an older
    // one and the notes follow the welcome card.
    state->dismissWelcome();
    EXPECT_EQ(state->card(), OnboardingCard::whatsNew);
}

// Typing hides both bars. Otherwise the tip bar needs a selection or a tool other than select,
// while the hint bar needs such a tool and ignores the selection.
TEST_F(OnboardingStateTest, TheBarsStandUnderTheCanvasByToolSelectionAndTyping) {
    QSignalSpy hints(state.get(), &OnboardingState::toolHintsChanged);
    const struct {
        EditorTool tool;
        bool selection;
        bool typing;
        bool tipBar;
        bool hintBar;
    } cases[] = {
        {EditorTool::select, false, false, false, false}, {EditorTool::select, true, false, true, false},
        {EditorTool::arrow, false, false, true, true},    {EditorTool::arrow, true, false, true, true},
        {EditorTool::text, false, true, false, false},    {EditorTool::select, true, true, false, false},
    };
    for (const auto& row : cases) {
        const std::string name = rawValue(row.tool).toStdString() + (row.selection ? " selection" : "") +
                                 (row.typing ? " typing" : "");
        // The tip bar depends on its arguments alone and is asked statically; the hint bar also
        // depends on a preference, so it needs the state object.
        EXPECT_EQ(OnboardingState::showsTipBar(row.tool, row.selection, row.typing), row.tipBar) << name;
        EXPECT_EQ(state->showsHintBar(row.tool, row.typing), row.hintBar) << name;
    }
    // The rows above ran with this preference unset, which counts as on. Switching it off must
    // signal once and hide a hint bar that was shown for the same tool.
    preferences->setValue(OnboardingKeys::showToolHints, false);
    EXPECT_EQ(hints.count(), 1);
    EXPECT_FALSE(state->showsHintBar(EditorTool::arrow, false));
}

TEST_F(OnboardingStateTest, TheHintLineSendsEveryToolButSelectBackWithEsc) {
    EXPECT_EQ(toolHintLine(EditorTool::select), editorToolHint(EditorTool::select));
    // Going through all cases makes a newly added tool subject to the same ending.
    for (const EditorTool tool : allCases<EditorTool>()) {
        if (tool != EditorTool::select) {
            EXPECT_EQ(toolHintLine(tool), editorToolHint(tool) + QStringLiteral(" \u00B7 Esc to select"));
        }
    }
}

// While a click of the text, step or emoji tool only clears the selection, the line says what the
// first and the next click do; every other tool keeps its hint.
TEST_F(OnboardingStateTest, TheHintLineSaysWhenTheFirstClickOnlyDeselects) {
    const QString esc = QStringLiteral(" \u00B7 Esc to select");
    EXPECT_EQ(toolHintLine(EditorTool::text, true),
              QStringLiteral("The first click only deselects; the next places the note") + esc);
    EXPECT_EQ(toolHintLine(EditorTool::counter, true),
              QStringLiteral("The first click only deselects; the next drops a step marker") + esc);
    EXPECT_EQ(toolHintLine(EditorTool::emoji, true),
              QStringLiteral("The first click only deselects; the next stamps the emoji") + esc);
    // For these tools the flag changes nothing, so the line must equal the one without it.
    for (const EditorTool tool : {EditorTool::select, EditorTool::arrow, EditorTool::magnifier}) {
        EXPECT_EQ(toolHintLine(tool, true), toolHintLine(tool));
    }
}
