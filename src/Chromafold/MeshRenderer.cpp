/*
 * Turns a mesh document into pixels on the CPU, or hands the job to the shared GPU renderer when
 * that is chosen and faster. The document is first tessellated into a lattice and rasterized in
 * bands, each finished into limited sRGB with the backdrop filling the gaps. The document's
 * effects then run over that frame in list order, with neighbouring tone adjustments merged into
 * one pass. The whole-picture and row-band paths share the surface and tone helpers, so a band
 * matches the same rows of the full picture. No state is kept here between calls.
 */
#include "Chromafold/MeshRenderer.h"

#include "Chromafold/ColorMath.h"
#include "Chromafold/EffectPasses.h"
#include "Chromafold/GpuMeshRenderer.h"
#include "Chromafold/LatticeTessellation.h"
#include "Chromafold/Rasterizer.h"

#include <cmath>
#include <type_traits>

namespace {

bool allFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

} // namespace

namespace MeshRenderer {

// Picks the check by the effect's type at compile time. A type not named in a branch lands in the
// last one, so it must have the fields read there to compile.
bool isRunnable(const MeshEffect& effect) {
    return std::visit(
        [](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, StudioEffects>) {
                bool finite =
                    allFinite({e.glow, e.grain, e.grainSize, e.vignette, e.saturation, e.chromaticAberration,
                               e.patternSize, e.patternOpacity, e.patternThickness});
                // One glow with a non-finite number rules out the whole effect, not just that
                // glow.
                for (const BackdropGlow& glow : e.backdropGlows) {
                    finite = finite && allFinite({glow.x, glow.y, glow.radius, glow.intensity});
                }
                return finite;
            } else if constexpr (std::is_same_v<T, ChromaticAberration>) {
                return allFinite({e.offset});
            } else if constexpr (std::is_same_v<T, FilmGrain>) {
                return allFinite({e.intensity, e.size});
            } else if constexpr (std::is_same_v<T, ExposureContrast>) {
                return allFinite({e.exposure, e.contrast});
            } else if constexpr (std::is_same_v<T, ColorBalance>) {
                return allFinite({e.cyanRed, e.magentaGreen, e.yellowBlue});
            } else if constexpr (std::is_same_v<T, GlassEffect>) {
                // The sign tests come after the finite test, so here they turn away zero and
                // negative values.
                return allFinite({e.cells, e.distortion, e.angle, e.aberration, e.ior, e.fresnel, e.frost,
                                  e.bevel, e.cornerRadius}) &&
                       e.cells > 0 && e.ior > 0;
            } else if constexpr (std::is_same_v<T, Watercolor>) {
                return allFinite({e.edgeIntensity, e.colorBleed, e.paperTexture});
            } else {
                return allFinite({e.start.x, e.start.y, e.end.x, e.end.y, e.startBlur, e.endBlur, e.quality});
            }
        },
        effect);
}

int subdivision(std::int64_t rows, std::int64_t cols) {
    return LatticeTessellation::subdivision(rows, cols);
}

