/*
 * Checks how adjustment values keyed by control id turn a preset into an adjusted one: an id that
 * spells out the changed values, and an effects list rewritten to match. Small helpers build a
 * preset around a list of effects and a record around key and value pairs, so a case states just
 * what it varies. An effect's controls carry its position in the list as a prefix, as in
 * `1.angle`, so the order of the effects decides where a value lands. The last tests cover the
 * stored JSON form and the number text used in the id.
 */
#include "Backgrounds/BackgroundControl.h"
#include "Backgrounds/BackgroundPreset.h"
#include "Document/Document/BackgroundTypes.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <variant>

namespace {

BackgroundPreset presetWith(std::vector<MeshEffect> effects,
                            const QString& id = QStringLiteral("colorflow:a011")) {
    BackgroundPreset p;
    p.id = id;
    p.title = QStringLiteral("A011");
    p.document.rows = 2;
    p.document.cols = 2;
    p.document.effects = std::move(effects);
    return p;
}

// The controls show `cells` as a spacing of 100 / cells percent, so expected glass is written as a
// cell count while adjustments give a spacing.
GlassEffect tiltedGlass(GlassEffect::Shape shape, double cells = 15) {
    GlassEffect g;
    g.shape = shape;
    g.cells = cells;
    g.angle = 10;
    return g;
}

// Keys go in unchecked, which lets a case name a control the preset does not have, such as
// `7.edge`.
BackgroundAdjustments adjustments(std::initializer_list<std::pair<const char*, double>> values) {
    BackgroundAdjustments a;
    for (const auto& [key, value] : values)
        a.values.insert(QString::fromLatin1(key), value);
    return a;
}

QStringList controlIDs(const BackgroundPreset& p) {
    QStringList ids;
    for (const BackgroundControl& control : p.adjustmentControls())
        ids.append(control.id);
    return ids;
}

} // namespace

TEST(PresetAdjustmentControls, FollowTheEffectsInOrderAndEndWithGrain) {
    // The prefix counts effects without controls too: StudioEffects at position 0 offers none, yet
    // the glass after it is still `1.`.
    EXPECT_EQ(controlIDs(presetWith({StudioEffects{}, tiltedGlass(GlassEffect::Shape::grid)})),
              (QStringList{"1.angle", "1.spacing", "1.distortion", "1.frost", "grain"}));
    EXPECT_EQ(controlIDs(presetWith({tiltedGlass(GlassEffect::Shape::strips), Watercolor{0.5, 1.5, 0.3}})),
              (QStringList{"0.angle", "0.spacing", "0.distortion", "0.frost", "1.edge", "1.bleed", "1.paper",
                           "grain"}));
    // Grain is offered even without effects, and starts at 0.
    const std::vector<BackgroundControl> plain = presetWith({}).adjustmentControls();
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain.front(), BackgroundControl::grain);
    EXPECT_EQ(plain.front().value, 0);

    const std::vector<BackgroundControl> glassControls =
        presetWith({tiltedGlass(GlassEffect::Shape::strips, 15)}).adjustmentControls();
    EXPECT_NEAR(glassControls[1].value, 6.67, 0.005); // 15 cells show as a spacing of 6.67 %
    EXPECT_EQ(glassControls[1].unit, "%");
    EXPECT_EQ(glassControls[0].unit, "°");
}

TEST(PresetAdjustments, NothingChangedGivesThePresetItself) {
    const BackgroundPreset p = presetWith({Watercolor{0.5, 1.5, 0.3}, FilmGrain{0.2, 1.5}});
    // Four records that change nothing: an empty one, grain at its resting 0, a control of an
    // effect that is not there, and values equal to what already holds (bleed is 1.5 in the
    // preset, exposure rests at 0). Grain 0 also leaves the preset's own FilmGrain{0.2, 1.5}
    // alone.
    for (const BackgroundAdjustments& a :
         {BackgroundAdjustments{}, adjustments({{"grain", 0}}), adjustments({{"7.edge", 1}}),
          adjustments({{"0.bleed", 1.5}, {"exposure", 0}})}) {
        const BackgroundPreset adjusted = p.applyingAdjustments(a);
        EXPECT_EQ(adjusted.id, p.id);
        EXPECT_EQ(adjusted.document, p.document);
    }
}

