/*
 * Describes the build twice from the same tables: as a nested JSON object and as lines of text.
 * Small entry functions turn one tool, format or collection into an object, and two templates turn
 * a whole enumeration into entries or titles. featuresManifest gathers these pieces under their
 * top-level keys, while featuresText joins titles into labelled rows. Both take their tools and
 * counts from the same helpers, so a case added to an enumeration shows up in either form without
 * a change here.
 */
#include "CommandLine/FeatureManifest.h"

#include "Backgrounds/BackgroundPreset.h"
#include "Backgrounds/ColorFlowLibrary.h"
#include "Capture/CapturePreferences.h"
#include "Capture/ExportFormat.h"
#include "CommandLine/BackgroundCollections.h"
#include "CommandLine/ListingColumn.h"
#include "CommandLine/VersionCommand.h"
#include "Document/Document/CanvasSettings.h"
#include "Document/Document/EditorTool.h"
#include "Document/Element/CanvasElementKind.h"
#include "Document/Element/FrameGeometry.h"
#include "Document/Element/StyleVocabulary.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/HexColor.h"
#include "Document/Layout/LayoutSpacing.h"
#include "Settings/ShortcutReference.h"

#include <QJsonArray>
#include <QSysInfo>
#include <cmath>

namespace {

// The gradient library is Vistrola's own, shipped inside the program: its address is the resource
// it is read from, not a web page.
QString gradientLibraryAddress() {
    // A Qt resource path of the form ":/name" becomes the URL "qrc:/name", so the path has to
    // start with its colon.
    return QStringLiteral("qrc") + ColorFlowLibrary::resourcePath;
}

QString idKey() {
    return QStringLiteral("id");
}

QString titleKey() {
    return QStringLiteral("title");
}

// One {id, title} entry per case of a stored-word enumeration, in declaration order.
template <typename E> QJsonArray choiceEntries(QString (*title)(E), const QList<E>& cases = allCases<E>()) {
    // The title function passed in fixes E, so a caller names just that function and gets the full
    // enumeration. A shorter list can be given as the second argument. The id is the stored word
    // and the title is the wording for people.
    QJsonArray entries;
    for (E value : cases) {
        entries.append(QJsonObject{{idKey(), rawValue(value)}, {titleKey(), title(value)}});
    }
    return entries;
}

// Text counterpart of choiceEntries with the same default list, keeping the titles alone so that
// they can be joined into a row.
template <typename E> QStringList titles(QString (*title)(E), const QList<E>& cases = allCases<E>()) {
    QStringList list;
    for (E value : cases) {
        list.append(title(value));
    }
    return list;
}

// The tools that make an element: every tool but select.
QList<EditorTool> elementTools() {
    // A tool with no element type is left out. toolSupportsMaterial relies on this filter, because
    // it dereferences that type without a test.
    QList<EditorTool> tools;
    for (EditorTool tool : allCases<EditorTool>()) {
        if (editorToolElementType(tool)) {
            tools.append(tool);
        }
    }
    return tools;
}

// The frames that draw chrome: every frame but the empty one.
QList<FramePreset> drawnFrames() {
    QList<FramePreset> frames = allCases<FramePreset>();
    // The list is a copy, so removing the empty frame here leaves the enumeration's own list as it
    // was.
    frames.removeAll(FramePreset::none);
    return frames;
}

// Whether an element of the tool's kind can be drawn as liquid glass.
bool toolSupportsMaterial(EditorTool tool) {
    // Call this only with a tool from elementTools(): for any other the element type is empty and
    // dereferencing it is undefined.
    return CanvasElementKind::of(*editorToolElementType(tool)).takesMaterial();
}

QJsonObject toolEntry(EditorTool tool, const ShortcutBindings& bindings) {
    // The tool's action word is looked up among the known shortcut actions. When it matches none,
    // the entry carries the placeholder key text, so the "key" member is present either way.
    const std::optional<ShortcutAction> action = shortcutActionFromRawValue(editorToolShortcutAction(tool));
    return QJsonObject{
        {idKey(), rawValue(tool)},
        {titleKey(), editorToolTitle(tool)},
        {QStringLiteral("key"), action ? bindings.keyText(*action) : noKeyText()},
        {QStringLiteral("hint"), editorToolHint(tool)},
        {QStringLiteral("placement"),
         editorToolPlacesByClick(tool) ? QStringLiteral("click") : QStringLiteral("drag")},
        {QStringLiteral("supportsMaterial"), toolSupportsMaterial(tool)},
    };
}

QJsonObject appEntry() {
    return QJsonObject{
        {QStringLiteral("name"), QStringLiteral("Vistrola")},
        {QStringLiteral("version"), cliVersionString()},
        {QStringLiteral("tagline"),
         QStringLiteral("A screenshot composer for the Linux desktop: capture, annotate, redact, frame and "
                        "mount on a drawn background.")},
        // The release the build is made for and the processor it was compiled for.
        {QStringLiteral("minimumOS"), QStringLiteral("Debian 12")},
        {QStringLiteral("architectures"), QJsonArray{QSysInfo::buildCpuArchitecture()}},
        {QStringLiteral("documentExtension"), QString::fromLatin1(CanvasFile::fileExtension)},
    };
}

// A format this computer can't write still gets an entry, with "available" set to false, so a
// reader of the manifest has to test that member before offering the format.
QJsonObject exportFormatEntry(ExportFormat format) {
    return QJsonObject{
        {idKey(), exportFormatRawValue(format)},
        {titleKey(), exportFormatTitle(format)},
        {QStringLiteral("extension"), exportFormatFileExtension(format)},
        {QStringLiteral("lossy"), exportFormatIsLossy(format)},
        {QStringLiteral("available"), exportFormatIsWritable(format)},
    };
}

// Builds two arrays in one pass, so entry n of "sources" and entry n of "collections" describe the
// same collection and carry the same count. The url is the same for every source, since the
// gradients come from one resource.
QJsonObject backgroundsEntry() {
    QJsonArray sources;
    QJsonArray collections;
    for (BackgroundPreset::Collection collection : backgroundCollections()) {
        const std::vector<BackgroundPreset> presets = BackgroundPreset::presetsInCollection(collection);
        const QString title = backgroundCollectionTitle(collection);
        sources.append(QJsonObject{{QStringLiteral("name"), title},
                                   {QStringLiteral("url"), gradientLibraryAddress()},
                                   {QStringLiteral("count"), qint64(presets.size())}});
        QJsonArray swatches;
        // At most six swatches are taken from the front, in preset order: a collection of 4 gives
        // 4, one of 50 gives 6, an empty one gives an empty array. The type is spelled out for
        // std::min because the literal 6 is an int and wouldn't match size().
        for (std::size_t index = 0; index < std::min<std::size_t>(6, presets.size()); ++index) {
            swatches.append(hexString(presets[index].swatchColor()));
        }
        collections.append(QJsonObject{{titleKey(), title},
                                       {QStringLiteral("count"), qint64(presets.size())},
                                       {QStringLiteral("swatches"), swatches}});
    }
    // The total is counted over the whole library rather than summed from the collections above.
    // The kinds are the background's default choices, not the full enumeration.
    return QJsonObject{
        {QStringLiteral("total"), qint64(BackgroundPreset::all().size())},
        {QStringLiteral("sources"), sources},
        {QStringLiteral("collections"), collections},
        {QStringLiteral("kinds"), choiceEntries(canvasBackgroundTitle, canvasBackgroundDefaultChoices())},
    };
}

// Sections and their items keep the order of the shortcut reference, which JSON arrays preserve.
// The bindings are passed on, so the keys shown are those in force for the caller's bindings.
QJsonArray shortcutSections(const ShortcutBindings& bindings) {
    QJsonArray sections;
    for (const ShortcutSection& section : ShortcutSection::all(bindings)) {
        QJsonArray items;
        for (const ShortcutItem& item : section.items) {
            QJsonObject entry{{QStringLiteral("keys"), QJsonArray::fromStringList(item.keys)},
                              {titleKey(), item.title}};
            // An item without a detail has no member at all.
            if (item.detail) {
                entry.insert(QStringLiteral("detail"), *item.detail);
            }
            items.append(entry);
        }
        sections.append(
            QJsonObject{{QStringLiteral("section"), section.title}, {QStringLiteral("items"), items}});
    }
    return sections;
}

} // namespace

