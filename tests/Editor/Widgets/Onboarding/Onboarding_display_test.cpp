/*
 * Drives the onboarding cards, the hint and tip bars and the objects that switch them in a real
 * window, with clicks sent by xdotool and key presses by QTest. The fixture gives each test its
 * own preferences file, and the shortcut registry, tips and state are all built on that one
 * Preferences object, so a test changes a setting or a key and watches the widgets follow. Clicks
 * come back through the X server, so their results are awaited with ASSERT_EVENTUALLY, while
 * changes that must happen within the call are checked directly.
 */
#include "Document/Document/CanvasDocument.h"
#include "Editor/Widgets/Onboarding/OnboardingBars.h"
#include "Editor/Widgets/Onboarding/OnboardingOverlay.h"
#include "Editor/Widgets/Onboarding/TipBar.h"
#include "Editor/Widgets/Onboarding/ToolHintBar.h"
#include "Editor/Widgets/Onboarding/WelcomeCard.h"
#include "Editor/Widgets/Onboarding/WhatsNewCard.h"
#include "Platform/HotKeyRegistryFake.h"
#include "Platform/Preferences.h"
#include "Settings/FirstUseTips.h"
#include "Settings/OnboardingKeys.h"
#include "Settings/OnboardingState.h"
#include "Settings/ShortcutStore.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Clicks the middle of a widget through the X server, as a person would.
void clickThroughX(QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    QProcess process;
    process.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                   QStringLiteral("click"), QStringLiteral("1")});
    const QDeadlineTimer giveUp(30000);
    // Waits in slices of 5 ms and handles events in between, so the window goes on answering the X
    // server while xdotool runs; a single blocking wait would freeze it for that time.
    while (process.state() != QProcess::NotRunning && !giveUp.hasExpired()) {
        process.waitForFinished(5);
        QCoreApplication::processEvents();
    }
    // A fatal assertion in a helper returns from the helper only. The calling test goes on, and
    // its own wait for the click's effect has to catch the rest.
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QCoreApplication::processEvents();
}

// The version equals the one the fixture sets for the application, and the overlay test expects
// this entry in its what's-new card, so the two have to change together.
const QList<ReleaseNote> onboardingTestNotes{
    {QStringLiteral("0.1.2"),
     QStringLiteral("Newer"),
     {QStringLiteral("One point"), QStringLiteral("Two points")}},
};

// Onboarding views over preferences and a shortcut store of their own, in a window on the test's X
// server, running as version 0.1.2.
class OnboardingDisplayTest : public ::testing::Test {
protected:
    // The application version is global to the process. It is read here before the body overwrites
    // it, and the destructor puts it back for the tests that follow.
    OnboardingDisplayTest() : m_oldVersion(QCoreApplication::applicationVersion()) {
        // GoogleTest builds a new fixture for each test, so the static counter gives the first one
        // onboarding-display-1.conf, the next onboarding-display-2.conf and so on, and no test
        // starts with settings written by another.
        static int count = 0;
        preferences = std::make_unique<Preferences>(
            testScratchFolder() + QStringLiteral("/onboarding-display-%1.conf").arg(++count));
        registry = std::make_unique<ShortcutRegistry>(*preferences, hotKeys);
        shortcuts = std::make_unique<ShortcutStore>(*registry);
        tips = std::make_unique<FirstUseTips>(*preferences);
        state = std::make_unique<OnboardingState>(*preferences, onboardingTestNotes);
        QCoreApplication::setApplicationVersion(QStringLiteral("0.1.2"));
        window.resize(900, 640);
    }
    ~OnboardingDisplayTest() override { QCoreApplication::setApplicationVersion(m_oldVersion); }

