/*
 * Builds the settings window in-process over the shared preference store and checks what its
 * controls show, what they write and which captions follow. The fixture clears the store, wires a
 * hot-key fake, a scripted login entry and canned answers into one services struct, and builds the
 * window when a test first asks for it, so preferences and fakes that must hold from the start are
 * set before that. Tests then act on controls found by object name, or write to the store behind
 * the open window, and read back both sides. Conditions fixed while the tabs are built, such as a
 * missing update feed, get a second window of their own.
 */
#include "Capture/ExportFormat.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/PreferenceDefaults.h"
#include "Platform/HotKeyRegistryFake.h"
#include "Platform/LoginItem.h"
#include "Platform/Preferences.h"
#include "Platform/ScreenshotTool.h"
#include "Platform/UpdateChecker.h"
#include "Settings/ShortcutStore.h"
#include "Settings/Widgets/PreferenceControls.h"
#include "Settings/Widgets/SettingsForm.h"
#include "Settings/Widgets/SettingsServices.h"
#include "Settings/Widgets/SettingsTabs.h"
#include "Settings/Widgets/SettingsWindow.h"
#include "support/WaitingAssertions.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A login entry that refuses a change with a reason, or takes it without it sticking.
class ScriptedLoginItem : public LoginItem {
public:
    bool isEnabled() const override { return enabled; }
    std::optional<QString> setEnabled(bool wanted) override {
        // Counted before the outcome is decided, so a refused change counts as a call too.
        ++calls;
        // A set failure wins over ignoresWrites and leaves the entry as it was.
        if (failure) {
            return failure;
        }
        // With ignoresWrites the entry ends up off whatever was wanted, and the caller is still
        // told the change succeeded. Turning it on therefore gives true && !true, which is false.
        enabled = wanted && !ignoresWrites;
        return std::nullopt;
    }

    bool enabled = false;
    bool ignoresWrites = false;
    // The reason given for refusing a change; empty means changes are taken.
    std::optional<QString> failure;
    int calls = 0;
};

// The whole settings window over the shared preference store, emptied first, a shortcut store with
// a fake hot-key registry and fakes for every outside service.
class SettingsWindowTest : public ::testing::Test {
protected:
    // The store is emptied before the registry is built on it, so keys bound by an earlier test do
    // not carry over. The services point at members of this fixture and the lambdas capture it, so
    // the fixture has to outlive the window that uses them.
    SettingsWindowTest() {
        Preferences::shared().clear();
        m_registry = std::make_unique<ShortcutRegistry>(Preferences::shared(), m_hotKeys);
        m_store = std::make_unique<ShortcutStore>(*m_registry);
        services = SettingsServices::standard();
        services.shortcuts = m_store.get();
        services.document = &document;
        services.loginItem = &login;
        services.updates = &updates;
        // Reads the member when called, so a test can change trayAvailable after the constructor
        // has run, as long as it does so before the window is built.
        services.trayAvailable = [this] { return trayAvailable; };
        services.confirmReset = [this](QWidget*) {
            // Counts the question whatever the answer, so a test can tell "asked and refused" from
            // "not asked".
            ++resetQuestions;
            return confirmsReset;
        };
        services.chooseFolder = [this](QWidget*, std::function<void(std::optional<QString>)> done) {
            ++panelsOpened;
            // Answers at once, inside the call, so a test can check the outcome on the line after
            // the click. An empty answer stands for a cancelled panel.
            done(folderAnswer);
        };
        // A fixed clock makes example file names predictable: this one is written "2025-03-04 at
        // 09.05.07".
        services.now = [] { return QDateTime(QDate(2025, 3, 4), QTime(9, 5, 7)); };
        // Folder paths below this one are shown with a tilde: "/home/ada/Shots" becomes "~/Shots".
        services.homeFolder = [] { return QStringLiteral("/home/ada"); };
    }

    ~SettingsWindowTest() override {
        // The window goes first, while the stores and fakes its controls refer to still exist. The
        // format override and the preferences belong to the whole process, so they are put back
        // for the next test.
        m_window.reset();
        setWritableImageFormatsForTesting(std::nullopt);
        Preferences::shared().clear();
    }

    SettingsWindow& window() {
        // Built on first use, so a test can still change preferences, services and fakes that the
        // tabs take up while they are built. Later calls return the same window.
        if (!m_window) {
            m_window = std::make_unique<SettingsWindow>();
            addSettingsTabs(*m_window, services);
        }
        return *m_window;
    }