// The bindings reach only the tool keys and the shortcut sections; the rest of the manifest is the
// same whatever they are.
QJsonObject featuresManifest(const ShortcutBindings& bindings) {
    // The list is kept because the entries and the tool count in the summary both use it, which
    // keeps the two in step.
    const QList<EditorTool> tools = elementTools();
    QJsonArray toolEntries;
    for (EditorTool tool : tools) {
        toolEntries.append(toolEntry(tool, bindings));
    }

    QJsonArray spacings;
    for (const LayoutSpacing& spacing : layoutSpacings()) {
        spacings.append(QJsonObject{{titleKey(), spacing.title}, {QStringLiteral("gap"), spacing.gap}});
    }
    QJsonArray canvasSizes;
    // Sizes are stored as floating point but written as whole numbers: 1280.0 becomes 1280, and a
    // fraction would be cut off, not rounded, so 1080.9 would give 1080.
    for (const CanvasPreset& preset : CanvasPreset::all()) {
        canvasSizes.append(QJsonObject{{titleKey(), preset.title},
                                       {QStringLiteral("subtitle"), preset.subtitle},
                                       {QStringLiteral("width"), qint64(std::trunc(preset.size.width()))},
                                       {QStringLiteral("height"), qint64(std::trunc(preset.size.height()))}});
    }
    QJsonArray exportFormats;
    for (ExportFormat format : allExportFormats()) {
        exportFormats.append(exportFormatEntry(format));
    }
    QJsonArray palette;
    for (const QColor& color : annotationPalette()) {
        palette.append(hexString(color));
    }
    QJsonArray emoji;
    // Each group pairs a section name with its glyphs, and stays an array entry of its own so that
    // the order of groups survives.
    for (const auto& [section, glyphs] : emojiGroups()) {
        emoji.append(QJsonObject{{QStringLiteral("section"), section},
                                 {QStringLiteral("glyphs"), QJsonArray::fromStringList(glyphs)}});
    }

    // Counts for a reader who doesn't need the lists. The frame count leaves out the empty frame,
    // while the "frames" array further down includes it, so the two differ by one.
    const QJsonObject summary{
        {QStringLiteral("backgrounds"), qint64(BackgroundPreset::all().size())},
        {QStringLiteral("backgroundCollections"), qint64(backgroundCollections().size())},
        {QStringLiteral("tools"), qint64(tools.size())},
        {QStringLiteral("arrowStyles"), qint64(allCases<ArrowStyle>().size())},
        {QStringLiteral("arrowHeads"), qint64(allCases<ArrowHeadStyle>().size())},
        {QStringLiteral("textStyles"), qint64(allCases<TextFontStyle>().size())},
        {QStringLiteral("frames"), qint64(drawnFrames().size())},
        {QStringLiteral("layouts"), qint64(allCases<ImageLayout>().size())},
        {QStringLiteral("redactionModes"), qint64(allCases<RedactionMode>().size())},
        // Every format, whether or not this computer can write it.
        {QStringLiteral("exportFormats"), qint64(allExportFormats().size())},
        {QStringLiteral("canvasSizes"), qint64(CanvasPreset::all().size())},
        {QStringLiteral("paletteColors"), qint64(annotationPalette().size())},
        {QStringLiteral("maximumExportScale"), maximumExportScale},
    };

    // QJsonObject sorts its keys, so the order of members here has no effect on the output; only
    // the order inside the arrays does. Renaming a key changes what programs reading the manifest
    // look up.
    return QJsonObject{
        {QStringLiteral("app"), appEntry()},
        {QStringLiteral("summary"), summary},
        {QStringLiteral("tools"), toolEntries},
        {QStringLiteral("materials"), choiceEntries(surfaceMaterialTitle)},
        {QStringLiteral("arrowStyles"), choiceEntries(arrowStyleTitle)},
        {QStringLiteral("arrowHeads"), choiceEntries(arrowHeadStyleTitle)},
        {QStringLiteral("shapeFills"), choiceEntries(shapeFillTitle)},
        {QStringLiteral("textStyles"), choiceEntries(textFontStyleTitle)},
        {QStringLiteral("redaction"), choiceEntries(redactionModeTitle)},
        {QStringLiteral("magnifierShapes"), choiceEntries(magnifierShapeTitle)},
        {QStringLiteral("frames"), choiceEntries(framePresetTitle)},
        {QStringLiteral("layouts"), choiceEntries(imageLayoutTitle)},
        {QStringLiteral("spacings"), spacings},
        {QStringLiteral("canvasSizes"), canvasSizes},
        {QStringLiteral("exportFormats"), exportFormats},
        {QStringLiteral("backgrounds"), backgroundsEntry()},
        {QStringLiteral("palette"), palette},
        {QStringLiteral("emoji"), emoji},
        {QStringLiteral("shortcuts"), shortcutSections(bindings)},
    };
}

