/*
 * Keeps the list of preference keys in step with the program. One test scans the source files for
 * key texts and demands that each is listed or is the name of a shortcut command. The other fills
 * the shared preferences with every listed key, resets them and compares what is left with the
 * fate each entry declares.
 */
#include "Document/Document/PreferenceDefaults.h"
#include "Platform/PreferenceKeys.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutCatalogue.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every "vistrola.…" text in a source file that deals with preferences, but for the lines where such
// a text names something else: a window or dialog (object names, confirmation ids) or a comment.
QSet<QString> keysNamedInSources() {
    // The last character may not be a dot, so a prefix such as "vistrola.test." is not taken for a
    // key. A text with a placeholder like %1 does not match either.
    static const QRegularExpression literal(QStringLiteral("\"(vistrola\\.[A-Za-z0-9_.]*[A-Za-z0-9_])\""));
    static const QRegularExpression notAKey(
        QStringLiteral("ObjectName|nameWindow|confirm\\(|^\\s*//|^\\s*\\*"));
    QSet<QString> keys;
    QDirIterator files(QStringLiteral(VISTROLA_TEST_SOURCE_DIR "/../src"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        // Only files that mention preferences in some form are scanned; a key in a file without
        // that word goes unnoticed.
        if (!text.contains(QStringLiteral("preference"), Qt::CaseInsensitive)) {
            continue;
        }
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.contains(notAKey)) {
                continue;
            }
            // One line can name several keys, and the capture leaves out the quotes.
            for (const QRegularExpressionMatch& match : literal.globalMatch(line)) {
                keys.insert(match.captured(1));
            }
        }
    }
    return keys;
}

TEST(PreferenceKeys, EveryKeyTheSourcesNameIsListed) {
    QSet<QString> commandNames;
    for (const ShortcutAction action : allShortcutActions()) {
        // Stored under the shortcut group, which the shortcut store resets.
        commandNames.insert(shortcutName(action).name);
    }
    const QSet<QString> named = keysNamedInSources();
    // The scan itself works: it finds keys of several subsystems.
    ASSERT_TRUE(named.contains(QStringLiteral("vistrola.default.backgroundAdjustments")));
    // Without these two checks an empty scan would pass, since the loop below would have nothing
    // to test.
    ASSERT_TRUE(named.contains(QStringLiteral("vistrola.capture.subjectMargin")));
    for (const QString& key : named) {
        if (!commandNames.contains(key)) {
            EXPECT_TRUE(PreferenceKeys::isListed(key))
                << key.toStdString() << " is written but not in Platform/PreferenceKeys.cpp: add it there, "
                << "with what \"Reset all settings\" does with it";
        }
    }
}

TEST(PreferenceKeys, ResetRemovesEverySettingAndKeepsTheUsersWork) {
    // This is the store shared by the whole process, so it is emptied before and after.
    Preferences& preferences = Preferences::shared();
    preferences.clear();
    for (const PreferenceKeys::Entry& entry : PreferenceKeys::all()) {
        preferences.setValue(entry.key, QStringLiteral("1"));
    }
    resetAllPreferences();
    for (const PreferenceKeys::Entry& entry : PreferenceKeys::all()) {
        // Each key was set above, so it may be present now only if its fate is kept.
        EXPECT_EQ(preferences.contains(entry.key), entry.fate == PreferenceKeys::Fate::kept)
            << entry.key.toStdString();
    }
    EXPECT_TRUE(
        PreferenceKeys::resetKeys().contains(QStringLiteral("vistrola.default.backgroundAdjustments")));
    EXPECT_EQ(PreferenceKeys::resetKeys(), resetPreferenceKeys());
    preferences.clear();
}

} // namespace
