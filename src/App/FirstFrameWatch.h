#pragma once

#include <functional>

class PictureIntake;
class QWidget;

// Runs `work` in the turn after `window` first paints with none of `launchPictures` still being
// read (a picture that arrives repaints the window: the canvas's first frame), or when the window
// goes before that. Work the first frame has no use for waits here, so the window shows sooner.
void afterFirstFrame(QWidget& window, const PictureIntake& launchPictures, std::function<void()> work);

// Runs `work` once none of `launchPictures` is still being read (at once when none is), or after
// `longestWaitMs` when a read takes longer. The editor shows from here, so files named at the start
// are on the canvas when it first paints, not the start screen a moment before them.
void whenLaunchPicturesRead(PictureIntake& launchPictures, int longestWaitMs, std::function<void()> work);
