/*
 * Holds PresetIndex, which reads single scenes out of the library text on demand, to the answers
 * of BackgroundLibrary, which is built from all parsed presets. Each case feeds the same JSON text
 * to both and compares the default preset and a series of lookups, so the expected result comes
 * from the full parse and is not written out by hand. A second test counts the scenes read, to
 * show that lookups stay lazy and results are kept.
 */
#include "Backgrounds/BackgroundLibrary.h"
#include "Backgrounds/ColorFlowLibrary.h"
#include "Backgrounds/PresetIndex.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives empty text when the resource cannot be opened; the lookup of `colorflow:001` in the last
// test then has nothing to find and fails.
QByteArray shippedText() {
    QFile file(ColorFlowLibrary::resourcePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 2 x 2 scene; `name` is the JSON text of its name (quotes included), `extra` more members.
QByteArray sceneText(const QByteArray& name, const QByteArray& extra = {},
                     const QByteArray& nameKey = "\"name\"") {
    // Everything a mesh point needs except `x` and `y`, which are put in front of it for each of
    // the four corners.
    const QByteArray point = R"("l":[0,0],"r":[0.1,0],"u":[0,0],"d":[0,0.1],"c":"#336699")";
    // `extra` lands inside the `effects` array, so it has to be effect objects, not members of the
    // scene. `nameKey` is raw JSON text as well, so a case can spell the key with an escape.
    return "{" + nameKey + ":" + name + R"(,"rows":2,"cols":2,"interpolation":"rgb","points":[)" +
           "{\"x\":0,\"y\":0," + point + "},{\"x\":1,\"y\":0," + point + "},{\"x\":0,\"y\":1," + point +
           "},{\"x\":1,\"y\":1," + point + "}]," + R"("effects":[)" + extra + "]}";
}

const QByteArray glass = R"({"type":"glassDistortion","shape":"grid"})";
const QByteArray watercolor = R"({"type":"watercolor"})";
// Has a name but no points. With a usable scene of the same name after it, an index that stopped
// at the first matching name would answer differently from the full parse.
const QByteArray broken = R"({"name":"c023","rows":1,"cols":2})";

// Both lookups give nothing, or presets equal in id and document.
void expectSame(const BackgroundPreset* indexed, const BackgroundPreset* whole, const QString& id) {
    SCOPED_TRACE(id.toStdString());
    // A fatal check, so `indexed` is known to be non-null wherever `whole` is, and the comparisons
    // below can dereference both.
    ASSERT_EQ(indexed == nullptr, whole == nullptr);
    if (whole) {
        EXPECT_EQ(indexed->id, whole->id);
        EXPECT_EQ(indexed->title, whole->title);
        EXPECT_TRUE(indexed->document == whole->document);
    }
}

} // namespace

// Many cases put a good `c023` scene ahead of malformed text. The index must not answer from that
// early scene if the parser refuses the text as a whole, so finding a match is no reason to skip
// checking the rest.
TEST(PresetIndex, AnswersAsTheWholeLibraryDoes) {
    const struct {
        const char* what;
        QByteArray text;
        // Needed for ids the whole library lacks, where both sides must give null, since the loop
        // below adds only ids it does have.
        QStringList ids; // looked up besides every preset of the whole library
    } cases[] = {
        {"shipped library", shippedText(), {"colorflow:nothing", "c023", "colorflow:c023|grain=0.3"}},
        {"first of two with one name unusable", "[" + broken + "," + sceneText("\"c023\"", glass) + "]", {}},
        {"escaped name and key",
         "[" + sceneText(R"("a\u0030")") + "," + sceneText("\"b1\"", {}, R"("n\u0061me")") + "]",
         {"colorflow:a0", "colorflow:b1"}},
        {"two names in one scene",
         "[" + sceneText("\"x\"").replace("{\"name\"", "{\"name\":\"y\",\"name\"") + "]",
         {"colorflow:x", "colorflow:y"}},
        {"entries that are not scenes",
         "[1,\"c023\",[],null,true," + sceneText("\"c023\"") + "]",
         {"colorflow:c023"}},
        {"featured without a smooth one",
         "[" + sceneText("\"001\"", glass) + "," + sceneText("\"c023\"", watercolor) + "," +
             sceneText("\"a011\"") + "]",
         {}},
        {"featured, the last smooth one wins",
         "[" + sceneText("\"c023\"", glass) + "," + sceneText("\"011\"") + "," + sceneText("\"a011\"") + "]",
         {}},
        {"nothing featured", "[" + broken + "," + sceneText("\"zz\"") + "," + sceneText("\"zy\"") + "]", {}},
        {"empty", "[ ]", {"colorflow:c023"}},
        {"cut short", "[" + sceneText("\"c023\"") + ",{\"name\":", {"colorflow:c023"}},
        {"not an array", sceneText("\"c023\""), {"colorflow:c023"}},
        {"text after the array", "[" + sceneText("\"c023\"") + "] x", {"colorflow:c023"}},
        {"bad number", "[" + sceneText("\"c023\"") + ",[01]]", {"colorflow:c023"}},
        // Text the JSON parser refuses for its UTF-8, in a name, a key or a value of another scene.
        {"a stray continuation byte",
         "[" + sceneText("\"c023\"") + "," + sceneText("\"x\x80\"") + "]",
         {"colorflow:c023"}},
        {"a lead byte cut short", "[" + sceneText("\"c023\"") + ",{\"k\xC3\":1}]", {"colorflow:c023"}},
        {"an overlong form", "[" + sceneText("\"c023\"") + ",\"\xC0\xAF\"]", {"colorflow:c023"}},
        {"an encoded surrogate", "[" + sceneText("\"c023\"") + ",\"\xED\xA0\x80\"]", {"colorflow:c023"}},
        {"past U+10FFFF", "[" + sceneText("\"c023\"") + ",\"\xF4\x90\x80\x80\"]", {"colorflow:c023"}},
        {"well-formed letters of every length",
         "[" + sceneText("\"c023\"") + ",\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xA8\"," +
             sceneText("\"\xC3\xA9\"") + "]",
         {"colorflow:c023", "colorflow:\u00E9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BackgroundLibrary whole(ColorFlowLibrary::presetsFromJson(c.text));
        const PresetIndex index(c.text);
        EXPECT_EQ(index.defaultPresetID(), whole.defaultPresetID());
        // Holds for `[ ]` too, so both sides must offer the same default document even without a
        // single scene.
        EXPECT_TRUE(index.defaultPreset().document == whole.defaultPreset().document);
        QStringList ids = c.ids;
        for (const BackgroundPreset& preset : whole.all())
            ids.append(preset.id);
        for (const QString& id : ids)
            expectSame(index.presetWithID(id), whole.presetWithID(id), id);
    }
}

TEST(PresetIndex, ReadsOnlyTheScenesALookupNeeds) {
    const PresetIndex index(shippedText());
    // Building the index and finding where scenes lie does not count as reading one.
    EXPECT_EQ(index.scenesRead(), 0);
    ASSERT_NE(index.presetWithID("colorflow:001"), nullptr);
    EXPECT_EQ(index.scenesRead(), 1);
    // The default is the last featured scene, smooth: one more read.
    EXPECT_EQ(index.defaultPresetID(), "colorflow:c023");
    EXPECT_EQ(index.scenesRead(), 2);
    // Read once, kept: the same preset comes back without reading again.
    EXPECT_EQ(index.presetWithID("colorflow:001"), index.presetWithID("colorflow:001"));
    // An unknown id is turned down without reading a scene, so the count stays at 2: one for
    // `001`, one for the default `c023`.
    EXPECT_EQ(index.presetWithID("colorflow:nothing"), nullptr);
    EXPECT_EQ(index.scenesRead(), 2);
}
