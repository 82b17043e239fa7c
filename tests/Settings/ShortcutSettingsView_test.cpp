/*
 * Drives the shortcut tab, the reference sheet, its window and a single key recorder over a fake
 * hot-key registry, and reads back their rows, labels, focus and opacity. The fixture chains
 * preferences, registry and store, and the widgets are built on top of that chain. Changes go in
 * through the store or simulated input; refreshNow then brings the tab's list up to date, and rows
 * are looked up after it, since a rebuild can replace them. The desktop's own keys come from a
 * function handed to the tab, and its answer arrives later, so tests that depend on it wait first.
 */
#include "Platform/HotKeyRegistryFake.h"
#include "Platform/Preferences.h"
#include "Settings/MacKey.h"
#include "Settings/Widgets/KeyRecorderButton.h"
#include "Settings/Widgets/ShortcutGlyphs.h"
#include "Settings/Widgets/ShortcutRecorderRow.h"
#include "Settings/Widgets/ShortcutSearchField.h"
#include "Settings/Widgets/ShortcutSettingsView.h"
#include "Settings/Widgets/ShortcutsView.h"
#include "Settings/Widgets/ShortcutsWindow.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Commands are rebound onto this chord to meet the desktop's binding below. A clash shows only if
// the two spellings, macKey(37) with Meta here and '<Super>l' there, come out as the same key.
const KeyShortcut metaL = macKey(37, Qt::MetaModifier);

// GNOME's settings with Meta+L locking the screen.
SystemShortcutSettings lockScreenOnMetaL() {
    // One line in the shape of schema, key and list of chords, as gsettings prints them. The clash
    // text expected further down, "Lock the screen" on Meta+L, has to be derived from this line
    // alone.
    return {QStringLiteral("GNOME"),
            {QStringLiteral("org.gnome.settings-daemon.plugins.media-keys screensaver ['<Super>l']")},
            {},
            {}};
}

// A desktop with a name and no bindings: no warning can come from it, so a test sees the state of
// the application's own keys alone.
SystemShortcutSettings nothingBound() {
    return {QStringLiteral("GNOME"), {}, {}, {}};
}

// Gives each test its own preferences and the chain up to the store. The order of the members
// matters: registry is built from preferences and hotKeys, and store from registry, so each must
// be declared after what it uses. Destruction runs the other way, with store going first.
class ShortcutViewsTest : public ::testing::Test {
protected:
    // The counter is raised before it is used, so the first test writes views-1.conf and the
    // second views-2.conf. Without it, bindings saved by one test would be the starting state of
    // the next in the same process.
    ShortcutViewsTest()
        : preferences(testScratchFolder() + QStringLiteral("/views-%1.conf").arg(++count)),
          registry(preferences, hotKeys), store(registry) {}

    // Keeps the order of the rows, so comparing the result with a list checks both which commands
    // a search lets through and how they are arranged.
    QList<ShortcutAction> rowActions(const ShortcutSettingsView& view) {
        QList<ShortcutAction> list;
        for (const ShortcutRecorderRow* row : view.rows()) {
            list.append(row->action());
        }
        return list;
    }

    static inline int count = 0;
    HotKeyRegistryFake hotKeys;
    Preferences preferences;
    ShortcutRegistry registry;
    ShortcutStore store;
};

} // namespace

