/*
 * Checks how stored preferences turn into new-canvas settings, a capture delay and export file
 * names, and how hex colours are read and written. Most tests write raw values under their keys
 * and then call the loading function, which reads the store afresh, so a changed key shows in the
 * next call. Out-of-range numbers are clamped, while unreadable words, colours and ids fall back
 * to a default. The preference store and the background preset catalog are shared by the whole
 * process, so the fixture resets them around the tests.
 */
#include "Document/Document/BackgroundPresetCatalog.h"
#include "Document/Document/PreferenceDefaults.h"
#include "Document/File/HexColor.h"
#include "Platform/Preferences.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Tests of this fixture start from an empty preference store. Without the clearing, a key left by
// one test would change the defaults that another expects, and the results would depend on the
// order of the run.
class PreferenceDefaults : public ::testing::Test {
protected:
    void SetUp() override { Preferences::shared().clear(); }
    void TearDown() override {
        Preferences::shared().clear();
        // An empty catalog knows no preset ids, which is the state the preset test relies on when
        // it begins.
        installBackgroundPresetCatalog({});
    }
    static void set(const char* key, const QVariant& value) {
        Preferences::shared().setValue(QString::fromLatin1(key), value);
    }
};

TEST_F(PreferenceDefaults, NewCanvasSettingsTakeTheStoredDefaultsWithTheirClamps) {
    const CanvasSettings plain = loadCanvasDefaults();
    EXPECT_EQ(plain.size, QSizeF(1280, 800));
    EXPECT_EQ(plain.padding, 56);
    EXPECT_EQ(plain.gap, 28);
    EXPECT_EQ(plain.background, CanvasBackground::preset);
    EXPECT_EQ(plain.presetID(), defaultBackgroundPresetID());

    // The first case goes past the limits on both sides: width 100 rises to 200, height 9000 drops
    // to 8000, padding -5 becomes 0 and gap 500 becomes 160. The second lies within range and
    // passes unchanged. In the third, NaN and infinity cannot be clamped to anything useful, so
    // the size returns to 1280 by 800.
    const struct {
        double width, height, padding, gap;
        QSizeF size;
        double expectedPadding, expectedGap;
    } cases[] = {
        {100, 9000, -5, 500, {200, 8000}, 0, 160},
        {640, 480, 12, 8, {640, 480}, 12, 8},
        {std::numeric_limits<double>::quiet_NaN(),
         std::numeric_limits<double>::infinity(),
         200.5,
         -0.1,
         {1280, 800},
         200,
         0},
    };
    // All four keys are written in each pass, so no value from the case before can leak into the
    // next.
    for (const auto& c : cases) {
        set("vistrola.default.canvasWidth", c.width);
        set("vistrola.default.canvasHeight", c.height);
        set("vistrola.default.padding", c.padding);
        set("vistrola.default.gap", c.gap);
        const CanvasSettings settings = loadCanvasDefaults();
        EXPECT_EQ(settings.size, c.size) << c.width;
        EXPECT_EQ(settings.padding, c.expectedPadding) << c.padding;
        EXPECT_EQ(settings.gap, c.expectedGap) << c.gap;
    }
}

TEST_F(PreferenceDefaults, StoredBackgroundIsTakenOnlyFromTheDefaultChoices) {
    // The word must match exactly, including its case: "Transparent" falls back to the preset.
    // "image", "solid" and "blurred" fall back too, so a stored default cannot select those
    // backgrounds.
    const struct {
        const char* stored;
        CanvasBackground expected;
    } cases[] = {{"transparent", CanvasBackground::transparent},
                 {"image", CanvasBackground::preset},
                 {"solid", CanvasBackground::preset},
                 {"blurred", CanvasBackground::preset},
                 {"Transparent", CanvasBackground::preset}};
    for (const auto& c : cases) {
        set("vistrola.default.background", QString::fromLatin1(c.stored));
        EXPECT_EQ(loadCanvasDefaults().background, c.expected) << c.stored;
    }
    set("vistrola.default.solidColor", QStringLiteral("#FF8800"));
    EXPECT_EQ(hexString(loadCanvasDefaults().solidColor), QStringLiteral("#FF8800"));
    set("vistrola.default.solidColor", QStringLiteral("orange"));
    // Only hex text is read as a colour here; a colour name gives the built-in default instead of
    // the orange it names.
    EXPECT_EQ(hexString(loadCanvasDefaults().solidColor), QStringLiteral("#1C1F29"));
}

