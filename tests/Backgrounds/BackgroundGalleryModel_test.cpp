/*
 * Checks what the background gallery shows and what its choices do to a document. The gallery
 * functions work on a CanvasDocument directly: they read its settings to decide which presets
 * appear and which one is marked, and they write a choice back as an undo step. A picture comes
 * through a chooser function that may answer or stay silent, which lets a fake take the place of
 * the dialog. Each test gets a new document with an empty undo stack.
 */
#include "Backgrounds/BackgroundGalleryModel.h"
#include "Document/Document/CanvasDocument.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A library preset that is not featured.
const BackgroundPreset& unfeaturedPreset() {
    const auto& featured = BackgroundPreset::featured();
    for (const BackgroundPreset& preset : BackgroundPreset::all()) {
        if (std::none_of(featured.begin(), featured.end(),
                         [&](const auto& f) { return f.id == preset.id; })) {
            return preset;
        }
    }
    // A test that needs a preset from outside the featured ones has nothing to work with here, so
    // it stops instead of passing without checking anything.
    throw std::runtime_error("every preset is featured");
}

// Encodes a small image as PNG in memory and builds the picture from those bytes, with no file
// behind it. Each call makes a new picture.
BackgroundPictureLoader::Picture picture() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    image.save(&buffer, "PNG");
    return CustomBackgroundImage::fromData(std::nullopt, png);
}

// Stands in for the file dialog: answers with the given picture, or never (a cancel).
struct FakeChooser {
    int opened = 0;
    BackgroundPictureLoader::Picture answer;
    // The function keeps a pointer to this chooser, which therefore has to outlive it. The answer
    // is looked up when the chooser opens, and while it is null the callback is never called, as
    // on a cancel.
    BackgroundPictureChooser function() {
        return [this](std::function<void(BackgroundPictureLoader::Picture)> done) {
            ++opened;
            if (answer) {
                done(answer);
            }
        };
    }
};

struct Gallery : ::testing::Test {
    CanvasDocument document;
    FakeChooser chooser;

    // Edits the settings directly, not through the gallery. An empty presetID leaves the stored
    // one as it is.
    void set(CanvasBackground background, const QString& presetID = {}) {
        CanvasSettings settings = document.settings();
        if (!presetID.isEmpty()) {
            settings.setPresetID(presetID);
        }
        settings.background = background;
        document.setSettings(settings);
    }
    qsizetype undoSteps() const { return document.undoStack().size(); }
};

} // namespace

TEST_F(Gallery, FeaturedPresetsFillTheGroupsAndAForeignCurrentOneComesLastInItsOwn) {
    const auto& featured = BackgroundPreset::featured();
    ASSERT_FALSE(featured.empty());
    std::vector<BackgroundPreset> shown = shownGalleryPresets(document.settings());
    size_t grouped = 0;
    for (const QString& group : galleryStyleGroups()) {
        // A featured preset whose style had no group would leave the sum short, and one shown in
        // two groups would push it over.
        grouped += galleryGroupPresets(shown, group).size();
    }
    EXPECT_EQ(grouped, featured.size());

    const BackgroundPreset& extra = unfeaturedPreset();
    set(CanvasBackground::preset, extra.id);
    shown = shownGalleryPresets(document.settings());
    ASSERT_EQ(shown.size(), featured.size() + 1);
    // The extra preset joins the group of its own style, after the featured ones there.
    EXPECT_EQ(galleryGroupPresets(shown, extra.styleName()).back().id, extra.id);
    EXPECT_TRUE(isGalleryPresetSelected(document.settings(), extra));
    // Counts over the whole list, so a second marked tile would fail the test as well as a missing
    // one.
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [&](const auto& p) { return isGalleryPresetSelected(document.settings(), p); }),
              1);

    selectGalleryTransparent(document);
    // While the background is transparent no preset is the current one, so the extra preset leaves
    // the list again.
    EXPECT_EQ(shownGalleryPresets(document.settings()).size(), featured.size());
    EXPECT_FALSE(isGalleryPresetSelected(document.settings(), extra));

    // An unknown identifier marks the default preset.
    set(CanvasBackground::preset, QStringLiteral("colorflow:nothing-like-this"));
    EXPECT_TRUE(isGalleryPresetSelected(document.settings(), BackgroundPreset::defaultPreset()));
}

