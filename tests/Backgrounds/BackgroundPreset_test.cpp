/*
 * Checks the views a background library builds over its presets and the values a preset derives
 * from its mesh. The libraries are made here from plain presets with the featured names, so order,
 * gaps and effects can be set for each case. The default preset is chosen from the featured ones,
 * with fallbacks down to a built-in preset for an empty library. The renderer is used once, to
 * show that this last fallback can be drawn.
 */
#include "Backgrounds/BackgroundLibrary.h"
#include "Chromafold/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

// Builds a mesh of two by two nodes in a single colour, so its average colour and lightness are
// known in advance. The id is the name with the collection's prefix.
BackgroundPreset plainPreset(const QString& name, std::vector<MeshEffect> effects = {},
                             RGB color = {0.5, 0.5, 0.5}) {
    BackgroundPreset p;
    p.id = "colorflow:" + name;
    p.title = name.toUpper();
    p.document.rows = 2;
    p.document.cols = 2;
    // The remainder gives the column and the whole division the row, so the nodes run (0,0),
    // (1,0), (0,1), (1,1).
    for (int i = 0; i < 4; ++i)
        p.document.nodes.push_back(MeshNode{double(i % 2), double(i / 2), color, {}});
    p.document.blend = MeshBlend::rgb;
    p.document.effects = std::move(effects);
    return p;
}

GlassEffect glassShaped(GlassEffect::Shape shape) {
    GlassEffect g;
    g.shape = shape;
    return g;
}

// Every featured name, smooth unless told otherwise.
std::vector<BackgroundPreset> featuredLibrary(const QString& without = {}) {
    // Keeps the order of the featured names, so an index into the result is also a place in the
    // featured order unless a name is left out.
    std::vector<BackgroundPreset> presets;
    for (const QString& name : featuredSceneNames()) {
        if (name != without)
            presets.push_back(plainPreset(name));
    }
    return presets;
}

} // namespace

TEST(BackgroundLibraryViews, FeaturedFollowsTheGivenOrderAndSkipsMissingNames) {
    std::vector<BackgroundPreset> presets = featuredLibrary("c019");
    // The presets go in backwards with a stranger among them, so the expected order can only come
    // from the list of featured names.
    std::reverse(presets.begin(), presets.end());
    presets.insert(presets.begin() + 3, plainPreset("extra"));
    const BackgroundLibrary library(presets);
    ASSERT_EQ(library.featured().size(), 15u);
    EXPECT_EQ(library.featured().front().id, "colorflow:a011");
    EXPECT_EQ(library.featured().back().id, "colorflow:c023");
    EXPECT_EQ(library.featured()[9].id, "colorflow:c018");
    // The collection holds the 15 featured presets and the extra one, which is missing from the
    // featured view alone.
    EXPECT_EQ(library.presetsInCollection(BackgroundPreset::Collection::colorFlow).size(), 16u);
}

TEST(BackgroundLibraryViews, DefaultIsTheLastSmoothFeaturedPreset) {
    std::vector<BackgroundPreset> presets = featuredLibrary();
    EXPECT_EQ(BackgroundLibrary(presets).defaultPresetID(), "colorflow:c023");

    // c023 and 011 get looks; the grain of 041 does not make it any less smooth.
    presets[15].document.effects = {Watercolor{0.5, 1.5, 0.3}};
    // The indexes 15, 14 and 13 are the last three featured presets. The search for a smooth one
    // passes over the first two of these and stops at the third.
    presets[14].document.effects = {glassShaped(GlassEffect::Shape::grid)};
    presets[13].document.effects = {FilmGrain{0.2, 1.5}};
    EXPECT_EQ(BackgroundLibrary(presets).defaultPresetID(), "colorflow:041");
}

