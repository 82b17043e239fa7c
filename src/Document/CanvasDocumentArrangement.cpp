#include "Document/CanvasDocument.h"

// The arrangement solver is not part of this library yet: with none, a held arrangement is kept
// as it is and nothing moves.
bool CanvasDocument::reapplyArrangementIfIntact() {
    return false;
}
