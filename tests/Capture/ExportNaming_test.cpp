/*
 * Checks how an export gets its format, its file name and finally a file of its own on disk. The
 * naming tests store a base name or a timestamp choice in the shared preferences where they need
 * one, call a naming function and compare the text it returns. The claim test works on real files
 * in a temporary folder, because a claim depends on what already exists there. Preferences and the
 * list of writable formats outlive a single test, so the fixture resets both.
 */
#include "Capture/ExportNaming.h"
#include "Capture/NumberedFile.h"
#include "Document/Document/PreferenceDefaults.h"
#include "Platform/Preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ExportNamingTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::shared().clear(); }
    void TearDown() override {
        Preferences::shared().clear();
        // Drops a format list that a test put in place. TheChosenFormatLeadsTheOffer narrows the
        // list and relies on this line to undo it, or the next test in the same process would see
        // the short list.
        setWritableImageFormatsForTesting(std::nullopt);
    }
    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromUtf8(name)); }
    // Creates an empty file, which the QFile destructor closes. A failed ASSERT leaves only this
    // helper, so the calling test would carry on after it.
    void touch(const char* name) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir folder;
};

TEST_F(ExportNamingTest, PickingAFormatKeepsTheTypedNameAndSwapsItsExtension) {
    // Gives the case with the empty field a known base name to fall back on. The other cases take
    // their names from the typed text: only what follows the last dot is swapped, so the dots in
    // 09.05.07 stay, and the leading dot of ".png" starts a name rather than an extension.
    Preferences::shared().setValue(QStringLiteral("vistrola.export.baseName"), QStringLiteral("Shot"));
    const struct {
        const char* typed;
        ExportFormat format;
        const char* shown;
    } cases[] = {
        {"Shot 2025-01-31 at 09.05.07.png", ExportFormat::webp, "Shot 2025-01-31 at 09.05.07.webp"},
        {"holiday.jpg", ExportFormat::pdf, "holiday.pdf"},
        {"notes", ExportFormat::jpeg, "notes.jpg"},
        // An emptied field starts again from the base name, without a timestamp.
        {"", ExportFormat::jpeg, "Shot.jpg"},
        {".png", ExportFormat::png, ".png.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exportNameForFormat(QString::fromUtf8(c.typed), c.format), QString::fromUtf8(c.shown))
            << c.typed;
    }
}

TEST_F(ExportNamingTest, TheChosenFormatLeadsTheOffer) {
    EXPECT_EQ(
        exportFormatsLeadingWith(ExportFormat::webp),
        (QList<ExportFormat>{ExportFormat::webp, ExportFormat::png, ExportFormat::jpeg, ExportFormat::pdf}));
    // WebP drops out of the offer once it is not writable. PDF still leads although this list
    // lacks it, so a chosen PDF does not depend on the list of image formats.
    setWritableImageFormatsForTesting(QList<ExportFormat>{ExportFormat::png, ExportFormat::jpeg});
    EXPECT_EQ(exportFormatsLeadingWith(ExportFormat::pdf),
              (QList<ExportFormat>{ExportFormat::pdf, ExportFormat::png, ExportFormat::jpeg}));
}

// A known extension wins over the format set in the panel, whatever its case, and the path stays
// as typed. An unknown one is kept and added to, so a.tiff becomes a.tiff.webp. A dot in a folder
// name such as v1.2 is not taken for an extension.
TEST_F(ExportNamingTest, TheChosenExtensionDecidesTheFormatAndAnUnknownOneGetsTheFormatsOwn) {
    const struct {
        const char* chosen;
        ExportFormat panel;
        const char* written;
        ExportFormat format;
    } cases[] = {
        {"/tmp/a.pdf", ExportFormat::jpeg, "/tmp/a.pdf", ExportFormat::pdf},
        {"/tmp/a.JPEG", ExportFormat::png, "/tmp/a.JPEG", ExportFormat::jpeg},
        {"/tmp/a.tiff", ExportFormat::webp, "/tmp/a.tiff.webp", ExportFormat::webp},
        {"/tmp/shot", ExportFormat::png, "/tmp/shot.png", ExportFormat::png},
        {"/tmp/v1.2/shot", ExportFormat::jpeg, "/tmp/v1.2/shot.jpg", ExportFormat::jpeg},
    };
    for (const auto& c : cases) {
        const ExportTarget target = exportTargetForChosenPath(QString::fromUtf8(c.chosen), c.panel);
        EXPECT_EQ(target.path, QString::fromUtf8(c.written)) << c.chosen;
        EXPECT_EQ(target.format, c.format) << c.chosen;
    }
}

TEST_F(ExportNamingTest, FileNamesCarryTheFormatsExtension) {
    Preferences::shared().setValue(QStringLiteral("vistrola.export.baseName"), QStringLiteral("Shot"));
    Preferences::shared().setValue(QStringLiteral("vistrola.export.timestamp"), false);
    // With the timestamp switched off the date has no effect on the name, so the current time will
    // do here.
    EXPECT_EQ(exportFileNameForFormat(ExportFormat::jpeg, QDateTime::currentDateTime()),
              QStringLiteral("Shot.jpg"));
    Preferences::shared().setValue(QStringLiteral("vistrola.export.timestamp"), true);
    // The name shows the local clock reading, so a date built in local time gives 09.05.07 in
    // whatever time zone the test runs.
    const QDateTime date(QDate(2025, 1, 31), QTime(9, 5, 7), Qt::LocalTime);
    EXPECT_EQ(exportFileNameForFormat(ExportFormat::pdf, date),
              QStringLiteral("Shot 2025-01-31 at 09.05.07.pdf"));
}

TEST_F(ExportNamingTest, TheBaseNameNeverLeavesTheFolder) {
    // Leading dots go, slashes turn into hyphens, control characters vanish and outer spaces are
    // trimmed. "../../etc/passwd" thus loses its first two dots and becomes "-..-etc-passwd". A
    // name with nothing left, such as "...", falls back to "Vistrola".
    const struct {
        const char* stored;
        const char* base;
    } cases[] = {
        {"../../etc/passwd", "-..-etc-passwd"},
        {"..hidden", "hidden"},
        {"Tab\there\nnewline", "Tabherenewline"},
        {"...", "Vistrola"},
        {" Shots ", "Shots"},
    };
    for (const auto& c : cases) {
        Preferences::shared().setValue(QStringLiteral("vistrola.export.baseName"),
                                       QString::fromUtf8(c.stored));
        EXPECT_EQ(exportBaseName(), QString::fromUtf8(c.base)) << c.stored;
    }
    // The limit counts UTF-8 bytes, not characters: 300 times é is 600 bytes. A cut may not split
    // a two-byte character, so the result can end one byte short of the limit, which the lower
    // bound allows for.
    Preferences::shared().setValue(QStringLiteral("vistrola.export.baseName"), QString(300, QChar(0x00E9)));
    EXPECT_LE(exportBaseName().toUtf8().size(), maximumFileNameBytes);
    EXPECT_GE(exportBaseName().toUtf8().size(), maximumFileNameBytes - 1);
}

TEST_F(ExportNamingTest, NumberedNamesGoBeforeTheExtension) {
    // Number 1 stands for the plain name; the visible numbers start at 2.
    EXPECT_EQ(numberedFilePath(QStringLiteral("/f"), QStringLiteral("Shot.png"), 1),
              QStringLiteral("/f/Shot.png"));
    EXPECT_EQ(numberedFilePath(QStringLiteral("/f"), QStringLiteral("Shot.png"), 2),
              QStringLiteral("/f/Shot 2.png"));
    EXPECT_EQ(numberedFilePath(QStringLiteral("/f"), QStringLiteral("Shot at 09.05.07.jpg"), 3),
              QStringLiteral("/f/Shot at 09.05.07 3.jpg"));
    EXPECT_EQ(numberedFilePath(QStringLiteral("/f"), QStringLiteral("Shot"), 2), QStringLiteral("/f/Shot 2"));
    // A name that is only a dot and letters has no extension, so the number goes at its end.
    EXPECT_EQ(numberedFilePath(QStringLiteral("/f"), QStringLiteral(".png"), 2), QStringLiteral("/f/.png 2"));
}

TEST_F(ExportNamingTest, ClaimsTakeTheFirstFreeNameAndNeverAnExistingOne) {
    const QString name = QStringLiteral("Shot.png");
    // Only "Shot 2.png" exists: the plain name is still free.
    touch("Shot 2.png");
    EXPECT_EQ(claimNumberedFile(folder.path(), name).path, path("Shot.png"));
    // The claim before this one created Shot.png itself. With Shot 2.png there from the start, 3
    // is the next free number.
    EXPECT_EQ(claimNumberedFile(folder.path(), name).path, path("Shot 3.png"));
    // A link counts as taken, even one that points nowhere.
    ASSERT_TRUE(QFile::link(path("nowhere"), path("Shot 4.png")));
    EXPECT_EQ(claimNumberedFile(folder.path(), name).path, path("Shot 5.png"));
    // Had a claim opened the link as a file, it would have created the link's target.
    EXPECT_FALSE(QFileInfo::exists(path("nowhere")));

    // A folder that does not exist makes the claim fail with an error text.
    const ClaimedFile missing = claimNumberedFile(path("missing"), name);
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.error.isEmpty());
}

} // namespace