    template <typename Control> Control* control(const QString& name) {
        // Looks the control up by object name, which for a preference control is its key, and
        // builds the window if there is none yet. A missing control is recorded as a failure and
        // null is returned, because the ASSERT macros work only in functions that return void.
        auto* found = window().findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // The text of every caption and row label, to look for a composed caption.
    QString allText() {
        // Labels that are hidden or on a tab behind the front one are included, so finding a text
        // here shows that it was composed, not that it can be seen. Each label starts a new line,
        // so a searched text has to lie within one label.
        QStringList texts;
        for (QLabel* label : window().findChildren<QLabel*>()) {
            texts.append(label->text());
        }
        return texts.join(QLatin1Char('\n'));
    }

    ShortcutStore& shortcuts() { return *m_store; }

    SettingsServices services;
    CanvasDocument document;
    ScriptedLoginItem login;
    // Nothing listens on the loopback port 1: a check ends at once, refused.
    UpdateChecker updates{QStringLiteral("https://127.0.0.1:1/feed.json"), QStringLiteral("0.9.0")};
    bool trayAvailable = true;
    bool confirmsReset = true;
    int resetQuestions = 0;
    // What the folder panel answers; empty, as at the start, means the person cancelled.
    std::optional<QString> folderAnswer;
    int panelsOpened = 0;

    HotKeyRegistryFake& hotKeys() { return m_hotKeys; }

private:
    // Members are destroyed in reverse order, so each of these outlives the ones below that are
    // built on it: the fake, then the registry, the store and the window.
    HotKeyRegistryFake m_hotKeys;
    std::unique_ptr<ShortcutRegistry> m_registry;
    std::unique_ptr<ShortcutStore> m_store;
    std::unique_ptr<SettingsWindow> m_window;
};

// Whether a row shows on its tab, whichever tab is in front.
bool shownOnItsTab(QWidget* widget) {
    // Climbs to the form that holds the widget and asks whether it would show if that form did.
    // Plain isVisible() would be false for each tab that is not in front. A widget outside a form
    // counts as not shown.
    QWidget* page = widget;
    while (page && !qobject_cast<SettingsForm*>(page)) {
        page = page->parentWidget();
    }
    return page && widget->isVisibleTo(page);
}

// What a control shows, as one text: a switch "on"/"off", a choice its item, a slider its reading, a
// field its text.
QString shown(QWidget* control) {
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        return box->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    }
    if (auto* choice = qobject_cast<QComboBox*>(control)) {
        return choice->currentText();
    }
    if (auto* slider = qobject_cast<SettingsSlider*>(control)) {
        return slider->readout();
    }
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        return field->text();
    }
    // Matches none of the expected texts, so a control of another kind fails its comparison
    // instead of passing unnoticed.
    return QStringLiteral("?");
}

// Changes a control as a person would: flips a switch, picks the last item, moves a slider one
// step, types a number or a name.
void change(QWidget* control) {
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // Goes through click() rather than setChecked(), because Qt sends clicked() only for the
        // former.
        box->click();
    } else if (auto* choice = qobject_cast<QComboBox*>(control)) {
        const int last = choice->count() - 1;
        choice->setCurrentIndex(last);
        // Qt sends activated() only when a person picks an item, not from setCurrentIndex(), so it
        // is sent by hand.
        Q_EMIT choice->activated(last);
    } else if (auto* slider = qobject_cast<SettingsSlider*>(control)) {
        // A slider sends no change when set to the value it has. It therefore goes to its minimum,
        // or one step above if it is there already, so the value changes in either case.
        slider->slider().setValue(slider->slider().value() == slider->slider().minimum()
                                      ? slider->slider().minimum() + 1
                                      : slider->slider().minimum());
    } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
        // Selecting first makes the typed text replace the old one: a width of 1280 becomes 999
        // rather than 1280999. Return then ends the edit.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("999"));
        QTest::keyClick(field, Qt::Key_Return);
    }
}

TEST_F(SettingsWindowTest, TheWindowHasItsTabsInOrderAndTakesMore) {
    QTabWidget& tabs = window().tabs();
    ASSERT_EQ(tabs.count(), 4);
    const QStringList titles{QStringLiteral("General"), QStringLiteral("Canvas"), QStringLiteral("Capture"),
                             QStringLiteral("Export")};
    for (int index = 0; index < tabs.count(); ++index) {
        EXPECT_EQ(tabs.tabText(index), titles[index]);
        EXPECT_NE(qobject_cast<SettingsForm*>(tabs.widget(index)), nullptr);
    }
    // The four tabs above hold the indexes 0 to 3, so the added one is given 4.
    EXPECT_EQ(window().addTab(new QWidget, QStringLiteral("Shortcuts"), QStringLiteral("input-keyboard")), 4);
    EXPECT_EQ(tabs.tabText(4), QStringLiteral("Shortcuts"));
}

TEST_F(SettingsWindowTest, CloseAsAPersonPressesItClosesTheWindow) {
    for (const QKeyCombination key : {Qt::ControlModifier | Qt::Key_W, QKeyCombination(Qt::Key_Escape)}) {
        // The second round shows the same window again after Ctrl+W has closed it, so this also
        // covers reopening.
        window().present();
        // Key shortcuts are matched in the active window, so the key has to wait until the window
        // is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), stateBoundMs));
        QTest::keyClick(&window(), key.key(), key.keyboardModifiers());
        EXPECT_FALSE(window().isVisible()) << QKeySequence(key).toString().toStdString();
    }
}

