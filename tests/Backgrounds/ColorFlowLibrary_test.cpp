/*
 * Checks how a JSON array of mesh scenes becomes background presets, and that the shipped scenes
 * load, render and bend smoothly. The helpers build a valid scene, which a test alters and sends
 * through the parser as JSON text. Two kinds of bad input are kept apart: a scene with a broken
 * structure is dropped while its neighbours stay, whereas an unknown blend name or an odd effect
 * value falls back to a default. The library tests then cover the featured list, the default
 * preset and lookup by id.
 */
#include "Backgrounds/BackgroundControl.h"
#include "Backgrounds/BackgroundLibrary.h"
#include "Backgrounds/ColorFlowLibrary.h"
#include "Chromafold/ChromafoldFixtures.h"
#include "Chromafold/MeshRenderer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>
#include <optional>
#include <variant>

namespace {

// The four short members are the handles to the left, right, up and down, as offsets from the
// point; only right and down are non-zero here.
QJsonObject point(double x, double y, const QString& color = QStringLiteral("#336699")) {
    return QJsonObject{{"x", x},
                       {"y", y},
                       {"c", color},
                       {"l", QJsonArray{0, 0}},
                       {"r", QJsonArray{0.1, 0}},
                       {"u", QJsonArray{0, 0}},
                       {"d", QJsonArray{0, 0.1}}};
}

// A valid 2 x 2 scene; tests change one member to make it bad.
QJsonObject sceneObject(const QString& name) {
    return QJsonObject{{"name", name},
                       {"rows", 2},
                       {"cols", 2},
                       {"interpolation", "lch"},
                       {"points", QJsonArray{point(0, 0), point(1, 0), point(0, 1), point(1, 1)}},
                       {"effects", QJsonArray{}}};
}

// Goes through JSON text rather than handing over objects, so the parsing is tested as well.
std::vector<BackgroundPreset> load(const QJsonArray& scenes) {
    return ColorFlowLibrary::presetsFromJson(QJsonDocument(scenes).toJson());
}

std::vector<BackgroundPreset> loadOne(const QJsonObject& object) {
    return load(QJsonArray{object});
}

QStringList ids(const std::vector<BackgroundPreset>& presets) {
    QStringList list;
    for (const BackgroundPreset& preset : presets)
        list.append(preset.id);
    return list;
}

// A dropped scene also gives an empty list, so a caller that expects effects sees a mismatch and
// not a crash on front().
std::vector<MeshEffect> effectsOf(const QJsonArray& effects) {
    QJsonObject s = sceneObject("fx");
    s["effects"] = effects;
    const std::vector<BackgroundPreset> presets = loadOne(s);
    return presets.empty() ? std::vector<MeshEffect>{} : presets.front().document.effects;
}

} // namespace

TEST(ShippedLibrary, EveryScenesLoadsWithItsIdentifierAndTitle) {
    const std::vector<BackgroundPreset> presets = ColorFlowLibrary::loadPresets();
    ASSERT_GE(presets.size(), 48u);
    QSet<QString> seen;
    for (const BackgroundPreset& preset : presets) {
        // Names the scene in the message of any check that fails inside the loop.
        SCOPED_TRACE(preset.id.toStdString());
        ASSERT_TRUE(preset.id.startsWith("colorflow:"));
        // The prefix "colorflow:" has ten characters, so "colorflow:a011" leaves "a011", whose
        // title is "A011".
        const QString name = preset.id.mid(10);
        EXPECT_EQ(preset.title, name.toUpper());
        EXPECT_FALSE(seen.contains(preset.id)) << "scene names must be unique";
        seen.insert(preset.id);
        EXPECT_TRUE(preset.document.isWithinModel());
        EXPECT_LE(preset.document.rows, 8);
        EXPECT_LE(preset.document.cols, 8);
        EXPECT_EQ(preset.collection, BackgroundPreset::Collection::colorFlow);
        // The shipped values sit inside the sliders' ranges, so touching one slider does not
        // make the others jump.
        for (const BackgroundControl& control : preset.adjustmentControls()) {
            EXPECT_GE(control.value, control.lower) << control.id.toStdString();
            EXPECT_LE(control.value, control.upper) << control.id.toStdString();
        }
    }
    // Every file scene made it: nothing was skipped.
    QFile file(ColorFlowLibrary::resourcePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Bad scenes are dropped without an error, so comparing with the raw array is what reveals
    // one.
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).array().size(), qsizetype(presets.size()));
}