namespace {

// Rows [first, end) of the surface of a picture width × height, in a frame of their own.
std::optional<MeshFrame> surfaceRows(const MeshDocument& document, std::int64_t width, std::int64_t height,
                                     std::int64_t first, std::int64_t end) {
    // The limit is tested against the whole picture, not the band, so a few rows of a too large
    // picture are refused just as the full render is. Callers pass first <= end.
    if (!MeshFrame::isAllowedSize(width, height) || !document.isWithinModel()) {
        return std::nullopt;
    }
    const std::optional<LatticeGrid> grid = LatticeTessellation::tessellate(document);
    if (!grid) {
        return std::nullopt;
    }
    // The lattice and the backdrop below write every pixel.
    MeshFrame frame(width, end - first, MeshFrame::uninitialized);
    // Tested after tessellation, so a document without a lattice gives nothing even at zero size,
    // while one with a lattice gives an empty frame.
    if (frame.isEmpty()) {
        return frame;
    }
    const bool oklab = document.blend == MeshBlend::oklab;
    // Takes the size of the whole picture, not of the band, so a pixel's backdrop colour does not
    // depend on how the rows were split.
    const BackdropEvaluator backdrop(document.backdrop, width, height);
    // The lattice draws over the backdrop without blending, so the backdrop is only evaluated
    // where the lattice left a pixel uncovered: the same pixels as filling it first. Each band of
    // rows is finished while it is still in the cache: drawn pixels (Oklab with the oklab blend)
    // become sRGB limited to 0...1, and the others take the backdrop's colour, limited the same.
    const auto finish = [&](std::int64_t bandFirst, std::int64_t bandEnd, const unsigned char* covered) {
        // Three row origins meet here: y counts from the top of the picture, covered starts at
        // bandFirst and the frame starts at first. With first 100 and bandFirst 120, row 125 is
        // row 5 of covered and row 25 of the frame.
        for (std::int64_t y = bandFirst; y < bandEnd; ++y) {
            const unsigned char* coveredRow = covered + (y - bandFirst) * width;
            float* row = frame.data().data() + (y - first) * width * 3;
            // Runs of drawn and of uncovered pixels in turn.
            for (std::int64_t x = 0; x < width;) {
                const bool drawn = coveredRow[x] != 0;
                std::int64_t runEnd = x + 1;
                // Coverage 0 0 1 1 1 0 gives the runs [0, 2), [2, 5) and [5, 6). Whole runs let
                // the Oklab conversion work on many pixels per call.
                while (runEnd < width && (coveredRow[runEnd] != 0) == drawn) {
                    ++runEnd;
                }
                if (!drawn) {
                    // The backdrop is asked with the picture's y, but the colour is stored at the
                    // frame's own row. The loop moves x itself to runEnd, so the outer loop goes
                    // on from there.
                    for (; x < runEnd; ++x) {
                        frame.setPixel(x, y - first, ColorMath::clamp01(backdrop.colorAt(x, y)));
                    }
                    continue;
                }
                if (oklab) {
                    // The pointer counts floats, three a pixel, while the length counts pixels.
                    ColorMath::srgbFromOklabClamped(row + x * 3, runEnd - x);
                } else {
                    // A NaN fails the first comparison and becomes 0.
                    for (float* value = row + x * 3; value != row + runEnd * 3; ++value) {
                        *value = *value > 0 ? (*value < 1 ? *value : 1) : 0;
                    }
                }
                x = runEnd;
            }
        }
    };
    // The frame starts out unset, so its values are complete only once finish has run over every
    // band.
    rasterizeLatticeRows(*grid, frame, first, height, finish);
    return frame;
}

// The tone adjustments from effects[first] on, up to the next runnable effect of another kind, in
// one pass over the frame; returns the index after them.
std::size_t adjustToneRun(const std::vector<MeshEffect>& effects, std::size_t first, MeshFrame& frame) {
    std::vector<MeshEffect> run;
    std::size_t next = first;
    // An effect that cannot run does not end the run: exposure, a blur with a NaN radius, then
    // colour balance are adjusted together, and the index returned is 3. Callers start on a
    // runnable tone adjustment, so the index always moves forward.
    for (; next < effects.size() && (isToneAdjustment(effects[next]) || !isRunnable(effects[next])); ++next) {
        if (isRunnable(effects[next])) {
            run.push_back(effects[next]);
        }
    }
    adjustTones(run, frame);
    return next;
}

} // namespace

std::optional<MeshFrame> surface(const MeshDocument& document, std::int64_t width, std::int64_t height) {
    return surfaceRows(document, width, height, 0, height);
}

// Gives back a plain copy when there is nothing to do, so the passes below never see an empty
// frame or unusable numbers.
MeshFrame apply(const MeshEffect& effect, const MeshFrame& frame) {
    if (frame.isEmpty() || !isRunnable(effect)) {
        return frame;
    }
    return std::visit(
        [&](const auto& e) -> MeshFrame {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, StudioEffects>) {
                return applyStudio(e, frame);
            } else if constexpr (std::is_same_v<T, ChromaticAberration>) {
                return applyChromaticAberration(e, frame);
            } else if constexpr (std::is_same_v<T, FilmGrain>) {
                return applyFilmGrain(e, frame);
            } else if constexpr (std::is_same_v<T, ExposureContrast>) {
                return applyExposureContrast(e, frame);
            } else if constexpr (std::is_same_v<T, ColorBalance>) {
                return applyColorBalance(e, frame);
            } else if constexpr (std::is_same_v<T, GlassEffect>) {
                return applyGlass(e, frame);
            } else if constexpr (std::is_same_v<T, Watercolor>) {
                return applyWatercolor(e, frame);
            } else {
                return applyProgressiveBlur(e, frame);
            }
        },
        effect);
}

