/*
 * Prints the background library as JSON, as bare ids, or as rows with a closing summary.
 * runBackgrounds gathers pointers to the presets, narrows them by collection, cuts the list to the
 * count and passes the rest to one output form. The order matters: the count applies to the
 * presets that matched, not to the whole library. JSON wins when both flags are given.
 */
#include "CommandLine/BackgroundCollections.h"
#include "CommandLine/CLIError.h"
#include "CommandLine/Commands.h"
#include "CommandLine/ConsoleOutput.h"
#include "CommandLine/ListingColumn.h"
#include "CommandLine/OptionReaders.h"
#include "Document/File/HexColor.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>

namespace {

using PresetList = QList<const BackgroundPreset*>;

// Keeps the presets of the collections whose title contains the text, case ignored.
PresetList presetsOfCollectionsMatching(const PresetList& presets, const QString& text) {
    // Lowercasing both sides lets "color" match "ColorFlow". An empty text is contained in every
    // title, so it keeps the whole list.
    const QString wanted = text.toLower();
    PresetList kept;
    std::copy_if(presets.begin(), presets.end(), std::back_inserter(kept),
                 [&](const BackgroundPreset* preset) {
                     return backgroundCollectionTitle(preset->collection).toLower().contains(wanted);
                 });
    // No match is an error instead of an empty listing, and its message names the titles to choose
    // from.
    if (kept.isEmpty()) {
        QStringList titles;
        for (BackgroundPreset::Collection collection : backgroundCollections()) {
            titles.append(backgroundCollectionTitle(collection));
        }
        throw CLIError::badValue(QStringLiteral("--collection"), wanted, titles.join(QStringLiteral(", ")));
    }
    return kept;
}

QJsonObject presetEntry(const BackgroundPreset& preset) {
    return QJsonObject{
        {QStringLiteral("id"), preset.id},
        {QStringLiteral("title"), preset.title},
        {QStringLiteral("collection"), backgroundCollectionTitle(preset.collection)},
        {QStringLiteral("swatch"), hexString(preset.swatchColor())},
        {QStringLiteral("light"), preset.isLight()},
    };
}

QString presetRow(const BackgroundPreset& preset) {
    return listingColumn(preset.id) + hexString(preset.swatchColor()) + QStringLiteral("  ") + preset.title +
           QStringLiteral("  ·  ") + backgroundCollectionTitle(preset.collection);
}

} // namespace

void runBackgrounds(const ParsedArguments& arguments) {
    const std::vector<BackgroundPreset>& library = BackgroundPreset::all();
    PresetList presets;
    // The loop variable has to be a reference: the list keeps its address, and the address of a
    // copy would dangle after each turn.
    for (const BackgroundPreset& preset : library) {
        presets.append(&preset);
    }
    if (const std::optional<QString> collection = stringOption(QStringLiteral("collection"), arguments)) {
        presets = presetsOfCollectionsMatching(presets, *collection);
    }
    // Zero or less lists everything.
    if (const std::optional<std::int64_t> count = intOption(QStringLiteral("count"), arguments);
        count && *count > 0 && *count < presets.size()) {
        // The condition above keeps the length below the list's size, which first() relies on; a
        // count of 50 for 20 presets leaves all 20.
        presets = presets.first(static_cast<qsizetype>(*count));
    }

    if (arguments.flags.contains(QStringLiteral("json"))) {
        QJsonArray entries;
        for (const BackgroundPreset* preset : presets) {
            entries.append(presetEntry(*preset));
        }
        printJSON(entries);
        // Returns before the summary, so the output stays a single JSON value that a program can
        // read.
        return;
    }
    if (arguments.flags.contains(QStringLiteral("ids"))) {
        for (const BackgroundPreset* preset : presets) {
            printLine(preset->id);
        }
        return;
    }
    for (const BackgroundPreset* preset : presets) {
        printLine(presetRow(*preset));
    }
    printLine(QString());
    // The first number is what remains after the filters, the second the size of the whole
    // library.
    printLine(
        QStringLiteral("%1 of %2. Use an id with --background.").arg(presets.size()).arg(library.size()));
}
