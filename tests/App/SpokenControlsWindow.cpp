// A window of the controls whose values are read out in words, for a test that reads them over the
// accessibility bus as a screen reader does: two settings sliders, a slider of a style-bar popover,
// the style bar's stroke width, an inspector slider, two sliders of the Background popover (an
// angle and a number without a unit), a shortcut recorder and two layer rows, the first of them
// selected; each slider with its value beside it.

#include "Backgrounds/Widgets/BackgroundAdjustmentSlider.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Element/CanvasElement.h"
#include "Inspector/CanvasInspectorModel.h"
#include "Inspector/StyleBarModel.h"
#include "Inspector/Widgets/LayersInspector.h"
#include "Inspector/Widgets/SliderRow.h"
#include "Inspector/Widgets/StyleSliders.h"
#include "Platform/HotKeyRegistryFake.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutRegistry.h"
#include "Settings/ShortcutStore.h"
#include "Settings/Widgets/PreferenceControls.h"
#include "Settings/Widgets/ShortcutRecorderRow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("spoken-controls"));
    const QTemporaryDir scratch;
    Preferences preferences(scratch.filePath(QStringLiteral("preferences.conf")));
    preferences.setValue(QStringLiteral("vistrola.default.padding"), 56.9);

    CanvasDocument document;
    CanvasElement selected(QUuid::createUuid(), CanvasElementKind::ofText(QStringLiteral("Selected note")),
                           {100, 100}, {160, 40});
    selected.lineWidth = 6;
    CanvasElement other(QUuid::createUuid(), CanvasElementKind::ofText(QStringLiteral("Other note")),
                        {100, 200}, {160, 40});
    document.setElements({selected, other});
    document.setSelectedIDs({selected.id});
    StyleBarModel style(document);

    HotKeyRegistryFake hotKeys;
    ShortcutRegistry registry(preferences, hotKeys);
    ShortcutStore store(registry);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Spoken controls"));
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new SettingsSlider(preferences, QStringLiteral("vistrola.default.padding"), 56, 0, 200,
                                         SettingsSlider::Unit::pixels, QStringLiteral("Padding")));
    column->addWidget(new SettingsSlider(preferences, QStringLiteral("vistrola.capture.subjectMargin"), 0.1,
                                         0, 0.3, SettingsSlider::Unit::percent,
                                         QStringLiteral("Rebalance inset")));
    column->addWidget(new StyleSlider(
        document, [&style] { return style.opacitySlider(); }, StyleSlider::Look::titled));
    column->addWidget(new StyleSlider(
        document, [&style] { return style.strokeSlider(); }, StyleSlider::Look::mini));
    column->addWidget(new SliderRow(
        document, gapRowSpec, [&document] { return document.settings().gap; },
        [&document](double value) { document.setGap(value); }));
    column->addWidget(new BackgroundAdjustmentSlider(
        document, BackgroundControl{QStringLiteral("0.angle"), QStringLiteral("Angle"), 12, 0, 180,
                                    QStringLiteral("\u00B0")}));
    column->addWidget(new BackgroundAdjustmentSlider(
        document,
        BackgroundControl{QStringLiteral("0.distortion"), QStringLiteral("Distortion"), 85, 0, 100, {}}));
    column->addWidget(new ShortcutRecorderRow(store, ShortcutAction::captureArea, false, {}));
    column->addWidget(new LayersInspector(document));
    window.resize(420, 640);
    window.show();
    return QApplication::exec();
}
