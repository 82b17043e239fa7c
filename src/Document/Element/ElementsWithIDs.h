#pragma once

#include "Document/Element/CanvasElement.h"

#include <QList>
#include <QSet>
#include <QUuid>

// The elements of `elements` whose ids are in `ids`, in their order. When that is all of them, the
// very list comes back, sharing its data: a large selection is often everything, and copying each
// element of it costs more than looking them all up.
QList<CanvasElement> elementsWithIDs(const QList<CanvasElement>& elements, const QSet<QUuid>& ids);
