/*
 * Checks when the what's new card is due, how the running version is determined and that the
 * program's own notes are complete. The rules are tried on a small table of two versions, so they
 * do not change with each release. Only the last test reads the real table, and it fails when the
 * version being built has no note.
 */
#include "Settings/ReleaseNote.h"
#include "Version.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// A table of two versions, newest first, as after an update.
const QList<ReleaseNote> twoVersions{
    {QStringLiteral("0.1.2"), QStringLiteral("Newer"), {QStringLiteral("Second point")}},
    {QStringLiteral("0.1.1"), QStringLiteral("Older"), {QStringLiteral("First point")}},
};

// Sets the application's version for one test and puts the old one back.
class RunningVersion {
public:
    // The old version is read in the initializer, before the body replaces it. The application
    // version is global to the process, so the destructor has to put it back.
    explicit RunningVersion(const QString& version) : m_old(QCoreApplication::applicationVersion()) {
        QCoreApplication::setApplicationVersion(version);
    }
    ~RunningVersion() { QCoreApplication::setApplicationVersion(m_old); }

private:
    QString m_old;
};

} // namespace

// Three things must hold: the welcome card is not pending, the current version has a note, and the
// last seen version differs from it. Different is enough, newer is not required, so going from
// 0.1.2 back to 0.1.1 shows the card. "0.1.2 " with a trailing space differs from 0.1.1 but
// matches no note, so nothing is due.
TEST(ReleaseNoteTest, TheWhatsNewCardIsDueOnlyForANewVersionWithANoteOnceTheWelcomeCardIsGone) {
    const struct {
        const char* name;
        std::optional<QString> lastSeen;
        bool welcomePending;
        const char* current;
        bool due;
    } cases[] = {
        {"an update with the welcome card dismissed", QStringLiteral("0.1.1"), false, "0.1.2", true},
        {"the same version again", QStringLiteral("0.1.2"), false, "0.1.2", false},
        {"the welcome card still pending", QStringLiteral("0.1.1"), true, "0.1.2", false},
        {"the first run, welcome pending and nothing stored", std::nullopt, true, "0.1.2", false},
        {"nothing stored once the welcome card is gone", std::nullopt, false, "0.1.2", true},
        {"an empty stored version (Reset all settings)", QString(), false, "0.1.1", true},
        {"a version without a note", QStringLiteral("0.1.1"), false, "0.9.0", false},
        {"a development build", QStringLiteral("0.1.2"), false, "dev", false},
        {"a downgrade to a version with a note", QStringLiteral("0.1.2"), false, "0.1.1", true},
        {"versions compare as exact text", QStringLiteral("0.1.1"), false, "0.1.2 ", false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(ReleaseNote::shouldShowWhatsNew(row.lastSeen, row.welcomePending,
                                                  QString::fromUtf8(row.current), twoVersions),
                  row.due)
            << row.name;
    }
}

TEST(ReleaseNoteTest, TheRunningVersionIsTheApplicationsOrDevAndFindsItsNote) {
    {
        // The inner block ends this object's life before the next one starts, so the next one
        // saves the real old version and not the empty one.
        const RunningVersion none{QString()};
        EXPECT_EQ(ReleaseNote::currentVersion(), QStringLiteral("dev"));
        EXPECT_FALSE(ReleaseNote::noteForCurrentVersion());
    }
    const RunningVersion released{QStringLiteral("0.1.1")};
    EXPECT_EQ(ReleaseNote::currentVersion(), QStringLiteral("0.1.1"));
    EXPECT_EQ(ReleaseNote::noteForVersion(ReleaseNote::currentVersion(), twoVersions), twoVersions[1]);
    // The version must match in full: "0.1" is a prefix of both entries and finds neither.
    EXPECT_FALSE(ReleaseNote::noteForVersion(QStringLiteral("0.1"), twoVersions));
}

TEST(ReleaseNoteTest, TheProgramsOwnTableHasANoteForThisVersionAndNoEmptyText) {
    const QList<ReleaseNote>& notes = ReleaseNote::all();
    ASSERT_FALSE(notes.isEmpty());
    // The version this build runs as has its note, so an update to it shows the card.
    EXPECT_TRUE(ReleaseNote::noteForVersion(QStringLiteral(VISTROLA_VERSION)))
        << "no release note for " VISTROLA_VERSION;
    for (const ReleaseNote& note : notes) {
        EXPECT_FALSE(note.title.isEmpty()) << note.version.toStdString();
        EXPECT_FALSE(note.items.isEmpty()) << note.version.toStdString();
        for (const QString& item : note.items) {
            // Trimming makes an item of nothing but spaces fail as well.
            EXPECT_FALSE(item.trimmed().isEmpty()) << note.version.toStdString();
        }
    }
}
