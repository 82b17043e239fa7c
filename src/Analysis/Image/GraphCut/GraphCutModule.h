#pragma once

#include <cstdint>

// The graph cut behind background removal lives in a module of its own that the program opens on
// first use (GraphCutLibrary.h): the image library it is built on, and the numeric libraries that
// one pulls in, would otherwise be loaded at every start of the program. Plain buffers in and out.

enum GraphCutOutcome : int { graphCutDone = 0, graphCutCancelled = 1, graphCutFailed = 2 };

// Asked before each round of the cut; nonzero stops it.
using GraphCutCancelCheck = int (*)(void* context);

// Writes the subject's coverage (0 to 255, `width` bytes a row) of the `width` × `height` BGRA
// picture `bgra` into `coverage`, which the caller fills with zeros; see graphCutSubjectMask.
extern "C" int vistrolaGraphCutSubject(const std::uint8_t* bgra, int width, int height, int bytesPerLine,
                                       std::uint8_t* coverage, GraphCutCancelCheck isCancelled,
                                       void* context);

// Pictures larger than this a side are cut on a smaller copy.
inline constexpr int graphCutWorkingSide = 800;

inline constexpr const char* graphCutModuleName = "libvistrola_grabcut.so";
inline constexpr const char* graphCutEntryName = "vistrolaGraphCutSubject";