    // Clicks are aimed at screen positions, so the window must be exposed before one is sent.
    // Tests create their child widgets before this call, because Qt shows existing children along
    // with their parent but leaves later ones hidden until they are shown themselves.
    void showWindow() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, stateBoundMs));
    }

    // Members are destroyed in reverse order, so this order matters: the window goes first and
    // deletes the cards and bars that the tests create with new, while the store, tips and state
    // they were given still exist. Each object in the list likewise comes after the ones it is
    // built from.
    HotKeyRegistryFake hotKeys;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<ShortcutRegistry> registry;
    std::unique_ptr<ShortcutStore> shortcuts;
    std::unique_ptr<FirstUseTips> tips;
    std::unique_ptr<OnboardingState> state;
    QWidget window;

private:
    QString m_oldVersion;
};

} // namespace

TEST_F(OnboardingDisplayTest, TheWelcomeCardShowsTheBoundKeysAndRedrawsOnARebinding) {
    int opened = 0;
    int dismissed = 0;
    auto* card = new WelcomeCard(
        *shortcuts, [&] { ++opened; }, [&] { ++dismissed; }, &window);
    showWindow();
    const QList<QStringList> keys = card->shownEssentialKeys();
    ASSERT_EQ(keys.size(), 3);
    // The first row groups three tools, with the arrow's key at index 1; the other two rows hold
    // one key each. The checks after the rebinding rely on these positions.
    EXPECT_EQ(keys[0], QStringList({shortcuts->keyText(ShortcutAction::toolSelect),
                                    shortcuts->keyText(ShortcutAction::toolArrow),
                                    shortcuts->keyText(ShortcutAction::toolText)}));
    EXPECT_EQ(keys[1], QStringList{shortcuts->keyText(ShortcutAction::zoomToFit)});
    EXPECT_EQ(keys[2], QStringList{shortcuts->keyText(ShortcutAction::exportPNG)});
    EXPECT_EQ(card->caption(),
              shortcuts->keyText(ShortcutAction::showShortcuts) + QStringLiteral(" any time"));

    // The arrow takes the zoom-in key; the export key and the sheet's key are removed.
    shortcuts->setKey(ShortcutAction::toolArrow, shortcuts->currentKey(ShortcutAction::zoomIn));
    // Passing std::nullopt leaves the command without a key. The card then shows a dash in the
    // key's place, so the row still has one entry and the caption keeps its wording.
    shortcuts->setKey(ShortcutAction::exportPNG, std::nullopt);
    shortcuts->setKey(ShortcutAction::showShortcuts, std::nullopt);
    EXPECT_EQ(card->shownEssentialKeys()[0][1], shortcuts->keyText(ShortcutAction::zoomIn));
    EXPECT_EQ(card->shownEssentialKeys()[2], QStringList{QStringLiteral("\u2014")});
    EXPECT_EQ(card->caption(), QStringLiteral("\u2014 any time"));

    clickThroughX(card->seeAllButton());
    ASSERT_EVENTUALLY_EQ(opened, 1);
    EXPECT_EQ(dismissed, 0);
    // Both this button and the close button run the dismissed callback, so the count goes to 1 and
    // then 2. The callback only counts, which leaves the card in place for the next click.
    clickThroughX(card->gotItButton());
    ASSERT_EVENTUALLY_EQ(dismissed, 1);
    clickThroughX(card->closeButton());
    ASSERT_EVENTUALLY_EQ(dismissed, 2);
}

TEST_F(OnboardingDisplayTest, TheHintBarShowsTheToolsKeyOnlyWhileItHasOne) {
    auto* bar = new ToolHintBar(*shortcuts, &window);
    bar->setTool(EditorTool::arrow);
    bar->show();
    showWindow();
    EXPECT_EQ(bar->hintText(), toolHintLine(EditorTool::arrow));
    EXPECT_EQ(bar->shownKeys(), QStringList{shortcuts->keyText(ShortcutAction::toolArrow)});
    // With this attribute Qt delivers mouse events to whatever lies beneath, so the bar does not
    // block clicks on the area it covers.
    EXPECT_TRUE(bar->testAttribute(Qt::WA_TransparentForMouseEvents));

    shortcuts->setKey(ShortcutAction::toolArrow, shortcuts->currentKey(ShortcutAction::zoomIn));
    EXPECT_EQ(bar->shownKeys(), QStringList{shortcuts->keyText(ShortcutAction::zoomIn)});
    shortcuts->setKey(ShortcutAction::toolArrow, std::nullopt);
    // Unlike the welcome card, the bar shows no dash for a missing key: the list is simply empty.
    EXPECT_TRUE(bar->shownKeys().isEmpty());

    bar->setTool(EditorTool::select);
    EXPECT_EQ(bar->hintText(), editorToolHint(EditorTool::select));
}

