#pragma once

class EditorWindow;
class Preferences;
class UpdateChecker;

// "Check for Updates…" at the end of the Help menu, enabled while a check can start (never in a
// build without a feed). A check the person asked for (here or with the settings' "Check Now") ends
// in a message over the window they are in: a newer version with its notes and a button that opens
// its download page in the browser, "You’re up to date", or why the check failed. With
// "vistrola.updates.automaticChecks" on (off unless the person turns it on, so nothing leaves the
// computer unasked) the feed is also read once a day, counted from the last check of any start, and
// only a newer version is told, in a toast.
void installUpdateCommands(EditorWindow& window, UpdateChecker& checker, Preferences& preferences);
