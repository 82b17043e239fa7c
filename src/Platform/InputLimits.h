#pragma once

#include <cstdint>

// Every limit on outside input in one place: pictures we decode, canvas sides we accept, numbers we
// read from files and the size of what we render. Readers reject or clamp against these so that a
// damaged or hostile file cannot exhaust memory or feed absurd geometry to the editor.
namespace InputLimits {

// Pictures: the decoder refuses to allocate more than this (QImageReader::setAllocationLimit, MiB),
// and a decoded picture may hold at most this many pixels and this long a side.
inline constexpr int pictureAllocationLimitMiB = 512;
inline constexpr int maxPictureSide = 32768;
inline constexpr std::int64_t maxPicturePixels = std::int64_t(120) * 1000 * 1000;
// All pictures of one canvas file, one paste or one command together.
inline constexpr std::int64_t maxDecodedPixelsTogether = std::int64_t(160) * 1000 * 1000;
// Bytes of one picture file read from disk (background pictures).
inline constexpr std::int64_t maxPictureFileBytes = std::int64_t(256) * 1024 * 1024;

// Bytes of the preferences file: far more than any set of preferences takes.
inline constexpr std::int64_t maxPreferencesFileBytes = std::int64_t(16) * 1024 * 1024;

// A canvas size set explicitly (size fields, aspect lock, defaults) and the growth around content.
inline constexpr double minCanvasSide = 200;
inline constexpr double maxCanvasSide = 8000;

// A canvas size read from a file: trims have no upper limit in the editor, so files may hold more
// than maxCanvasSide, but never more than this.
inline constexpr double maxStoredCanvasSide = 65536;

// Coordinates and lengths read from a file (positions, sizes, widths, radii): at most this far from
// zero. Anything larger is damage, not a drawing.
inline constexpr double maxStoredCoordinate = 1.0e6;

// Bytes of one canvas file or clipboard payload, read or written: whatever we save opens again.
inline constexpr std::int64_t maxCanvasFileBytes = std::int64_t(256) * 1024 * 1024;
// Of those, what the pictures of one canvas may take (each element's own copy, as the file stores
// it): the rest is kept for the records of the elements, the settings and the background's record.
inline constexpr std::int64_t maxStoredPictureBytes = maxCanvasFileBytes - std::int64_t(16) * 1024 * 1024;

// An element's shadow read from a file: the blur radius at most this many points either way, its
// offset factor and opacity within these ranges. Larger values draw nothing a person could want
// and only cost time and memory.
inline constexpr double maxStoredShadowRadius = 1000;
inline constexpr double maxStoredShadowOffset = 1;

// Elements in one file.
inline constexpr int maxStoredElements = 100000;

// Points of one drawn stroke, characters of one note (or emoji, or frame address): more than a
// person ever draws or types into a canvas, so that no single element can make drawing slow.
inline constexpr int maxStoredStrokePoints = 10000;
inline constexpr int maxNoteLength = 20000;

// Blurred or pixelated redactions: each is made from everything beneath it, other redactions
// included, so their number and how many lie under one of them bound the work of a render.
inline constexpr int maxRedactions = 1000;
inline constexpr int maxRedactionsBeneathOne = 32;

// Rendering a canvas to a picture: at most this long a side and this many pixels.
inline constexpr int maxRenderSide = 32768;
inline constexpr std::int64_t maxRenderPixels = std::int64_t(200) * 1000 * 1000;

// Styles typed on the command line keep to the ranges the editor's controls offer.
inline constexpr double minTextFontSize = 8;
inline constexpr double maxTextFontSize = 400;
inline constexpr double maxPictureCornerRadius = 120;

// A capture delay asked for on the command line: longer is a typing slip, not a wait.
inline constexpr int maxCaptureDelaySeconds = 3600;

} // namespace InputLimits
