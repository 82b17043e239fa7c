#pragma once

#include "Analysis/Image/ImageEngineError.h"

#include <QImage>
#include <QString>
#include <optional>

// Cuts the subject out of one picture: the same pixel size, subject pixels with their colours,
// everything else fully transparent. Values in, values out; it knows nothing of the document.
//
// Two ways, chosen by the picture's border: a screenshot on a flat backdrop (the border ring is
// almost all one colour, or already transparent) loses every pixel of that backdrop reachable from
// the border, exactly; any other picture is split by a graph cut seeded with the border as
// backdrop and the pixels whose colours the border does not have as likely subject, on a copy of
// at most 800 pixels a side whose mask is scaled back and feathered a pixel inward, the edge
// pixels taking the colour of the subject beside them. Every separate subject is kept.
// Deterministic: the same picture gives the same cut.
namespace ImageBackgroundRemover {

enum class Failure { unsupported, noSubject, engineMissing, invalidOutput };
QString failureMessage(Failure failure);
using Error = ImageEngineError<Failure>;

// Why the command cannot be offered on this computer; none, as the engine ships with the program.
std::optional<QString> unavailableReason();

// The cut-out picture, 8-bit with alpha, in the source's colour space (sRGB when it has none).
// Checks `isCancelled` at the start, after the mask is made and after the blend. Throws Error
// (`noSubject` when nothing stands out from the backdrop, `engineMissing` when the graph cut's module
// cannot be opened, `invalidOutput` for a null picture or a failed cut) or
// ImageEngineCancelled.
QImage removeBackground(const QImage& picture, const CancelCheck& isCancelled = {});

} // namespace ImageBackgroundRemover