TEST(ShippedLibrary, EverySceneRendersAPictureWithColourInIt) {
    for (const BackgroundPreset& preset : ColorFlowLibrary::loadPresets()) {
        SCOPED_TRACE(preset.id.toStdString());
        const QImage image = MeshRenderer::renderImage(preset.document, 48, 30);
        ASSERT_FALSE(image.isNull());
        // Not one flat colour, and not black: the lattice drew.
        int lightest = 0;
        // Both start at the far end of their range, so the first pixel sets them both.
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                lightest = std::max(lightest, qGray(image.pixel(x, y)));
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
            }
        }
        // Both bounds are needed: levels from 0 to 30 have enough contrast but are too dark, while
        // a flat 200 is bright without any contrast.
        EXPECT_GT(lightest - darkest, 20);
        EXPECT_GT(lightest, 60);
    }
}

TEST(ShippedLibrary, FeaturedListAndDefaultAndStyleGroups) {
    const BackgroundLibrary& library = BackgroundLibrary::shared();
    ASSERT_EQ(library.featured().size(), 16u);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(library.featured()[i].id, "colorflow:" + featuredSceneNames()[i]);
    EXPECT_EQ(library.featured().front().id, "colorflow:a011");
    // The default preset is a separate choice and not the first of the featured list.
    EXPECT_EQ(library.defaultPresetID(), "colorflow:c023");
    EXPECT_EQ(library.defaultPreset().styleName(), "Smooth");
    EXPECT_EQ(BackgroundPreset::defaultPreset().id, "colorflow:c023");

    QMap<QString, int> groups;
    for (const BackgroundPreset& preset : library.all())
        ++groups[preset.styleName()];
    // value() gives 0 for a style no preset has, so a renamed style fails here too.
    for (const char* style : {"Smooth", "Glass strips", "Glass grid", "Watercolor"})
        EXPECT_GE(groups.value(style), 4) << style;
    QMap<QString, int> featuredGroups;
    for (const BackgroundPreset& preset : library.featured())
        ++featuredGroups[preset.styleName()];
    // Together the featured scenes must show exactly four different styles.
    EXPECT_EQ(featuredGroups.size(), 4);
}

TEST(ShippedLibrary, EverySceneFlowsWithoutACrease) {
    for (const BackgroundPreset& preset : ColorFlowLibrary::loadPresets()) {
        SCOPED_TRACE(preset.id.toStdString());
        const std::optional<MeshFrame> surface = MeshRenderer::surface(preset.document, 800, 500);
        ASSERT_TRUE(surface);
        EXPECT_LT(sharpestBend(*surface), 1.0);
    }
}

