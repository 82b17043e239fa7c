#pragma once

#include "Document/CanvasElement.h"

#include <QColor>
#include <QJsonObject>
#include <QString>

class JsonObjectReader;

// The stored form of one element, as the canvas file and the clipboard carry it. Besides the keys
// every reader knows, the picture styling (shadow switch, shadow opacity and offset, border) and
// colour opacity are written as extra keys when they differ from a new element's, so nothing an
// element holds is lost and older readers still read the file.

// Throws CanvasFileError when a picture cannot be encoded.
QJsonObject encodeCanvasElement(const CanvasElement& element);
// Throws CanvasFileError for a missing or bad value or a picture that does not decode.
CanvasElement decodeCanvasElement(const QJsonObject& record, const QString& where);

// Colour record {"hex": "#RRGGBB"} with "alpha" when the colour is not opaque.
QJsonObject colorRecord(const QColor& color);
// An unreadable hex text gives red, as older files expect.
QColor colorFromRecord(const JsonObjectReader& reader, const char* key);
