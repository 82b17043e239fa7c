/*
 * Builds the explanatory sentences of the settings window from values the caller passes in: key
 * texts, file names, sizes and folders. The functions keep no state and read no preferences, so a
 * caption changes only when its caller asks for it again with new values. Texts are joined with
 * plain concatenation, which leaves a percent sign in a file name untouched.
 */
#include "Settings/SettingsCaptions.h"

#include "Capture/ToastHUD.h"
#include "Platform/WholeNumber.h"
#include "Settings/SettingsReadouts.h"

namespace SettingsCaptions {

// The key arrives as finished display text, so a changed binding needs no change to the wording
// here.
QString inspectorCaption(const QString& inspectorKey) {
    return QStringLiteral("The inspector lists the layers and the selected object\u2019s numbers. ") +
           inspectorKey + QStringLiteral(" opens it any time.");
}

QString canvasDefaultsCaption(const QString& newCanvasKey) {
    return QStringLiteral(
               "Padding is the room around everything, Gap the room between screenshots laid out "
               "together; both stay adjustable on the canvas afterwards. New canvases \u2014 and ") +
           newCanvasKey +
           QStringLiteral(
               " \u2014 start from these. The Background button at the canvas\u2019s corner and the "
               "inspector\u2019s Canvas tab change the canvas you are working on right now.");
}

QString captureKeysCaption(const QString& areaKey, const QString& windowKey, const QString& screenKey,
                           bool registered) {
    const QString keys = areaKey + QStringLiteral(", ") + windowKey + QStringLiteral(" and ") + screenKey;
    // Without registration the keys would not fire from other programs, so this text names them
    // but sends the user to the desktop's own keyboard settings.
    if (!registered) {
        return keys + QStringLiteral(" are the capture keys, but this desktop does not let programs take "
                                     "keys of their own: bind the commands below in its keyboard settings "
                                     "instead. The Shortcuts tab changes them.");
    }
    return keys + QStringLiteral(
                      " fire these, from whatever app you are looking at \u2014 they are registered with the "
                      "system rather than with the window. The Shortcuts tab changes them.");
}

QString resolutionCaption(const QSizeF& canvasSize, double scale) {
    const QString times = QStringLiteral(" \u00D7 ");
    // The scale is applied before the number is cut to a whole one, so a fraction still counts: a
    // width of 1000.5 at scale 2 hands on 2001, not 2000.
    return QStringLiteral("A ") + wholeNumberText(truncatedWholeNumber(canvasSize.width())) + times +
           wholeNumberText(truncatedWholeNumber(canvasSize.height())) +
           QStringLiteral(" canvas exports at ") +
           wholeNumberText(truncatedWholeNumber(canvasSize.width() * scale)) + times +
           wholeNumberText(truncatedWholeNumber(canvasSize.height() * scale)) + QStringLiteral(" px.");
}

QString saveNameCaption(const QString& fileName) {
    return QStringLiteral("The save panel opens with \u201C") + fileName + QStringLiteral("\u201D.");
}

// Tells whether a changed preference key alters the example file name, so that captions quoting it
// can be refreshed. The match is exact; a new preference that shapes the name has to be added
// here.
bool shapesExampleFileName(const QString& key) {
    return key == QLatin1String("vistrola.export.baseName") ||
           key == QLatin1String("vistrola.export.timestamp") ||
           key == QLatin1String("vistrola.export.format");
}

QString formatCaption(ExportFormat format) {
    switch (format) {
    // PNG leaves the switch for the sentence at the end, which also serves a value outside the
    // enumeration. With no default label, compilers can warn when a new format is not handled.
    case ExportFormat::png:
        break;
    case ExportFormat::jpeg:
        return QStringLiteral(
            "Much smaller than PNG for photographic screenshots. Transparent backgrounds turn white.");
    case ExportFormat::webp:
        return QStringLiteral("Smaller still at the same quality; most chat apps and browsers accept it.");
    case ExportFormat::pdf:
        return QStringLiteral("One page at the canvas size, for documentation.");
    }
    return QStringLiteral("Lossless, and the only one that keeps a transparent background.");
}

// `fileName` is quoted as given, so the caller must pass the complete name, extension included,
// for the sentence to match the file.
QString quickExportCaption(const QString& quickExportKey, const QString& fileName, const QString& exportKey) {
    return QStringLiteral("Quick Export (") + quickExportKey +
           QStringLiteral(") writes the canvas here with no dialog, as \u201C") + fileName +
           QStringLiteral("\u201D. A capture whose destination is a file lands here too. ") + exportKey +
           QStringLiteral(" still opens the save panel.");
}

QString customFolderText(const QString& customFolder, const QString& home) {
    // An empty folder means none was chosen and has to be caught before the path is shortened, as
    // there is no path to show.
    if (customFolder.isEmpty()) {
        return QStringLiteral("Not chosen \u2014 the Desktop is used");
    }
    return homeRelativePath(customFolder, home);
}

} // namespace SettingsCaptions
