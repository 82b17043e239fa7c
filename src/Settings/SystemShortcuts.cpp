/*
 * Finds out which key chords the desktop claims for itself and words a warning when a chosen chord
 * is among them. read picks a reader by the desktop's name and gathers raw text, owners parses
 * that text into keys with titles, and conflictMessage searches the result. Outside access goes
 * through SystemShortcutSources, so the parsers work on plain text alone. When no reader delivers,
 * an empty desktop name marks the case and a built-in list is used. Entries that do not give a key
 * are skipped.
 */
#include "Settings/SystemShortcuts.h"

#include "Platform/BoundedFileRead.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <utility>

namespace {

// Short names that keep the rows of the table in fallbackOwners to one line each.
constexpr Qt::KeyboardModifiers noMods = Qt::NoModifier;
constexpr Qt::KeyboardModifiers metaMod = Qt::MetaModifier;
constexpr Qt::KeyboardModifiers altMod = Qt::AltModifier;
constexpr Qt::KeyboardModifiers shiftMod = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctrlAltMod = Qt::ControlModifier | Qt::AltModifier;

// Key names of GTK accelerators (X keysym names) and of Qt's portable key text, in the key texts
// of `keyText`. Looked up without case.
const QHash<QString, QString>& namedKeyTexts() {
    static const QHash<QString, QString> names = [] {
        // The names must be in lower case, because keyCodeOfName lower-cases its input before the
        // lookup; an entry with a capital would not be found. Several names may lead to one text,
        // as "prior" and "page_up" both do to "PgUp".
        const std::pair<const char*, const char16_t*> table[] = {
            {"space", u"Space"},
            {"return", u"Return"},
            {"tab", u"Tab"},
            {"iso_left_tab", u"Tab"},
            {"escape", u"Esc"},
            {"esc", u"Esc"},
            {"backspace", u"Backspace"},
            {"delete", u"Del"},
            {"del", u"Del"},
            {"insert", u"Ins"},
            {"ins", u"Ins"},
            {"home", u"Home"},
            {"end", u"End"},
            {"page_up", u"PgUp"},
            {"prior", u"PgUp"},
            {"pgup", u"PgUp"},
            {"page_down", u"PgDown"},
            {"next", u"PgDown"},
            {"pgdown", u"PgDown"},
            {"up", u"\u2191"},
            {"down", u"\u2193"},
            {"left", u"\u2190"},
            {"right", u"\u2192"},
            {"print", u"Print"},
            {"sysreq", u"Print"},
            {"pause", u"Pause"},
            {"scroll_lock", u"ScrollLock"},
            {"scrolllock", u"ScrollLock"},
            {"menu", u"Menu"},
            {"minus", u"-"},
            {"equal", u"="},
            {"bracketleft", u"["},
            {"bracketright", u"]"},
            {"semicolon", u";"},
            {"apostrophe", u"'"},
            {"grave", u"`"},
            {"above_tab", u"`"},
            {"backslash", u"\\"},
            {"comma", u","},
            {"period", u"."},
            {"slash", u"/"},
            {"kp_enter", u"Num+Enter"},
            {"kp_add", u"Num++"},
            {"kp_subtract", u"Num+-"},
            {"kp_multiply", u"Num+*"},
            {"kp_divide", u"Num+/"},
            {"kp_decimal", u"Num+."},
            {"kp_equal", u"Num+="},
        };
        QHash<QString, QString> map;
        for (const auto& [name, text] : table) {
            map.insert(QString::fromLatin1(name), QString::fromUtf16(text));
        }
        // Function keys stop at F20. "F21" finds no entry, is longer than one character and so
        // ends as no key in keyCodeOfName.
        for (int n = 1; n <= 20; ++n) {
            map.insert(QStringLiteral("f%1").arg(n), QStringLiteral("F%1").arg(n));
        }
        // "kp_7" becomes "Num+7", the same text keyFromKdeSequence builds for a keypad key, so
        // both desktops' spellings reach one key.
        for (int n = 0; n <= 9; ++n) {
            map.insert(QStringLiteral("kp_%1").arg(n), QStringLiteral("Num+%1").arg(n));
        }
        return map;
    }();
    return names;
}

// The physical key of a key name, looked up through the key texts of the current layout.
std::optional<quint32> keyCodeOfName(const QString& name) {
    // An accelerator made of modifiers alone, such as "<Control>", leaves an empty name here.
    if (name.isEmpty()) {
        return std::nullopt;
    }
    // The table comes first, then single characters: "Page_Up" is found as "page_up" and gives
    // "PgUp", while "a" has no entry and gives "A". A longer name without an entry is no key,
    // which also covers words that are not key names at all.
    QString text = namedKeyTexts().value(name.toLower());
    if (text.isEmpty()) {
        if (name.size() != 1) {
            return std::nullopt;
        }
        text = name.toUpper();
    }
    return keyCodeForKeyText(text);
}

std::optional<KeyShortcut> keyOf(const QString& keyName, Qt::KeyboardModifiers modifiers) {
    // Without a key there is no shortcut, whatever the modifiers; the callers then leave the entry
    // out.
    const std::optional<quint32> code = keyCodeOfName(keyName);
    if (!code) {
        return std::nullopt;
    }
    return KeyShortcut(*code, modifiers);
}

// What GNOME's schema keys do, for the keys whose name does not say it well enough; any other
// key is titled by its own name.
QString gnomeTitle(const QString& keyName) {
    // Looked up by key name alone, without the schema, so a name that occurs in two schemas gets
    // the same title in both.
    static const QHash<QString, QString> titles = [] {
        const std::pair<const char*, const char16_t*> table[] = {
            {"show-screenshot-ui", u"Take a screenshot"},
            {"screenshot", u"Take a screenshot of the screen"},
            {"screenshot-window", u"Take a screenshot of a window"},
            {"show-screen-recording-ui", u"Record a screencast"},
            {"screencast", u"Record a screencast"},
            {"area-screenshot", u"Save a screenshot of an area"},
            {"area-screenshot-clip", u"Copy a screenshot of an area to the clipboard"},
            {"screenshot-clip", u"Copy a screenshot to the clipboard"},
            {"window-screenshot", u"Save a screenshot of a window"},
            {"window-screenshot-clip", u"Copy a screenshot of a window to the clipboard"},
            {"screensaver", u"Lock the screen"},
            {"logout", u"Log out"},
            {"terminal", u"Launch the terminal"},
            {"home", u"Open the home folder"},
            {"search", u"Search"},
            {"toggle-overview", u"Show the overview"},
            {"toggle-application-view", u"Show all applications"},
            {"toggle-message-tray", u"Show the notification list"},
            {"focus-active-notification", u"Focus the active notification"},
            {"toggle-quick-settings", u"Open the quick settings menu"},
            {"switch-input-source", u"Switch to the next input source"},
            {"switch-input-source-backward", u"Switch to the previous input source"},
            {"panel-run-dialog", u"Show the run command prompt"},
            {"panel-main-menu", u"Show the activities overview"},
            {"switch-applications", u"Switch applications"},
            {"switch-applications-backward", u"Switch to the previous application"},
            {"switch-windows", u"Switch windows"},
            {"switch-windows-backward", u"Switch to the previous window"},
            {"switch-group", u"Switch windows of an application"},
            {"switch-panels", u"Switch system controls"},
            {"cycle-windows", u"Switch windows directly"},
            {"cycle-group", u"Switch windows of an application directly"},
            {"cycle-panels", u"Switch system controls directly"},
            {"activate-window-menu", u"Activate the window menu"},
            {"close", u"Close the window"},
            {"maximize", u"Maximise the window"},
            {"unmaximize", u"Restore the window"},
            {"minimize", u"Hide the window"},
            {"toggle-maximized", u"Toggle the maximisation state"},
            {"toggle-fullscreen", u"Toggle fullscreen mode"},
            {"begin-move", u"Move the window"},
            {"begin-resize", u"Resize the window"},
            {"show-desktop", u"Hide all normal windows"},
            {"toggle-tiled-left", u"View split on left"},
            {"toggle-tiled-right", u"View split on right"},
            {"switch-to-workspace-left", u"Move to the workspace on the left"},
            {"switch-to-workspace-right", u"Move to the workspace on the right"},
            {"switch-to-workspace-up", u"Move to the workspace above"},
            {"switch-to-workspace-down", u"Move to the workspace below"},
            {"switch-to-workspace-last", u"Switch to the last workspace"},
            {"move-to-workspace-left", u"Move the window one workspace to the left"},
            {"move-to-workspace-right", u"Move the window one workspace to the right"},
            {"move-to-workspace-up", u"Move the window one workspace up"},
            {"move-to-workspace-down", u"Move the window one workspace down"},
            {"move-to-workspace-last", u"Move the window to the last workspace"},
            {"magnifier", u"Turn zoom on or off"},
            {"magnifier-zoom-in", u"Zoom in"},
            {"magnifier-zoom-out", u"Zoom out"},
            {"screenreader", u"Turn the screen reader on or off"},
            {"on-screen-keyboard", u"Turn the on-screen keyboard on or off"},
        };
        QHash<QString, QString> map;
        for (const auto& [key, title] : table) {
            map.insert(QString::fromLatin1(key), QString::fromUtf16(title));
        }
        return map;
    }();
    const QString known = titles.value(keyName);
    if (!known.isEmpty()) {
        return known;
    }
    // An unlisted name is made readable by turning dashes into spaces and raising the first
    // letter: "switch-monitor" becomes "Switch monitor".
    QString words = keyName;
    words.replace(QLatin1Char('-'), QLatin1Char(' '));
    return words.left(1).toUpper() + words.mid(1);
}

// KConfig's value escapes: "\," a comma inside a field, "\t" a tab, "\\" a backslash.
QStringList splitKdeFields(const QString& value) {
    // Starts with one empty field, so even an empty value yields a list of one and kdeOwners can
    // take field 0 without a check.
    QStringList fields{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept as a plain character by
        // the last branch.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            // Only "t" has a meaning of its own here; other characters stand for themselves. That
            // is how an escaped comma joins the current field instead of opening a new one.
            fields.last() += next == QLatin1Char('t') ? QChar(QLatin1Char('\t')) : next;
        } else if (c == QLatin1Char(',')) {
            fields.append(QString());
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

// The value under this key lists settings paths instead of accelerators: gnomeOwners skips it, and
// gnomeCustomBindingPaths reads nothing else.
const QString customBindingsKey = QStringLiteral("custom-keybindings");
// readGnome compares with this name to find the listing that leads on to the user's own bindings.
const QString mediaKeysSchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");

// One line of `gsettings list-recursively`: "<schema> <key> <value>".
struct GsettingsEntry {
    QString key;
    QString value;
};

QList<GsettingsEntry> gsettingsEntries(const QString& listing) {
    QList<GsettingsEntry> entries;
    for (const QString& line : listing.split(QLatin1Char('\n'))) {
        // Cut at the first two spaces only, so the value keeps its own: "org.gnome.x close
        // ['<Alt>F4', '<Super>q']" gives the key "close" and the whole list as value.
        const qsizetype schemaEnd = line.indexOf(QLatin1Char(' '));
        const qsizetype keyEnd = schemaEnd < 0 ? -1 : line.indexOf(QLatin1Char(' '), schemaEnd + 1);
        // Lines with fewer than two spaces are dropped, among them the empty one after the last
        // line break.
        if (keyEnd < 0) {
            continue;
        }
        entries.append({line.mid(schemaEnd + 1, keyEnd - schemaEnd - 1), line.mid(keyEnd + 1).trimmed()});
    }
    return entries;
}

// The texts of a printed settings value, a text or a list of texts, in order and unescaped. Texts
// are printed in single quotes, or in double quotes when they hold a single quote.
QStringList quotedTexts(const QString& value) {
    QStringList texts;
    // Whatever stands between the quoted texts, such as brackets, commas and type marks, is passed
    // over, so a single text and a list are read alike.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar quote = value.at(i);
        if (quote != QLatin1Char('\'') && quote != QLatin1Char('"')) {
            continue;
        }
        QString text;
        // Stops on the closing quote, which the outer loop then steps over. Only the quote
        // character that opened the text closes it, so "it's" in double quotes stays whole.
        // Without a closing quote the text runs to the end of the value.
        for (++i; i < value.size() && value.at(i) != quote; ++i) {
            if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size()) {
                const QChar escaped = value.at(++i);
                // "\n" and "\t" become the characters they name; a backslash before anything else,
                // such as a quote or another backslash, is simply taken off.
                text += escaped == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
                        : escaped == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                                                      : escaped;
            } else {
                text += value.at(i);
            }
        }
        texts.append(text);
    }
    return texts;
}

// Every gsettings run of one reading shares `deadline`: with dconf hung each run would wait its
// full time, once per binding of the user's own.
std::optional<QString> runGsettings(const QString& schema, const QDeadlineTimer& deadline) {
    // A run gets at most 3000 ms and no more than the deadline has left: with 1200 ms remaining it
    // waits 1200. A QDeadlineTimer set to last forever reports -1 and would count as run out here.
    const qint64 wait = std::min<qint64>(3000, deadline.remainingTime());
    if (wait <= 0) {
        return std::nullopt;
    }
    QProcess process;
    process.start(QStringLiteral("gsettings"), {QStringLiteral("list-recursively"), schema});
    // waitForFinished is also false when the program could not be started, so a desktop without
    // gsettings takes this way out too. A non-zero exit code counts as no listing, even if
    // something was printed.
    if (!process.waitForFinished(int(wait)) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // Has no effect on a process that has already ended. The wait after it gives a killed one
        // time to go before the QProcess is destroyed, and can add up to a second beyond the
        // deadline.
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<SystemShortcutSettings> readGnome(const SystemShortcutSources& sources) {
    // An empty function means there is no way to ask, which is the same to the caller as getting
    // no answer.
    if (!sources.gsettings) {
        return std::nullopt;
    }
    // Separates "nothing could be read" from "nothing is bound": one listing, even an empty one,
    // is enough for a GNOME result, and the built-in list is then not used.
    bool readAny = false;
    // The name is shown in the message and compared in whereToTurnOff, so a change of spelling has
    // to be made in both places.
    SystemShortcutSettings settings{QStringLiteral("GNOME"), {}, {}, {}};
    for (const QString& schema : SystemShortcuts::gnomeSchemas()) {
        const std::optional<QString> listing = sources.gsettings(schema);
        if (!listing) {
            // A schema that gives no listing does not end the reading; the others are still asked.
            continue;
        }
        readAny = true;
        settings.gnomeListings.append(*listing);
        if (schema != mediaKeysSchema) {
            continue;
        }
        // The user's own shortcuts, each at a settings path of its own.
        for (const QString& path : SystemShortcuts::gnomeCustomBindingPaths(*listing)) {
            // Each path costs one more gsettings run under the same deadline. A binding that
            // cannot be read is left out and the rest are kept.
            if (const std::optional<QString> custom =
                    sources.gsettings(SystemShortcuts::gnomeCustomBindingSchema(path))) {
                settings.gnomeCustomListings.append(*custom);
            }
        }
    }
    return readAny ? std::optional(settings) : std::nullopt;
}

std::optional<SystemShortcutSettings> readKde(const SystemShortcutSources& sources) {
    // A shortcut file is a few hundred lines; anything far bigger is not one. A pipe or device left
    // at its path would never end.
    constexpr qint64 mostBytes = 4 * 1024 * 1024;
    // An empty path stands for no file and is not passed on to be opened.
    const std::optional<QByteArray> bytes =
        sources.kdeFile.isEmpty() ? std::nullopt : readFileWithin(sources.kdeFile, mostBytes);
    if (!bytes) {
        return std::nullopt;
    }
    // The last field carries the file's text as it is; kdeOwners parses it later. The desktop name
    // must match the one in whereToTurnOff.
    return SystemShortcutSettings{QStringLiteral("KDE Plasma"), {}, {}, QString::fromUtf8(*bytes)};
}

// Chooses by the exact names that readGnome and readKde set. An empty name, as with the built-in
// list, falls through to the general wording.
QString whereToTurnOff(const QString& desktop) {
    if (desktop == QLatin1String("GNOME")) {
        return QStringLiteral("Settings \u203A Keyboard \u203A View and Customise Shortcuts");
    }
    if (desktop == QLatin1String("KDE Plasma")) {
        return QStringLiteral("System Settings \u203A Keyboard \u203A Shortcuts");
    }
    return QStringLiteral("your desktop's keyboard settings");
}

} // namespace

// The five seconds start when this is called, not at the first gsettings run, and copies of the
// function keep the same end time. Sources are therefore meant for one reading soon after they are
// made: once the time is up, runGsettings returns nothing without starting a process.
SystemShortcutSources SystemShortcutSources::forThisSession() {
    return {
        qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/kglobalshortcutsrc"),
        [deadline = QDeadlineTimer(5000)](const QString& schema) { return runGsettings(schema, deadline); }};
}

namespace SystemShortcuts {

const QStringList& gnomeSchemas() {
    // The order matters for the result: owners adds the listings in this order, and
    // conflictMessage reports the first owner it finds for a key.
    static const QStringList schemas{QStringLiteral("org.gnome.shell.keybindings"),
                                     QStringLiteral("org.gnome.desktop.wm.keybindings"),
                                     QStringLiteral("org.gnome.mutter.keybindings"),
                                     QStringLiteral("org.gnome.mutter.wayland.keybindings"), mediaKeysSchema};
    return schemas;
}

// Takes modifiers off the front until none is left and treats the remainder as the key name.
// "<Shift><Super>Print" collects Shift, then Meta, and leaves "Print". A text like "disabled" has
// no modifiers and no known key name, so it gives no key.
std::optional<KeyShortcut> keyFromGnomeAccelerator(const QString& accelerator) {
    static const QRegularExpression modifierPattern(QStringLiteral("^<([A-Za-z0-9_]+)>"));
    Qt::KeyboardModifiers modifiers;
    QString rest = accelerator.trimmed();
    // The pattern is anchored at the start and a match is at least three characters long, so the
    // text shrinks with each round and the loop ends.
    for (QRegularExpressionMatch match = modifierPattern.match(rest); match.hasMatch();
         match = modifierPattern.match(rest)) {
        const QString name = match.captured(1).toLower();
        if (name == QLatin1String("primary") || name == QLatin1String("control") ||
            name == QLatin1String("ctrl") || name == QLatin1String("ctl")) {
            modifiers |= Qt::ControlModifier;
        } else if (name == QLatin1String("shift") || name == QLatin1String("shft")) {
            modifiers |= Qt::ShiftModifier;
        } else if (name == QLatin1String("alt") || name == QLatin1String("mod1")) {
            modifiers |= Qt::AltModifier;
        } else if (name == QLatin1String("super") || name == QLatin1String("mod4") ||
                   name == QLatin1String("meta") || name == QLatin1String("hyper")) {
            modifiers |= Qt::MetaModifier;
        } else {
            // An unknown modifier rejects the whole accelerator. Leaving it out would report a
            // different chord, one the desktop may not use.
            return std::nullopt;
        }
        // match was made on the old text, so the cut uses its length before the loop matches
        // again.
        rest = rest.mid(match.capturedLength());
    }
    // The key name may still be unknown or empty, in which case keyOf returns nothing.
    return keyOf(rest, modifiers);
}

std::optional<KeyShortcut> keyFromKdeSequence(const QString& sequence) {
    const QString text = sequence.trimmed();
    // "none" is unbound; "Meta+A, B" is a sequence of two presses, which no recorded key equals.
    if (text.isEmpty() || text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 ||
        text.contains(QLatin1String(", "))) {
        return std::nullopt;
    }
    QStringList parts = text.split(QLatin1Char('+'));
    // The last part is the key. "Ctrl++" splits into "Ctrl", "" and "": the last empty part is
    // taken here and the other is removed below, which leaves only "Ctrl" as a modifier. A lone
    // "+" works the same way and ends with no modifiers.
    QString keyName = parts.takeLast();
    if (keyName.isEmpty() && !parts.isEmpty()) { // "Ctrl++": the key is the plus sign
        parts.removeLast();
        keyName = QStringLiteral("+");
    }
    Qt::KeyboardModifiers modifiers;
    bool keypad = false;
    for (const QString& part : std::as_const(parts)) {
        const QString name = part.toLower();
        if (name == QLatin1String("ctrl") || name == QLatin1String("control")) {
            modifiers |= Qt::ControlModifier;
        } else if (name == QLatin1String("shift")) {
            modifiers |= Qt::ShiftModifier;
        } else if (name == QLatin1String("alt")) {
            modifiers |= Qt::AltModifier;
        } else if (name == QLatin1String("meta")) {
            modifiers |= Qt::MetaModifier;
        } else if (name == QLatin1String("num")) {
            // "Num" is no modifier of KeyShortcut; it says that the key is the one on the keypad,
            // which has a key code of its own.
            keypad = true;
        } else {
            // As with GNOME accelerators, one unknown part drops the whole sequence instead of
            // yielding a chord with fewer modifiers.
            return std::nullopt;
        }
    }
    if (keypad) {
        // Skips the name table: the key name is used as spelled after "Num+". "Num++" arrives here
        // with "+" and is looked up as "Num++".
        const std::optional<quint32> code = keyCodeForKeyText(QStringLiteral("Num+") + keyName);
        return code ? std::optional(KeyShortcut(*code, modifiers)) : std::nullopt;
    }
    return keyOf(keyName, modifiers);
}

QList<SystemShortcutOwner> gnomeOwners(const QString& listing) {
    QList<SystemShortcutOwner> owners;
    for (const GsettingsEntry& entry : gsettingsEntries(listing)) {
        // Only text and lists of text hold accelerators; numbers, switches and the like do not. The
        // custom bindings' list holds settings paths, read on their own.
        const QChar first = entry.value.isEmpty() ? QChar() : entry.value.front();
        // An empty list is printed as "@as []", starts with "@" and is passed over here. An empty
        // value gives a null character, which matches none of the three either.
        if (entry.key == customBindingsKey ||
            (first != QLatin1Char('[') && first != QLatin1Char('\'') && first != QLatin1Char('"'))) {
            continue;
        }
        // A command with several accelerators adds one owner for each, all with the same title.
        for (const QString& text : quotedTexts(entry.value)) {
            // Text settings that are not accelerators end here, since their words do not name a
            // key.
            if (const std::optional<KeyShortcut> key = keyFromGnomeAccelerator(text)) {
                owners.append({*key, gnomeTitle(entry.key)});
            }
        }
    }
    return owners;
}

QStringList gnomeCustomBindingPaths(const QString& mediaKeysListing) {
    // Names of letters, digits, "-", "_" and "." between slashes, as GNOME's settings make them.
    static const QRegularExpression plainPath(QStringLiteral("^(/[A-Za-z0-9_.-]+)+/$"));
    // Limits how many gsettings runs one listing can cause, as readGnome starts one for each path
    // returned.
    constexpr qsizetype mostPaths = 100;
    QStringList paths;
    for (const GsettingsEntry& entry : gsettingsEntries(mediaKeysListing)) {
        if (entry.key != customBindingsKey) {
            continue;
        }
        for (const QString& path : quotedTexts(entry.value)) {
            // The pattern admits dots inside names, so "." and ".." as whole names need tests of
            // their own. A repeated path is taken once; otherwise its binding would be read and
            // listed twice.
            if (plainPath.match(path).hasMatch() && !path.contains(QLatin1String("/../")) &&
                !path.contains(QLatin1String("/./")) && !paths.contains(path) && paths.size() < mostPaths) {
                paths.append(path);
            }
        }
    }
    return paths;
}

// gsettings addresses a schema without a fixed place as "schema:path", so the path goes directly
// after the colon.
QString gnomeCustomBindingSchema(const QString& path) {
    return QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:") + path;
}

// One listing describes one binding. Its entries may come in any order, so the three texts are
// collected first and judged after the loop.
std::optional<SystemShortcutOwner> gnomeCustomOwner(const QString& listing) {
    QString binding;
    QString name;
    QString command;
    for (const GsettingsEntry& entry : gsettingsEntries(listing)) {
        const QStringList texts = quotedTexts(entry.value);
        // value(0) gives an empty string when the entry holds no quoted text, where at(0) would
        // need one to exist.
        const QString text = texts.value(0);
        if (entry.key == QLatin1String("binding")) {
            binding = text;
        } else if (entry.key == QLatin1String("name")) {
            name = text.trimmed();
        } else if (entry.key == QLatin1String("command")) {
            command = text.trimmed();
        }
    }
    // The binding decides: one that is missing, empty or unreadable means no owner, however
    // complete the name and command are.
    const std::optional<KeyShortcut> key = keyFromGnomeAccelerator(binding);
    if (!key) {
        return std::nullopt;
    }
    // The name the user gave comes first, then the command it runs, then a fixed text, so the
    // message has something to put between its quotation marks.
    const QString title = !name.isEmpty()      ? name
                          : !command.isEmpty() ? command
                                               : QStringLiteral("Custom shortcut");
    return SystemShortcutOwner{*key, title};
}

// Reads one action per line. "Lock=Meta+L\tScreensaver,Meta+L,Lock Session" has two current keys
// split by a tab: "Meta+L" gives an owner titled "Lock Session", and "Screensaver" names no known
// key and is dropped.
QList<SystemShortcutOwner> kdeOwners(const QString& fileText) {
    QList<SystemShortcutOwner> owners;
    for (const QString& rawLine : fileText.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        // Group headers are skipped as well, so a title does not say which component the action
        // belongs to.
        if (line.isEmpty() || line.startsWith(QLatin1Char('[')) || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Leaves out lines without an equals sign and lines with nothing before it.
        if (equals <= 0) {
            continue;
        }
        const QString action = line.left(equals).trimmed();
        // This entry holds a display name for its group, not a key.
        if (action == QLatin1String("_k_friendly_name")) {
            continue;
        }
        // current keys (tab-separated), default keys, friendly name
        const QStringList fields = splitKdeFields(line.mid(equals + 1));
        // The action's own name stands in when the third field is missing or blank.
        const QString title =
            fields.size() >= 3 && !fields.at(2).trimmed().isEmpty() ? fields.at(2).trimmed() : action;
        // Only the first field is in force. "none,Meta+L,Lock" lists nothing, although Meta+L is
        // the default, because the user has unbound it.
        for (const QString& sequence : fields.at(0).split(QLatin1Char('\t'))) {
            if (const std::optional<KeyShortcut> key = keyFromKdeSequence(sequence)) {
                owners.append({*key, title});
            }
        }
    }
    return owners;
}

const QList<SystemShortcutOwner>& fallbackOwners() {
    // Built at the first call and kept, so the keys follow the keyboard layout in use at that
    // moment.
    static const QList<SystemShortcutOwner> owners = [] {
        // Key names pass through keyOf and must be spelled in a way keyCodeOfName knows: a name
        // from its table in either case, or a single character.
        const struct {
            const char* keyName;
            Qt::KeyboardModifiers modifiers;
            const char16_t* title;
        } table[] = {
            {"Print", noMods, u"Take a screenshot"},
            {"Print", shiftMod, u"Take a screenshot of the screen"},
            {"Print", altMod, u"Take a screenshot of a window"},
            {"Print", metaMod | shiftMod, u"Capture a rectangular region"},
            {"space", metaMod, u"Switch to the next input source"},
            {"space", metaMod | shiftMod, u"Switch to the previous input source"},
            {"a", metaMod, u"Show all applications"},
            {"v", metaMod, u"Show the notification list"},
            {"l", metaMod, u"Lock the screen"},
            {"d", metaMod, u"Hide all normal windows"},
            {"F2", altMod, u"Show the run command prompt"},
            {"Tab", altMod, u"Switch applications"},
            {"F4", altMod, u"Close the window"},
            {"Up", metaMod, u"Maximise the window"},
            {"Down", metaMod, u"Restore the window"},
            {"Left", metaMod, u"View split on left"},
            {"Right", metaMod, u"View split on right"},
            {"Delete", ctrlAltMod, u"Log out"},
            {"t", ctrlAltMod, u"Launch the terminal"},
        };
        QList<SystemShortcutOwner> list;
        for (const auto& entry : table) {
            // A row whose key has no code is left out, and the other rows still count.
            if (const std::optional<KeyShortcut> key =
                    keyOf(QString::fromLatin1(entry.keyName), entry.modifiers)) {
                list.append({*key, QString::fromUtf16(entry.title)});
            }
        }
        return list;
    }();
    return owners;
}

SystemShortcutSettings read(const SystemShortcutSources& sources) {
    // The variable may hold several names: "ubuntu:GNOME" becomes "UBUNTU" and "GNOME", and one
    // known name among them is enough. Upper case makes the comparisons below independent of
    // spelling.
    const QStringList desktops = sources.currentDesktop.toUpper().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const bool kde = desktops.contains(QLatin1String("KDE"));
    // Unity and Budgie are read with the GNOME reader, so their result also carries the name
    // GNOME.
    const bool gnome = desktops.contains(QLatin1String("GNOME")) ||
                       desktops.contains(QLatin1String("UNITY")) ||
                       desktops.contains(QLatin1String("BUDGIE"));
    // An unnamed desktop may be either; another named desktop keeps its keys where neither reader
    // looks, so only the built-in list can speak for it.
    if (gnome || desktops.isEmpty()) {
        // The first reader that succeeds ends the search, so settings of two desktops are not
        // mixed. If it fails on an unnamed desktop, the KDE file is tried next.
        if (std::optional<SystemShortcutSettings> settings = readGnome(sources)) {
            return *settings;
        }
    }
    if (kde || desktops.isEmpty()) {
        if (std::optional<SystemShortcutSettings> settings = readKde(sources)) {
            return *settings;
        }
    }
    // The empty desktop name tells owners to use the built-in list. A GNOME or KDE session whose
    // settings could not be read ends here too.
    return {};
}

SystemShortcutList owners(const SystemShortcutSettings& settings) {
    SystemShortcutList list{settings.desktop, {}};
    // Depends on the name and not on the number of owners: a desktop that was read and binds
    // nothing gets an empty list, not the built-in one.
    if (settings.desktop.isEmpty()) {
        list.owners = fallbackOwners();
    }
    for (const QString& listing : settings.gnomeListings) {
        list.owners += gnomeOwners(listing);
    }
    for (const QString& listing : settings.gnomeCustomListings) {
        // A custom binding without a usable key adds nothing.
        if (const std::optional<SystemShortcutOwner> owner = gnomeCustomOwner(listing)) {
            list.owners.append(*owner);
        }
    }
    if (!settings.kdeFileText.isEmpty()) {
        list.owners += kdeOwners(settings.kdeFileText);
    }
    return list;
}

// Reads and parses in one go. With GNOME this waits for a series of gsettings runs, so the caller
// can be held up for seconds if they do not answer.
SystemShortcutList owners(const SystemShortcutSources& sources) {
    return owners(read(sources));
}

std::optional<QString> conflictMessage(const KeyShortcut& key,
                                       const std::optional<SystemShortcutList>& list) {
    // Without a list the desktop is read afresh on this call. A caller that checks several keys
    // can fetch the list once and pass it in.
    const SystemShortcutList searched = list ? *list : owners();
    for (const SystemShortcutOwner& owner : searched.owners) {
        // Key and modifiers both have to match, and only the first owner found is named even if
        // others share the chord.
        if (owner.key != key) {
            continue;
        }
        // The built-in list is only what desktops commonly do, so its wording is softer than the
        // "GNOME uses" of a list that was really read.
        const QString who = searched.desktop.isEmpty() ? QStringLiteral("Linux desktops usually keep")
                                                       : searched.desktop + QStringLiteral(" uses");
        return who + QLatin1Char(' ') + displayText(key) + QStringLiteral(" for \u201C") + owner.title +
               QStringLiteral(
                   "\u201D, and the desktop wins. Record a different chord, or turn that one off in ") +
               whereToTurnOff(searched.desktop) + QLatin1Char('.');
    }
    return std::nullopt;
}

} // namespace SystemShortcuts