// The id keeps each value as it was stored while the effect gets it pulled into range: grain 5
// gives `|grain=5.0` in the id but a FilmGrain strength of 1.
TEST(PresetAdjustments, ChangedControlsNameThemselvesInTheIdAndRewriteTheEffects) {
    // NaN compares unequal to every number, so it counts as a change and shows in the id. The
    // effects must not take it over: bleed keeps its 1.5 and the added grain gets strength 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* label;
        std::vector<MeshEffect> effects;
        BackgroundAdjustments adjustments;
        QString idSuffix;
        std::vector<MeshEffect> expected;
    };
    GlassEffect angled = tiltedGlass(GlassEffect::Shape::strips);
    angled.angle = 45;
    GlassEffect tenCells = tiltedGlass(GlassEffect::Shape::grid, 10);
    // A spacing of 1 % would be 100 cells; the expected 50 is 100 / 2, so the spacing is held at 2
    // % from below.
    GlassEffect fiftyCells = tiltedGlass(GlassEffect::Shape::grid, 50);
    // Zero cells have an infinite spacing: with no stored spacing the count stays 0.
    GlassEffect noCells = tiltedGlass(GlassEffect::Shape::grid, 0);
    noCells.frost = 0.5;
    GlassEffect noCellsFrosted = noCells;
    noCellsFrosted.frost = 0.75;
    // A preset value outside its range is pulled in once anything changes.
    GlassEffect tooDistorted = tiltedGlass(GlassEffect::Shape::strips);
    tooDistorted.distortion = 140;
    GlassEffect distortionClamped = tooDistorted;
    // The id of this case names grain alone, although distortion also moves from 140 to 100:
    // pulling a preset value into range is not listed as a change.
    distortionClamped.distortion = 100;

    // Several records list their keys out of order on purpose. The id follows the controls
    // instead: effect controls by position, then grain, then exposure.
    const std::vector<Case> cases = {
        {"grain", {}, adjustments({{"grain", 0.3}}), "|grain=0.3", {FilmGrain{0.3, 1.5}}},
        {"grain clamped, id as stored", {}, adjustments({{"grain", 5}}), "|grain=5.0", {FilmGrain{1, 1.5}}},
        {"grain before exposure",
         {},
         adjustments({{"exposure", -0.4}, {"grain", 0.2}}),
         "|grain=0.2,exposure=-0.4",
         {FilmGrain{0.2, 1.5}, ExposureContrast{-0.4, 0}}},
        {"angle and grain",
         {tiltedGlass(GlassEffect::Shape::strips)},
         adjustments({{"grain", 0.3}, {"0.angle", 45}}),
         "|0.angle=45.0,grain=0.3",
         {angled, FilmGrain{0.3, 1.5}}},
        {"spacing",
         {tiltedGlass(GlassEffect::Shape::grid)},
         adjustments({{"0.spacing", 10}}),
         "|0.spacing=10.0",
         {tenCells}},
        {"spacing below its range",
         {tiltedGlass(GlassEffect::Shape::grid)},
         adjustments({{"0.spacing", 1}}),
         "|0.spacing=1.0",
         {fiftyCells}},
        {"no cells stay no cells",
         {noCells},
         adjustments({{"0.frost", 0.75}}),
         "|0.frost=0.75",
         {noCellsFrosted}},
        {"out of range preset value",
         {tooDistorted},
         adjustments({{"0.frost", 0}, {"grain", 0.1}}),
         "|grain=0.1",
         {distortionClamped, FilmGrain{0.1, 1.5}}},
        {"watercolour",
         {Watercolor{0.5, 1.5, 0.3}},
         adjustments({{"0.paper", -2}, {"0.edge", 1.25}}),
         "|0.edge=1.25,0.paper=-2.0",
         {Watercolor{1.25, 1.5, 0}}},
        {"NaN is a change but never reaches an effect",
         {Watercolor{0.5, 1.5, 0.3}},
         adjustments({{"0.bleed", nan}, {"grain", nan}}),
         "|0.bleed=nan,grain=nan",
         {Watercolor{0.5, 1.5, 0.3}, FilmGrain{0, 1.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const BackgroundPreset original = presetWith(c.effects);
        const BackgroundPreset adjusted = original.applyingAdjustments(c.adjustments);
        EXPECT_EQ(adjusted.id, original.id + c.idSuffix);
        EXPECT_EQ(adjusted.title, original.title);
        // Compares order and count as well as values: film grain, then exposure, come after the
        // preset's own effects. A NaN left in an effect would fail here, as it is not equal even
        // to itself.
        EXPECT_EQ(adjusted.document.effects, c.expected);
        // Adjusting rewrites effects only; the mesh nodes stay as they were.
        EXPECT_EQ(adjusted.document.nodes, original.document.nodes);
    }
}

TEST(PresetAdjustments, StoredRecordsApplyAsTheSameAdjustedIdentifier) {
    // The stored form of the canvas file and the defaults, read back and applied: key order in the
    // file plays no part.
    const std::optional<BackgroundAdjustments> a =
        BackgroundAdjustments::fromJson(R"({"values": {"grain": 0.3, "0.angle": 45}})");
    // The extra member `other` is passed over and does not make the record differ from the first
    // one.
    const std::optional<BackgroundAdjustments> b =
        BackgroundAdjustments::fromJson(R"({"values": {"0.angle": 45, "grain": 0.3}, "other": 1})");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    const BackgroundPreset p = presetWith({tiltedGlass(GlassEffect::Shape::strips)});
    EXPECT_EQ(p.applyingAdjustments(*a).id, "colorflow:a011|0.angle=45.0,grain=0.3");
    // Writing a record out and reading it back must lead to the same id, or a reopened canvas
    // would name its look differently.
    EXPECT_EQ(p.applyingAdjustments(*BackgroundAdjustments::fromJson(a->toJson())).id,
              p.applyingAdjustments(*a).id);
    // Values have to sit under `values`; a bare map of controls is refused, not read as an empty
    // record.
    EXPECT_FALSE(BackgroundAdjustments::fromJson(R"({"grain": 0.3})").has_value());
}

TEST(PresetAdjustments, NumbersAreWrittenShortestWithAPointForWholeOnes) {
    struct Case {
        double value;
        const char* text;
    };
    // The sum 0.1 + 0.2 needs all 17 digits to read back as the same double, so it must not
    // shorten to 0.3. Negative zero keeps its sign, and 1e21 is whole but gets no `.0` because it
    // is written with an exponent.
    for (const Case& c : {Case{45, "45.0"}, Case{0.3, "0.3"}, Case{-0.5, "-0.5"},
                          Case{0.1 + 0.2, "0.30000000000000004"}, Case{-0.0, "-0.0"}, Case{1e21, "1e+21"}}) {
        EXPECT_EQ(adjustmentNumberText(c.value), c.text) << c.value;
    }
}