TEST_F(PreferenceDefaults, StoredPresetNeedsTheLibraryAndStoredAdjustmentsSurviveIt) {
    BackgroundAdjustments adjustments;
    adjustments.values.insert(QStringLiteral("grain"), 0.3);
    set("vistrola.default.backgroundAdjustments", adjustments.toJson());
    set("vistrola.default.backgroundPreset", QStringLiteral("colorflow:a011"));

    // No library installed: the identifier is unknown, the default stays, adjustments apply.
    CanvasSettings settings = loadCanvasDefaults();
    EXPECT_EQ(settings.presetID(), defaultBackgroundPresetID());
    EXPECT_EQ(settings.backgroundAdjustments, adjustments);

    // The first function supplies the default preset id, the second answers whether an id is
    // known. The default differs from the stored id on purpose, so getting a011 back shows that
    // the stored choice was used and not the default.
    installBackgroundPresetCatalog(
        {[] { return QStringLiteral("colorflow:001"); },
         [](const QString& id) { return id == QStringLiteral("colorflow:a011"); }});
    settings = loadCanvasDefaults();
    EXPECT_EQ(settings.presetID(), QStringLiteral("colorflow:a011"));
    EXPECT_EQ(settings.backgroundAdjustments, adjustments);

    set("vistrola.default.backgroundAdjustments", QByteArray("{\"other\": {}}"));
    // The text is valid JSON but has no "values" member, so it reads as no adjustments and not as
    // an error.
    EXPECT_TRUE(loadCanvasDefaults().backgroundAdjustments.isEmpty());
}

TEST_F(PreferenceDefaults, ToneAndSavedGradientFallBackWhenUnreadable) {
    set("vistrola.default.backgroundTone", QStringLiteral("lighten"));
    EXPECT_EQ(loadCanvasDefaults().blurredTone, BlurredBackdropTone::lighten);
    set("vistrola.default.backgroundTone", QStringLiteral("bright"));
    // An unknown word gives darken, not the lighten stored just before, since nothing is
    // remembered between loads.
    EXPECT_EQ(loadCanvasDefaults().blurredTone, BlurredBackdropTone::darken);

    // The gradient list holds the id in lower case and the default refers to it in upper case, so
    // the match has to be made on the id's value and not on its text.
    const QUuid id = QUuid::createUuid();
    set("vistrola.savedGradients",
        QByteArray("[{\"id\":\"") + id.toString(QUuid::WithoutBraces).toUtf8() +
            "\",\"name\":\"Dusk\",\"hexColors\":[\"#112233\",\"#445566\"],\"angle\":45}]");
    set("vistrola.default.backgroundSavedGradient", id.toString(QUuid::WithoutBraces).toUpper());
    // An assertion that stops the test, because the next line dereferences the optional.
    ASSERT_TRUE(loadCanvasDefaults().savedGradient.has_value());
    EXPECT_EQ(loadCanvasDefaults().savedGradient->name, QStringLiteral("Dusk"));
    set("vistrola.default.backgroundSavedGradient", QUuid::createUuid().toString(QUuid::WithoutBraces));
    // A well-formed id that no saved gradient carries gives no gradient, the same result as text
    // that is not an id at all.
    EXPECT_FALSE(loadCanvasDefaults().savedGradient.has_value());
    set("vistrola.default.backgroundSavedGradient", QStringLiteral("not a uuid"));
    EXPECT_FALSE(loadCanvasDefaults().savedGradient.has_value());
}

TEST_F(PreferenceDefaults, SavedDefaultsReadBack) {
    CanvasSettings settings;
    settings.size = QSizeF(1600, 900);
    settings.padding = 40;
    settings.gap = 10;
    settings.background = CanvasBackground::transparent;
    settings.solidColor = QColor(10, 20, 30);
    settings.showShadow = false;
    settings.snapToGuides = false;
    settings.blurredTone = BlurredBackdropTone::lighten;
    saveCanvasDefaults(settings);
    const CanvasSettings read = loadCanvasDefaults();
    EXPECT_EQ(read, settings);
    // The settings carried no saved gradient, so saving must leave the key absent instead of
    // storing an empty value.
    EXPECT_FALSE(Preferences::shared().contains(QStringLiteral("vistrola.default.backgroundSavedGradient")));
}