TEST(BackgroundLibraryViews, ALibraryWithoutADefaultStillGivesOne) {
    // No featured preset is smooth: the last featured one stands in.
    std::vector<BackgroundPreset> glassOnly = featuredLibrary();
    for (BackgroundPreset& p : glassOnly)
        p.document.effects = {glassShaped(GlassEffect::Shape::strips)};
    EXPECT_EQ(BackgroundLibrary(glassOnly).defaultPreset().id, "colorflow:c023");

    // No featured names at all: the first preset.
    EXPECT_EQ(BackgroundLibrary({plainPreset("x1"), plainPreset("x2")}).defaultPreset().id, "colorflow:x1");

    // Nothing at all: the built-in neutral preset, which renders.
    const BackgroundLibrary empty({});
    // An empty library finds nothing by id, yet it still has to give a default preset, and the id
    // it reports has to be that preset's.
    EXPECT_TRUE(empty.all().empty());
    EXPECT_TRUE(empty.featured().empty());
    EXPECT_EQ(empty.presetWithID("colorflow:a011"), nullptr);
    const BackgroundPreset& fallback = empty.defaultPreset();
    EXPECT_EQ(fallback.id, empty.defaultPresetID());
    EXPECT_FALSE(MeshRenderer::renderImage(fallback.document, 64, 40).isNull());
}

TEST(BackgroundLibraryViews, LookupIsExact) {
    const BackgroundLibrary library(featuredLibrary());
    EXPECT_NE(library.presetWithID("colorflow:a011"), nullptr);
    // The case, the prefix and the absence of anything after the id all count; adjustments have to
    // be split off before the lookup.
    EXPECT_EQ(library.presetWithID("colorflow:A011"), nullptr);
    EXPECT_EQ(library.presetWithID("a011"), nullptr);
    EXPECT_EQ(library.presetWithID("colorflow:a011|grain=0.3"), nullptr);
}

TEST(BackgroundPresetValues, IdentityStyleSwatchAndLightness) {
    BackgroundPreset a = plainPreset("same");
    BackgroundPreset b = plainPreset("same", {FilmGrain{1, 1}}, RGB{1, 0, 0});
    // Two presets are equal when their ids are: these differ in colour and effects and still count
    // as the same.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, plainPreset("other"));

    struct StyleCase {
        std::vector<MeshEffect> effects;
        const char* style;
    };
    // The first effect in the list that is glass or watercolor names the style. Grain, exposure
    // and studio effects are passed over, and a list with nothing else is "Smooth".
    const std::vector<StyleCase> styles = {
        {{}, "Smooth"},
        {{FilmGrain{}, ExposureContrast{}}, "Smooth"},
        {{StudioEffects{}, glassShaped(GlassEffect::Shape::grid)}, "Glass grid"},
        {{glassShaped(GlassEffect::Shape::strips), Watercolor{}}, "Glass strips"},
        {{FilmGrain{}, Watercolor{}, glassShaped(GlassEffect::Shape::grid)}, "Watercolor"},
    };
    for (const StyleCase& c : styles)
        EXPECT_EQ(plainPreset("s", c.effects).styleName(), c.style);

    const BackgroundPreset white = plainPreset("w", {}, RGB{1, 1, 1});
    EXPECT_EQ(white.swatchColor(), QColor(Qt::white));
    EXPECT_TRUE(white.isLight());
    const BackgroundPreset grey = plainPreset("g", {}, RGB{0.5, 0.5, 0.5});
    EXPECT_FALSE(grey.isLight()); // mean luminance about 0.214
    // The tolerance leaves room for a colour kept in 8 bits: 128 / 255 is about 0.50196, which is
    // 0.00196 away from 0.5.
    EXPECT_NEAR(grey.swatchColor().redF(), 0.5, 0.002);
    BackgroundPreset none = plainPreset("n");
    // Without nodes there is no average to take, so the swatch falls back to grey and the preset
    // does not count as light.
    none.document.nodes.clear();
    EXPECT_EQ(none.swatchColor(), QColor(Qt::gray));
    EXPECT_FALSE(none.isLight());
}
