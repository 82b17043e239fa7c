/*
 * Runs a fixed chain of finishing effects over a frame, working out each output pixel on its own.
 * Settings are turned into constants once, before the pixel loop, and the loop then reads them
 * without changing them. The chain's order shapes the picture: channel split, highlight boost,
 * saturation and vignette act on the source colour, then coloured glows and a procedural pattern
 * are laid over it, and grain and dither come last. Patterns are computed from distances in cell
 * units, so they need no stored image.
 */
#include "Chromafold/ColorMath.h"
#include "Chromafold/EffectPasses.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Depends on the point alone, with no random state, so repeated renders get the same grain; fract
// keeps the result from 0 up to 1.
double hash21(Vec2 p) {
    Vec2 q{fract(p.x * 234.34), fract(p.y * 435.345)};
    const double s = dot(q, q + Vec2{34.23, 34.23});
    q = q + Vec2{s, s};
    return fract(q.x * q.y);
}

// Distance to the nearest whole number, 0 to 0.5: 2.3 gives 0.3 and 2.9 gives 0.1.
double lineDist(double x) {
    return 0.5 - std::abs(fract(x) - 0.5);
}

// Floored modulo, as the shading languages define it.
double floorMod(double x, double y) {
    return x - y * std::floor(x / y);
}

double hexDistance(Vec2 p) {
    const Vec2 r{1, 1.7320508};
    const Vec2 h = r * 0.5;
    // Hexagon centres form two interleaved rectangular grids; a and b are the offsets from the
    // nearest centre of each, and the shorter one picks the hexagon.
    const Vec2 a = Vec2{floorMod(p.x, r.x), floorMod(p.y, r.y)} - h;
    const Vec2 b = Vec2{floorMod(p.x - h.x, r.x), floorMod(p.y - h.y, r.y)} - h;
    const Vec2 g = dot(a, a) < dot(b, b) ? a : b;
    const Vec2 n = r / length(r);
    return std::max(dot(Vec2{std::abs(g.x), std::abs(g.y)}, n), std::abs(g.x));
}

struct PatternConstants {
    StudioPattern type;
    double size;
    double aspect;
    double aa;
    double th;
};

// How much of the pattern colour a point shows, 0...1.
double patternMask(const PatternConstants& k, Vec2 uv) {
    // Dividing by the aspect keeps cells square: at 200 x 100 pixels and size 10, there are 10
    // cells across and 5 down.
    const Vec2 p = Vec2{uv.x, uv.y / k.aspect} * k.size;
    const double aa = k.aa;
    const double th = k.th;
    const auto line = [&](double distance) { return 1 - smoothstep(th / 2 - aa, th / 2 + aa, distance); };
    switch (k.type) {
    case StudioPattern::none:
        return 0;
    case StudioPattern::grid:
        return line(std::min(lineDist(p.x), lineDist(p.y)));
    case StudioPattern::dots:
        return 1 - smoothstep(th - aa, th + aa, length(Vec2{fract(p.x), fract(p.y)} - Vec2{0.5, 0.5}));
    case StudioPattern::dotGrid:
        // The half-cell shift puts these dots on the cell corners instead of the centres.
        return 1 - smoothstep(0.6 * th - aa, 0.6 * th + aa,
                              length(Vec2{fract(p.x + 0.5), fract(p.y + 0.5)} - Vec2{0.5, 0.5}));
    case StudioPattern::linesH:
        return line(lineDist(p.y));
    case StudioPattern::linesV:
        return line(lineDist(p.x));
    case StudioPattern::diagonal:
        return line(lineDist((p.x + p.y) * 0.7071));
    case StudioPattern::cross: {
        const Vec2 f{std::abs(fract(p.x) - 0.5), std::abs(fract(p.y) - 0.5)};
        const double w = th / 2;
        // Union of two bars, each reaching 0.32 of a cell from the centre; negative inside.
        const double d = std::min(std::max(f.x - w, f.y - 0.32), std::max(f.y - w, f.x - 0.32));
        return 1 - smoothstep(-aa, aa, d);
    }
    case StudioPattern::checker:
        return floorMod(std::floor(p.x) + std::floor(p.y), 2);
    case StudioPattern::waves:
        return line(lineDist(p.y + std::sin(p.x * 3.14159) * 0.35));
    case StudioPattern::rings: {
        const Vec2 q = (uv - Vec2{0.5, 0.5}) * Vec2{1, 1 / k.aspect} * k.size;
        return line(lineDist(length(q)));
    }
    case StudioPattern::hex:
        return 1 - smoothstep(th / 2 - aa, th / 2 + aa, 0.5 - hexDistance(p));
    case StudioPattern::tiles: {
        const Vec2 f = Vec2{fract(p.x), fract(p.y)} - Vec2{0.5, 0.5};
        const double rad = 0.08;
        const Vec2 q = Vec2{std::abs(f.x), std::abs(f.y)} - Vec2{0.5 - th / 2 - rad, 0.5 - th / 2 - rad};
        // Signed distance to a rounded square, so the mask fills the gap between tiles, th wide,
        // and not the tiles.
        const double d =
            length(Vec2{std::max(q.x, 0.0), std::max(q.y, 0.0)}) + std::min(std::max(q.x, q.y), 0.0) - rad;
        return smoothstep(-aa, aa, d);
    }
    }
    return 0;
}