TEST(HexColor, ReadsSixDigitsWithOptionalHashAndHorizontalSpace) {
    // One hash at most and exactly six hex digits. Blanks around the text are skipped, including
    // tab and the no-break space U+00A0, but a line feed is refused. "+ABCDE" has six characters
    // and would pass a plain number parser that takes a sign, so the digits themselves must be
    // checked.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"#FF8800", true},   {"ff8800", true}, {" \t#ff8800 ", true}, {"#FF8800\n", false},
        {"##FF8800", false}, {"#F80", false},  {"#FF88001", false},   {"#GG0000", false},
        {"+ABCDE", false},   {"", false},      {"#", false},          {"\u00A0FF8800", true},
    };
    for (const auto& c : cases) {
        // Read as UTF-8 because the no-break space in the last case takes two bytes.
        const auto color = colorFromHex(QString::fromUtf8(c.text));
        EXPECT_EQ(color.has_value(), c.accepted) << c.text;
        if (color) {
            EXPECT_EQ(hexString(*color), QStringLiteral("#FF8800")) << c.text;
            EXPECT_EQ(color->alphaF(), 1.0f);
        }
    }
}

TEST(HexColor, WritesClampedUpperCaseBytesWithoutOpacity) {
    EXPECT_EQ(hexString(QColor::fromRgbF(1, 0, 0)), QStringLiteral("#FF0000"));
    // 1.4 is held at FF and -0.2 at 00; 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hex.
    EXPECT_EQ(hexString(QColor::fromRgbF(1.4f, -0.2f, 0.5f)), QStringLiteral("#FF0080"));
    EXPECT_EQ(hexString(QColor::fromRgbF(0, 1, 0, 0.5f)), QStringLiteral("#00FF00"));
    // An invalid colour still gives a full six-digit text, that of black.
    EXPECT_EQ(hexString(QColor()), QStringLiteral("#000000"));
    EXPECT_EQ(hexString(QColor::fromHsvF(0, 1, 1)), QStringLiteral("#FF0000"));
}

TEST_F(PreferenceDefaults, CaptureDelayAndExportNames) {
    // Fractions are dropped, not rounded, so 2.7 gives 2 seconds, and the result stays between 0
    // and 10.
    const struct {
        double stored;
        int seconds;
    } delays[] = {{-1, 0}, {2.7, 2}, {25, 10}, {10, 10}};
    for (const auto& c : delays) {
        set("vistrola.capture.delay", c.stored);
        EXPECT_EQ(captureDelaySeconds(), c.seconds) << c.stored;
    }
    Preferences::shared().remove(QStringLiteral("vistrola.capture.delay"));
    EXPECT_EQ(captureDelaySeconds(), 0);

    EXPECT_EQ(exportBaseName(), QStringLiteral("Vistrola"));
    set("vistrola.export.baseName", QStringLiteral("   "));
    EXPECT_EQ(exportBaseName(), QStringLiteral("Vistrola"));
    set("vistrola.export.baseName", QStringLiteral(" Shots "));
    EXPECT_EQ(exportBaseName(), QStringLiteral("Shots"));
    Preferences::shared().remove(QStringLiteral("vistrola.export.baseName"));

    // 13 December 2026 at 16:20:33 in the current time zone, given as a UTC instant.
    qputenv("TZ", "Europe/Berlin");
    // The C library rereads TZ here; setting the variable alone may leave the old zone in use.
    // Berlin is one hour ahead of UTC in December, so 15:20:33 UTC is written as 16.20.33.
    tzset();
    const QDateTime date(QDate(2026, 12, 13), QTime(15, 20, 33), QTimeZone::utc());
    EXPECT_EQ(exportFileName(date), QStringLiteral("Vistrola 2026-12-13 at 16.20.33.png"));
    set("vistrola.export.timestamp", false);
    EXPECT_EQ(exportFileName(date), QStringLiteral("Vistrola.png"));
    qunsetenv("TZ");
    tzset();
}