// Walks one view through its states in sequence: untouched, searched, without a match, folded,
// opened, rebound and restored. Each stage starts from what the one before left behind, so a stage
// cannot be moved or dropped without checking those after it.
TEST_F(ShortcutViewsTest, TheTabListsEveryCommandAndFollowsTheSearchTheFoldsAndTheStore) {
    ShortcutSettingsView view(store, lockScreenOnMetaL);
    view.resize(560, 700);
    view.show();
    // The desktop's keys are read in the background and the list is built anew when they arrive.
    // Waiting here keeps that rebuild from falling between the checks below.
    ASSERT_EVENTUALLY(view.hasSystemShortcuts());
    EXPECT_EQ(view.rows().size(), shortcutActionCount);
    EXPECT_TRUE(view.bannerTexts().isEmpty());
    EXPECT_FALSE(view.restoreDefaultsButton().isEnabled());
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("notOnThisList")), nullptr);

    view.searchField().setText(QStringLiteral("zoom"));
    view.refreshNow();
    EXPECT_EQ(rowActions(view),
              (QList{ShortcutAction::zoomToFit, ShortcutAction::zoomIn, ShortcutAction::zoomOut}));
    // During a search the matching rows are shown whatever is folded, so folding is switched off,
    // and the note that closes the full list goes away with the other rows.
    EXPECT_FALSE(view.foldAllButton().isEnabled());
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("notOnThisList")), nullptr);

    // The leading blank is deliberate: the message must quote the query exactly as typed, blank
    // included.
    view.searchField().setText(QStringLiteral(" Qwerty"));
    view.refreshNow();
    const QLabel* none = view.findChild<QLabel*>(QStringLiteral("noMatch"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("No shortcut matches \u201C Qwerty\u201D."));

    view.searchField().setText(QString());
    view.refreshNow();
    QTest::mouseClick(&view.foldAllButton(), Qt::LeftButton);
    view.refreshNow();
    EXPECT_TRUE(view.rows().isEmpty());
    EXPECT_EQ(view.foldAllButton().text(), QStringLiteral("Expand all"));
    // The badge stays on the folded Capture header.
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("anyAppBadge")), nullptr);

    QTest::mouseClick(&view.foldAllButton(), Qt::LeftButton);
    view.refreshNow();
    EXPECT_EQ(view.rows().size(), shortcutActionCount);
    // Sets up two different troubles at once. Zoom out takes the key of Zoom in, a collision
    // inside the application, while toggleLock takes Meta+L, a collision with the desktop. The
    // first belongs in the banner, the second in the row's own clash label.
    store.setKey(ShortcutAction::zoomOut, store.currentKey(ShortcutAction::zoomIn));
    store.setKey(ShortcutAction::toggleLock, metaL);
    view.refreshNow();
    // QList::value gives an empty string when there is no banner, so a missing one fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(view.bannerTexts().value(0), QStringLiteral("Two commands share a key"));
    EXPECT_TRUE(view.restoreDefaultsButton().isEnabled());
    // Row and label are asserted one after the other because both lookups can give null, and the
    // text check below dereferences them.
    ASSERT_NE(view.row(ShortcutAction::toggleLock), nullptr);
    ASSERT_NE(view.row(ShortcutAction::toggleLock)->clashLabel(), nullptr);
    EXPECT_EQ(
        view.row(ShortcutAction::toggleLock)->clashLabel()->text(),
        QStringLiteral("GNOME uses Meta+L for \u201CLock the screen\u201D, and the desktop wins. Record a "
                       "different chord, or turn that one off in Settings \u203A Keyboard \u203A View and "
                       "Customise Shortcuts."));
    // Zoom in shares its key with Zoom out, yet has no clash label, since that label speaks only
    // of the desktop. It has no reset button either, as its own key is still the default; only
    // Zoom out was moved.
    EXPECT_EQ(view.row(ShortcutAction::zoomIn)->clashLabel(), nullptr);
    ASSERT_NE(view.row(ShortcutAction::zoomOut)->resetButton(), nullptr);
    EXPECT_EQ(view.row(ShortcutAction::zoomOut)->resetButton()->toolTip(),
              QStringLiteral("Back to the default (") +
                  displayText(*shortcutName(ShortcutAction::zoomOut).defaultKey) + QLatin1Char(')'));
    EXPECT_EQ(view.row(ShortcutAction::zoomIn)->resetButton(), nullptr);

    // One click has to undo both rebindings: the banner goes because the shared key is gone, and
    // the store no longer counts any command as customised.
    QTest::mouseClick(&view.restoreDefaultsButton(), Qt::LeftButton);
    view.refreshNow();
    EXPECT_TRUE(view.bannerTexts().isEmpty());
    EXPECT_FALSE(store.hasCustomShortcuts());
}