std::optional<MeshFrame> render(const MeshDocument& document, std::int64_t width, std::int64_t height) {
    std::optional<MeshFrame> frame = surface(document, width, height);
    if (!frame) {
        return std::nullopt;
    }
    const std::vector<MeshEffect>& effects = document.effects;
    // The header does not advance next, because a tone run can use up several effects; each branch
    // must move it on or the loop would not end.
    for (std::size_t next = 0; next < effects.size() && !frame->isEmpty();) {
        // A pass that reads each pixel alone runs in place: one frame of memory instead of two.
        const MeshEffect& effect = effects[next];
        if (!isRunnable(effect)) {
            ++next;
        } else if (isToneAdjustment(effect)) {
            next = adjustToneRun(effects, next, *frame);
        } else {
            // Grain is added in place, while the other passes build a new frame from the old one,
            // which is then replaced. The call to apply is qualified because a std::variant
            // argument would otherwise bring std::apply into the lookup.
            if (const auto* grain = std::get_if<FilmGrain>(&effect)) {
                addFilmGrain(*grain, *frame);
            } else {
                *frame = MeshRenderer::apply(effect, *frame);
            }
            ++next;
        }
    }
    return frame;
}

// Effects that cannot run do not count, as they change no pixel, and an empty list gives true. The
// kinds let through here must match those renderRows handles: its loop would pass over another
// kind without applying it.
bool rendersInRows(const MeshDocument& document) {
    for (const MeshEffect& effect : document.effects) {
        if (isRunnable(effect) && !std::holds_alternative<FilmGrain>(effect) &&
            !std::holds_alternative<ExposureContrast>(effect) &&
            !std::holds_alternative<ColorBalance>(effect)) {
            return false;
        }
    }
    return true;
}

std::optional<MeshFrame> renderRows(const MeshDocument& document, std::int64_t width, std::int64_t height,
                                    std::int64_t first, std::int64_t end) {
    // Equal first and end are accepted and give an empty frame. Width and picture size are left to
    // surfaceRows.
    if (!rendersInRows(document) || first < 0 || end > height || first > end) {
        return std::nullopt;
    }
    std::optional<MeshFrame> frame = surfaceRows(document, width, height, first, end);
    if (!frame || frame->isEmpty()) {
        return frame;
    }
    // The same passes, in the same order, as render runs in place.
    const std::vector<MeshEffect>& effects = document.effects;
    for (std::size_t next = 0; next < effects.size();) {
        const MeshEffect& effect = effects[next];
        if (!isRunnable(effect)) {
            ++next;
        } else if (isToneAdjustment(effect)) {
            next = adjustToneRun(effects, next, *frame);
        } else {
            if (const auto* grain = std::get_if<FilmGrain>(&effect)) {
                // The grain pass is told the band's first row and the full height, so that it can
                // place its pattern by position in the picture rather than in the band.
                addFilmGrain(*grain, *frame, first, height);
            }
            ++next;
        }
    }
    return frame;
}

QImage renderImage(const MeshDocument& document, std::int64_t width, std::int64_t height) {
    // Zero sizes stop here with a null image, whereas render would give an empty frame.
    if (width <= 0 || height <= 0 || !MeshFrame::isAllowedSize(width, height) || !document.isWithinModel()) {
        return {};
    }
    // The choice first: making the GPU renderer costs more than many renders it would not take.
    if (gpuPathChosen(document, width, height)) {
        if (GpuMeshRenderer* gpu = sharedGpuMeshRenderer();
            gpu != nullptr && gpu->rendersFasterThanCpu(document, width, height)) {
            // A null image from the GPU is not an error for the caller: control falls through to
            // the CPU render below.
            QImage image = gpu->renderImage(document, width, height);
            if (!image.isNull()) {
                return image;
            }
        }
    }
    const std::optional<MeshFrame> frame = render(document, width, height);
    // No frame, as when the lattice cannot be made, also ends as a null image.
    return frame ? frame->toImage() : QImage();
}

} // namespace MeshRenderer