TEST(ColorFlowLibraryFile, BadScenesAreLeftOutAndTheOthersStay) {
    QJsonArray scenes;
    scenes.append(sceneObject("first"));
    // Each call starts from a fresh valid scene and changes one aspect, so a scene that slips
    // through points to the rule that failed.
    auto bad = [&](const QString& name, auto change) {
        QJsonObject s = sceneObject(name);
        change(s);
        scenes.append(s);
    };
    // Numbers are not converted or rounded for the lattice size: "2" as text and 2.5 both cost the
    // scene its place.
    bad("rowsAsText", [](QJsonObject& s) { s["rows"] = "2"; });
    bad("rowsFraction", [](QJsonObject& s) { s["rows"] = 2.5; });
    bad("noRows", [](QJsonObject& s) { s.remove("rows"); });
    bad("nullName", [](QJsonObject& s) { s["name"] = QJsonValue::Null; });
    bad("pointWithoutX", [](QJsonObject& s) {
        // toArray() and toObject() return copies, so the changed point has to go back into the
        // array and the array back into the scene, or the scene would stay valid.
        QJsonArray points = s["points"].toArray();
        QJsonObject p = points[0].toObject();
        p.remove("x");
        points[0] = p;
        s["points"] = points;
    });
    bad("shortHandle", [](QJsonObject& s) {
        QJsonArray points = s["points"].toArray();
        QJsonObject p = points[1].toObject();
        // A handle needs at least two numbers; more than two do no harm.
        p["l"] = QJsonArray{0.5};
        points[1] = p;
        s["points"] = points;
    });
    bad("stopsNotArray", [](QJsonObject& s) { s["background"] = QJsonObject{{"angle", 0}, {"stops", 3}}; });
    // A background that is present must have its angle, though a scene may leave the background
    // out altogether.
    bad("backgroundWithoutAngle", [](QJsonObject& s) {
        s["background"] = QJsonObject{{"stops", QJsonArray{}}};
    });
    bad("effectNotObject", [](QJsonObject& s) {
        // An element that is not an object drops the whole scene, even after a good effect; an
        // object of unknown type is merely skipped.
        s["effects"] = QJsonArray{QJsonObject{{"type", "filmGrain"}}, 7};
    });
    // Two points do fit 1 x 2, so the scene is refused for its single row and not for a wrong
    // count.
    bad("oneRow", [](QJsonObject& s) {
        s["rows"] = 1;
        s["points"] = QJsonArray{point(0, 0), point(1, 0)};
    });
    // 3 x 4 needs 12 points; one is missing.
    bad("elevenPointsFor3x4", [](QJsonObject& s) {
        s["rows"] = 3;
        s["cols"] = 4;
        QJsonArray points;
        for (int i = 0; i < 11; ++i)
            points.append(point(i / 11.0, 0));
        s["points"] = points;
    });
    scenes.append(7); // not even an object
    scenes.append(sceneObject("last"));

    // The bad scenes between the two neither end the reading nor change the order.
    EXPECT_EQ(ids(load(scenes)), (QStringList{"colorflow:first", "colorflow:last"}));
}

TEST(ColorFlowLibraryFile, UnreadableFilesGiveNoPresets) {
    EXPECT_TRUE(ColorFlowLibrary::presetsFromJson("not json").empty());
    // Valid JSON, but an object at the top where an array is required.
    EXPECT_TRUE(ColorFlowLibrary::presetsFromJson(R"({"name": "a"})").empty());
    EXPECT_TRUE(ColorFlowLibrary::presetsFromJson("").empty());
    EXPECT_TRUE(ColorFlowLibrary::loadPresets(QStringLiteral("/nonexistent/ColorFlowPresets.json")).empty());
}

TEST(ColorFlowLibraryFile, SceneFieldsBecomeTheDocument) {
    QJsonObject s = sceneObject("a011");
    QJsonArray points = s["points"].toArray();
    QJsonObject p = points[0].toObject();
    p["l"] = QJsonArray{0.25, -0.5, 9}; // a third number is ignored
    // A colour may lack the hash sign and have three digits, each of which is doubled: f80 becomes
    // ff8800.
    p["c"] = "f80";
    points[0] = p;
    s["points"] = points;
    const std::vector<BackgroundPreset> presets = loadOne(s);
    ASSERT_EQ(presets.size(), 1u);
    const BackgroundPreset& preset = presets.front();
    EXPECT_EQ(preset.id, "colorflow:a011");
    EXPECT_EQ(preset.title, "A011");
    const MeshNode& node = preset.document.node(0, 0);
    ASSERT_TRUE(node.handles.has_value());
    EXPECT_EQ(node.handles->left, (Vec2{0.25, -0.5}));
    // Comes from the default of point(), which shows that changing one handle leaves the others
    // alone.
    EXPECT_EQ(node.handles->right, (Vec2{0.1, 0}));
    EXPECT_EQ(node.color, RGB::fromHex("#ff8800"));
    EXPECT_EQ(preset.document.node(1, 1).x, 1.0);
}

