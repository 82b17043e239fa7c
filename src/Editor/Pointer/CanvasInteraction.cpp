/*
 * Sorts gesture states by the variant alternative held; a magnifier source drag is left out
 * because its document change waits for the release.
 */
#include "Editor/Pointer/CanvasInteraction.h"

namespace CanvasInteraction {

bool editsElement(const State& state) {
    return std::holds_alternative<Moving>(state) || std::holds_alternative<Resizing>(state) ||
           std::holds_alternative<Rotating>(state) || std::holds_alternative<Endpoint>(state) ||
           std::holds_alternative<Bending>(state);
}

} // namespace CanvasInteraction
