#include "Settings/SystemShortcuts.h"
#include "support/TestApplication.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr Qt::KeyboardModifiers meta = Qt::MetaModifier;
constexpr Qt::KeyboardModifiers alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

// A key by the text it shows on a US keyboard (the layout of a session without a display).
KeyShortcut key(const char* text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const std::optional<quint32> code = keyCodeForKeyText(QString::fromUtf8(text));
    EXPECT_TRUE(code.has_value()) << text;
    return KeyShortcut(code.value_or(0), modifiers);
}

QString fixture(const char* name) {
    QFile file(QStringLiteral(VISTROLA_TEST_SOURCE_DIR "/Settings/fixtures/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// What the GNOME fixtures were asked for, in order.
QStringList askedGsettings;

// gsettings as on a GNOME session holding the fixtures' bindings; one schema is not installed, and
// one of the user's own shortcuts is listed but gone.
std::optional<QString> fixtureGsettings(const QString& schema) {
    askedGsettings.append(schema);
    if (schema == QLatin1String("org.gnome.mutter.wayland.keybindings")) {
        return std::nullopt;
    }
    const qsizetype pathStart = schema.indexOf(QLatin1Char(':'));
    if (pathStart >= 0) {
        // A user's own shortcut: the block under its path.
        const QString path = schema.mid(pathStart + 1);
        QStringList block;
        bool inBlock = false;
        for (const QString& line : fixture("gnome-custom-keybindings.txt").split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('/'))) {
                inBlock = line == path;
            } else if (inBlock) {
                block.append(line);
            }
        }
        return block.isEmpty() ? std::nullopt : std::optional(block.join(QLatin1Char('\n')));
    }
    QStringList lines;
    for (const QString& line : fixture("gnome-keybindings.txt").split(QLatin1Char('\n'))) {
        if (line.startsWith(schema + QLatin1Char(' '))) {
            lines.append(line);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> noGsettings(const QString&) {
    return std::nullopt;
}

const QString kdeFixturePath =
    QStringLiteral(VISTROLA_TEST_SOURCE_DIR "/Settings/fixtures/kglobalshortcutsrc");
const QString missingFile = QStringLiteral("/nonexistent/kglobalshortcutsrc");

const char* gnomeTail = ", and the desktop wins. Record a different chord, or turn that one off in "
                        "Settings \u203A Keyboard \u203A View and Customise Shortcuts.";

} // namespace

TEST(SystemShortcuts, AcceleratorsOfBothDesktopsReadAsKeys) {
    const struct {
        const char* gnome;
        std::optional<KeyShortcut> expected;
    } gnomeCases[] = {
        {"<Super><Shift>s", key("S", meta | shift)},
        {"<Primary><Alt>t", key("T", ctrl | alt)},
        {"<Control>Print", key("Print", ctrl)},
        {"<Ctrl><Alt>Delete", key("Del", ctrl | alt)},
        {"<Mod4>Page_Up", key("PgUp", meta)},
        {"<Shift><Super>KP_5", key("Num+5", shift | meta)},
        {"<Super>bracketleft", key("[", meta)},
        {"<Alt>Above_Tab", key("`", alt)},
        {"XF86AudioMute", std::nullopt},
        {"<Hyperx>a", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : gnomeCases) {
        EXPECT_EQ(SystemShortcuts::keyFromGnomeAccelerator(QString::fromUtf8(c.gnome)), c.expected)
            << c.gnome;
    }
    const struct {
        const char* kde;
        std::optional<KeyShortcut> expected;
    } kdeCases[] = {
        {"Meta+Shift+Print", key("Print", meta | shift)},
        {"Ctrl+Alt+Esc", key("Esc", ctrl | alt)},
        {"Meta+PgDown", key("PgDown", meta)},
        {"Alt+Space", key("Space", alt)},
        {"Meta+Num+7", key("Num+7", meta)},
        {"Meta+,", key(",", meta)},
        {"none", std::nullopt},
        {"Volume Up", std::nullopt},
        {"Meta+A, B", std::nullopt},
    };
    for (const auto& c : kdeCases) {
        EXPECT_EQ(SystemShortcuts::keyFromKdeSequence(QString::fromUtf8(c.kde)), c.expected) << c.kde;
    }
}

TEST(SystemShortcuts, GnomeSettingsGiveTheirEnabledKeysInOrder) {
    askedGsettings.clear();
    const SystemShortcutList list =
        SystemShortcuts::owners({QStringLiteral("ubuntu:GNOME"), missingFile, fixtureGsettings});
    EXPECT_EQ(list.desktop, QStringLiteral("GNOME"));
    // Disabled entries, numbers and media keys give no owner; of the user's own shortcuts the two
    // with a key do.
    EXPECT_EQ(list.owners.size(), 16);
    // Each of the user's own shortcuts is read once; a path that is no plain settings path never is.
    const QString custom =
        QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:"
                       "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");
    EXPECT_EQ(askedGsettings.mid(SystemShortcuts::gnomeSchemas().size()),
              (QStringList{custom + QStringLiteral("custom0/"), custom + QStringLiteral("custom1/"),
                           custom + QStringLiteral("custom2/"), custom + QStringLiteral("custom3/")}));

    const struct {
        KeyShortcut key;
        const char16_t* title; // null: no warning
    } cases[] = {
        {key("Print", shift), u"Take a screenshot of the screen"},
        {key("Print"), u"Take a screenshot"},
        {key("L", meta), u"Lock the screen"},
        {key("T", ctrl | alt), u"Launch the terminal"},
        {key("E", meta), u"Open the home folder"},              // the older single-text form
        {key("Tab", alt), u"Switch applications"},              // two entries: the first wins
        {key("\u2190", meta | shift), u"Move to monitor left"}, // titled by its own name
        {key("Return", meta), u"Open Ana's terminal"},          // the user's own, by its name
        {key("Print", ctrl | shift), u"flameshot gui"},         // unnamed: by its command
        {key("4", ctrl | alt | shift), nullptr},                // the area capture's default
        {key("H", meta | shift), nullptr},                      // modifiers must match exactly
    };
    for (const auto& c : cases) {
        const std::optional<QString> message = SystemShortcuts::conflictMessage(c.key, list);
        if (!c.title) {
            EXPECT_FALSE(message.has_value()) << displayText(c.key).toStdString();
            continue;
        }
        EXPECT_EQ(message, QStringLiteral("GNOME uses ") + displayText(c.key) +
                               QStringLiteral(" for \u201C") + QString::fromUtf16(c.title) +
                               QStringLiteral("\u201D") + QString::fromUtf8(gnomeTail));
    }
}

TEST(SystemShortcuts, KdeShortcutFileGivesItsCurrentKeysUnderTheirFriendlyNames) {
    const SystemShortcutList list =
        SystemShortcuts::owners({QStringLiteral("KDE"), kdeFixturePath, noGsettings});
    EXPECT_EQ(list.desktop, QStringLiteral("KDE Plasma"));
    const struct {
        KeyShortcut key;
        const char16_t* title;
    } cases[] = {
        {key("F4", alt), u"Close Window"},
        {key("Tab", meta), u"Walk Through Windows"}, // the second of two current keys
        {key("F2", alt), u"KRunner"},
        {key("Print", meta | shift), u"Capture Rectangular Region"},
        {key("Print"), u"Spectacle"},
        {key("L", meta), u"Lock Session"},
        {key("Esc", meta | ctrl), nullptr}, // "none": only its default had the key
        {key("D", meta), nullptr},          // an empty current key
    };
    for (const auto& c : cases) {
        const std::optional<QString> message = SystemShortcuts::conflictMessage(c.key, list);
        if (!c.title) {
            EXPECT_FALSE(message.has_value()) << displayText(c.key).toStdString();
            continue;
        }
        EXPECT_EQ(message,
                  QStringLiteral("KDE Plasma uses ") + displayText(c.key) + QStringLiteral(" for \u201C") +
                      QString::fromUtf16(c.title) +
                      QStringLiteral("\u201D, and the desktop wins. Record a different chord, or turn "
                                     "that one off in System Settings \u203A Keyboard \u203A Shortcuts."));
    }
}

TEST(SystemShortcuts, TheBuiltInListSpeaksOnlyWhenTheDesktopCannotBeRead) {
    const struct {
        const char* desktop;
        bool kdeFile;
        bool gsettings;
        const char* expectedDesktop; // "" for the built-in list
    } cases[] = {
        {"GNOME", true, true, "GNOME"},
        {"KDE", true, true, "KDE Plasma"},
        {"", true, true, "GNOME"},       // an unnamed desktop: GNOME's settings first
        {"", true, false, "KDE Plasma"}, // then KDE's file
        {"", false, false, ""},
        {"KDE", false, true, ""}, // KDE's file is missing; GNOME's settings are not KDE's
        {"GNOME", true, false, ""},
        {"XFCE", true, true, ""}, // a desktop that keeps its keys elsewhere
    };
    for (const auto& c : cases) {
        const SystemShortcutList list =
            SystemShortcuts::owners({QString::fromLatin1(c.desktop), c.kdeFile ? kdeFixturePath : missingFile,
                                     c.gsettings ? fixtureGsettings : noGsettings});
        EXPECT_EQ(list.desktop, QString::fromLatin1(c.expectedDesktop))
            << c.desktop << c.kdeFile << c.gsettings;
        if (list.desktop.isEmpty()) {
            EXPECT_EQ(list.owners, SystemShortcuts::fallbackOwners());
        }
    }
    EXPECT_EQ(SystemShortcuts::conflictMessage(key("L", meta),
                                               SystemShortcutList{{}, SystemShortcuts::fallbackOwners()}),
              QStringLiteral(
                  "Linux desktops usually keep Meta+L for \u201CLock the screen\u201D, and the desktop wins. "
                  "Record a different chord, or turn that one off in your desktop's keyboard settings."));
}

// The file is read without waiting on a pipe left at its path, and a file far too big for one is
// not one: the built-in list speaks instead.
TEST(SystemShortcuts, AKdeFileThatIsNoPlainShortcutFileIsNotRead) {
    const QString pipe = testScratchFolder() + QStringLiteral("/kglobalshortcutsrc-pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString huge = testScratchFolder() + QStringLiteral("/kglobalshortcutsrc-huge");
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4 * 1024 * 1024, '#'));
    file.write("\n[kwin]\nWindow Close=Alt+F4,Alt+F4,Close Window\n");
    file.close();
    for (const QString& path : {pipe, huge}) {
        const SystemShortcutList list = SystemShortcuts::owners({QStringLiteral("KDE"), path, noGsettings});
        EXPECT_EQ(list.desktop, QString()) << path.toStdString();
        EXPECT_EQ(list.owners, SystemShortcuts::fallbackOwners());
    }
}

TEST(SystemShortcuts, BindingsThatWereReadButSwitchedOffWarnOfNothing) {
    const auto allOff = [](const QString& schema) -> std::optional<QString> {
        return schema + QStringLiteral(" screensaver @as []\n") + schema + QStringLiteral(" close ['']");
    };
    const SystemShortcutList list = SystemShortcuts::owners({QStringLiteral("GNOME"), missingFile, allOff});
    EXPECT_EQ(list.desktop, QStringLiteral("GNOME"));
    EXPECT_TRUE(list.owners.isEmpty());
    EXPECT_FALSE(SystemShortcuts::conflictMessage(key("L", meta), list).has_value());
    EXPECT_FALSE(SystemShortcuts::conflictMessage(key("Print"), SystemShortcutList{}).has_value());
}