// Runs in two passes over one table. The first reads each control before anything has been
// changed; the second changes one control at a time and compares the set of keys written with that
// control's own key.
TEST_F(SettingsWindowTest, EachControlShowsItsDefaultOnAFreshProfileAndWritesExactlyItsKey) {
    const struct {
        const char* key;
        const char* fresh;
    } controls[] = {
        {"vistrola.showToolHints", "on"},
        {"vistrola.tips.enabled", "on"},
        {"vistrola.showInspector", "off"},
        {"vistrola.menuBar.showStatusItem", "on"},
        {"vistrola.menuBar.hideDockIcon", "off"},
        {"vistrola.updates.automaticChecks", "off"},
        {"vistrola.default.canvasWidth", "1280"},
        {"vistrola.default.canvasHeight", "800"},
        {"vistrola.default.padding", "56 px"},
        {"vistrola.default.gap", "28 px"},
        {"vistrola.default.background", "Preset"},
        {"vistrola.capture.fitCanvas", "on"},
        {"vistrola.capture.rebalance", "on"},
        {"vistrola.capture.subjectMargin", "10%"},
        {"vistrola.capture.delay", "None"},
        {"vistrola.capture.windowShadow", "off"},
        {"vistrola.capture.hideApp", "on"},
        {"vistrola.capture.destination", "Open in the editor"},
        {"vistrola.capture.destination.area", "Same as above"},
        {"vistrola.capture.destination.window", "Same as above"},
        {"vistrola.capture.destination.screen", "Same as above"},
        {"vistrola.capture.autoCopy", "on"},
        {"vistrola.export.scale", "2\u00D7 \u2014 HiDPI"},
        {"vistrola.export.alsoCopies", "off"},
        {"vistrola.export.baseName", "Vistrola"},
        {"vistrola.export.timestamp", "on"},
        {"vistrola.export.format", "PNG"},
        {"vistrola.export.jpegQuality", "85%"},
        {"vistrola.export.folder", "Desktop"},
    };
    window();
    for (const auto& c : controls) {
        const QString key = QString::fromLatin1(c.key);
        // Looked up as a plain QWidget because the table mixes switches, choices, sliders and
        // fields; shown() and change() sort out the kind.
        auto* widget = control<QWidget>(key);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(shown(widget), QString::fromUtf8(c.fresh)) << c.key;
    }
    for (const auto& c : controls) {
        const QString key = QString::fromLatin1(c.key);
        if (key == QLatin1String("vistrola.export.folder")) {
            continue; // "Other…" opens the folder panel, which has a test of its own
        }
        // From a fresh profile each time, so one control's change does not pull on another.
        Preferences::shared().clear();
        // Created after the clear, so the signals sent for removed preferences are not taken for
        // writes of the control.
        QSignalSpy written(&Preferences::shared(), &Preferences::changed);
        change(window().findChild<QWidget*>(key));
        QSet<QString> keys;
        for (const QList<QVariant>& signal : written) {
            // The signal's first argument is the key. A set lets a control write its key more than
            // once but still catches a second key.
            keys.insert(signal.first().toString());
        }
        EXPECT_EQ(keys, QSet<QString>{key}) << c.key;
        EXPECT_TRUE(Preferences::shared().contains(key)) << c.key;
    }
}

TEST_F(SettingsWindowTest, CaptionsFollowARebindingWithoutReopening) {
    window();
    const QString before = allText();
    EXPECT_TRUE(before.contains(QStringLiteral("Ctrl+Alt+I opens it any time."))) << before.toStdString();
    for (const ShortcutAction action :
         {ShortcutAction::toggleInspector, ShortcutAction::newCanvas, ShortcutAction::captureArea,
          ShortcutAction::captureWindow, ShortcutAction::captureScreen, ShortcutAction::quickExport}) {
        shortcuts().setKey(action, std::nullopt);
    }
    const QString after = allText();
    for (const char* expected :
         {"numbers. \u2014 opens it any time.", "New canvases \u2014 and \u2014 \u2014 start",
          "\u2014, \u2014 and \u2014 fire these", "Capture Window  \u2014", "Quick Export (\u2014) writes"}) {
        EXPECT_TRUE(after.contains(QString::fromUtf8(expected))) << expected;
    }
}

TEST_F(SettingsWindowTest, ResetAsksFirstThenResetsEverySetting) {
    // Switched on before the window is built, so that a reset which wrongly turned it off would
    // show; an entry that was off from the start could not tell the difference.
    login.enabled = true;
    Preferences::shared().setValue(QStringLiteral("vistrola.export.baseName"), QStringLiteral("Report"));
    Preferences::shared().setValue(QStringLiteral("vistrola.menuBar.hideDockIcon"), true);
    auto* reset = control<QAbstractButton>(QStringLiteral("settings.general.resetAll"));

    // The refused round comes first: the question is asked once, and both the field and the stored
    // preference stay as they were.
    confirmsReset = false;
    reset->click();
    EXPECT_EQ(resetQuestions, 1);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("vistrola.export.baseName"))->text(),
              QStringLiteral("Report"));
    EXPECT_TRUE(Preferences::shared().contains(QStringLiteral("vistrola.menuBar.hideDockIcon")));

    confirmsReset = true;
    reset->click();
    EXPECT_EQ(resetQuestions, 2);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("vistrola.export.baseName"))->text(),
              QStringLiteral("Vistrola"));
    // The tray controller follows the removed tray preferences (its own test).
    EXPECT_FALSE(Preferences::shared().contains(QStringLiteral("vistrola.menuBar.hideDockIcon")));
    // The login entry is left alone, and the tab says so.
    EXPECT_EQ(login.calls, 0);
    // Still on after the confirmed reset, matching the entry, whose call count stayed at zero.
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("settings.general.launchAtLogin"))->isChecked());
    EXPECT_TRUE(allText().contains(QStringLiteral("Opening at login stays as it was")));
}

