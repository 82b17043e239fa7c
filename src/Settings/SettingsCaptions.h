#pragma once

#include "Capture/ExportFormat.h"

#include <QSizeF>
#include <QString>

// The composed captions of the settings tabs. Keys come in as display texts, "—" for a command
// without a key, so each caption follows a rebinding when its tab rebuilds it.
namespace SettingsCaptions {

// General tab, Window section: names the inspector's key.
QString inspectorCaption(const QString& inspectorKey);
// Canvas tab: names the new-canvas key.
QString canvasDefaultsCaption(const QString& newCanvasKey);
// Capture tab: names the three capture keys, and says whether the desktop let the program register
// them.
QString captureKeysCaption(const QString& areaKey, const QString& windowKey, const QString& screenKey,
                           bool registered);
// Export tab: "A W × H canvas exports at W·s × H·s px." with whole numbers, "—" where the product
// has none.
QString resolutionCaption(const QSizeF& canvasSize, double scale);
// Export tab: "The save panel opens with “name”."
QString saveNameCaption(const QString& fileName);
// Whether the preference `key` shapes the example file name the Export tab's captions show (the
// base name, the date and time, the format). The example's moment is taken when the tab is made
// and again only when one of these changes: a caption that is refreshed for any other reason
// keeps its words, so a screen reader hears no new name it did not ask for.
bool shapesExampleFileName(const QString& key);
// Export format section: one line on the format.
QString formatCaption(ExportFormat format);
// Export format section: the Quick Export and Export keys and the name a quick export takes.
QString quickExportCaption(const QString& quickExportKey, const QString& fileName, const QString& exportKey);
// The Path row: "~/…" below the home folder, the full path elsewhere, and a note while unset.
QString customFolderText(const QString& customFolder, const QString& home);

} // namespace SettingsCaptions
