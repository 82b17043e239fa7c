// Feeds arbitrary bytes to the readers of stored preferences: the first byte picks one of the tool
// styles, the style presets, the saved gradients, the default background adjustments or the export
// name, the rest is its stored value. Styles and gradients that read keep to the controls' ranges
// and store and read back unchanged, a canvas that takes the stored defaults saves and reads back,
// and the export name is one plain file name.

#include "Document/Document/PreferenceDefaults.h"
#include "Document/Document/StyleRanges.h"
#include "FuzzSupport.h"
#include "Inspector/StylePresetStore.h"
#include "Platform/Preferences.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString toolStylesKey = QStringLiteral("vistrola.toolStyles");
const QString savedGradientsKey = QStringLiteral("vistrola.savedGradients");
const QString defaultGradientKey = QStringLiteral("vistrola.default.backgroundSavedGradient");
const QString adjustmentsKey = QStringLiteral("vistrola.default.backgroundAdjustments");
const QString exportNameKey = QStringLiteral("vistrola.export.baseName");

// Both ends count as inside. NaN fails both comparisons, so a stored number that read as NaN is
// reported as out of range.
bool within(double value, StyleRange range) {
    return value >= range.minimum && value <= range.maximum;
}

// Shared by the tool styles and the presets, so both are held to one set of ranges and one round
// trip through JSON text.
void checkStyle(const StyleSnapshot& style) {
    if (!within(style.lineWidth, StyleRanges::lineWidth) ||
        !within(style.arrowBend, StyleRanges::arrowBend) ||
        !within(style.arrowheadAngle, StyleRanges::arrowheadAngle) ||
        !within(style.fontSize, StyleRanges::fontSize) ||
        !within(style.textTraits.padding, StyleRanges::textPadding) ||
        !within(style.emojiSize, StyleRanges::emojiSize) ||
        !within(style.counterSize, StyleRanges::counterSize)) {
        propertyBroken("a stored style read outside the controls' ranges");
    }
    const std::optional<QByteArray> text = style.toJson().text();
    // fromJson gives an optional, and an empty optional differs from any style, so a stored text
    // that is refused on the way back fails here just like one that reads differently.
    if (!text || StyleSnapshot::fromJson(QJsonDocument::fromJson(*text).object()) != style) {
        propertyBroken("a stored style that read did not store and read back");
    }
}

// Parses the value directly instead of going through the preferences. Text that is no JSON object
// gives an empty object here, so the loop does nothing; an entry that fromJson refuses is passed
// over, since refusal is an allowed outcome.
void readToolStyles(const QByteArray& value) {
    const QJsonObject stored = QJsonDocument::fromJson(value).object();
    for (auto member = stored.begin(); member != stored.end(); ++member) {
        if (const std::optional<StyleSnapshot> style = StyleSnapshot::fromJson(member.value().toObject())) {
            checkStyle(*style);
        }
    }
}

// The caller stores the value under the store's key first, as the store reads its presets from
// these preferences. The snapshot is checked by itself and then the preset around it, so a fault
// in the style is reported as such.
void readPresets(Preferences& preferences) {
    StylePresetStore store(preferences);
    for (const StylePreset& preset : store.presets()) {
        checkStyle(preset.snapshot);
        const std::optional<QByteArray> text = preset.jsonText();
        if (!text || StylePreset::fromJson(QJsonDocument::fromJson(*text).object()) != preset) {
            propertyBroken("a stored preset that read did not store and read back");
        }
    }
}

void requireNewCanvasSaves() {
    CanvasFile file;
    file.settings = loadCanvasDefaults();
    requireSavesAndReadsBack(file, "a new canvas from the stored defaults");
}

void readGradients(Preferences& preferences) {
    for (const SavedGradient& gradient : SavedGradient::loadSaved()) {
        // Written as a negated range so that a NaN angle, which fails both comparisons, is caught
        // too. 0 and 360 are both allowed.
        if (!(gradient.angle >= 0 && gradient.angle <= 360)) {
            propertyBroken("a saved gradient's angle read outside one turn");
        }
        // Makes each gradient that read the default background in turn, so that the canvas is
        // built from every one of them and not just from the first.
        preferences.setValue(defaultGradientKey, gradient.id.toString(QUuid::WithoutBraces));
        requireNewCanvasSaves();
    }
}

void readExportName() {
    const QString name = exportFileName(QDateTime::currentDateTime());
    const bool control =
        std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    // The length is measured in UTF-8 bytes, not in QChars: a name of 200 "é" has 200 QChars but
    // takes 400 bytes.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/')) || control ||
        name.toUtf8().size() > maximumFileNameBytes) {
        propertyBroken("the stored export name gave no plain file name");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte is the selector, so empty input has nothing to read; without this return,
    // size - 1 would wrap around to a huge length.
    if (size == 0) {
        return 0;
    }
    const QByteArray value = fuzzBytes(data + 1, size - 1);
    Preferences& preferences = Preferences::shared();
    // The preferences are shared by all runs in this process. Clearing them first keeps a value
    // stored by an earlier input from deciding the outcome of this one.
    preferences.clear();
    // The remainder lets every byte value pick a reader: 7 gives 2, the saved gradients, and 4 or
    // 9 falls to the default branch, the export name.
    switch (data[0] % 5) {
    case 0:
        readToolStyles(value);
        break;
    case 1:
        preferences.setValue(StylePresetStore::preferenceKey, value);
        readPresets(preferences);
        break;
    case 2:
        preferences.setValue(savedGradientsKey, value);
        readGradients(preferences);
        break;
    case 3:
        preferences.setValue(adjustmentsKey, value);
        requireNewCanvasSaves();
        break;
    default:
        preferences.setValue(exportNameKey, QString::fromUtf8(value));
        readExportName();
        break;
    }
    return 0;
}