TEST_F(SettingsWindowTest, TheLoginSwitchShowsTheEntryAsItIsAndSaysWhenAChangeFailed) {
    auto* launch = control<QCheckBox>(QStringLiteral("settings.general.launchAtLogin"));
    EXPECT_FALSE(launch->isChecked());
    launch->click();
    EXPECT_TRUE(login.enabled);
    EXPECT_TRUE(launch->isChecked());

    // The fake now refuses and keeps the entry on, so the click that would switch it off has to
    // leave the switch back at on, with the reason in a caption.
    login.failure = QStringLiteral("Permission denied.");
    launch->click();
    EXPECT_TRUE(launch->isChecked());
    EXPECT_TRUE(allText().contains(QStringLiteral("Couldn\u2019t change this: Permission denied.")));

    // A write that reported success but did not stick is no success either.
    login.failure.reset();
    login.enabled = false;
    login.ignoresWrites = true;
    // The entry was changed behind the window's back, so the switch is first brought to off by
    // hand. The click then asks for on, the fake reports success with the entry still off, and the
    // switch has to return to off.
    launch->setChecked(false);
    launch->click();
    EXPECT_FALSE(launch->isChecked());
    EXPECT_TRUE(
        allText().contains(QStringLiteral("Couldn\u2019t change this: the login entry did not take")));

    // Asking for what the entry already is makes no call.
    const int calls = login.calls;
    launch->setChecked(true);
    launch->click();
    EXPECT_EQ(login.calls, calls);
}

TEST_F(SettingsWindowTest, TheWindowlessStartIsOfferedOnlyWithATray) {
    // Has to come before the first control() call, which builds the window.
    trayAvailable = false;
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("vistrola.menuBar.hideDockIcon"))->isEnabled());
}

TEST_F(SettingsWindowTest, RunningWithoutAWindowTurnsTheTrayIconOnFirst) {
    // Starts with the tray icon off, so the click below has something to turn on.
    Preferences::shared().setValue(QStringLiteral("vistrola.menuBar.showStatusItem"), false);
    auto* trayIcon = control<QCheckBox>(QStringLiteral("vistrola.menuBar.showStatusItem"));
    control<QCheckBox>(QStringLiteral("vistrola.menuBar.hideDockIcon"))->click();
    EXPECT_EQ(Preferences::shared().boolValue(QStringLiteral("vistrola.menuBar.showStatusItem")), true);
    EXPECT_TRUE(trayIcon->isChecked());
    // The tray switch is locked while running without a window is on, so the icon cannot be turned
    // off from here in that state.
    EXPECT_FALSE(trayIcon->isEnabled());
}

TEST_F(SettingsWindowTest, TheUpdatesSectionFollowsTheCheckerAndSaysWhenTheBuildHasNoFeed) {
    auto* checkNow = control<QPushButton>(QStringLiteral("settings.updates.checkNow"));
    auto* status = control<QLabel>(QStringLiteral("settings.updates.status"));
    EXPECT_EQ(status->text(), QStringLiteral("Version 0.9.0. Not checked yet."));
    EXPECT_TRUE(checkNow->isEnabled());
    checkNow->click();
    // The button is disabled as soon as the click returns and comes back once the check has ended,
    // which happens later in the event loop.
    EXPECT_FALSE(checkNow->isEnabled()) << "a second check while one runs";
    ASSERT_EVENTUALLY(checkNow->isEnabled());
    // A failed check still counts as one made: the caption moves from "Not checked yet" to "Last
    // checked".
    EXPECT_EQ(updates.result(), UpdateChecker::Result::failed);
    EXPECT_TRUE(status->text().startsWith(QLatin1String("Version 0.9.0. Last checked ")))
        << status->text().toStdString();

    // A build without a feed, or whose feed address is no https address, has one caption instead.
    for (const char* feed : {"", "http://127.0.0.1:1/feed.json"}) {
        UpdateChecker withoutFeed(QLatin1String(feed), QStringLiteral("0.9.0"), {}, [](const QString&) {});
        services.updates = &withoutFeed;
        // A second window is needed because the fixture's own was built with a checker that has a
        // feed. It is declared after the checker, so it is destroyed first.
        SettingsWindow noFeedWindow;
        addSettingsTabs(noFeedWindow, services);
        EXPECT_EQ(noFeedWindow.findChild<QPushButton*>(QStringLiteral("settings.updates.checkNow")), nullptr)
            << feed;
        EXPECT_EQ(noFeedWindow.findChild<QCheckBox*>(QStringLiteral("vistrola.updates.automaticChecks")),
                  nullptr)
            << feed;
        // Kept as a list because contains() on a list compares whole labels: the caption has to
        // match exactly, not merely occur in a longer text.
        QStringList texts;
        for (QLabel* label : noFeedWindow.findChildren<QLabel*>()) {
            texts.append(label->text());
        }
        EXPECT_TRUE(texts.contains(QStringLiteral(
            "This build has no update feed \u2014 updates are checked in the release app only.")))
            << feed;
    }
}