TEST_F(OnboardingDisplayTest, AnOpenTipGoesAtOnceWhenTheSettingsSwitchTurnsTipsOffAndComesBackOnAReset) {
    auto* bar = new TipBar(*tips, &window);
    bar->setTool(EditorTool::arrow);
    bar->setPresent(true);
    showWindow();
    ASSERT_EVENTUALLY(bar->isVisible());
    EXPECT_EQ(bar->tip(), ToolTip::tipForTool(EditorTool::arrow));

    // The switch writes the key and nothing else.
    preferences->setValue(OnboardingKeys::tipsEnabled, false);
    // The tip must be gone as soon as the setting is written, whereas the bar's hiding may take a
    // moment and is awaited.
    EXPECT_FALSE(bar->tip());
    ASSERT_EVENTUALLY(bar->isHidden());

    // The reset also turns tips on again, and the bar must pick up the arrow's tip without another
    // setTool or setPresent call.
    tips->resetAll();
    ASSERT_EVENTUALLY(bar->isVisible());
    EXPECT_EQ(bar->tip(), ToolTip::tipForTool(EditorTool::arrow));

    // An absent bar stays hidden whatever its tip; it looks again when it comes back.
    bar->setPresent(false);
    ASSERT_EVENTUALLY(bar->isHidden());
    bar->setTool(EditorTool::line);
    bar->setPresent(true);
    ASSERT_EVENTUALLY(bar->isVisible());
    EXPECT_EQ(bar->tip(), ToolTip::tipForTool(EditorTool::line));
}

// In a bar narrower than its one-line width the tip wraps onto more lines, clear of its buttons.
TEST_F(OnboardingDisplayTest, ANarrowTipBarWrapsItsTextClearOfItsButtons) {
    auto* bar = new TipBar(*tips, &window);
    bar->setTool(EditorTool::arrow);
    bar->setPresent(true);
    showWindow();
    ASSERT_EVENTUALLY(bar->isVisible());
    // The size hint gives the width at which the tip fits on one line. The loop lays the bar out
    // at that width first and at 380 second, so heights[0] is the wide case and heights[1] the
    // narrow one.
    const int wide = bar->sizeHint().width();
    QList<int> heights;
    for (const int width : {wide, 380}) {
        ASSERT_TRUE(bar->hasHeightForWidth());
        bar->setGeometry(0, 0, width, bar->heightForWidth(width));
        // Delivers pending layout requests now, so that the geometry read below belongs to the new
        // width and not to the previous pass.
        QCoreApplication::sendPostedEvents();
        QLabel* message = nullptr;
        // The label is recognised by its text, which needs a current tip: bar->tip() is
        // dereferenced here and must not be empty.
        for (QLabel* label : bar->findChildren<QLabel*>()) {
            if (label->text() == bar->tip()->message) {
                message = label;
            }
        }
        ASSERT_TRUE(message);
        EXPECT_LE(message->geometry().right(), bar->turnOffButton()->geometry().left()) << width;
        // A label lower than its own heightForWidth would cut off its last lines.
        EXPECT_GE(message->height(), message->heightForWidth(message->width()))
            << width << ": all of it shows";
        heights.append(message->height());
    }
    EXPECT_GT(heights[1], heights[0]) << "more lines in the narrow bar";
}

