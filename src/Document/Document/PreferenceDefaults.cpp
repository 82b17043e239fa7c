/*
 * Loads, saves and resets the stored defaults for new canvases, and derives the capture delay and
 * export file names from preferences. Loading begins with a default settings object, clamps the
 * numbers and takes over other values only if they can be read, so one bad entry does not spoil
 * the rest. Export names are built from the end: the timestamp and extension are measured first,
 * and the base name is cut to the bytes that remain.
 */
#include "Document/Document/PreferenceDefaults.h"

#include "Document/Document/BackgroundPresetCatalog.h"
#include "Document/File/HexColor.h"
#include "Platform/InputLimits.h"
#include "Platform/PreferenceKeys.h"
#include "Platform/Preferences.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

Preferences& store() {
    return Preferences::shared();
}

const QString widthKey = QStringLiteral("vistrola.default.canvasWidth");
const QString heightKey = QStringLiteral("vistrola.default.canvasHeight");
const QString paddingKey = QStringLiteral("vistrola.default.padding");
const QString gapKey = QStringLiteral("vistrola.default.gap");
const QString backgroundKey = QStringLiteral("vistrola.default.background");
const QString presetKey = QStringLiteral("vistrola.default.backgroundPreset");
const QString adjustmentsKey = QStringLiteral("vistrola.default.backgroundAdjustments");
const QString toneKey = QStringLiteral("vistrola.default.backgroundTone");
const QString savedGradientKey = QStringLiteral("vistrola.default.backgroundSavedGradient");
const QString solidColorKey = QStringLiteral("vistrola.default.solidColor");
const QString shadowsKey = QStringLiteral("vistrola.default.dropShadows");
const QString snapKey = QStringLiteral("vistrola.default.snapToGuides");

// A static inside the function exists from the first call on, so hooks can be added even while
// other files' globals are being initialised.
std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

std::optional<QUuid> uuidFromText(const QString& text) {
    const QUuid uuid = QUuid::fromString(text);
    // Parsing returns the null id for text it cannot read, so a null result is accepted only when
    // the text spells out that id.
    if (uuid.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000")) {
        return std::nullopt;
    }
    return uuid;
}

} // namespace

double preferenceDouble(const QString& key, double fallback) {
    return store().doubleValue(key, fallback);
}

bool preferenceBool(const QString& key, bool fallback) {
    return store().boolValue(key, fallback);
}

// In effect only "preset" and "transparent" are taken over; a missing text, an unknown one or
// another kind such as "solid" gives the preset background.
CanvasBackground defaultBackgroundFromStoredText(const std::optional<QString>& stored) {
    const auto background = stored ? enumFromRawValue<CanvasBackground>(*stored) : std::nullopt;
    // A picture is not kept with the defaults, so it starts from the preset as well.
    if (background && *background != CanvasBackground::image &&
        canvasBackgroundDefaultChoices().contains(*background)) {
        return *background;
    }
    return CanvasBackground::preset;
}

CanvasSettings loadCanvasDefaults() {
    CanvasSettings settings;
    // Clamping on load keeps a stored size outside the allowed range from reaching a new canvas.
    settings.size = QSizeF(
        std::clamp(preferenceDouble(widthKey, 1280), InputLimits::minCanvasSide, InputLimits::maxCanvasSide),
        std::clamp(preferenceDouble(heightKey, 800), InputLimits::minCanvasSide, InputLimits::maxCanvasSide));
    settings.padding = std::clamp(preferenceDouble(paddingKey, 56), 0.0, 200.0);
    settings.gap = std::clamp(preferenceDouble(gapKey, 28), 0.0, 160.0);
    settings.background = defaultBackgroundFromStoredText(store().stringValue(backgroundKey));
    // A stored preset that the catalogue does not have is ignored, which leaves the default one
    // set by the constructor.
    if (const auto preset = store().stringValue(presetKey); preset && backgroundPresetExists(*preset)) {
        settings.setPresetID(*preset);
    }
    // After the preset, so stored adjustments survive a stored preset.
    if (const auto data = store().dataValue(adjustmentsKey)) {
        if (const auto adjustments = BackgroundAdjustments::fromJson(*data)) {
            settings.backgroundAdjustments = *adjustments;
        }
    }
    if (const auto tone = store().stringValue(toneKey)) {
        if (const auto value = enumFromRawValue<BlurredBackdropTone>(*tone)) {
            settings.blurredTone = *value;
        }
    }
    if (const auto text = store().stringValue(savedGradientKey)) {
        if (const auto id = uuidFromText(*text)) {
            settings.savedGradient = SavedGradient::savedWithID(*id);
        }
    }
    if (const auto text = store().stringValue(solidColorKey)) {
        // Text that does not read as a colour leaves the built-in solid colour in place.
        if (const auto color = colorFromHex(*text)) {
            settings.solidColor = *color;
        }
    }
    settings.showShadow = preferenceBool(shadowsKey, true);
    settings.snapToGuides = preferenceBool(snapKey, true);
    return settings;
}

