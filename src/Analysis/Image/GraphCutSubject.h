#pragma once

#include "Analysis/Image/ImageEngineError.h"
#include "Analysis/Image/SubjectMask.h"

#include <QImage>

// The photo case of background removal: a graph cut (GrabCut) on a copy of at most
// `workingSide` pixels a side. The edge band and transparent pixels are certain backdrop; pixels
// whose colours the edge band does not have are the likely subject, the rest likely backdrop.
// Specks of subject too small to mean anything are dropped, every larger part is kept; the mask
// is scaled back to the picture and feathered by a pixel inward. An empty mask when nothing stands out
// from the edge. Checks `isCancelled` before each round of the cut. `picture` is ARGB32. Throws
// ImageBackgroundRemover::Error (`engineMissing`) when the module that cuts cannot be opened,
// (`invalidOutput`) when the cut fails, or ImageEngineCancelled.
SubjectMask graphCutSubjectMask(const QImage& picture, const CancelCheck& isCancelled);
