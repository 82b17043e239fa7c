#pragma once

#include "Analysis/Image/ImageEngineError.h"

#include <QImage>
#include <QString>
#include <functional>

// Enlarges one picture four times in each direction and keeps its transparency. Values in, values
// out; it knows nothing of the document.
//
// The colour is enlarged from an opaque copy (alpha set to full, colours kept) by
// `sharpEnlargement`, which keeps interface edges sharp and shrinks back to the source; the alpha
// channel is enlarged on its own, bicubically with edge pixels repeating and clamped, so an opaque
// picture stays opaque and transparent corners stay transparent. Tiles run on all cores.
namespace ImageUpscaler {

// The enlargements offered; the factor is 4 throughout.
enum class Scale { four = 4 };
inline constexpr Scale allScales[] = {Scale::four};
inline constexpr int factor = 4;
// "Upscale 4×": the menu item and the undo step.
QString title(Scale scale);

// The largest source side the engine takes, and the source-size check's limits, in pixels.
inline constexpr int largestSide = 1920;
inline constexpr int checkedSide = 4096;
inline constexpr qint64 checkedPixels = 4000000;

enum class Failure { invalidImage, tooLarge, unsupported, unsupportedDimensions, invalidOutput };
QString failureMessage(Failure failure);
using Error = ImageEngineError<Failure>;

// The progress text the engine reports once the work starts: "Upscaling 4×…".
QString upscalingText();

// Whether the engine takes a picture of that size: each side 1 to `largestSide`.
bool isAvailable(int width, int height);
// Throws `invalidImage` for a side of 0 or less, `tooLarge` for a side above `checkedSide` or
// more than `checkedPixels` pixels; exactly those limits pass.
void checkSourceSize(int width, int height);

using Progress = std::function<void(const QString& text)>;

// The enlarged picture, exactly 4 × width by 4 × height pixels, 8-bit with alpha, in sRGB.
// Reports `upscalingText()` once to `progress` (on the calling thread) after the checks. Checks
// `isCancelled` at the start, once the checks passed, before each tile (on worker threads: the
// check must be safe to call from any thread) and at the end.
// Throws Error (`invalidImage`, `tooLarge`, `unsupportedDimensions` for a side above
// `largestSide`) or ImageEngineCancelled.
QImage upscale(const QImage& picture, const Progress& progress = {}, const CancelCheck& isCancelled = {});

} // namespace ImageUpscaler
