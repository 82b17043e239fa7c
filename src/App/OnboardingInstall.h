#pragma once

class EditorWindow;

// Puts the onboarding aids into the editor window: the welcome or what's-new card over the start
// screen and the canvas, the first-use tip bar and the tool hint bar under the canvas. On a first
// run the running version counts as seen, so its notes are not offered after the welcome card.
void installOnboarding(EditorWindow& window);