struct Glow {
    Vec2 center;
    double radius;
    double intensity;
    Vec3 color;
};

} // namespace

MeshFrame applyStudio(const StudioEffects& effect, const MeshFrame& source) {
    const double width = double(source.width());
    const double height = double(source.height());
    const double aspect = width / std::max(height, 1.0);
    const Vec3 patternColor = RGB::fromHex(effect.patternColor).vec();
    std::vector<Glow> glows;
    // Only the first four glows are used.
    for (std::size_t i = 0; i < std::min<std::size_t>(effect.backdropGlows.size(), 4); ++i) {
        const BackdropGlow& glow = effect.backdropGlows[i];
        glows.push_back(
            {{glow.x, glow.y}, std::max(glow.radius, 0.001), glow.intensity, RGB::fromHex(glow.color).vec()});
    }
    const double grainSize = std::max(effect.grainSize, 0.5);
    const bool splitsChannels = effect.chromaticAberration > 0.001;
    const bool drawsPattern = effect.patternType != StudioPattern::none && effect.patternOpacity > 0.001;
    // The fourth value is the edge softness: one and a half pixels, measured in cells.
    const PatternConstants pattern{effect.patternType, effect.patternSize, aspect,
                                   effect.patternSize / width * 1.5, effect.patternThickness};

    return source.mapped([&](std::int64_t x, std::int64_t y, const MeshFrame& frame) {
        const Vec2 uv = pixelUV(x, y, frame);
        Vec3 color = frame.pixel(x, y);
        if (splitsChannels) {
            const Vec2 d = (uv - Vec2{0.5, 0.5}) * (effect.chromaticAberration * 0.02);
            // Red is read farther from the centre and blue nearer, with the shift growing from
            // zero at the middle.
            color = {frame.sample(uv + d).x, frame.sample(uv).y, frame.sample(uv - d).z};
        }
        const double luma = 0.2126 * color.x + 0.7152 * color.y + 0.0722 * color.z;
        color += color * (smoothstep(0.55, 1.0, luma) * effect.glow * 0.6);
        // Mixes from the luma taken before the highlight boost, so zero saturation also drops that
        // boost.
        color = mix(Vec3{luma, luma, luma}, color, effect.saturation);
        const Vec2 c = uv - Vec2{0.5, 0.5};
        // With vignette at 1, a corner has dot 0.5 and keeps 0.2 of its colour.
        color = color * clamp(1 - dot(c, c) * effect.vignette * 1.6, 0.0, 1.0);
        for (const Glow& glow : glows) {
            // Scaling x by the aspect measures in picture heights, which keeps glows round.
            const double d = length(Vec2{(uv.x - glow.center.x) * aspect, uv.y - glow.center.y});
            const double strength = glow.intensity * (1 - smoothstep(0, glow.radius, d));
            color = mix(color, glow.color, clamp(strength * strength, 0.0, 1.0));
        }
        if (drawsPattern) {
            color = mix(color, patternColor, patternMask(pattern, uv) * effect.patternOpacity);
        }
        // Grain in square cells counted from the bottom-left corner, then a fine dither.
        const Vec2 position = uv * Vec2{width, height};
        const double grain =
            (hash21({std::floor(position.x / grainSize), std::floor(position.y / grainSize)}) - 0.5) *
            effect.grain * 0.16;
        // At most 0.75 of an 8-bit step either way, enough to break up banding.
        const double dither = (hash21(position) - 0.5) * 1.5 / 255;
        color += Vec3{grain, grain, grain};
        color += Vec3{dither, dither, dither};
        // Clamped only here, since earlier steps may pass 1.
        return ColorMath::clamp01(color);
    });
}
