#pragma once

class EditorWindow;
class Preferences;
class UpdateChecker;

// "Check for Updates…" at the end of the Help menu, enabled while a check can start (never in a
// build without a feed). A check the user asked for ends in a message: a newer version with its
// notes and a button that opens its download page in the browser, "You’re up to date", or why the
// check failed. With "vistrola.updates.automaticChecks" on (off unless the user turns it on, so
// nothing leaves the computer unasked) the feed is also read at start and once a day, and only a
// newer version is told, in a toast.
void installUpdateCommands(EditorWindow& window, UpdateChecker& checker, Preferences& preferences);
