#pragma once

#include <chrono>
#include <optional>

// Asks the kernel's fair scheduler to run the calling thread in short slices, and every thread it
// starts afterwards with it. A thread that wakes often and works briefly (the GUI thread, and the
// drawing helpers it waits on within each fill of a frame) is then run as it wakes, ahead of busy
// processes in the middle of their longer slices; it gets no larger share of the processor. On a
// busy machine each such wake otherwise waits out a busy process's slice (about 4 ms), and a frame
// that waits on its helpers a hundred times holds the window for hundreds of milliseconds.
// Needs no privileges. Returns false where the kernel takes no such request (before Linux 6.12 the
// slice is the scheduler's own) or refuses it; the thread runs as before then.
bool askForShortSchedulerSlices(std::chrono::microseconds slice);

// The slice the fair scheduler runs the calling thread in (its own default unless one was asked
// for), or nothing where the kernel does not tell.
std::optional<std::chrono::microseconds> schedulerSlice();