TEST_F(OnboardingDisplayTest, GotItDismissesOneTipForGoodAndDontShowTipsTurnsThemAllOff) {
    auto* bar = new TipBar(*tips, &window);
    bar->setTool(EditorTool::rectangle);
    bar->setPresent(true);
    showWindow();
    ASSERT_EVENTUALLY(bar->isVisible());
    clickThroughX(bar->closeButton());
    ASSERT_EVENTUALLY(bar->isHidden());
    // Closing records only this tip's identifier. Tips as a whole stay on, which is why the
    // ellipse tip can still appear below.
    EXPECT_TRUE(tips->seenIDs().contains(QStringLiteral("rectangle.square")));
    EXPECT_TRUE(tips->tipsEnabled());

    bar->setTool(EditorTool::ellipse);
    ASSERT_EVENTUALLY(bar->isVisible());
    clickThroughX(bar->turnOffButton());
    ASSERT_EVENTUALLY(bar->isHidden());
    EXPECT_FALSE(tips->tipsEnabled());
    // Turning tips off also marks the tip on show as seen, in addition to clearing the general
    // switch.
    EXPECT_TRUE(tips->seenIDs().contains(QStringLiteral("ellipse.circle")));
    bar->setTool(EditorTool::blur);
    EXPECT_FALSE(bar->tip());
}

TEST_F(OnboardingDisplayTest, TheOverlaySwapsTheCardsAsTheStateChangesInTheBottomTrailingCorner) {
    auto* area = new QWidget(&window);
    area->setGeometry(0, 0, 700, 640);
    // The overlay is a local object, so it ends with the test body, before the fixture's window
    // deletes the area it refers to.
    OnboardingOverlay overlay(*area, *state, *shortcuts, {});
    showWindow();
    ASSERT_TRUE(qobject_cast<WelcomeCard*>(overlay.card()));
    // The panel's rectangle is relative to the card, so the card's position is added to get area
    // coordinates. QRect::right() is left + width - 1, hence the + 1: the edges lie at 700 - 18 =
    // 682 and 640 - 62 = 578.
    const QRect panel = overlay.card()->panelRect().translated(overlay.card()->pos());
    EXPECT_EQ(panel.right() + 1, 700 - 18);
    EXPECT_EQ(panel.bottom() + 1, 640 - 62);

    // An older last-seen version makes the 0.1.2 note due, but the welcome card keeps its place
    // until it is dismissed; only then does the overlay swap in the other card.
    preferences->setValue(OnboardingKeys::whatsNewLastSeen, QStringLiteral("0.1.1"));
    EXPECT_TRUE(qobject_cast<WelcomeCard*>(overlay.card()));
    clickThroughX(static_cast<WelcomeCard*>(overlay.card())->gotItButton());
    ASSERT_EVENTUALLY(qobject_cast<WhatsNewCard*>(overlay.card()));
    EXPECT_EQ(static_cast<WhatsNewCard*>(overlay.card())->note(), onboardingTestNotes[0]);
    EXPECT_EQ(overlay.card()->titleLabel()->text(), QStringLiteral("What's new in 0.1.2"));

    // The area grows: the card keeps its corner.
    area->resize(800, 600);
    // Read with no wait after the resize, so the card must have moved within it. The edges are now
    // at 782 and 538.
    const QRect moved = overlay.card()->panelRect().translated(overlay.card()->pos());
    EXPECT_EQ(moved.right() + 1, 800 - 18);
    EXPECT_EQ(moved.bottom() + 1, 600 - 62);

    clickThroughX(static_cast<WhatsNewCard*>(overlay.card())->gotItButton());
    ASSERT_EVENTUALLY(overlay.card() == nullptr);
    // Dismissing the note stores the running version, replacing the 0.1.1 set above.
    EXPECT_EQ(preferences->stringValue(OnboardingKeys::whatsNewLastSeen), QStringLiteral("0.1.2"));
}

