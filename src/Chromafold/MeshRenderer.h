#pragma once

#include "Chromafold/MeshDocument.h"
#include "Chromafold/MeshFrame.h"

#include <QImage>
#include <cstdint>
#include <optional>

// Turns a MeshDocument into a picture. Stateless and re-entrant: any thread may call it, and each
// call spreads its rows over all cores.
namespace MeshRenderer {

// The entry the program uses: the GPU renderer when one is installed, is faster than the CPU for
// this document and size, and succeeds; else the CPU path. A null image for a zero or too large size and for
// a document outside the model.
QImage renderImage(const MeshDocument& document, std::int64_t width, std::int64_t height);

// The CPU path to a frame, effects applied. An empty frame for a zero width or height; nothing
// for a negative or too large size or a document outside the model.
std::optional<MeshFrame> render(const MeshDocument& document, std::int64_t width, std::int64_t height);

// Whether every effect of the document reads each pixel alone, so that renderRows can make its
// picture a band of rows at a time.
bool rendersInRows(const MeshDocument& document);

// Rows [first, end) of what render gives at width × height, made without the other rows: the same
// values, in a frame of end − first rows. Nothing where render gives nothing, for rows outside the
// picture, or for a document that does not render in rows.
std::optional<MeshFrame> renderRows(const MeshDocument& document, std::int64_t width, std::int64_t height,
                                    std::int64_t first, std::int64_t end);

// Backdrop and lattice only, before any effect; the same results as render for sizes.
std::optional<MeshFrame> surface(const MeshDocument& document, std::int64_t width, std::int64_t height);

// One effect over a frame, giving a new frame of the same size. An effect with a parameter that
// is not a finite number, or glass with no cells or a non-positive index of refraction, leaves
// the frame as it is.
MeshFrame apply(const MeshEffect& effect, const MeshFrame& frame);

int subdivision(std::int64_t rows, std::int64_t cols);

// Whether an effect's numbers can run through its pass: all finite, and for glass a pattern that
// exists and a refraction that is defined. Both the CPU and the GPU renderer skip other effects.
bool isRunnable(const MeshEffect& effect);

} // namespace MeshRenderer
