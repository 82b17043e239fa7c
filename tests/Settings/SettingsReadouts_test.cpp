/*
 * Checks the texts the settings show for numbers, keys, file names and folders. The readouts turn
 * one value into pixels or a percentage, and the captions build whole sentences around values they
 * are given. Both must show a dash where a number cannot be represented, and captions must insert
 * given texts unchanged.
 */
#include "Settings/SettingsCaptions.h"
#include "Settings/SettingsReadouts.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

TEST(SettingsReadouts, SliderAndQualityReadings) {
    // Pixels and quality cut off the fraction while percent rounds: 0.125 is 12.5 percent, which
    // reads 13% as a percentage and 12% as a quality, and 56.9 reads 56 px. 1e300 is finite, yet
    // it gets the dash like NaN and infinity, so checking for a finite number alone would not be
    // enough.
    const struct {
        double value;
        const char* pixels;
        const char* percent;
        const char* quality;
    } cases[] = {
        {56.9, "56 px", "5690%", "5690%"},
        {0.4, "0 px", "40%", "40%"},
        {0.125, "0 px", "13%", "12%"},
        {0.1, "0 px", "10%", "10%"},
        {0.85, "0 px", "85%", "85%"},
        {0, "0 px", "0%", "0%"},
        {notANumber, "\u2014 px", "\u2014%", "\u2014%"},
        {infinity, "\u2014 px", "\u2014%", "\u2014%"},
        {1e300, "\u2014 px", "\u2014%", "\u2014%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsReadouts::pixelText(c.value), QString::fromUtf8(c.pixels)) << c.value;
        EXPECT_EQ(SettingsReadouts::percentText(c.value), QString::fromUtf8(c.percent)) << c.value;
        EXPECT_EQ(SettingsReadouts::truncatedPercentText(c.value), QString::fromUtf8(c.quality)) << c.value;
    }
    // The spoken forms follow the same rules as the visible ones: 56.9 is cut to 56 and 12.5
    // percent rounds to 13.
    EXPECT_EQ(SettingsReadouts::pixelAccessibleText(56.9), QStringLiteral("56 pixels"));
    EXPECT_EQ(SettingsReadouts::percentAccessibleText(0.125), QStringLiteral("13 percent"));
}

TEST(SettingsCaptions, ResolutionCaptionMultipliesWholeNumbersAndSurvivesHugeValues) {
    EXPECT_EQ(SettingsCaptions::resolutionCaption(QSizeF(1280, 800), 2),
              QStringLiteral("A 1280 \u00D7 800 canvas exports at 2560 \u00D7 1600 px."));
    EXPECT_EQ(SettingsCaptions::resolutionCaption(QSizeF(1000, 750), 3),
              QStringLiteral("A 1000 \u00D7 750 canvas exports at 3000 \u00D7 2250 px."));
    // Only the products are out of range, so the canvas size is still written out and each export
    // side becomes a dash.
    EXPECT_EQ(SettingsCaptions::resolutionCaption(QSizeF(1280, 800), 1e300),
              QStringLiteral("A 1280 \u00D7 800 canvas exports at \u2014 \u00D7 \u2014 px."));
}

TEST(SettingsCaptions, KeyCaptionsShowTheirKeysOrADash) {
    // The dash stands for a shortcut that has no key; the captions receive it as ready text and
    // place it like any other key.
    const QString dash = QStringLiteral("\u2014");
    EXPECT_TRUE(SettingsCaptions::captureKeysCaption(dash, dash, dash, true)
                    .startsWith(QStringLiteral("\u2014, \u2014 and \u2014 fire these")));
    EXPECT_TRUE(
        SettingsCaptions::quickExportCaption(dash, QStringLiteral("A.png"), QStringLiteral("Ctrl+Shift+E"))
            .startsWith(QStringLiteral("Quick Export (\u2014) writes the canvas here with no dialog, as "
                                       "\u201CA.png\u201D.")));
    EXPECT_TRUE(SettingsCaptions::inspectorCaption(dash).endsWith(
        QStringLiteral("numbers. \u2014 opens it any time.")));
    EXPECT_TRUE(SettingsCaptions::canvasDefaultsCaption(QStringLiteral("Ctrl+N"))
                    .contains(QStringLiteral("New canvases \u2014 and Ctrl+N \u2014 start from these.")));
    // Verbatim: a percent sign or a placeholder is no format.
    EXPECT_EQ(SettingsCaptions::saveNameCaption(QStringLiteral("100% %1.png")),
              QStringLiteral("The save panel opens with \u201C100% %1.png\u201D."));
}

// The tilde replaces the home path only for folders inside it. The home folder itself stays as it
// is, and /home/adam/Shots shows that sharing the first characters is not enough: the match must
// end at a folder boundary. An empty folder gives the sentence about the Desktop.
TEST(SettingsCaptions, CustomFolderIsShownRelativeToHome) {
    const QString home = QStringLiteral("/home/ada");
    const struct {
        const char* folder;
        const char* shown;
    } cases[] = {
        {"", "Not chosen \u2014 the Desktop is used"},
        {"/home/ada/Shots", "~/Shots"},
        {"/home/ada", "/home/ada"},
        {"/home/adam/Shots", "/home/adam/Shots"},
        {"/srv/shots", "/srv/shots"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsCaptions::customFolderText(QString::fromUtf8(c.folder), home),
                  QString::fromUtf8(c.shown))
            << c.folder;
    }
}

} // namespace
