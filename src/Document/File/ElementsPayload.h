#pragma once

#include "Document/Element/CanvasElement.h"

#include <QByteArray>
#include <QList>
#include <optional>

// Copied elements on the clipboard, for this program and other copies of it: {"version": 1,
// "elements": [...]} with each element in its canvas-file record.

// The bytes of the elements; empty when they cannot be stored.
QByteArray elementsPayload(const QList<CanvasElement>& elements);
// The elements read back with the canvas-file reader's checks; none when the bytes do not read or
// hold no element.
std::optional<QList<CanvasElement>> elementsFromPayload(const QByteArray& bytes);