// Reading the desktop's keys may take seconds (gsettings once per shortcut of the user's own, or
// dconf hung): the tab shows and works meanwhile, and its rows follow the answer. Coming to the
// front again meanwhile reads once more afterwards, never two at once.
TEST_F(ShortcutViewsTest, ASlowReadingOfTheDesktopsKeysHoldsNothingAndTheRowsFollowItsAnswer) {
    // Bound before the view exists, so the clash is already there to be found and only the
    // desktop's answer is lacking.
    store.setKey(ShortcutAction::toggleLock, metaL);
    // The gate and the counters are shared pointers captured by value, because the reading runs on
    // another thread and may still touch them after the test's own variables are gone.
    auto gate = std::make_shared<QSemaphore>();
    auto reads = std::make_shared<std::atomic<int>>(0);
    auto atOnce = std::make_shared<std::atomic<int>>(0);
    auto mostAtOnce = std::make_shared<std::atomic<int>>(0);
    ShortcutSettingsView view(store, [=] {
        // Counts the readings begun and those now running, and keeps the highest number seen
        // running together. Two overlapping readings would raise atOnce to 2, and mostAtOnce would
        // stay at 2 after both had ended.
        ++*reads;
        *mostAtOnce = std::max(mostAtOnce->load(), ++*atOnce);
        gate->tryAcquire(1, 30000); // had the GUI thread read, showing the tab would wait this long
        --*atOnce;
        // The count of running readings is lowered before the answer is returned, so atOnce at 0
        // says that no reading is still waiting at the gate.
        return lockScreenOnMetaL();
    });
    view.resize(560, 700);
    view.show();
    // A hand-made activation stands for the window coming to the front while the first reading is
    // held at the gate. It asks for another reading, which has to wait for the first.
    QEvent activated(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&view, &activated);
    view.refreshNow();
    // The rows are there and usable although no answer has come; the Meta+L warning is absent only
    // because the desktop's side is still unknown.
    EXPECT_FALSE(view.hasSystemShortcuts());
    ASSERT_NE(view.row(ShortcutAction::toggleLock), nullptr);
    EXPECT_EQ(view.row(ShortcutAction::toggleLock)->clashLabel(), nullptr);

    gate->release(1000); // every reading from now on answers at once
    ASSERT_EVENTUALLY(view.row(ShortcutAction::toggleLock)->clashLabel() != nullptr);
    // Waits for the second reading to have begun and for none to be running before the peak is
    // read. Checked any earlier, a peak of 1 could merely mean that the second had not started.
    ASSERT_EVENTUALLY(reads->load() >= 2 && atOnce->load() == 0);
    EXPECT_EQ(mostAtOnce->load(), 1);
}

TEST_F(ShortcutViewsTest, ACaptureKeyAnotherProgramHoldsSaysSoInItsRow) {
    // The key is marked as held elsewhere before it is bound, so the attempt to take it, made when
    // the binding changes, already meets the other holder.
    hotKeys.setTakenByAnotherProgram(macKey(21, Qt::MetaModifier | Qt::ShiftModifier));
    store.setKey(ShortcutAction::captureArea, macKey(21, Qt::MetaModifier | Qt::ShiftModifier));
    ShortcutSettingsView view(store, nothingBound);
    const QLabel* status = view.row(ShortcutAction::captureArea)->hotKeyLabel();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Another program holds this key")));
    // captureWindow keeps its default key, which nobody else holds, so its row has nothing to
    // report.
    EXPECT_EQ(view.row(ShortcutAction::captureWindow)->hotKeyLabel(), nullptr);
}