TEST_F(SettingsWindowTest, NamePreviewsShowTheFormatTheExportWritesAndASafeName) {
    // Stored before the window is built, so the first preview already comes from these values:
    // "../Report" is shown as "-Report", the fixed clock adds " 2025-03-04 at 09.05.07" and the
    // stored "jpeg" gives ".jpg".
    Preferences::shared().setValue(QStringLiteral("vistrola.export.baseName"), QStringLiteral("../Report"));
    Preferences::shared().setValue(QStringLiteral("vistrola.export.format"), QStringLiteral("jpeg"));
    window();
    EXPECT_TRUE(
        allText().contains(QStringLiteral("opens with \u201C-Report 2025-03-04 at 09.05.07.jpg\u201D.")))
        << allText().toStdString();
    // The second caption that quotes the name; both have to agree on it.
    EXPECT_TRUE(allText().contains(QStringLiteral("as \u201C-Report 2025-03-04 at 09.05.07.jpg\u201D.")));
    EXPECT_TRUE(shownOnItsTab(control<QWidget>(QStringLiteral("vistrola.export.jpegQuality"))));

    // Changed with the window open: the previews have to follow without a rebuild, the date drops
    // out and the quality row, which was shown for JPEG, goes away for PDF.
    Preferences::shared().setValue(QStringLiteral("vistrola.export.timestamp"), false);
    Preferences::shared().setValue(QStringLiteral("vistrola.export.format"), QStringLiteral("pdf"));
    EXPECT_TRUE(allText().contains(QStringLiteral("opens with \u201C-Report.pdf\u201D.")));
    EXPECT_TRUE(allText().contains(QStringLiteral("One page at the canvas size")));
    EXPECT_FALSE(shownOnItsTab(control<QWidget>(QStringLiteral("vistrola.export.jpegQuality"))));
}

// The example file names stay as they are while the clock runs and the tab is refreshed for
// anything but the name (another setting, a key bound elsewhere): a screen reader hears no new name
// the person did not ask for. An edit of the name shows it made at the moment of the edit.
TEST_F(SettingsWindowTest, TheExampleFileNamesChangeOnlyWithTheName) {
    int seconds = 0;
    // Each reading of the clock is one second later than the last, so a name composed again
    // without need gives itself away by a different time.
    services.now = [&seconds] { return QDateTime(QDate(2025, 3, 4), QTime(9, 5, 0)).addSecs(seconds++); };
    window();
    const QString before = allText();
    // The last digit of the seconds is left open, since it depends on how often the clock was read
    // while the window was built; this fits for up to ten readings.
    ASSERT_TRUE(before.contains(QStringLiteral("opens with \u201CVistrola 2025-03-04 at 09.05.0")));
    // These changes refresh the window but have no part in the file name, so neither example may
    // move.
    Preferences::shared().setValue(QStringLiteral("vistrola.export.scale"), 3.0);
    Preferences::shared().setValue(QStringLiteral("vistrola.default.padding"), 80.0);
    Preferences::shared().setValue(QStringLiteral("vistrola.export.alsoCopies"), true);
    shortcuts().setKey(ShortcutAction::toolArrow, std::nullopt);
    // Every quoted file name of the window.
    const QRegularExpression example(QStringLiteral("\u201C([^\u201D]*\\.png)\u201D"));
    // Collects just the quoted names, because the rest of the window's text may change with the
    // settings above.
    const auto examples = [&](const QString& text) {
        QStringList found;
        for (QRegularExpressionMatchIterator it = example.globalMatch(text); it.hasNext();) {
            found.append(it.next().captured(1));
        }
        return found;
    };
    // Guards the comparison below, which would also hold for two empty lists.
    ASSERT_EQ(examples(before).size(), 2) << before.toStdString();
    EXPECT_EQ(examples(allText()).join(QLatin1Char('|')).toStdString(),
              examples(before).join(QLatin1Char('|')).toStdString());

    // The number of readings so far is also the second the next reading gives. After two readings,
    // at 09.05.00 and 09.05.01, a name made by the edit shows 02 or later, while one kept from
    // before shows less.
    const int editedAt = seconds;
    Preferences::shared().setValue(QStringLiteral("vistrola.export.baseName"), QStringLiteral("Report"));
    const QRegularExpression edited(QStringLiteral("^Report 2025-03-04 at 09\\.05\\.(\\d\\d)\\.png$"));
    for (const QString& name : examples(allText())) {
        const QRegularExpressionMatch match = edited.match(name);
        ASSERT_TRUE(match.hasMatch()) << name.toStdString();
        EXPECT_GE(match.captured(1).toInt(), editedAt) << name.toStdString();
    }
}

TEST_F(SettingsWindowTest, AFormatThisComputerCannotWriteIsMarkedAndPngIsShownInItsPlace) {
    // Leaves WebP out of the writable formats before the window is built; the fixture's destructor
    // lifts the override.
    setWritableImageFormatsForTesting(
        QList<ExportFormat>{ExportFormat::png, ExportFormat::jpeg, ExportFormat::pdf});
    Preferences::shared().setValue(QStringLiteral("vistrola.export.timestamp"), false);
    Preferences::shared().setValue(QStringLiteral("vistrola.export.format"), QStringLiteral("webp"));
    auto* format = control<QComboBox>(QStringLiteral("vistrola.export.format"));
    EXPECT_EQ(format->currentText(), QStringLiteral("WebP \u2014 this computer can\u2019t write it"));
    // Whether a single item can be picked is kept in the standard item model a combo box uses by
    // default, so it is read from there.
    auto* model = qobject_cast<QStandardItemModel*>(format->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(format->currentIndex())->isEnabled());
    // The preview, the format's caption and the hidden quality row all follow PNG, while the
    // picker still names the stored WebP.
    EXPECT_TRUE(allText().contains(QStringLiteral("opens with \u201CVistrola.png\u201D.")));
    EXPECT_TRUE(allText().contains(QStringLiteral("Lossless, and the only one")));
    EXPECT_FALSE(shownOnItsTab(control<QWidget>(QStringLiteral("vistrola.export.jpegQuality"))));
    // Nothing rewrites the stored choice.
    EXPECT_EQ(Preferences::shared().stringValue(QStringLiteral("vistrola.export.format")),
              QStringLiteral("webp"));
}

