#pragma once

#include <functional>

class PictureIntake;
class QWidget;

// Runs `work` in the turn after `window` first paints with none of `launchPictures` still being
// read (a picture that arrives repaints the window: the canvas's first frame), or when the window
// goes before that. Work the first frame has no use for waits here, so the window shows sooner.
void afterFirstFrame(QWidget& window, const PictureIntake& launchPictures, std::function<void()> work);
