/*
 * Checks the `features` command in both of its forms, the aligned text and the JSON manifest. Most
 * tests start the program as a child process and compare its status and output, partly with
 * literals and partly with the same tables linked into the test, so values that depend on the
 * build or the computer still match. The test for a missing image format calls featuresText and
 * featuresManifest in this process instead, since its override could not reach a child. The
 * shortcut test hands its settings to the child through a configuration folder named in the
 * environment.
 */
#include "Backgrounds/BackgroundPreset.h"
#include "Capture/ExportFormat.h"
#include "CommandLine/FeatureManifest.h"
#include "CommandLine/VersionCommand.h"
#include "Document/Element/StyleVocabulary.h"
#include "Document/File/HexColor.h"
#include "Platform/Preferences.h"
#include "QStringPrinting.h"
#include "Settings/ShortcutReference.h"
#include "VistrolaProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Parses with non-fatal checks. Text that is no JSON object is reported here and yields an empty
// object, so the caller's later lookups give defaults and fail as ordinary comparisons.
QJsonObject parsedObject(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

// Collects the ids in the order they are written, so comparing with a list also checks the order.
// An entry without an id adds an empty text and makes the comparison fail.
QStringList ids(const QJsonArray& entries) {
    QStringList list;
    for (const QJsonValue& entry : entries) {
        list.append(entry.toObject().value("id").toString());
    }
    return list;
}

QStringList titles(const QJsonArray& entries) {
    QStringList list;
    for (const QJsonValue& entry : entries) {
        list.append(entry.toObject().value("title").toString());
    }
    return list;
}

// Returns the first entry with this id. A missing id is recorded as a failure at once, because the
// empty object returned would satisfy a check such as EXPECT_FALSE on one of its values.
QJsonObject entryWithID(const QJsonArray& entries, const QString& id) {
    for (const QJsonValue& entry : entries) {
        if (entry.toObject().value("id").toString() == id) {
            return entry.toObject();
        }
    }
    ADD_FAILURE() << "no entry " << id.toStdString();
    return {};
}

// Depends on the image writers found on this computer, so the expected text is built from the same
// list that the program reads instead of being fixed.
QString writableFormatTitles() {
    QStringList list;
    for (ExportFormat format : writableExportFormats()) {
        list.append(exportFormatTitle(format));
    }
    return list.join(", ");
}

// Stands in for a computer whose Qt has no WebP writer, for as long as it lives.
struct WithoutWebP {
    // The override lists image formats only, and PDF stays available without being named. The
    // destructor clears it even when a fatal assertion leaves the test early, so later tests see
    // the computer's real formats again.
    WithoutWebP() { setWritableImageFormatsForTesting(QList{ExportFormat::png, ExportFormat::jpeg}); }
    ~WithoutWebP() { setWritableImageFormatsForTesting(std::nullopt); }
};

TEST(FeaturesCommand, TextListsTenRowsWithValuesFromTheTwentyFifthColumn) {
    // Status, standard error and the whole text are compared, so a stray warning or an extra row
    // fails the test.
    const ProcessResult run = runVistrola({"features"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, QString());
    // Labels are padded to 24 characters: "Tools" has 5 letters and 19 blanks, "Canvas sizes" 12
    // and 12. Version, export formats and the number of presets are filled in, while the other
    // rows are literals that must be edited when a title changes. The arg call binds tighter than
    // the plus signs, so it replaces %1 in the Backgrounds row alone.
    const QString expected =
        QStringLiteral("Vistrola ") + cliVersionString() + QStringLiteral(" — what this build can do\n") +
        QStringLiteral(
            "\n"
            "Tools                   Arrow, Line, Rectangle, Ellipse, Highlight, Draw, Text, Step, Blur, "
            "Emoji, Magnifier\n"
            "Materials               Solid, Liquid glass\n"
            "Arrow styles            Straight, Arc, Hand-drawn\n"
            "Text styles             Sticker, Rounded, Handwriting, Monospace\n"
            "Redaction               Blur, Pixelate, Solid block\n"
            "Frames                  Desktop window, Browser window, Phone, Laptop\n"
            "Layouts                 Grid, Row, Column, Before / After\n"
            "Canvas sizes            1280 × 800, 1920 × 1080, 1080 × 1080, 1080 × 1350, 1080 × 1920, "
            "1600 × 900\n") +
        QStringLiteral("Export                  ") + writableFormatTitles() + QStringLiteral(", up to 4×\n") +
        QStringLiteral("Backgrounds             %1 mesh gradients in 1 collection\n")
            .arg(BackgroundPreset::all().size()) +
        QStringLiteral("\n"
                       "  vistrola features --json  prints all of this as JSON.\n");
    EXPECT_EQ(run.outText(), expected);
}

TEST(FeaturesCommand, TextLeavesOutFormatsThisComputerCannotWrite) {
    // Needs a name: an unnamed object would be destroyed at the end of this statement and lift the
    // override before featuresText runs.
    const WithoutWebP withoutWebP;
    const QStringList lines = featuresText();
    // The list's contains compares whole lines, so a row that still had WebP in it would not
    // match.
    EXPECT_TRUE(lines.contains(QStringLiteral("Export                  PNG, JPEG, PDF, up to 4×")))
        << lines.join('\n').toStdString();
    const QJsonObject manifest = featuresManifest();
    // The manifest keeps a format that cannot be written and marks it unavailable, while the text
    // drops it. The summary therefore still counts 4.
    EXPECT_FALSE(entryWithID(manifest.value("exportFormats").toArray(), "webp").value("available").toBool());
    EXPECT_TRUE(entryWithID(manifest.value("exportFormats").toArray(), "pdf").value("available").toBool());
    EXPECT_EQ(manifest.value("summary").toObject().value("exportFormats").toInt(), 4);
}

TEST(FeaturesCommand, JsonManifestHoldsEverySectionReadFromTheProgramsTables) {
    const ProcessResult run = runVistrola({"features", "--json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, QString());
    // Exactly one line feed closes the output: it ends in a brace and a line feed, but not in two
    // line feeds.
    EXPECT_TRUE(run.outText().endsWith(QStringLiteral("}\n")) &&
                !run.outText().endsWith(QStringLiteral("\n\n")));
    const QJsonObject manifest = parsedObject(run.outText());
    // QJsonObject hands out its keys sorted, so this list has to be alphabetical. A new section
    // fails here until it is added at its sorted place.
    EXPECT_EQ(manifest.keys(), QStringList({"app", "arrowHeads", "arrowStyles", "backgrounds", "canvasSizes",
                                            "emoji", "exportFormats", "frames", "layouts", "magnifierShapes",
                                            "materials", "palette", "redaction", "shapeFills", "shortcuts",
                                            "spacings", "summary", "textStyles", "tools"}));

    const QJsonObject app = manifest.value("app").toObject();
    EXPECT_EQ(app.keys().size(), 6);
    EXPECT_EQ(app.value("name").toString(), QStringLiteral("Vistrola"));
    EXPECT_EQ(app.value("version").toString(), cliVersionString());
    // The list holds one entry, the architecture this build was made for. The test reads it from
    // its own build, so both must be built for the same one.
    EXPECT_EQ(app.value("architectures").toArray(), QJsonArray{QSysInfo::buildCpuArchitecture()});
    EXPECT_EQ(app.value("documentExtension").toString(), QStringLiteral("vistrola"));

    const QJsonArray tools = manifest.value("tools").toArray();
    EXPECT_EQ(ids(tools), QStringList({"arrow", "line", "rectangle", "ellipse", "highlight", "draw", "text",
                                       "counter", "blur", "emoji", "magnifier"}));
    for (const QJsonValue& value : tools) {
        const QJsonObject tool = value.toObject();
        const QString id = tool.value("id").toString();
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(tool.keys(), QStringList({"hint", "id", "key", "placement", "supportsMaterial", "title"}));
        // Three of the eleven tools are placed with a click and the other eight by dragging. A new
        // tool counts as a drag tool here unless its id is added.
        const bool byClick = id == "text" || id == "counter" || id == "emoji";
        EXPECT_EQ(tool.value("placement").toString(),
                  byClick ? QStringLiteral("click") : QStringLiteral("drag"));
        // These six tools can take a material. For the others supportsMaterial must be false.
        const bool glass =
            QStringList({"arrow", "line", "rectangle", "ellipse", "text", "counter"}).contains(id);
        EXPECT_EQ(tool.value("supportsMaterial").toBool(), glass);
        EXPECT_FALSE(tool.value("key").toString().isEmpty());
    }
    // The id and the visible title differ for this tool, and the text form shows only the title.
    EXPECT_EQ(entryWithID(tools, "counter").value("title").toString(), QStringLiteral("Step"));

    const QJsonArray frames = manifest.value("frames").toArray();
    // The list has five entries because "none" is one of them. The summary below counts 4, leaving
    // it out, just as the Frames row of the text does.
    EXPECT_EQ(ids(frames), QStringList({"none", "macWindow", "browser", "iPhone", "macBook"}));
    EXPECT_EQ(titles(manifest.value("layouts").toArray()),
              QStringList({"Grid", "Row", "Column", "Before / After"}));
    EXPECT_EQ(ids(manifest.value("arrowHeads").toArray()),
              QStringList({"single", "open", "double", "tail", "thick"}));
    // The id is "double", while the enumerator is doubleHead, since `double` is a keyword in C++.
    // The title comes from the shared function, so rewording it does not break this check.
    EXPECT_EQ(entryWithID(manifest.value("arrowHeads").toArray(), "double").value("title").toString(),
              arrowHeadStyleTitle(ArrowHeadStyle::doubleHead));
    EXPECT_EQ(ids(manifest.value("materials").toArray()), QStringList({"solid", "liquidGlass"}));
    EXPECT_EQ(ids(manifest.value("textStyles").toArray()),
              QStringList({"sticker", "rounded", "handwriting", "monospace"}));

    const QJsonObject summary = manifest.value("summary").toObject();
    // Thirteen keys in all, nine of which are checked by value below.
    EXPECT_EQ(summary.keys().size(), 13);
    EXPECT_EQ(summary.value("tools").toInt(), 11);
    EXPECT_EQ(summary.value("frames").toInt(), 4);
    EXPECT_EQ(summary.value("arrowStyles").toInt(), 3);
    EXPECT_EQ(summary.value("exportFormats").toInt(), 4);
    EXPECT_EQ(summary.value("canvasSizes").toInt(), 6);
    EXPECT_EQ(summary.value("paletteColors").toInt(), 9);
    EXPECT_EQ(summary.value("maximumExportScale").toInt(), 4);
    EXPECT_EQ(summary.value("backgrounds").toInt(), int(BackgroundPreset::all().size()));
    EXPECT_EQ(summary.value("backgroundCollections").toInt(), 1);

    // Order matters: the last canvas size is the 1600 × 900 one, as at the end of the text's
    // Canvas sizes row.
    const QJsonObject twitter = manifest.value("canvasSizes").toArray().last().toObject();
    EXPECT_EQ(twitter.value("width").toInteger(), 1600);
    EXPECT_EQ(twitter.value("height").toInteger(), 900);
    EXPECT_EQ(manifest.value("spacings").toArray().first().toObject(),
              QJsonObject({{"title", "Tight"}, {"gap", 8}}));

    const QJsonArray formats = manifest.value("exportFormats").toArray();
    EXPECT_EQ(ids(formats), QStringList({"png", "jpeg", "webp", "pdf"}));
    // Comparing the whole object also catches a missing or an additional key. Availability is
    // asked of the program, because it depends on this computer's image writers.
    EXPECT_EQ(entryWithID(formats, "jpeg"),
              QJsonObject({{"id", "jpeg"},
                           {"title", "JPEG"},
                           {"extension", "jpg"},
                           {"lossy", true},
                           {"available", exportFormatIsWritable(ExportFormat::jpeg)}}));

    const QJsonObject backgrounds = manifest.value("backgrounds").toObject();
    const std::vector<BackgroundPreset>& presets = BackgroundPreset::all();
    EXPECT_EQ(backgrounds.value("total").toInt(), int(presets.size()));
    const QJsonObject collection = backgrounds.value("collections").toArray().first().toObject();
    EXPECT_EQ(collection.value("title").toString(), QStringLiteral("ColorFlow"));
    const QJsonArray swatches = collection.value("swatches").toArray();
    // The manifest shows six sample colours however many presets there are. The assertion guards
    // the index 5 below, the last of the six, which must be the colour of the sixth preset.
    ASSERT_EQ(swatches.size(), 6);
    EXPECT_EQ(swatches[5].toString(), hexString(presets[5].swatchColor()));
    // The first source accounts for all presets, so its count equals the total.
    EXPECT_EQ(backgrounds.value("sources").toArray().first().toObject().value("count").toInt(),
              int(presets.size()));
    EXPECT_EQ(titles(backgrounds.value("kinds").toArray()), QStringList({"Preset", "None", "Image"}));

    const QJsonArray palette = manifest.value("palette").toArray();
    // The size must match the program's table before first() is read, so a manifest with an empty
    // or shortened palette stops here.
    ASSERT_EQ(palette.size(), annotationPalette().size());
    EXPECT_EQ(palette.first().toString(), hexString(annotationPalette().first()));
    const QJsonArray emoji = manifest.value("emoji").toArray();
    ASSERT_EQ(emoji.size(), emojiGroups().size());
    EXPECT_EQ(emoji.first().toObject().value("glyphs").toArray().first().toString(), QString::fromUtf8("✨"));
}

TEST(FeaturesCommand, ShortcutsFollowTheUsersBindingsAndOmitMissingDetails) {
    QTemporaryDir configHome;
    ASSERT_TRUE(configHome.isValid());
    {
        // The file lies where a program with this folder as XDG_CONFIG_HOME looks for its
        // settings. The block ends the Preferences object's life, after sync has written the
        // values, before the child starts and reads them.
        Preferences preferences(configHome.path() + QStringLiteral("/Vistrola/Vistrola.conf"));
        // A stored false means the action has no key at all, unlike an absent entry, which leaves
        // the default in force. The manifest shows such a tool with a dash.
        preferences.setValue(ShortcutBindings::preferenceKey(shortcutName(ShortcutAction::toolArrow).name),
                             false);
        // The line tool takes the rectangle tool's default key.
        preferences.setValue(
            ShortcutBindings::preferenceKey(shortcutName(ShortcutAction::toolLine).name),
            ShortcutBindings::encode(*shortcutName(ShortcutAction::toolRectangle).defaultKey));
        preferences.sync();
    }
    QProcessEnvironment environment = commandEnvironment();
    // Only the child gets this folder. The test process keeps its own environment.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
    const ProcessResult run = runVistrola({"features", "--json"}, environment);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject manifest = parsedObject(run.outText());

    const QJsonArray tools = manifest.value("tools").toArray();
    EXPECT_EQ(entryWithID(tools, "arrow").value("key").toString(), QStringLiteral("—"));
    // Both tools end up showing the same key. The two are compared with each other, so the test
    // does not depend on what the rectangle's default is.
    EXPECT_EQ(entryWithID(tools, "line").value("key").toString(),
              entryWithID(tools, "rectangle").value("key").toString());

    // Titles and details are compared with the table linked into the test. Keys are left out,
    // since the child runs with other bindings than this process.
    const QList<ShortcutSection> sections = ShortcutSection::all();
    const QJsonArray written = manifest.value("shortcuts").toArray();
    ASSERT_EQ(written.size(), sections.size());
    int withoutDetail = 0;
    for (qsizetype index = 0; index < written.size(); ++index) {
        const QJsonObject section = written[index].toObject();
        EXPECT_EQ(section.value("section").toString(), sections[index].title);
        const QJsonArray items = section.value("items").toArray();
        // Fatal, because the loop below indexes both lists with the same row.
        ASSERT_EQ(items.size(), sections[index].items.size());
        for (qsizetype row = 0; row < items.size(); ++row) {
            const QJsonObject item = items[row].toObject();
            const ShortcutItem& expected = sections[index].items[row];
            EXPECT_EQ(item.value("title").toString(), expected.title);
            // Asks whether the key exists, not what it holds: a shortcut without a detail must
            // leave the key out instead of writing null or an empty text.
            EXPECT_EQ(item.contains("detail"), expected.detail.has_value()) << expected.title.toStdString();
            withoutDetail += expected.detail ? 0 : 1;
        }
    }
    // Proves that the table has at least one item without a detail. Otherwise the check on omitted
    // keys could pass without ever meeting that case.
    EXPECT_GT(withoutDetail, 0);
}

} // namespace