// The corner radius, aspect lock and custom picture are not written, so a later load gives them
// their initial values.
void saveCanvasDefaults(const CanvasSettings& settings) {
    store().setValue(widthKey, settings.size.width());
    store().setValue(heightKey, settings.size.height());
    store().setValue(paddingKey, settings.padding);
    store().setValue(gapKey, settings.gap);
    store().setValue(backgroundKey, rawValue(settings.background));
    store().setValue(solidColorKey, hexString(settings.solidColor));
    store().setValue(shadowsKey, settings.showShadow);
    store().setValue(snapKey, settings.snapToGuides);
    store().setValue(presetKey, settings.presetID());
    store().setValue(adjustmentsKey, settings.backgroundAdjustments.toJson());
    store().setValue(toneKey, rawValue(settings.blurredTone));
    if (settings.savedGradient) {
        store().setValue(savedGradientKey,
                         settings.savedGradient->id.toString(QUuid::WithoutBraces).toUpper());
    } else {
        // Without the removal, a gradient saved earlier would come back on the next load.
        store().remove(savedGradientKey);
    }
}

int captureDelaySeconds() {
    const double stored = preferenceDouble(QStringLiteral("vistrola.capture.delay"), 0);
    // Clamping before the cast keeps the value within what an int can hold; 2.9 gives 2 and 12
    // gives 10.
    return static_cast<int>(std::trunc(std::clamp(stored, 0.0, 10.0)));
}

// Cleans the name first and shortens it last, so that removed characters do not use up the byte
// budget. The result can be empty, which callers must handle.
QString safeFileBaseName(const QString& typed, int reservedBytes) {
    QString name;
    name.reserve(typed.size());
    for (const QChar character : typed) {
        const QChar::Category category = character.category();
        if (character == QLatin1Char('/')) {
            // A slash would be taken as a folder separator, so "a/b" becomes "a-b".
            name.append(QLatin1Char('-'));
        } else if (category != QChar::Other_Control && category != QChar::Separator_Line &&
                   category != QChar::Separator_Paragraph) {
            name.append(character);
        }
    }
    name = trimmedHorizontally(name);
    // A leading dot hides the file, and ".." would leave the export folder.
    while (name.startsWith(QLatin1Char('.'))) {
        // Trimming after each dot exposes a dot behind a blank: ". .name" becomes ".name" and then
        // "name".
        name = trimmedHorizontally(name.mid(1));
    }
    // Whole characters only, so the cut never splits a surrogate pair.
    const int budget = std::max(0, maximumFileNameBytes - reservedBytes);
    // The limit counts UTF-8 bytes, not characters, so the size is measured again after each cut.
    // A budget of 0 ends with an empty name.
    while (name.toUtf8().size() > budget) {
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    // The cut may have left a blank at the end.
    return trimmedHorizontally(name);
}

QString exportBaseName() {
    return exportBaseName(0);
}

QString exportBaseName(int reservedBytes) {
    const QString name = safeFileBaseName(
        store().stringValue(QStringLiteral("vistrola.export.baseName")).value_or(QString()), reservedBytes);
    // Covers a name that was never set as well as one that cleaning or cutting left empty.
    return name.isEmpty() ? QStringLiteral("Vistrola") : name;
}

QString exportFileName(const QDateTime& date) {
    return exportFileNameWithExtension(date, QStringLiteral("png"));
}

QString exportFileNameWithExtension(const QDateTime& date, const QString& extension) {
    QString tail = QLatin1Char('.') + extension;
    if (preferenceBool(QStringLiteral("vistrola.export.timestamp"), true)) {
        // The C locale keeps the digits the same whatever the user's language, and dots stand in
        // for colons, which some file systems do not allow in names.
        tail.prepend(QLatin1Char(' ') +
                     QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss")));
    }
    // With a timestamp and "png" the tail takes 27 bytes, so the base name gets 27 fewer and a
    // long one loses its own end, not the extension.
    return exportBaseName(static_cast<int>(tail.toUtf8().size())) + tail;
}

const QStringList& resetPreferenceKeys() {
    static const QStringList keys = PreferenceKeys::resetKeys();
    return keys;
}

void resetAllPreferences() {
    for (const QString& key : resetPreferenceKeys()) {
        store().remove(key);
    }
    // The hooks run after the keys are gone, so a hook that reads a preference again finds it
    // removed. A hook must not add another one, because growing the list would disturb this loop.
    for (const auto& hook : resetHooks()) {
        hook();
    }
}

// Hooks stay for the rest of the run, so whatever one captures must remain valid until the last
// reset.
void addResetAllPreferencesHook(std::function<void()> hook) {
    resetHooks().push_back(std::move(hook));
}
