/*
 * Tests switching autostart on and off through a desktop entry file, and the Exec line syntax that
 * the file depends on. Enabling writes the command in quoted form, and reading takes the words
 * back out, so most checks compare the command before and after that round trip. The desktop's own
 * validator gives a second opinion on the files written. Each entry lives in a temporary config
 * folder, so the real autostart folder is left alone.
 */
#include "Platform/AutostartEntry.h"
#include "Platform/DesktopEntryExec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A missing file reads as empty text, so a failed write shows up as a failed text check.
QString autostartFileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeAutostartFile(const QString& path, const QByteArray& text) {
    // The autostart folder may not exist yet, and opening the file would fail without it.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// What the desktop's own checker says of the file; empty when it is content.
QString desktopFileComplaints(const QString& path) {
    QProcess validator;
    // Errors and warnings may come on either channel, so both are read as one text.
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(QStringLiteral("desktop-file-validate"), {path});
    if (!validator.waitForFinished(20000)) {
        return QStringLiteral("desktop-file-validate did not run (install desktop-file-utils)");
    }
    const QString output = QString::fromUtf8(validator.readAll()).trimmed();
    // Warnings alone do not count: the output is reported only if the exit code is not 0 or the
    // text contains "error". Otherwise the result is empty.
    return validator.exitCode() == 0 && !output.contains(QLatin1String("error")) ? QString() : output;
}

} // namespace

TEST(AutostartEntry, StartsTheProgramAtItsPathWhateverTheFolderNamesHold) {
    // Each path holds characters with a special meaning in an Exec line or a shell: spaces,
    // percent signs, both quotes, a backslash, a dollar sign, backticks, a tab, a semicolon and
    // more.
    const QString programs[] = {
        QStringLiteral("/usr/bin/vistrola"),
        QStringLiteral("/opt/My Apps/vistrola"),
        QStringLiteral("/home/ann/100% sure/vistrola"),
        QStringLiteral("/home/ann/it's \"mine\"/vistrola"),
        QStringLiteral("/home/ann/back\\slash $HOME `x`/vistrola"),
        QStringLiteral("/home/ann/tab\tand;semi&(paren)/vistrola"),
    };
    for (const QString& program : programs) {
        QTemporaryDir config;
        AutostartEntry entry(config.filePath(QStringLiteral("autostart")), {program});
        EXPECT_EQ(entry.setEnabled(true), std::nullopt);
        EXPECT_TRUE(entry.isEnabled()) << program.toStdString();
        // The program must come back as one word, exactly as given; a quoting mistake would split
        // or change it.
        EXPECT_EQ(entry.storedCommand(), QStringList{program}) << program.toStdString();
        EXPECT_EQ(desktopFileComplaints(entry.filePath()), QString()) << program.toStdString();
    }
}

TEST(AutostartEntry, QuotesSpacesAndDoublesPercentSignsInTheExecLine) {
    QTemporaryDir config;
    AutostartEntry entry(config.filePath(QStringLiteral("autostart")),
                         {QStringLiteral("/opt/My Apps/100% sure/vistrola")});
    EXPECT_EQ(entry.setEnabled(true), std::nullopt);
    EXPECT_TRUE(entry.filePath().endsWith(QLatin1String("/autostart/app.vistrola.Vistrola.desktop")));
    // A percent sign starts a field code in an Exec line, so a literal one is written twice. The
    // spaces force quotes around the whole path.
    EXPECT_TRUE(autostartFileText(entry.filePath())
                    .contains(QLatin1String("\nExec=\"/opt/My Apps/100%% sure/vistrola\"\n")));
    // A path without special characters stays unquoted.
    EXPECT_EQ(desktopEntryExecValue({QStringLiteral("/usr/bin/vistrola")}),
              QStringLiteral("/usr/bin/vistrola"));
    // Four backslashes stand for one inside quotes: the quoting's escape, then the string's.
    EXPECT_EQ(desktopEntryExecValue({QStringLiteral("/a\\b")}), QStringLiteral("\"/a\\\\\\\\b\""));
}

