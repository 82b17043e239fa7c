/*
 * Builds the page of capture options from top to bottom, mostly by pairing a control bound to one
 * preference key with a caption explaining it. Those controls are given the store and need no
 * further handling here. The only text that changes later is the caption naming the capture keys,
 * which showKeys rewrites whenever the shortcut store reports a change. The destination choices
 * are added by a separate object that puts its sections into this same form.
 */
#include "Settings/Widgets/CaptureSettingsTab.h"

#include "Platform/Preferences.h"
#include "Platform/ScreenshotTool.h"
#include "Settings/SettingsCaptions.h"
#include "Settings/ShortcutStore.h"
#include "Settings/Widgets/CaptureDestinationSettingsSection.h"
#include "Settings/Widgets/PreferenceControls.h"

#include <algorithm>

namespace {

// The actions whose availability decides the wording of the keys caption. showKeys names the same
// three actions one by one when it fetches their key texts, so a new capture key has to be added
// in both places.
const QList<ShortcutAction> captureKeyActions{ShortcutAction::captureArea, ShortcutAction::captureWindow,
                                              ShortcutAction::captureScreen};

} // namespace

// Sections and rows are added in reading order, so moving a block moves it on the page. The
// preferences and the shortcut store are used without a null check and must both be present in the
// services.
CaptureSettingsTab::CaptureSettingsTab(const SettingsServices& services, QWidget* parent)
    : SettingsForm(parent), m_services(services) {
    Preferences& preferences = *services.preferences;
    SettingsSection* shots = addSection(tr("Screenshots"));
    shots->addWidget(new PreferenceSwitch(preferences, QStringLiteral("vistrola.capture.fitCanvas"), true,
                                          tr("New captures size the canvas to fit")));
    shots->addCaption(
        QStringLiteral("A capture lands at its own size with the canvas padded around it, instead of being "
                       "shrunk into whatever "
                       "canvas was there. Once there are annotations, the layout is yours and a capture "
                       "leaves it alone. The "
                       "lock next to the canvas size holds a preset\u2019s ratio while fitting."));
    shots->addWidget(new PreferenceSwitch(preferences, QStringLiteral("vistrola.capture.rebalance"), true,
                                          tr("New captures are framed evenly around their subject")));
    shots->addCaption(QStringLiteral("A window, dialog or block of text grabbed off-centre on a flat page "
                                     "gets the same amount of background "
                                     "on every side: extra background is cropped away (Reset Crop brings it "
                                     "back), and a side with too little "
                                     "is painted in to match. Arrange \u25B8 Rebalance Screenshot does the "
                                     "same for a picture already on the "
                                     "canvas."));
    // The value is a share, not a number of pixels: it runs from 0 to 0.3 and starts at 0.1, which
    // the percent unit presents as 10%, the figure the caption below uses.
    shots->addRow(tr("Rebalance inset"),
                  new SettingsSlider(preferences, QStringLiteral("vistrola.capture.subjectMargin"), 0.1, 0,
                                     0.3, SettingsSlider::Unit::percent, tr("Rebalance inset")));
    shots->addCaption(
        QStringLiteral("How much background is left around the subject, as a share of its longer "
                       "side. 10% reads as a deliberate mat; 0% trims right to the edge."));
    // The stored values are seconds as floating-point numbers. The default is written as 0.0 too,
    // so it equals the value of the None entry in type as well as in amount.
    shots->addRow(
        tr("Delay"),
        new PreferenceChoice(
            preferences, QStringLiteral("vistrola.capture.delay"),
            {{tr("None"), 0.0}, {tr("2 seconds"), 2.0}, {tr("5 seconds"), 5.0}, {tr("10 seconds"), 10.0}},
            0.0));
    shots->addCaption(
        QStringLiteral("Capture Screen waits this long first, leaving time to open a menu or hover "
                       "something. An area or window "
                       "capture fires on your drag or click instead, so it ignores the delay."));
    auto* windowShadow = new PreferenceSwitch(preferences, QStringLiteral("vistrola.capture.windowShadow"),
                                              false, tr("Include the window shadow"));
    shots->addWidget(windowShadow);
    // Where the desktop takes the window as it likes, the switch could not change a capture.
    if (const QString refusal = ScreenshotTool::shared().windowShadowRefusal(); !refusal.isEmpty()) {
        // Only the control is disabled; the stored setting is not written. The reason given by the
        // screenshot tool takes the place of the usual explanation, so the reader sees why the
        // switch does not respond.
        windowShadow->setEnabled(false);
        shots->addCaption(refusal);
    } else {
        shots->addCaption(QStringLiteral(
            "Off crops tight to the window, which is how it ships \u2014 the canvas draws its own shadow "
            "under a capture. On keeps the shadow a window draws around itself, and with it the margin it "
            "draws that shadow in."));
    }
    shots->addWidget(new PreferenceSwitch(preferences, QStringLiteral("vistrola.capture.hideApp"), true,
                                          tr("Hide Vistrola while capturing")));
    shots->addCaption(QStringLiteral(
        "On keeps the editor out of its own screenshots. Turn it off to capture Vistrola itself."));
    // Created empty to hold its place between the other captions. showKeys supplies the text at
    // the end of the constructor, and the pointer is kept for later updates.
    m_keysCaption = shots->addCaption(QString());
    shots->addCaption(QStringLiteral("A shot taken with those keys, or from the tray icon, starts a canvas "
                                     "of its own rather than joining the "
                                     "one already open; Ctrl+Z brings the previous canvas back. The "
                                     "viewfinder button in the toolbar is the "
                                     "one that adds to the canvas you are working on."));

    // No pointer is kept because the object makes itself a child of this form, which deletes it.
    // It is created at this point so that its Destination and Per key sections are added after
    // Screenshots and before Screenshot tool.
    new CaptureDestinationSettingsSection(services, *this);

    SettingsSection* permission = addSection(tr("Screenshot tool"));
    permission->addCaption(QStringLiteral(
        "Capture runs through your desktop\u2019s screenshot tools: maim on X11, with slop and xdotool for "
        "picking; on Wayland the desktop\u2019s screenshot portal, which may ask for permission the first "
        "time, or grim and slurp where the desktop has none."));

    // With this tab as the receiver, Qt drops the connection when the tab is destroyed, so a store
    // that outlives it does not call into a deleted widget. The direct call after it fills the
    // caption for the first time.
    connect(services.shortcuts, &ShortcutStore::changed, this, &CaptureSettingsTab::showKeys);
    showKeys();
}

// Rebuilds the whole caption from the store's present state, so it can be called at any time once
// the caption exists.
void CaptureSettingsTab::showKeys() {
    ShortcutStore& shortcuts = *m_services.shortcuts;
    // Where programs can take no keys, the caption does not claim they are registered.
    const bool registered =
        std::none_of(captureKeyActions.begin(), captureKeyActions.end(), [&](ShortcutAction action) {
            // One unavailable key is enough to make registered false: if area is unavailable and
            // window and screen are not, the result is still false. Any other status, whatever it
            // reports, does not count against it here.
            return shortcuts.hotKeyStatus(action) == HotKeyStatus::unavailable;
        });
    m_keysCaption->setText(SettingsCaptions::captureKeysCaption(
        shortcuts.keyText(ShortcutAction::captureArea), shortcuts.keyText(ShortcutAction::captureWindow),
        shortcuts.keyText(ShortcutAction::captureScreen), registered));
}
