/*
 * Converts two enums to and from text through name tables, and decides whether a document has
 * enough nodes for its stated size.
 */
#include "Chromafold/MeshDocument.h"

#include <array>
#include <limits>

namespace {

// Indexed by the enum's numeric value, so the order has to match StudioPattern; an entry added to
// only one of them shifts the names after it.
constexpr std::array<std::string_view, 13> patternNames{"none",   "grid",     "dots",  "dotGrid", "linesH",
                                                        "linesV", "diagonal", "cross", "checker", "waves",
                                                        "rings",  "hex",      "tiles"};
constexpr std::array<std::string_view, 2> shapeNames{"strips", "grid"};

} // namespace

std::string_view rawValue(StudioPattern pattern) {
    return patternNames[std::size_t(pattern)];
}

std::optional<StudioPattern> studioPatternFromRaw(std::string_view raw) {
    for (std::size_t i = 0; i < patternNames.size(); ++i) {
        if (patternNames[i] == raw) {
            return StudioPattern(i);
        }
    }
    return std::nullopt;
}

std::string_view rawValue(GlassEffect::Shape shape) {
    return shapeNames[std::size_t(shape)];
}

std::optional<GlassEffect::Shape> glassShapeFromRaw(std::string_view raw) {
    for (std::size_t i = 0; i < shapeNames.size(); ++i) {
        if (shapeNames[i] == raw) {
            return GlassEffect::Shape(i);
        }
    }
    return std::nullopt;
}

bool MeshDocument::isWithinModel() const {
    if (rows < 2 || cols < 2) {
        return false;
    }
    // Dividing avoids overflow in rows * cols, and cols is at least 2 by now.
    if (rows > std::numeric_limits<std::int64_t>::max() / cols) {
        return false;
    }
    // Surplus nodes are accepted; only too few fail.
    return std::uint64_t(rows * cols) <= nodes.size();
}