TEST(AutostartEntry, DisablingRemovesTheEntryAndIsFineWithoutOne) {
    QTemporaryDir config;
    AutostartEntry entry(config.filePath(QStringLiteral("autostart")), {QStringLiteral("/usr/bin/vistrola")});
    // Switching off when there is no file is a success, not an error, so callers need not check
    // first.
    EXPECT_EQ(entry.setEnabled(false), std::nullopt);
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_EQ(entry.setEnabled(true), std::nullopt);
    EXPECT_EQ(entry.setEnabled(false), std::nullopt);
    EXPECT_FALSE(QFile::exists(entry.filePath()));
    EXPECT_FALSE(entry.isEnabled());
    // With the file gone there is no command to report, and the list is empty.
    EXPECT_EQ(entry.storedCommand(), QStringList());
}

TEST(AutostartEntry, AnEntryTheDesktopSwitchedOffOrThatIsNoEntryCountsAsOff) {
    // Each text must count as off, for a different reason: a key that switches it off, a missing
    // group, or data that is no entry at all. The last one gives its length explicitly, because
    // otherwise the zero bytes at its end would be cut off.
    const std::pair<const char*, QByteArray> cases[] = {
        {"hidden", "[Desktop Entry]\nType=Application\nExec=vistrola\nHidden=true\n"},
        {"switched off in GNOME",
         "[Desktop Entry]\nType=Application\nExec=vistrola\nX-GNOME-Autostart-enabled=false\n"},
        {"no entry group", "Exec=vistrola\n"},
        {"not text", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)},
    };
    for (const auto& [name, text] : cases) {
        QTemporaryDir config;
        AutostartEntry entry(config.filePath(QStringLiteral("autostart")),
                             {QStringLiteral("/usr/bin/vistrola")});
        writeAutostartFile(entry.filePath(), text);
        EXPECT_FALSE(entry.isEnabled()) << name;
    }
    QTemporaryDir config;
    AutostartEntry entry(config.filePath(QStringLiteral("autostart")), {QStringLiteral("/usr/bin/vistrola")});
    // Hidden=false leaves the entry on, and the %U field code is dropped from the command, leaving
    // only "other".
    writeAutostartFile(entry.filePath(), "[Desktop Entry]\nType=Application\nExec=other %U\nHidden=false\n");
    EXPECT_TRUE(entry.isEnabled());
    EXPECT_EQ(entry.storedCommand(), QStringList{QStringLiteral("other")});
    // Enabling again replaces what another program wrote there.
    EXPECT_EQ(entry.setEnabled(true), std::nullopt);
    EXPECT_EQ(entry.storedCommand(), QStringList{QStringLiteral("/usr/bin/vistrola")});
}

TEST(AutostartEntry, AFolderThatCannotBeMadeSaysSoAndChangesNothing) {
    QTemporaryDir config;
    // A file where the autostart folder belongs: not even root can make the folder.
    writeAutostartFile(config.filePath(QStringLiteral("autostart")), "not a folder");
    AutostartEntry entry(config.filePath(QStringLiteral("autostart")), {QStringLiteral("/usr/bin/vistrola")});
    // The folder's path is already taken by a plain file, so creating the folder must fail, and
    // the message has to name that path.
    const std::optional<QString> failure = entry.setEnabled(true);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(config.filePath(QStringLiteral("autostart")))) << failure->toStdString();
    EXPECT_FALSE(entry.isEnabled());
}

TEST(DesktopEntryExec, ReadsTheWordsADesktopWouldRun) {
    // Pairs Exec values with the words they yield. Field codes such as %F vanish and %% becomes
    // one percent sign. The quoted value with four backslashes is undone twice, from four to two
    // to one. An unclosed quote yields no words at all, not a partial command.
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("vistrola %F"), {QStringLiteral("vistrola")}},
        {QStringLiteral("vistrola --new-canvas %U"),
         {QStringLiteral("vistrola"), QStringLiteral("--new-canvas")}},
        {QStringLiteral("\"/a b/v\" x"), {QStringLiteral("/a b/v"), QStringLiteral("x")}},
        {QStringLiteral("v 50%%"), {QStringLiteral("v"), QStringLiteral("50%")}},
        {QStringLiteral("\"/a\\\\\\\\b\""), {QStringLiteral("/a\\b")}},
        {QStringLiteral("\"unclosed"), {}},
    };
    for (const auto& [value, words] : cases) {
        EXPECT_EQ(desktopEntryExecWords(value), words) << value.toStdString();
    }
}
