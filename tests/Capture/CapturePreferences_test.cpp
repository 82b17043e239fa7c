/*
 * Checks how capture and export preferences are read: names have to match exactly, numbers are
 * held to their range, and a value that cannot be used gives way to a default. Tests write raw
 * values under their keys and then call the readers, which have to see the new value at once. The
 * store and the override of writable formats are shared by the whole process, so the fixture
 * resets both after each test.
 */
#include "Capture/CapturePreferences.h"
#include "Platform/Preferences.h"
#include "support/TestApplication.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class CapturePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::shared().clear(); }
    void TearDown() override {
        Preferences::shared().clear();
        setWritableImageFormatsForTesting(std::nullopt);
    }
    void set(const char* key, const QVariant& value) { Preferences::shared().setValue(QLatin1String(key), value); }
};

TEST_F(CapturePreferencesTest, ValueTypesReadOnlyTheirExactRawValues) {
    EXPECT_EQ(captureKindFromRawValue(QStringLiteral("window")), CaptureKind::window);
    EXPECT_EQ(captureKindFromRawValue(QStringLiteral("Window")), std::nullopt);
    EXPECT_EQ(captureDestinationFromRawValue(QStringLiteral("quickShare")), CaptureDestination::quickShare);
    EXPECT_EQ(captureDestinationFromRawValue(QStringLiteral("quickshare")), std::nullopt);
    EXPECT_EQ(exportFolderFromRawValue(QStringLiteral("downloads")), ExportFolder::downloads);
    // The custom choice has no directory of its own; its path comes from the separate customFolder
    // key.
    EXPECT_EQ(exportFolderDirectory(ExportFolder::custom), std::nullopt);
    QStringList kinds;
    for (CaptureKind kind : allCaptureKinds()) {
        kinds << captureKindRawValue(kind);
    }
    EXPECT_EQ(kinds.join(QLatin1Char(',')), QStringLiteral("area,window,screen"));
}

TEST_F(CapturePreferencesTest, NumbersAreClampedAndBadValuesGiveTheDefault) {
    // Nothing is stored yet, so these are the defaults that unusable values fall back to.
    EXPECT_DOUBLE_EQ(jpegQualityPreference(), 0.85);
    EXPECT_DOUBLE_EQ(exportScalePreference(), 2);
    set("vistrola.export.jpegQuality", 0.02);
    set("vistrola.export.scale", 9);
    // 0.02 is raised to the lowest quality, and 9 is lowered to the largest scale.
    EXPECT_DOUBLE_EQ(jpegQualityPreference(), 0.1);
    EXPECT_DOUBLE_EQ(exportScalePreference(), 4);
    set("vistrola.export.jpegQuality", 3);
    set("vistrola.export.scale", "nan");
    // Text such as "nan" can convert to a number that compares false with both limits, so clamping
    // alone would let it through. It has to count as a bad value and give the default.
    EXPECT_DOUBLE_EQ(jpegQualityPreference(), 1.0);
    EXPECT_DOUBLE_EQ(exportScalePreference(), 2);
    set("vistrola.export.jpegQuality", "high");
    set("vistrola.export.scale", 0.5);
    EXPECT_DOUBLE_EQ(jpegQualityPreference(), 0.85);
    EXPECT_DOUBLE_EQ(exportScalePreference(), 1);
}

TEST_F(CapturePreferencesTest, FormatFallsBackToPngWhenUnknownOrUnwritable) {
    EXPECT_EQ(exportFormatPreference(), ExportFormat::png);
    set("vistrola.export.format", "jpeg");
    EXPECT_EQ(exportFormatPreference(), ExportFormat::jpeg);
    set("vistrola.export.format", "JPEG");
    EXPECT_EQ(exportFormatPreference(), ExportFormat::png);
    set("vistrola.export.format", "jpeg");
    setWritableImageFormatsForTesting(QList<ExportFormat>{ExportFormat::png});
    // The stored value is valid, but the override says that only PNG can be written. PDF is
    // returned below although the override does not list it.
    EXPECT_EQ(exportFormatPreference(), ExportFormat::png);
    set("vistrola.export.format", "pdf");
    EXPECT_EQ(exportFormatPreference(), ExportFormat::pdf);
}

TEST_F(CapturePreferencesTest, PerKindDestinationOverridesTheGlobalOne) {
    EXPECT_EQ(destinationPreference(), CaptureDestination::editor);
    set("vistrola.capture.destination", "clipboard");
    set("vistrola.capture.destination.window", "file");
    set("vistrola.capture.destination.area", "");
    set("vistrola.capture.destination.screen", "desk");
    EXPECT_EQ(destinationPreference(), CaptureDestination::clipboard);
    EXPECT_EQ(destinationOverride(CaptureKind::window), CaptureDestination::file);
    // An empty or unknown override gives no value at all, not the default destination, so the
    // caller can still turn to the global choice.
    EXPECT_EQ(destinationOverride(CaptureKind::area), std::nullopt);
    EXPECT_EQ(destinationOverride(CaptureKind::screen), std::nullopt);
}

TEST_F(CapturePreferencesTest, ExportFolderUsesOnlyAnExistingCustomFolder) {
    const QString custom = testScratchFolder() + QStringLiteral("/exports");
    ASSERT_TRUE(QDir().mkpath(custom));
    const QString desktop = QDir::homePath() + QStringLiteral("/Desktop");
    set("vistrola.export.folder", "custom");
    set("vistrola.export.customFolder", custom);
    EXPECT_EQ(exportFolderPath(), custom);

    // A missing folder, or a path that names a file, falls back to the Desktop, then home.
    const QString file = custom + QStringLiteral("/note.txt");
    // A file at the path would pass a plain existence check, so this case shows that a folder is
    // required.
    QFile(file).open(QIODevice::WriteOnly);
    for (const QString& path : {custom + QStringLiteral("/gone"), file}) {
        set("vistrola.export.customFolder", path);
        // With the Desktop gone only home is left; once it is made again it comes first. This
        // deletes the Desktop folder under the current home, so the tests have to run with a home
        // that may be emptied.
        QDir(desktop).removeRecursively();
        EXPECT_EQ(exportFolderPath(), QDir::homePath());
        ASSERT_TRUE(QDir().mkpath(desktop));
        EXPECT_EQ(exportFolderPath(), desktop);
    }
}

TEST_F(CapturePreferencesTest, ResetRemovesItsKeysInOrder) {
    const QStringList keys = capturePreferenceKeys();
    ASSERT_EQ(keys.size(), 12);
    EXPECT_EQ(keys.first(), QStringLiteral("vistrola.capture.destination.area"));
    EXPECT_EQ(keys.at(3), QStringLiteral("vistrola.menuBar.showStatusItem"));
    EXPECT_EQ(keys.last(), QStringLiteral("vistrola.export.customFolder"));
    // Every listed key gets a value, and so does one that is not on the list. That one has to
    // survive, so the reset cannot simply clear the store.
    for (const QString& key : keys) {
        Preferences::shared().setValue(key, QStringLiteral("x"));
    }
    set("vistrola.export.scale", 3);
    removeCapturePreferences();
    EXPECT_EQ(Preferences::shared().keys(), QStringList{QStringLiteral("vistrola.export.scale")});
}

} // namespace