TEST_F(SettingsWindowTest, CancellingTheFolderPanelKeepsThePreviousChoice) {
    Preferences& preferences = Preferences::shared();
    preferences.setValue(QStringLiteral("vistrola.export.folder"), QStringLiteral("downloads"));
    auto* folder = control<QComboBox>(QStringLiteral("vistrola.export.folder"));
    auto* path = control<QLabel>(QStringLiteral("settings.export.path"));
    const auto pickOther = [folder] {
        const int other = folder->findData(QStringLiteral("custom"));
        folder->setCurrentIndex(other);
        Q_EMIT folder->activated(other);
    };

    pickOther();
    EXPECT_EQ(panelsOpened, 1);
    EXPECT_EQ(preferences.stringValue(QStringLiteral("vistrola.export.folder")), QStringLiteral("downloads"));
    EXPECT_EQ(folder->currentText(), QStringLiteral("Downloads"));
    EXPECT_FALSE(shownOnItsTab(path));

    folderAnswer = QStringLiteral("/home/ada/Shots");
    pickOther();
    EXPECT_EQ(preferences.stringValue(QStringLiteral("vistrola.export.folder")), QStringLiteral("custom"));
    EXPECT_EQ(preferences.stringValue(QStringLiteral("vistrola.export.customFolder")),
              QStringLiteral("/home/ada/Shots"));
    EXPECT_EQ(path->text(), QStringLiteral("~/Shots"));
    EXPECT_TRUE(shownOnItsTab(path));

    // With a folder stored, "Other…" opens no panel; Choose… does, and a cancel keeps the folder.
    preferences.setValue(QStringLiteral("vistrola.export.folder"), QStringLiteral("pictures"));
    pickOther();
    // Still two: the stored folder was taken up again without asking.
    EXPECT_EQ(panelsOpened, 2);
    folderAnswer.reset();
    control<QAbstractButton>(QStringLiteral("settings.export.chooseFolder"))->click();
    EXPECT_EQ(panelsOpened, 3);
    EXPECT_EQ(preferences.stringValue(QStringLiteral("vistrola.export.folder")), QStringLiteral("custom"));
    EXPECT_EQ(preferences.stringValue(QStringLiteral("vistrola.export.customFolder")),
              QStringLiteral("/home/ada/Shots"));
}

TEST_F(SettingsWindowTest, TheBackgroundPickerShowsWhatANewCanvasGets) {
    // Pairs a stored value with the item the picker shows for it. Kinds the picker does not offer,
    // and a word that is no kind at all, appear as Preset.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"preset", "Preset"}, {"transparent", "None"}, {"solid", "Preset"},
                 {"saved", "Preset"},  {"image", "Preset"},     {"nonsense", "Preset"}};
    auto* background = control<QComboBox>(QStringLiteral("vistrola.default.background"));
    auto* preset = control<QWidget>(QStringLiteral("vistrola.default.backgroundPreset"));
    for (const auto& c : cases) {
        Preferences::shared().setValue(QStringLiteral("vistrola.default.background"),
                                       QString::fromLatin1(c.stored));
        EXPECT_EQ(background->currentText(), QString::fromLatin1(c.shown)) << c.stored;
        // Compared with what the program itself loads for a new canvas, so the picker and the
        // loader cannot drift apart unnoticed. The preset row has to show in just the same cases.
        const bool presetKind = loadCanvasDefaults().background == CanvasBackground::preset;
        EXPECT_EQ(presetKind, background->currentText() == QLatin1String("Preset")) << c.stored;
        EXPECT_EQ(shownOnItsTab(preset), presetKind) << c.stored;
    }
}

TEST_F(SettingsWindowTest, CanvasSizePresetsAndTheTwoCanvasButtons) {
    auto* presets = control<QPushButton>(QStringLiteral("settings.canvas.sizePresets"));
    ASSERT_NE(presets->menu(), nullptr);
    QAction* story = nullptr;
    for (QAction* action : presets->menu()->actions()) {
        // Found by the start of its text, so that a changed size fails the exact comparison below
        // with a readable message.
        if (action->text().startsWith(QStringLiteral("Story"))) {
            story = action;
        }
    }
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->text(), QStringLiteral("Story \u2014 1080 \u00D7 1920"));
    story->trigger();
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("vistrola.default.canvasWidth"))->text(),
              QStringLiteral("1080"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("vistrola.default.canvasHeight"))->text(),
              QStringLiteral("1920"));
    // The preset sets the defaults for new canvases; the open document keeps its size until Apply
    // is pressed.
    EXPECT_EQ(document.settings().size, QSizeF(1280, 800));

    control<QAbstractButton>(QStringLiteral("settings.canvas.apply"))->click();
    EXPECT_EQ(document.settings().size, QSizeF(1080, 1920));
    // A single undo brings back both width and height, so Apply has to be one step in the
    // document's history.
    document.undo();
    EXPECT_EQ(document.settings().size, QSizeF(1280, 800));

    control<QAbstractButton>(QStringLiteral("settings.canvas.useCurrent"))->click();
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("vistrola.default.canvasHeight"))->text(),
              QStringLiteral("800"));
    // Copying the document's size into the defaults adds no undo step. The one step Apply made has
    // been undone above, so nothing is left to undo.
    EXPECT_FALSE(document.canUndo());
}