// Follows one recorder through a refused key, an accepted key, being hidden mid-recording and
// being cleared. Whenever a recording ends, by whatever path, the system-wide keys must be running
// again; a path that forgot this would leave the capture keys dead.
TEST_F(ShortcutViewsTest, WhileAKeyIsRecordedNoShortcutOfTheWindowFires) {
    QWidget window;
    int fired = 0;
    // The action and the recorder are children of window, which deletes them at the end of the
    // test, before the fixture's registry goes.
    auto* menuKey = new QAction(&window);
    menuKey->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Q));
    // Application-wide context is the hardest case for the recorder: such a shortcut is not tied
    // to the widget that has the focus, so the recorder itself must keep the key from it.
    menuKey->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(menuKey, &QAction::triggered, [&] { ++fired; });
    window.addAction(menuKey);
    auto* recorder = new KeyRecorderButton(registry, shortcutName(ShortcutAction::toolArrow),
                                           KeyRecorderKind::bareKey, &window);
    window.show();
    QApplication::setActiveWindow(&window);
    recorder->keyButton().setFocus();

    // Shows first that the shortcut does fire from the recorder's button when nothing is being
    // recorded. Without this, the unchanged count later on would prove nothing.
    QTest::keyClick(&recorder->keyButton(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(fired, 1);

    QTest::mouseClick(&recorder->keyButton(), Qt::LeftButton);
    ASSERT_TRUE(recorder->recording().isRecording());
    EXPECT_TRUE(hotKeys.isPaused());
    // The key goes to the recorder, not to the window's shortcut (a simulated key has no physical
    // key, so the recorder refuses it).
    QTest::keyClick(&recorder->keyButton(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(recorder->recording().isRejected());
    EXPECT_FALSE(hotKeys.isPaused());

    QTest::mouseClick(&recorder->keyButton(), Qt::LeftButton);
    ASSERT_TRUE(recorder->recording().isRecording());
    // Built by hand because the recorder needs the physical key, which travels as the native scan
    // code, here that of macKey(12). The stored shortcut is made of that code and Alt, and shows
    // as Alt+Q.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::AltModifier, macKey(12).keyCode, 0, 0);
    QApplication::sendEvent(&recorder->keyButton(), &press);
    EXPECT_FALSE(recorder->recording().isRecording());
    EXPECT_FALSE(hotKeys.isPaused());
    EXPECT_EQ(store.currentKey(ShortcutAction::toolArrow), macKey(12, Qt::AltModifier));
    EXPECT_EQ(recorder->recording().labelText(), QStringLiteral("Alt+Q"));

    // A recorder leaving the screen ends its recording and wakes the system-wide keys.
    QTest::mouseClick(&recorder->keyButton(), Qt::LeftButton);
    ASSERT_TRUE(hotKeys.isPaused());
    recorder->hide();
    EXPECT_FALSE(recorder->recording().isRecording());
    EXPECT_FALSE(hotKeys.isPaused());

    // Hiding ended the recording but kept the binding, so the recorder must be visible again
    // before its clear button can be clicked.
    recorder->show();
    QTest::mouseClick(&recorder->clearButton(), Qt::LeftButton);
    // Clearing leaves the command with no key instead of going back to its default, and the clear
    // button hides because nothing is left to clear.
    EXPECT_FALSE(store.currentKey(ShortcutAction::toolArrow).has_value());
    EXPECT_FALSE(recorder->clearButton().isVisible());
    EXPECT_EQ(recorder->recording().labelText(), QStringLiteral("Record"));
}

TEST_F(ShortcutViewsTest, TheReferenceSheetFillsItsGridRowByRowAndSaysWhenNothingMatches) {
    // The first argument is the number of columns, and cellOf answers with the row as x and the
    // column as y. Among two columns the third section, File, has index 2 and lands in row 2 / 2 =
    // 1, column 2 % 2 = 0.
    ShortcutsView two(2, store, ShortcutBindings(preferences));
    EXPECT_EQ(two.sectionTitles().size(), 8);
    EXPECT_EQ(two.cellOf(QStringLiteral("Capture")), QPoint(0, 0));
    EXPECT_EQ(two.cellOf(QStringLiteral("Tools")), QPoint(0, 1));
    EXPECT_EQ(two.cellOf(QStringLiteral("File")), QPoint(1, 0));

    // A query of blanks alone counts as no query, so all eight sections stay. The message for a
    // real query still quotes the blanks around it.
    two.searchField().setText(QStringLiteral("   "));
    EXPECT_EQ(two.sectionTitles().size(), 8);
    two.searchField().setText(QStringLiteral("  Zebra "));
    EXPECT_TRUE(two.showsEmptyState());
    EXPECT_EQ(two.findChild<QLabel*>(QStringLiteral("noMatch"))->text(),
              QStringLiteral("No shortcut matches \u201C  Zebra \u201D."));
    two.searchField().setText(QString());
    EXPECT_FALSE(two.showsEmptyState());

    // Zero columns is treated as one: Tools, the second section, goes below Capture to row 1,
    // column 0, with no division by zero.
    ShortcutsView none(0, store, ShortcutBindings(preferences));
    EXPECT_EQ(none.cellOf(QStringLiteral("Tools")), QPoint(1, 0));

    // A rebinding shows at once, with the query kept.
    const KeyShortcut metaF9(75, Qt::MetaModifier);
    // The query is the text of a key that no command has yet, so the sheet starts out empty.
    // Binding Zoom in to it must bring up the View section without the query being typed again.
    two.searchField().setText(displayText(metaF9));
    EXPECT_TRUE(two.showsEmptyState());
    store.setKey(ShortcutAction::zoomIn, metaF9);
    EXPECT_EQ(two.query(), displayText(metaF9));
    EXPECT_EQ(two.sectionTitles(), QStringList{QStringLiteral("View")});
}

TEST_F(ShortcutViewsTest, TheDesktopsWarningFadesInAndOutWithTheKeyUnlessMotionIsReduced) {
    // A line without an opacity effect is drawn at full strength, hence 1.0. The effect sits on
    // the line around the label, which is why callers pass the label's parent.
    const auto opacity = [](const QWidget* line) {
        const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(line->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        // Set before the view is built, so that the standing warning and the later ones are all
        // made under the same setting.
        qputenv("VISTROLA_REDUCE_MOTION", reduced ? "1" : "0");
        // This clash exists before the view does. It serves as the control: it must stand at full
        // opacity from the start and not fade again when another row gains a warning.
        store.setKey(ShortcutAction::duplicate, metaL);
        ShortcutSettingsView view(store, lockScreenOnMetaL);
        view.resize(560, 700);
        view.show();
        ASSERT_EVENTUALLY(view.hasSystemShortcuts());
        view.refreshNow();
        // What the tab shows when it opens is there at once.
        const QLabel* standing = view.row(ShortcutAction::duplicate)->clashLabel();
        ASSERT_NE(standing, nullptr);
        EXPECT_EQ(opacity(standing->parentWidget()), 1.0);

        store.setKey(ShortcutAction::toggleLock, metaL);
        view.refreshNow();
        const QLabel* label = view.row(ShortcutAction::toggleLock)->clashLabel();
        ASSERT_NE(label, nullptr);
        const QWidget* line = label->parentWidget();
        EXPECT_TRUE(line->isVisible());
        // One comparison covers both passes. With full motion the line has only just begun to fade
        // in and must be below 0.5; with reduced motion it must not be. It is read right after the
        // refresh, before the event loop can move the animation on.
        EXPECT_EQ(opacity(line) < 0.5, !reduced) << "a new warning fades in";
        EXPECT_EQ(opacity(view.row(ShortcutAction::duplicate)->clashLabel()->parentWidget()), 1.0)
            << "an unchanged warning stands";
        // Coming to the front may rebuild the list meanwhile (the desktop's keys are read again): the
        // row is looked up anew.
        ASSERT_EVENTUALLY(opacity(view.row(ShortcutAction::toggleLock)->clashLabel()->parentWidget()) == 1.0);

        store.setKey(ShortcutAction::toggleLock, std::nullopt);
        view.refreshNow();
        const ShortcutRecorderRow* row = view.row(ShortcutAction::toggleLock);
        // The row drops its clash label at once. What still fades is a separate line, reached
        // through fadingClashLine, so code asking for the current clash never gets one that is
        // already gone.
        EXPECT_EQ(row->clashLabel(), nullptr);
        const auto fadingOut = [&view] {
            const QWidget* fading = view.row(ShortcutAction::toggleLock)->fadingClashLine();
            return fading != nullptr && fading->isVisible();
        };
        EXPECT_EQ(fadingOut(), !reduced) << "a gone warning fades out";
        ASSERT_EVENTUALLY(!fadingOut());
        // The store is shared by both passes, so the bindings are put back; otherwise the second
        // pass would begin with the first one's state.
        store.resetAllShortcuts();
    }
    // The environment belongs to the whole process, so the variable is removed lest later tests
    // inherit the reduced motion of the last pass.
    qunsetenv("VISTROLA_REDUCE_MOTION");
}

TEST_F(ShortcutViewsTest, EverySectionHeadingShowsASymbolOfItsOwn) {
    // A set drops duplicates, so its size equals the number of groups only if no two groups share
    // a glyph.
    QSet<int> glyphs;
    for (const ShortcutGroup group : allShortcutGroups()) {
        const std::optional<ShortcutGlyph> glyph = shortcutGlyphForSymbol(symbol(group));
        ASSERT_TRUE(glyph.has_value()) << symbol(group).toStdString();
        glyphs.insert(int(*glyph));
    }
    EXPECT_EQ(glyphs.size(), shortcutGroupCount);

    // The tab and the sheet build their headings separately and name them differently,
    // header.capture and card.Capture, so the symbol is looked for in both.
    ShortcutSettingsView tab(store, nothingBound);
    const QWidget* capture = tab.findChild<QWidget*>(QStringLiteral("header.capture"));
    ASSERT_NE(capture, nullptr);
    EXPECT_NE(capture->findChild<QLabel*>(QStringLiteral("sectionSymbol")), nullptr);
    ShortcutsView sheet(2, store, ShortcutBindings(preferences));
    const QWidget* card = sheet.findChild<QWidget*>(QStringLiteral("card.Capture"));
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->findChild<QLabel*>(QStringLiteral("sectionSymbol")), nullptr);
}

// Assistive tools hear each recorder's key button by its command and key (as its value and in its
// description) and can press it to record a key, and the keyboard reaches each section header, folds and
// opens it and stays on it as the list is rebuilt.
TEST_F(ShortcutViewsTest, TheKeyboardReachesEveryRecorderAndFoldsTheSections) {
    ShortcutSettingsView view(store, lockScreenOnMetaL);
    view.resize(560, 700);
    view.show();
    QApplication::setActiveWindow(&view);
    // Asks for the focused widget anew at each call, because pressing a header rebuilds the list
    // and the focus can then be on a new widget.
    const auto focused = [] { return QAccessible::queryAccessibleInterface(QApplication::focusWidget()); };

    // Leaves one recorder without a key, so the table below also covers the spoken value "No key".
    // The table pairs "Shortcut for" with the capture commands and "Key for" with a tool.
    store.setKey(ShortcutAction::captureWindow, std::nullopt);
    view.refreshNow();
    const struct {
        ShortcutAction action;
        QString name;
        QString value;
    } recorders[] = {
        {ShortcutAction::captureArea, QStringLiteral("Shortcut for ") + title(ShortcutAction::captureArea),
         displayText(*store.currentKey(ShortcutAction::captureArea))},
        {ShortcutAction::captureWindow,
         QStringLiteral("Shortcut for ") + title(ShortcutAction::captureWindow), QStringLiteral("No key")},
        {ShortcutAction::toolArrow, QStringLiteral("Key for ") + title(ShortcutAction::toolArrow),
         displayText(*store.currentKey(ShortcutAction::toolArrow))},
    };
    for (const auto& recorder : recorders) {
        view.row(recorder.action)->recorder().keyButton().setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(focused());
        EXPECT_EQ(focused()->text(QAccessible::Name), recorder.name);
        EXPECT_EQ(focused()->text(QAccessible::Value), recorder.value) << recorder.name.toStdString();
        // Screen readers on Qt's AT-SPI bridge hear the key in the description.
        EXPECT_TRUE(focused()->text(QAccessible::Description).startsWith(recorder.value))
            << focused()->text(QAccessible::Description).toStdString();
        // Its press action records a key, as a click does, and a second press ends the recording.
        KeyRecorderButton& control = view.row(recorder.action)->recorder();
        QAccessibleActionInterface* actions = focused()->actionInterface();
        ASSERT_TRUE(actions) << recorder.name.toStdString();
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(control.recording().isRecording());
        // While recording, the value read aloud is the prompt, not the key. The second press
        // cancels, so the old value must return unchanged.
        EXPECT_TRUE(focused()->text(QAccessible::Value).startsWith(QStringLiteral("Press ")));
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_FALSE(control.recording().isRecording());
        EXPECT_EQ(focused()->text(QAccessible::Value), recorder.value);
    }

    // From the search field, Tab goes on to the first section's header.
    view.searchField().field().setFocus(Qt::TabFocusReason);
    QWidget* header = nullptr;
    // The header is recognised by its object name. Ten presses are the limit, so a broken tab
    // order ends in the message below instead of an endless loop.
    for (int presses = 0; presses < 10 && !header; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        header = QApplication::focusWidget()->objectName() == QStringLiteral("header.capture")
                     ? QApplication::focusWidget()
                     : nullptr;
    }
    ASSERT_TRUE(header) << "Tab never reached the Capture header";
    EXPECT_EQ(focused()->text(QAccessible::Name), title(ShortcutGroup::capture));
    EXPECT_TRUE(focused()->state().expanded);
    ASSERT_TRUE(view.row(ShortcutAction::captureArea));

    QTest::keyClick(header, Qt::Key_Space);
    view.refreshNow();
    EXPECT_EQ(view.row(ShortcutAction::captureArea), nullptr);
    // The rebuild may have replaced the header, so the pointer found above is no longer used; from
    // here on the header is reached through the focus.
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("header.capture"));
    EXPECT_TRUE(focused()->state().collapsed);
    EXPECT_FALSE(focused()->state().expanded);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    view.refreshNow();
    EXPECT_NE(view.row(ShortcutAction::captureArea), nullptr);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("header.capture"));
    EXPECT_TRUE(focused()->state().expanded);

    // The press of assistive tools folds it too.
    ASSERT_TRUE(focused()->actionInterface());
    focused()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    view.refreshNow();
    EXPECT_EQ(view.row(ShortcutAction::captureArea), nullptr);
}

// The Keyboard Shortcuts window is a reference read and put away: Escape and Close close it.
TEST_F(ShortcutViewsTest, TheShortcutsWindowClosesWithEscapeAndClose) {
    ShortcutsWindow window(store, ShortcutBindings(preferences));
    // The same window is presented twice, once for each key, so closing must leave it able to open
    // again. Waiting until it is active matters because the key press is meant for the active
    // window.
    for (const QKeyCombination key : {Qt::ControlModifier | Qt::Key_W, QKeyCombination(Qt::Key_Escape)}) {
        window.present();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, stateBoundMs));
        QTest::keyClick(&window, key.key(), key.keyboardModifiers());
        EXPECT_FALSE(window.isVisible()) << QKeySequence(key).toString().toStdString();
    }
}
