#pragma once

#include "Analysis/Image/SubjectMask.h"

#include <QImage>
#include <optional>

// The screenshot case of background removal. When the ring of pixels along the picture's edge is
// almost all one colour (within a small tolerance) or already transparent, that is the backdrop:
// every pixel of it that can be reached from the edge goes, the rest stays whole (coverage 0 or
// 255, never between). A picture whose edge is partly transparent already is taken as cut out:
// only its transparent pixels are backdrop. None when the edge is not such a backdrop. `picture`
// is ARGB32.
std::optional<SubjectMask> flatBackdropMask(const QImage& picture);