TEST_F(PreferenceDefaults, ExportNamesAreMadeSafeWhereTheyAreBuilt) {
    // Slashes become hyphens, leading dots go, and control characters and the line separator are
    // removed. "../../.ssh/authorized_keys" first turns into "..-..-.ssh-authorized_keys" and then
    // loses its two leading dots. ".." has nothing left and falls back to "Vistrola". The "nul"
    // literal is split in two because \x01 would otherwise swallow the "be" of "bell" as hex
    // digits.
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {
        {"Report", "Report"},
        {"../../.ssh/authorized_keys", "-..-.ssh-authorized_keys"},
        {"..", "Vistrola"},
        {".hidden", "hidden"},
        {"/etc/passwd", "-etc-passwd"},
        {"two\nlines\r", "twolines"},
        {"tab\there", "tabhere"},
        {"nul\x01"
         "bell\x07",
         "nulbell"},
        {"line\u2028break", "linebreak"},
        {"  \t ", "Vistrola"},
        {"Caf\u00E9 \U0001F600", "Caf\u00E9 \U0001F600"},
    };
    set("vistrola.export.timestamp", false);
    for (const auto& c : cases) {
        set("vistrola.export.baseName", QString::fromUtf8(c.typed));
        EXPECT_EQ(exportBaseName(), QString::fromUtf8(c.name)) << c.typed;
        // An invalid date is fine here because the timestamp is switched off and the date does not
        // show in the name.
        EXPECT_EQ(exportFileName(QDateTime()), QString::fromUtf8(c.name) + QStringLiteral(".png")) << c.typed;
    }
    // The whole name fits 255 bytes of UTF-8 with its timestamp and extension, cut between whole
    // characters (a four-byte character never loses half of itself).
    set("vistrola.export.timestamp", true);
    // No time zone is given, so this is local time and the name shows 15.20.33 unchanged in any
    // zone.
    const QDateTime date(QDate(2026, 12, 13), QTime(15, 20, 33));
    for (const QString& piece :
         {QStringLiteral("a"), QStringLiteral("\u00E9"), QStringLiteral("\U0001F600")}) {
        set("vistrola.export.baseName", piece.repeated(400));
        const QString name = exportFileNameWithExtension(date, QStringLiteral("webp"));
        EXPECT_LE(name.toUtf8().size(), maximumFileNameBytes) << piece.toStdString();
        // The cut may waste at most three bytes, the most that a four-byte character can leave
        // unused. The ending takes 28 bytes, which leaves 227 for the base name: 56 emoji fill 224
        // of them, for a total of 252.
        EXPECT_GT(name.toUtf8().size(), maximumFileNameBytes - 4) << piece.toStdString();
        EXPECT_TRUE(name.endsWith(QStringLiteral(" 2026-12-13 at 15.20.33.webp")));
        EXPECT_FALSE(name.contains(QChar(QChar::ReplacementCharacter)));
        // Half of a surrogate pair cannot survive the trip through UTF-8, so a name cut inside an
        // emoji would come back different.
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
    }
}

TEST_F(PreferenceDefaults, ResetAllSettingsRemovesEveryNamedKeyAndRunsTheHooks) {
    for (const QString& key : resetPreferenceKeys()) {
        // Any value will do; each key just has to exist, so that its absence after the reset means
        // something.
        Preferences::shared().setValue(key, 1);
    }
    set("vistrola.default.backgroundAdjustments", QByteArray("{\"values\":{\"grain\":0.5}}"));
    set("vistrola.autosave.source", QStringLiteral("/x.vistrola"));
    set("vistrola.stylePresets", QByteArray("[]"));
    // Static so that the hook can reach it without a capture, and so that it stays valid if the
    // hook is run again after this test has ended.
    static int hookRuns = 0;
    addResetAllPreferencesHook([] { ++hookRuns; });

    resetAllPreferences();

    // A key added to or dropped from the reset list has to be counted here as well.
    EXPECT_EQ(resetPreferenceKeys().size(), 28 + 12 + 2 + 1 + 1);
    for (const QString& key : resetPreferenceKeys()) {
        EXPECT_FALSE(Preferences::shared().contains(key)) << key.toStdString();
    }
    EXPECT_EQ(hookRuns, 1);
    // Kept on purpose: the recovery source and the user's own style presets. The stored adjustments
    // go with the other new-canvas defaults.
    EXPECT_EQ(Preferences::shared().keys().size(), 2);
    EXPECT_FALSE(loadCanvasDefaults().backgroundAdjustments.values.contains(QStringLiteral("grain")));
}

} // namespace
