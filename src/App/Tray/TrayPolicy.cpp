/*
 * Turns the tray preferences and whether the desktop has a tray into start and close decisions,
 * computed from the inputs alone.
 */
#include "App/Tray/TrayPolicy.h"

TrayPolicy trayPolicy(const TrayPolicyInputs& inputs) {
    TrayPolicy policy;
    policy.storesShowStatusItem = inputs.hideDockIcon && !inputs.showStatusItem;
    policy.showsTrayItem = (inputs.showStatusItem || inputs.hideDockIcon) && inputs.trayAvailable;
    const bool startsInTray = inputs.hideDockIcon && inputs.trayAvailable;
    policy.showsEditorAtLaunch = !startsInTray || inputs.launchedForWork;
    // Uses the decision just made, not the preference, so a desktop without a tray always quits
    // with its window.
    policy.closingEditorQuits = !policy.showsTrayItem;
    return policy;
}