TEST(ColorFlowLibraryFile, BlendAndBackdrop) {
    struct Case {
        const char* interpolation;
        MeshBlend blend;
    };
    // The name must match exactly: "LCH" in capitals is as unknown as "oklab", and both fall back
    // to rgb.
    for (const Case& c : {Case{"lch", MeshBlend::lch}, Case{"LCH", MeshBlend::rgb},
                          Case{"oklab", MeshBlend::rgb}, Case{"rgb", MeshBlend::rgb}}) {
        QJsonObject s = sceneObject("b");
        s["interpolation"] = c.interpolation;
        EXPECT_EQ(loadOne(s).front().document.blend, c.blend) << c.interpolation;
    }

    // Solid black is the fallback for a missing background, a null one and a gradient without
    // stops, even if that has an angle.
    const MeshBackdrop black = SolidBackdrop{RGB{0, 0, 0}};
    QJsonObject missing = sceneObject("b");
    QJsonObject null = sceneObject("b");
    null["background"] = QJsonValue::Null;
    QJsonObject empty = sceneObject("b");
    empty["background"] = QJsonObject{{"angle", 45}, {"stops", QJsonArray{}}};
    for (const QJsonObject& s : {missing, null, empty})
        EXPECT_EQ(loadOne(s).front().document.backdrop, black);

    QJsonObject linear = sceneObject("b");
    linear["background"] = QJsonObject{{"angle", 135},
                                       {"stops", QJsonArray{QJsonObject{{"p", 0.2}, {"c", "#000000"}},
                                                            QJsonObject{{"p", 0.9}, {"c", "#ffffff"}}}}};
    // The stops keep their places at 0.2 and 0.9; they are not stretched to fill 0 to 1.
    const MeshBackdrop expected = LinearBackdrop{135, {{0.2, RGB{0, 0, 0}}, {0.9, RGB{1, 1, 1}}}};
    EXPECT_EQ(loadOne(linear).front().document.backdrop, expected);
}

TEST(ColorFlowLibraryFile, EffectsAreReadLeniently) {
    // Twelve entries give ten effects in the same order: "Watercolor" with a capital and the entry
    // without a type are skipped. An intensity given as text or as true is no number, so it
    // becomes the default 0.3, while a valid size beside it is kept. The unknown shape "Grid"
    // gives the default shape. Numbers are not limited, as the colorBleed of 2 shows.
    const std::vector<MeshEffect> effects = effectsOf(QJsonArray{
        QJsonObject{{"type", "filmGrain"}},
        QJsonObject{{"type", "filmGrain"}, {"intensity", "0.5"}},
        QJsonObject{{"type", "filmGrain"}, {"intensity", true}, {"size", 2}},
        QJsonObject{{"type", "Watercolor"}},
        QJsonObject{{"intensity", 0.4}},
        QJsonObject{{"type", "glassDistortion"}, {"shape", "Grid"}},
        QJsonObject{{"type", "glassDistortion"}, {"shape", "grid"}, {"cells", 8}},
        QJsonObject{{"type", "progressiveBlur"}},
        QJsonObject{{"type", "watercolor"}, {"colorBleed", 2}},
        QJsonObject{{"type", "chromaticAberration"}},
        QJsonObject{{"type", "exposureContrast"}, {"exposure", -0.5}},
        QJsonObject{{"type", "colorBalance"}, {"yellowBlue", 0.2}},
    });
    // Left at its defaults, which is what the entry with the unknown shape must produce.
    GlassEffect strips;
    GlassEffect grid;
    grid.shape = GlassEffect::Shape::grid;
    grid.cells = 8;
    const std::vector<MeshEffect> expected = {
        FilmGrain{0.3, 1.5},
        FilmGrain{0.3, 1.5},
        FilmGrain{0.3, 2},
        strips,
        grid,
        ProgressiveBlur{{0.5, 0}, {0.5, 1.0}, 0, 20, 1.0},
        Watercolor{0.5, 2, 0.3},
        ChromaticAberration{3.0},
        ExposureContrast{-0.5, 0},
        ColorBalance{0, 0, 0.2},
    };
    EXPECT_EQ(effects, expected);
}

TEST(ColorFlowLibraryFile, DuplicateNamesBothLoadAndLookupFindsTheFirst) {
    QJsonObject first = sceneObject("same");
    QJsonObject second = sceneObject("same");
    // The blend is the one difference between the two scenes, so it tells which of them the lookup
    // returned.
    second["interpolation"] = "rgb";
    const BackgroundLibrary library(load(QJsonArray{first, second}));
    ASSERT_EQ(library.all().size(), 2u);
    EXPECT_EQ(library.all()[0], library.all()[1]); // identity is the id alone
    // Stops the test on a null pointer before the next line follows it.
    ASSERT_NE(library.presetWithID("colorflow:same"), nullptr);
    EXPECT_EQ(library.presetWithID("colorflow:same")->document.blend, MeshBlend::lch);
}