TEST_F(OnboardingDisplayTest, TheBarsFollowTheToolTheSelectionTypingAndTheHintSwitch) {
    CanvasDocument document;
    auto* tipBar = new TipBar(*tips, &window);
    auto* hintBar = new ToolHintBar(*shortcuts, &window);
    OnboardingBars bars(document, *state, *tipBar, *hintBar);
    showWindow();
    EXPECT_TRUE(tipBar->isHidden());
    EXPECT_TRUE(hintBar->isHidden());

    document.setTool(EditorTool::counter);
    ASSERT_EVENTUALLY(hintBar->isVisible() && tipBar->isVisible());
    EXPECT_EQ(hintBar->tool(), EditorTool::counter);
    EXPECT_EQ(tipBar->tip(), ToolTip::tipForTool(EditorTool::counter));

    // The switch governs the hint bar alone: the tip bar stays, and the hint returns for the same
    // tool once it is on again.
    preferences->setValue(OnboardingKeys::showToolHints, false);
    ASSERT_EVENTUALLY(hintBar->isHidden());
    EXPECT_TRUE(tipBar->isVisible());
    preferences->setValue(OnboardingKeys::showToolHints, true);
    ASSERT_EVENTUALLY(hintBar->isVisible());

    // With a step marker selected, the step tool's first click only deselects: the hint says so
    // until nothing is selected.
    const QUuid step = document.addStep(QPointF(100, 100), true);
    document.setTool(EditorTool::counter);
    ASSERT_EVENTUALLY(hintBar->hintText() == toolHintLine(EditorTool::counter, true));
    EXPECT_TRUE(hintBar->hintText().startsWith(QStringLiteral("The first click only deselects")));
    document.setSelectedIDs({});
    ASSERT_EVENTUALLY(hintBar->hintText() == toolHintLine(EditorTool::counter));
    // The same selection under the arrow tool gives the plain hint, so the wording about
    // deselecting must not carry over from the counter tool.
    document.setSelectedIDs({step});
    document.setTool(EditorTool::arrow);
    ASSERT_EVENTUALLY(hintBar->tool() == EditorTool::arrow);
    EXPECT_EQ(hintBar->hintText(), toolHintLine(EditorTool::arrow));

    // The draw tool has no tip; select with nothing selected has no bars at all.
    document.setSelectedIDs({});
    document.setTool(EditorTool::draw);
    ASSERT_EVENTUALLY(tipBar->isHidden());
    EXPECT_TRUE(hintBar->isVisible());
    document.setTool(EditorTool::select);
    ASSERT_EVENTUALLY(hintBar->isHidden());
    EXPECT_TRUE(tipBar->isHidden());
}

TEST_F(OnboardingDisplayTest, TheKeyboardReachesTheTipBarsButtons) {
    auto* bar = new TipBar(*tips, &window);
    bar->setTool(EditorTool::rectangle);
    bar->setPresent(true);
    showWindow();
    ASSERT_EVENTUALLY(bar->isVisible());
    // QApplication::focusWidget() is null while no window of the program is active, so the key
    // presses below need an active window first.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, stateBoundMs));
    const auto focusedName = [] {
        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        return focused ? focused->text(QAccessible::Name) : QStringLiteral("(nothing focused)");
    };
    // Tab goes round the window's controls: both buttons are on the way, by their names.
    QSet<QString> reached;
    // Three presses cover two buttons wherever the focus starts, and the set drops repeats.
    // Comparing the whole set also fails the test if Tab stops at anything else.
    for (int presses = 0; presses < 3; ++presses) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
        reached.insert(focusedName());
    }
    EXPECT_EQ(reached, (QSet<QString>{QStringLiteral("Don't show tips"), QStringLiteral("Dismiss tip")}));
    // The focus may have ended on either button, so Tab goes on until it reaches the close button,
    // for two presses at most.
    for (int presses = 0; presses < 2 && QApplication::focusWidget() != bar->closeButton(); ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), bar->closeButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EVENTUALLY(bar->isHidden());
    EXPECT_TRUE(tips->seenIDs().contains(QStringLiteral("rectangle.square")));
    EXPECT_TRUE(tips->tipsEnabled());
}