// Adds to the caller's list in place, so rows appear in the order of the calls.
void appendFeatureRow(const QString& label, const QString& value, QStringList& lines) {
    lines.append(listingColumn(label) + QStringLiteral("  ") + value);
}

// Shorter than the manifest: shapes, palette, emoji and shortcuts, among others, are left out. The
// first entry is the heading and the second an empty string, which prints as a blank line.
QStringList featuresText() {
    const QString joiner = QStringLiteral(", ");
    QStringList lines{QStringLiteral("Vistrola ") + cliVersionString() +
                          QStringLiteral(" — what this build can do"),
                      QString()};

    QStringList canvasSizes;
    for (const CanvasPreset& preset : CanvasPreset::all()) {
        // The row shows each preset's subtitle, where the manifest gives title, subtitle and pixel
        // size.
        canvasSizes.append(preset.subtitle);
    }
    QStringList writableFormats;
    // Unlike the manifest, which lists every format with a flag, the text names only those this
    // computer can write. The Export row can therefore differ between two computers running the
    // same build.
    for (ExportFormat format : writableExportFormats()) {
        writableFormats.append(exportFormatTitle(format));
    }
    // Kept in a variable because the Backgrounds row uses it twice, for the number and for the
    // choice between singular and plural.
    const qsizetype collectionCount = backgroundCollections().size();

    appendFeatureRow(QStringLiteral("Tools"), titles(editorToolTitle, elementTools()).join(joiner), lines);
    appendFeatureRow(QStringLiteral("Materials"), titles(surfaceMaterialTitle).join(joiner), lines);
    appendFeatureRow(QStringLiteral("Arrow styles"), titles(arrowStyleTitle).join(joiner), lines);
    appendFeatureRow(QStringLiteral("Text styles"), titles(textFontStyleTitle).join(joiner), lines);
    appendFeatureRow(QStringLiteral("Redaction"), titles(redactionModeTitle).join(joiner), lines);
    appendFeatureRow(QStringLiteral("Frames"), titles(framePresetTitle, drawnFrames()).join(joiner), lines);
    appendFeatureRow(QStringLiteral("Layouts"), titles(imageLayoutTitle).join(joiner), lines);
    appendFeatureRow(QStringLiteral("Canvas sizes"), canvasSizes.join(joiner), lines);
    appendFeatureRow(QStringLiteral("Export"),
                     writableFormats.join(joiner) + QStringLiteral(", up to %1×").arg(maximumExportScale),
                     lines);
    // With 40 presets in one collection this reads "40 mesh gradients in 1 collection"; with two
    // it ends in "2 collections". Zero also takes the plural.
    appendFeatureRow(
        QStringLiteral("Backgrounds"),
        QStringLiteral("%1 mesh gradients in %2 %3")
            .arg(BackgroundPreset::all().size())
            .arg(collectionCount)
            .arg(collectionCount == 1 ? QStringLiteral("collection") : QStringLiteral("collections")),
        lines);

    lines.append(QString());
    lines.append(QStringLiteral("  vistrola features --json  prints all of this as JSON."));
    return lines;
}
