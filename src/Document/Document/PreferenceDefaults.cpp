#include "Document/Document/PreferenceDefaults.h"

#include "Document/Document/BackgroundPresetCatalog.h"
#include "Document/File/HexColor.h"
#include "Platform/InputLimits.h"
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

std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

std::optional<QUuid> uuidFromText(const QString& text) {
    const QUuid uuid = QUuid::fromString(text);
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

CanvasSettings loadCanvasDefaults() {
    CanvasSettings settings;
    settings.size = QSizeF(
        std::clamp(preferenceDouble(widthKey, 1280), InputLimits::minCanvasSide, InputLimits::maxCanvasSide),
        std::clamp(preferenceDouble(heightKey, 800), InputLimits::minCanvasSide, InputLimits::maxCanvasSide));
    settings.padding = std::clamp(preferenceDouble(paddingKey, 56), 0.0, 200.0);
    settings.gap = std::clamp(preferenceDouble(gapKey, 28), 0.0, 160.0);
    if (const auto text = store().stringValue(backgroundKey)) {
        const auto background = enumFromRawValue<CanvasBackground>(*text);
        if (background && canvasBackgroundDefaultChoices().contains(*background)) {
            settings.background = *background;
        }
    }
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
    if (settings.background == CanvasBackground::image) {
        settings.background = CanvasBackground::preset;
    }
    if (const auto text = store().stringValue(solidColorKey)) {
        if (const auto color = colorFromHex(*text)) {
            settings.solidColor = *color;
        }
    }
    settings.showShadow = preferenceBool(shadowsKey, true);
    settings.snapToGuides = preferenceBool(snapKey, true);
    return settings;
}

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
        store().remove(savedGradientKey);
    }
}

int captureDelaySeconds() {
    const double stored = preferenceDouble(QStringLiteral("vistrola.capture.delay"), 0);
    return static_cast<int>(std::trunc(std::clamp(stored, 0.0, 10.0)));
}

QString exportBaseName() {
    const QString name = trimmedHorizontally(
        store().stringValue(QStringLiteral("vistrola.export.baseName")).value_or(QString()));
    return name.isEmpty() ? QStringLiteral("Vistrola") : name;
}

QString exportFileName(const QDateTime& date) {
    if (!preferenceBool(QStringLiteral("vistrola.export.timestamp"), true)) {
        return exportBaseName() + QStringLiteral(".png");
    }
    const QString stamp =
        QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
    return exportBaseName() + QLatin1Char(' ') + stamp + QStringLiteral(".png");
}

const QStringList& resetPreferenceKeys() {
    static const QStringList keys{
        // The settings of this program.
        QStringLiteral("vistrola.showInspector"),
        QStringLiteral("vistrola.keepToolActive"),
        QStringLiteral("vistrola.showToolHints"),
        QStringLiteral("vistrola.hasSeenWelcome"),
        widthKey,
        heightKey,
        paddingKey,
        gapKey,
        QStringLiteral("vistrola.default.cornerRadius"),
        backgroundKey,
        solidColorKey,
        shadowsKey,
        snapKey,
        QStringLiteral("vistrola.capture.delay"),
        QStringLiteral("vistrola.capture.windowShadow"),
        QStringLiteral("vistrola.capture.hideApp"),
        QStringLiteral("vistrola.export.scale"),
        QStringLiteral("vistrola.export.baseName"),
        QStringLiteral("vistrola.export.timestamp"),
        QStringLiteral("vistrola.export.alsoCopies"),
        presetKey,
        toneKey,
        savedGradientKey,
        QStringLiteral("vistrola.capture.fitCanvas"),
        QStringLiteral("vistrola.capture.rebalance"),
        QStringLiteral("vistrola.capture.subjectMargin"),
        QStringLiteral("vistrola.view.safeArea"),
        QStringLiteral("vistrola.whatsNew.lastSeen"),
        // The capture and export preferences.
        QStringLiteral("vistrola.menuBar.showStatusItem"),
        QStringLiteral("vistrola.menuBar.hideDockIcon"),
        QStringLiteral("vistrola.menuBar.launchAtLogin"),
        QStringLiteral("vistrola.capture.autoCopy"),
        QStringLiteral("vistrola.capture.destination"),
        QStringLiteral("vistrola.export.format"),
        QStringLiteral("vistrola.export.jpegQuality"),
        QStringLiteral("vistrola.export.folder"),
        QStringLiteral("vistrola.export.customFolder"),
        QStringLiteral("vistrola.capture.destination.area"),
        QStringLiteral("vistrola.capture.destination.window"),
        QStringLiteral("vistrola.capture.destination.screen"),
        // First-use tips.
        QStringLiteral("vistrola.tips.seen"),
        QStringLiteral("vistrola.tips.enabled"),
    };
    return keys;
}

void resetAllPreferences() {
    for (const QString& key : resetPreferenceKeys()) {
        store().remove(key);
    }
    for (const auto& hook : resetHooks()) {
        hook();
    }
}

void addResetAllPreferencesHook(std::function<void()> hook) {
    resetHooks().push_back(std::move(hook));
}
