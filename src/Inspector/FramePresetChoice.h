#pragma once

#include "Document/Element/StyleVocabulary.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

class CanvasDocument;

// The frame around the selected pictures, as the frame picker reads and applies it.

// Every preset in menu order.
const QList<FramePreset>& framePresetsInOrder();
// The frame of the selected element (the first the selection yields); no frame with nothing
// selected.
FramePreset currentFramePreset(const CanvasDocument& document);
// "Frame — " and the current preset's title.
QString framePresetToolTip(const CanvasDocument& document);
// The element whose address the browser frame's field edits: the selected element when its frame
// is the browser's; none otherwise.
std::optional<QUuid> frameAddressElement(const CanvasDocument& document);

// Puts the preset on every selected picture whose frame differs, each with its own "Change Frame"
// step, the picture keeping its size; other elements are never touched. Returns how many changed.
int applyFramePreset(CanvasDocument& document, FramePreset preset);
// The same for one element; false when it is gone, no picture, or has the preset already.
bool applyFramePresetToElement(CanvasDocument& document, FramePreset preset, const QUuid& id);