TEST_F(Gallery, ChoosingAPresetIsOneStepThatClearsAdjustmentsOfAnotherPreset) {
    // The test needs the first and the last featured preset to be different ones; otherwise the
    // second choice would keep the adjustments.
    const BackgroundPreset& first = BackgroundPreset::featured().front();
    const BackgroundPreset& second = BackgroundPreset::featured().back();
    set(CanvasBackground::preset, first.id);
    CanvasSettings adjusted = document.settings();
    adjusted.backgroundAdjustments.values.insert(QStringLiteral("grain"), 0.4);
    document.setSettings(adjusted);

    selectGalleryPreset(document, first); // the current one: adjustments stay
    // The count is 1 although two direct edits of the settings came before this choice.
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(document.undoStack().last().name, QStringLiteral("Change Background"));
    EXPECT_FALSE(document.settings().backgroundAdjustments.isEmpty());

    selectGalleryTransparent(document);
    // The document still holds the first preset's id and its adjustments under the transparent
    // background. Choosing the second preset replaces kind, id and adjustments together.
    selectGalleryPreset(document, second);
    EXPECT_EQ(document.settings().background, CanvasBackground::preset);
    EXPECT_EQ(document.settings().presetID(), second.id);
    EXPECT_TRUE(document.settings().backgroundAdjustments.isEmpty());
    // A single undo has to bring back all three, which shows that the choice was one step and not
    // several.
    document.undo();
    EXPECT_EQ(document.settings().background, CanvasBackground::transparent);
    EXPECT_EQ(document.settings().presetID(), first.id);
    EXPECT_FALSE(document.settings().backgroundAdjustments.isEmpty());
}

TEST_F(Gallery, PictureTileChooseAndRemove) {
    // No picture yet: the tile opens the chooser; a cancel changes nothing.
    selectGalleryPicture(document, chooser.function());
    EXPECT_EQ(chooser.opened, 1);
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(document.settings().background, CanvasBackground::preset);

    // A choice sets picture and kind in one step; undo brings back neither.
    chooser.answer = picture();
    chooseGalleryPicture(document, chooser.function());
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(document.settings().customImage, chooser.answer);
    EXPECT_EQ(document.settings().background, CanvasBackground::image);
    document.undo();
    EXPECT_FALSE(document.settings().customImage);
    EXPECT_EQ(document.settings().background, CanvasBackground::preset);
    // Puts the picture back, since the next part needs a document that has one.
    document.redo();

    // With a picture, the tile switches kind without the chooser.
    selectGalleryTransparent(document);
    selectGalleryPicture(document, chooser.function());
    // The two openings are the cancel and the choice above; the tile did not add a third.
    EXPECT_EQ(chooser.opened, 2);
    EXPECT_EQ(document.settings().background, CanvasBackground::image);

    // Remove: image falls back to the preset; transparent stays transparent.
    removeGalleryPicture(document);
    EXPECT_EQ(document.settings().background, CanvasBackground::preset);
    EXPECT_FALSE(document.settings().customImage);
    // Removing has taken the picture away, so a new one is set, this time without a chooser, to
    // try the removal from a transparent background.
    applyGalleryPicture(document, picture());
    selectGalleryTransparent(document);
    removeGalleryPicture(document);
    EXPECT_EQ(document.settings().background, CanvasBackground::transparent);
}

TEST_F(Gallery, InputsIgnoreEditsTheGalleryDoesNotShow) {
    // The inputs are a copy of what the gallery shows, compared by value, so equal inputs mean
    // that it has nothing new to show.
    const BackgroundGalleryInputs before = BackgroundGalleryInputs::of(document);
    CanvasSettings settings = document.settings();
    settings.padding += 10;
    document.setSettings(settings);
    EXPECT_EQ(BackgroundGalleryInputs::of(document), before);
    // The settings still carry the changed padding, so the colour is all that differs from the
    // comparison before.
    settings.solidColor = Qt::yellow;
    document.setSettings(settings);
    EXPECT_FALSE(BackgroundGalleryInputs::of(document) == before);
}
