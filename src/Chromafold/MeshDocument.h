#pragma once

#include "Chromafold/RGB.h"
#include "Chromafold/Vector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The renderer's whole input: plain values with structural equality, meant to be built field by
// field (the preset library makes them from its own file format).
//
// Node positions and the progressive-blur line are unit coordinates over the picture, origin at
// the top-left, y down. Glow spots of the studio pass use unit coordinates with y up.

// Offsets added to a node's position to give the Bezier control points of the lattice edges
// leaving it.
struct MeshHandles {
    Vec2 left;  // towards the node in the previous column
    Vec2 right; // towards the node in the next column
    Vec2 up;    // towards the node in the previous row
    Vec2 down;  // towards the node in the next row

    friend bool operator==(const MeshHandles&, const MeshHandles&) = default;
};

struct MeshNode {
    double x = 0;
    double y = 0;
    RGB color;
    // Absent behaves like four zero offsets, but is not equal to them.
    std::optional<MeshHandles> handles;

    friend bool operator==(const MeshNode&, const MeshNode&) = default;
};

// The colour space the lattice is interpolated in.
enum class MeshBlend { oklab, lch, rgb };

struct SolidBackdrop {
    RGB color;

    friend bool operator==(const SolidBackdrop&, const SolidBackdrop&) = default;
};

struct GradientStop {
    double position = 0;
    RGB color;

    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct LinearBackdrop {
    double angle = 0; // degrees; 0 runs from the bottom edge to the top edge
    std::vector<GradientStop> stops;

    // Both renderers use at most this many stops, the first ones in list order.
    static constexpr std::size_t maxStops = 8;

    friend bool operator==(const LinearBackdrop&, const LinearBackdrop&) = default;
};

// What fills the picture where the lattice does not cover it.
using MeshBackdrop = std::variant<SolidBackdrop, LinearBackdrop>;

enum class StudioPattern {
    none,
    grid,
    dots,
    dotGrid,
    linesH,
    linesV,
    diagonal,
    cross,
    checker,
    waves,
    rings,
    hex,
    tiles
};

std::string_view rawValue(StudioPattern pattern);
std::optional<StudioPattern> studioPatternFromRaw(std::string_view raw);

// A soft coloured spot of the studio pass.
struct BackdropGlow {
    double x = 0; // unit coordinates, y up
    double y = 0;
    double radius = 0; // in picture heights
    double intensity = 0;
    std::string color; // hex text

    friend bool operator==(const BackdropGlow&, const BackdropGlow&) = default;
};

struct StudioEffects {
    double glow = 0.15;
    double grain = 0.08;
    double grainSize = 1.5;
    double vignette = 0;
    double saturation = 1.0;
    double chromaticAberration = 0;
    StudioPattern patternType = StudioPattern::none;
    double patternSize = 24;
    double patternOpacity = 0.3;
    double patternThickness = 0.08;
    std::string patternColor = "#ffffff";
    std::vector<BackdropGlow> backdropGlows; // only the first four count

    friend bool operator==(const StudioEffects&, const StudioEffects&) = default;
};

struct ChromaticAberration {
    double offset = 0; // thousandths of the picture

    friend bool operator==(const ChromaticAberration&, const ChromaticAberration&) = default;
};

struct FilmGrain {
    double intensity = 0;
    double size = 0; // noise feature size in pixels

    friend bool operator==(const FilmGrain&, const FilmGrain&) = default;
};

struct ExposureContrast {
    double exposure = 0; // stops
    double contrast = 0;

    friend bool operator==(const ExposureContrast&, const ExposureContrast&) = default;
};

struct ColorBalance {
    double cyanRed = 0;
    double magentaGreen = 0;
    double yellowBlue = 0;

    friend bool operator==(const ColorBalance&, const ColorBalance&) = default;
};

struct GlassEffect {
    enum class Shape { strips, grid };

    Shape shape = Shape::strips;
    double cells = 15; // strips or cells per picture height
    double distortion = 30;
    double angle = 0; // degrees
    double aberration = 0;
    double edge = 0.5; // carried along; no pass reads it
    double ior = 1.5;
    double fresnel = 0.5;
    double frost = 0;
    double bevel = 0.15;
    double cornerRadius = 0.15;

    friend bool operator==(const GlassEffect&, const GlassEffect&) = default;
};

std::string_view rawValue(GlassEffect::Shape shape);
std::optional<GlassEffect::Shape> glassShapeFromRaw(std::string_view raw);

struct Watercolor {
    double edgeIntensity = 0;
    double colorBleed = 0; // in units of 2 % of the picture
    double paperTexture = 0;

    friend bool operator==(const Watercolor&, const Watercolor&) = default;
};

struct ProgressiveBlur {
    Vec2 start; // unit coordinates, y down
    Vec2 end;
    double startBlur = 0; // radius in pixels
    double endBlur = 0;
    double quality = 1;

    friend bool operator==(const ProgressiveBlur&, const ProgressiveBlur&) = default;
};

// One post effect; the alternatives are in the order the effect kinds are numbered.
using MeshEffect = std::variant<StudioEffects, ChromaticAberration, FilmGrain, ExposureContrast, ColorBalance,
                                GlassEffect, Watercolor, ProgressiveBlur>;

struct MeshDocument {
    std::int64_t rows = 0;
    std::int64_t cols = 0;
    std::vector<MeshNode> nodes; // row by row, left to right
    MeshBlend blend = MeshBlend::oklab;
    MeshBackdrop backdrop;
    std::vector<MeshEffect> effects; // applied in list order

    // The node at row r, column c. The index must lie inside the node list.
    const MeshNode& node(std::int64_t r, std::int64_t c) const { return nodes[std::size_t(r * cols + c)]; }
    MeshNode& node(std::int64_t r, std::int64_t c) { return nodes[std::size_t(r * cols + c)]; }

    // At least 2 rows and 2 columns and rows x cols nodes: what the renderers can draw. Documents
    // outside it render to nothing.
    bool isWithinModel() const;

    friend bool operator==(const MeshDocument&, const MeshDocument&) = default;
};
