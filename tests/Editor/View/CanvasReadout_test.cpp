/*
 * Checks the texts and small state objects around the canvas: the size badge, the live size behind
 * it, the background picker with its canvas size request, and the title of the chosen background.
 * The state objects announce changes through signals, so their tests check how often or in what
 * order those fire as well as the final values.
 */
#include "Document/Document/CanvasSettings.h"
#include "Editor/Background/BackgroundTitle.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/View/CanvasReadout.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The two forms round differently: the visible text rounds halves away from zero, the spoken one
// cuts the fraction off, so 250.5 shows as 251 and is read as 250. One side that is NaN or too
// large for a whole number empties both texts.
TEST(SizeBadge, ShowsRoundedSidesAndSpeaksTruncatedOnes) {
    struct Case {
        std::optional<QSizeF> size;
        // Only the spoken name depends on this; the visible text is built from the size alone.
        bool isCanvas;
        QString text;
        QString spoken;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {QSizeF(250.5, 80.4), false, QStringLiteral("251 \u00D7 80"),
         QStringLiteral("Object size 250 by 80")},
        {QSizeF(-2.5, 0.49), false, QStringLiteral("-3 \u00D7 0"), QStringLiteral("Object size -2 by 0")},
        {QSizeF(1280, 800), true, QStringLiteral("1280 \u00D7 800"),
         QStringLiteral("Canvas size 1280 by 800")},
        {std::nullopt, false, QString(), QString()},
        {QSizeF(nan, 10), false, QString(), QString()},
        {QSizeF(10, 1e300), false, QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sizeBadgeText(c.size), c.text);
        EXPECT_EQ(sizeBadgeAccessibleName(c.size, c.isCanvas), c.spoken);
    }
}

TEST(SizeBadge, ClearEmptiesTheLiveSizeOnlyWhenThereIsOne) {
    CanvasReadout readout;
    readout.setLiveSizeIsCanvas(true);
    // Attached after the setter, so that only signals from clear() are counted. The flag alone
    // changes here, which accounts for the single signal.
    QSignalSpy changes(&readout, &CanvasReadout::changed);
    readout.clear();
    EXPECT_EQ(changes.count(), 1) << "an empty size is not written again";
    EXPECT_FALSE(readout.liveSizeIsCanvas());
    // Gives the second clear() a size to drop, the branch that the first one skipped.
    readout.setLiveSize(QSizeF(3, 4));
    readout.clear();
    EXPECT_FALSE(readout.liveSize());
}

TEST(CanvasChrome, CanvasSizeRequestClosesThePickerThenCounts) {
    CanvasChromeState chrome;
    // The picker has to be open first, or closing it would be no change and the order below would
    // lack its first entry.
    chrome.toggleBackground();
    EXPECT_TRUE(chrome.showBackground());
    QList<QString> order;
    QObject::connect(&chrome, &CanvasChromeState::showBackgroundChanged, [&] { order.append("picker"); });
    QObject::connect(&chrome, &CanvasChromeState::canvasSizeRequestChanged, [&] { order.append("request"); });
    chrome.requestCanvasSize();
    EXPECT_FALSE(chrome.showBackground());
    EXPECT_EQ(chrome.canvasSizeRequest(), 1);
    EXPECT_EQ(order, (QList<QString>{"picker", "request"}));
}

TEST(CanvasChrome, BackgroundTitleNamesEachKind) {
    // One settings value is altered step by step, so earlier fields linger: the darken tone is
    // still set when the saved titles are read and must not show in them.
    CanvasSettings settings;
    EXPECT_TRUE(backgroundTitle(settings).startsWith(QStringLiteral("ColorFlow ")));
    settings.background = CanvasBackground::solid;
    EXPECT_EQ(backgroundTitle(settings), QStringLiteral("Solid colour"));
    settings.background = CanvasBackground::transparent;
    EXPECT_EQ(backgroundTitle(settings), QStringLiteral("No background"));
    // An image background with no picture chosen prompts for one instead of naming a kind.
    settings.background = CanvasBackground::image;
    EXPECT_EQ(backgroundTitle(settings), QStringLiteral("Pick a picture"));
    settings.background = CanvasBackground::blurred;
    settings.blurredTone = BlurredBackdropTone::lighten;
    EXPECT_EQ(backgroundTitle(settings), QStringLiteral("Blurred lighter"));
    settings.blurredTone = BlurredBackdropTone::darken;
    EXPECT_EQ(backgroundTitle(settings), QStringLiteral("Blurred darker"));
    // Without a gradient attached the title falls back to a general one; with one attached, its
    // own name is used.
    settings.background = CanvasBackground::saved;
    EXPECT_EQ(backgroundTitle(settings), QStringLiteral("Saved gradient"));
    settings.savedGradient = SavedGradient{QUuid::createUuid(), QStringLiteral("Dusk"), {"#112233"}, 0};
    EXPECT_EQ(backgroundTitle(settings), QStringLiteral("Dusk"));
}

} // namespace
