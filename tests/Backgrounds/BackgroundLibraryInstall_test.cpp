/*
 * Checks that once the background library is installed, the document code takes its default preset
 * from it and finds stored preset ids in it.
 */
#include "Backgrounds/BackgroundLibraryInstall.h"
#include "Backgrounds/BackgroundPreset.h"
#include "Document/Document/BackgroundPresetCatalog.h"
#include "Document/Document/CanvasSettings.h"

#include <gtest/gtest.h>

TEST(BackgroundLibraryInstall, NewCanvasesAndStoredIdsResolveAgainstTheLibrary) {
    installBackgroundLibrary();
    EXPECT_EQ(defaultBackgroundPresetID(), BackgroundPreset::defaultPresetID());
    EXPECT_EQ(CanvasSettings().presetID(), "colorflow:c023");
    EXPECT_TRUE(backgroundPresetExists(QStringLiteral("colorflow:a011")));
    // An id has to match in upper and lower case, and one with an adjustment appended does not
    // count as an id.
    EXPECT_FALSE(backgroundPresetExists(QStringLiteral("colorflow:A011")));
    EXPECT_FALSE(backgroundPresetExists(QStringLiteral("colorflow:a011|grain=0.3")));
}