TEST_F(SettingsWindowTest, NumberFieldsClampAndIgnoreWhatIsNoNumber) {
    auto* width = control<QLineEdit>(QStringLiteral("vistrola.default.canvasWidth"));
    // The order of the rows matters: values outside the range go to its nearest end, 12000 to 8000
    // and 50 to 200, and the last two rows expect the 640 stored by the row before them.
    const struct {
        const char* typed;
        std::optional<double> stored;
    } cases[] = {{"12000", 8000}, {"50", 200}, {"640", 640}, {"abc", 640}, {"", 640}};
    for (const auto& c : cases) {
        width->setText(QString::fromLatin1(c.typed));
        // setText() does not end an edit, so the signal that commits the number is sent by hand.
        Q_EMIT width->editingFinished();
        EXPECT_EQ(Preferences::shared().doubleValue(QStringLiteral("vistrola.default.canvasWidth")), c.stored)
            << c.typed;
        // The field has to show the stored number again, so rejected text does not stay in it.
        EXPECT_EQ(width->text(), QString::number(*c.stored)) << c.typed;
    }
}

} // namespace

namespace {

// One notch down the wheel over `target`, as the desktop sends it.
void wheelDown(QWidget* target) {
    const QPointF centre = QRectF(target->rect()).center();
    // In Qt 120 units are one notch of a common wheel, and a negative vertical value turns it
    // towards the person, which scrolls down.
    QWheelEvent notch(centre, target->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered before the call returns, so the result can be checked straight away. A wheel event
    // that a widget ignores passes on to its parent, which is how it can reach the page.
    QApplication::sendEvent(target, &notch);
}

// A screenshot tool that cannot honour the window-shadow choice, as the Wayland portal cannot.
class ShadowRefusingTool : public ScreenshotTool {
public:
    ScreenshotResult take(const ScreenshotRequest&) override { return {}; }
    // A text here is the reason the choice cannot be honoured; the settings window shows it next
    // to the switch.
    QString windowShadowRefusal() const override { return QStringLiteral("The portal decides."); }
};

} // namespace

// Scrolling down the Capture tab past its controls changes none of them: the page scrolls. A
// control the person clicked into still follows the wheel.
TEST_F(SettingsWindowTest, TheWheelOverAnUnfocusedControlScrollsThePageAndWritesNothing) {
    // Small enough that the Capture page has to scroll; without that the scroll bar could not move
    // and the test would prove nothing.
    window().resize(640, 420);
    window().present();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), stateBoundMs));
    window().tabs().setCurrentIndex(2);
    auto* page = qobject_cast<SettingsForm*>(window().tabs().currentWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->verticalScrollBar()->maximum(), 0) << "the page must be taller than the window";
    // Moves the focus off the page, so that none of its controls holds it when the wheel turns.
    window().tabs().setFocus();

    QSignalSpy written(&Preferences::shared(), &Preferences::changed);
    const char* const keys[] = {"vistrola.capture.subjectMargin", "vistrola.capture.delay",
                                "vistrola.capture.destination", "vistrola.capture.destination.screen"};
    for (const char* key : keys) {
        auto* widget = control<QWidget>(QLatin1String(key));
        ASSERT_NE(widget, nullptr);
        auto* slider = qobject_cast<SettingsSlider*>(widget);
        // A settings slider wraps the real one, so the event goes to the inner slider, the widget
        // that would react to it.
        wheelDown(slider ? &slider->slider() : widget);
    }
    EXPECT_EQ(written.count(), 0);
    EXPECT_GT(page->verticalScrollBar()->value(), 0);

    auto* delay = control<QComboBox>(QStringLiteral("vistrola.capture.delay"));
    delay->setFocus();
    ASSERT_TRUE(delay->hasFocus());
    wheelDown(delay);
    // One notch moves the choice from "None" to the next item, which stores 2. The fallback of 0
    // would show up if nothing had been written.
    EXPECT_EQ(Preferences::shared().doubleValue(QStringLiteral("vistrola.capture.delay"), 0), 2.0);
}

// The Capture tab's per-key rows say of each capture key what the Shortcuts tab says: taken by
// another program, or to be bound in the desktop's settings where this session cannot take keys.
TEST_F(SettingsWindowTest, TheCaptureTabSaysWhichKeysCannotWork) {
    const auto statusOf = [this](ShortcutAction action) {
        auto* line = window().findChild<QLabel*>(QStringLiteral("keyStatus.") + rawValue(action));
        EXPECT_NE(line, nullptr);
        // Asks isHidden() rather than isVisible(), as the Capture tab is not in front here. A
        // hidden line reads as empty, which means the key has nothing to report.
        return line && !line->isHidden() ? line->text() : QString();
    };
    window();
    EXPECT_EQ(statusOf(ShortcutAction::captureArea), QString());
    EXPECT_TRUE(allText().contains(QStringLiteral("they are registered with the system")));

    // Another program took the key meanwhile: the next grab finds it held.
    const KeyShortcut areaKey = *shortcutName(ShortcutAction::captureArea).defaultKey;
    hotKeys().setTakenByAnotherProgram(areaKey);
    // The key is unbound and then bound again, so that the registry has to grab it anew and meets
    // the other program.
    shortcuts().setKey(ShortcutAction::captureArea, std::nullopt);
    shortcuts().setKey(ShortcutAction::captureArea, areaKey);
    EXPECT_TRUE(
        statusOf(ShortcutAction::captureArea).startsWith(QStringLiteral("Another program holds this key")))
        << statusOf(ShortcutAction::captureArea).toStdString();
    // The trouble stays with the one key: the row of another capture key remains without a status.
    EXPECT_EQ(statusOf(ShortcutAction::captureWindow), QString());

    // A desktop without system-wide keys for programs.
    HotKeyRegistryFake wayland(false);
    ShortcutRegistry registry(Preferences::shared(), wayland);
    ShortcutStore waylandStore(registry);
    // A copy, so that the fixture's own services keep their shortcut store.
    SettingsServices waylandServices = services;
    waylandServices.shortcuts = &waylandStore;
    SettingsWindow waylandWindow;
    addSettingsTabs(waylandWindow, waylandServices);
    auto* screen = waylandWindow.findChild<QLabel*>(QStringLiteral("keyStatus.captureScreen"));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isHidden());
    EXPECT_TRUE(screen->text().contains(QStringLiteral("bind \u201Cvistrola --capture=screen\u201D")))
        << screen->text().toStdString();
    QStringList texts;
    for (QLabel* label : waylandWindow.findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    // The sentence found in the first window must be gone here, where it would be untrue.
    EXPECT_FALSE(texts.join(QLatin1Char('\n')).contains(QStringLiteral("registered with the system")));
    EXPECT_FALSE(texts.join(QLatin1Char('\n')).contains(QStringLiteral("import")));
}

// Where the screenshot tool cannot keep or trim a window's shadow, the switch says why and is off
// limits rather than doing nothing.
TEST_F(SettingsWindowTest, TheWindowShadowSwitchSaysWhereItCannotWork) {
    // The comparison case: with the tool in use by default, the switch can be used.
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("vistrola.capture.windowShadow"))->isEnabled());

    ShadowRefusingTool portal;
    ScreenshotTool::setShared(&portal);
    SettingsWindow refused;
    addSettingsTabs(refused, services);
    // Put back before the first check that could end the test, so the shared pointer does not
    // outlast the local tool. The refusal therefore has to be taken up while the tabs are built.
    ScreenshotTool::setShared(nullptr);
    auto* shadow = refused.findChild<QCheckBox*>(QStringLiteral("vistrola.capture.windowShadow"));
    ASSERT_NE(shadow, nullptr);
    EXPECT_FALSE(shadow->isEnabled());
    bool said = false;
    for (QLabel* label : refused.findChildren<QLabel*>()) {
        said = said || label->text() == QStringLiteral("The portal decides.");
    }
    EXPECT_TRUE(said);
}

// Every preference a control of the window writes is read somewhere outside the settings widgets:
// no switch that nothing listens to. A key made of a prefix and a kind counts when the prefix is read
// with a kind added.
TEST_F(SettingsWindowTest, EveryPreferenceTheWindowWritesHasAReader) {
    // The keys are gathered from the built window rather than listed here, so a new control is
    // covered as soon as it carries its key as its object name.
    QSet<QString> keys;
    for (QWidget* widget : window().findChildren<QWidget*>()) {
        // The window's own parts are named "vistrola.settings…"; its controls by their key.
        if (widget->objectName().startsWith(QLatin1String("vistrola.")) &&
            !widget->objectName().startsWith(QLatin1String("vistrola.settings"))) {
            keys.insert(widget->objectName());
        }
    }
    // Without a lower bound the loop at the end would pass with no keys at all, for instance after
    // a change in how controls are named.
    ASSERT_GE(keys.size(), 25);

    // The program's sources, less the settings widgets and the list "Reset all settings" removes.
    QString readers;
    // Reads the source tree from disk when the test runs, so the sources have to be at that path
    // and not just the built program.
    QDirIterator files(QStringLiteral(VISTROLA_TEST_SOURCE_DIR "/../src"), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (file.contains(QLatin1String("/Settings/Widgets/")) ||
            file.endsWith(QLatin1String("/PreferenceKeys.cpp"))) {
            continue;
        }
        QFile source(file);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file.toStdString();
        // All the text is joined into one string, so a quoted key in any of these files counts as
        // a reader.
        readers += QString::fromUtf8(source.readAll());
    }
    for (const QString& key : keys) {
        // Keeps the last dot: "vistrola.capture.destination.area" gives
        // "vistrola.capture.destination.". The second search then looks for that prefix in quotes,
        // followed by a closing bracket and a plus, which is how a kind is added to a string
        // literal macro.
        const QString prefix = key.left(key.lastIndexOf(QLatin1Char('.')) + 1);
        const bool read = readers.contains(QLatin1Char('"') + key + QLatin1Char('"')) ||
                          readers.contains(QLatin1Char('"') + prefix + QStringLiteral("\") + "));
        EXPECT_TRUE(read) << key.toStdString();
    }
}
