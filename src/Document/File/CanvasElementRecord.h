#pragma once

#include "Document/Element/CanvasElement.h"

#include <QColor>
#include <QJsonObject>
#include <QString>

class JsonObjectReader;
class PictureDecodeBudget;
class QJsonArray;

// The stored form of one element, as the canvas file and the clipboard carry it. Besides the keys
// every reader knows, the picture styling (shadow switch, shadow opacity and offset, border) and
// colour opacity are written as extra keys when they differ from a new element's, so nothing an
// element holds is lost and older readers still read the file.

// Throws CanvasFileError when a picture cannot be encoded. With `pictures`, an image's "png" holds
// pictureStandIn() and its text goes to the end of `pictures`, for canvasJsonBytes to put in the
// stand-in's place.
QJsonObject encodeCanvasElement(const CanvasElement& element, QList<QByteArray>* pictures = nullptr);

// What the record of an image element holds under "png", as the file's text (see
// EncodedPictureCache): the PNG bytes the picture was read from while it is unchanged, else the
// picture encoded. Empty for other kinds and for a picture that cannot be encoded.
QByteArray storedPictureText(const CanvasElementKind& kind);
// Its length in bytes. Without `exact`, where the length is not known without encoding, a bound
// that is at least the length.
qint64 storedPictureTextSize(const CanvasElementKind& kind, bool exact);
// Throws CanvasFileError for a missing or bad value or a picture that does not decode or does not
// fit in `budget`.
CanvasElement decodeCanvasElement(const QJsonObject& record, const QString& where,
                                  PictureDecodeBudget& budget);
// The elements of a file or a paste, with the checks both take: no more than the stored limit,
// objects only, no identifier twice, every value as decodeCanvasElement reads it, all pictures
// within `budget`. Faults are named after `owner`.
QList<CanvasElement> decodeCanvasElements(const JsonObjectReader& owner, const QJsonArray& records,
                                          PictureDecodeBudget& budget);

// The content of an image element whose picture was decoded from `bytes`: its pixels shared with
// every picture like it, and PNG bytes kept to be written again.
CanvasElementKind storedImageKind(const QImage& picture, const QByteArray& bytes);
// A picture that did not decode: unreadable, or over what `budget` had left.
[[noreturn]] void throwUnreadablePicture(const PictureDecodeBudget& budget);

// Colour record {"hex": "#RRGGBB"} with "alpha" when the colour is not opaque.
QJsonObject colorRecord(const QColor& color);
// An unreadable hex text gives red, as older files expect.
QColor colorFromRecord(const JsonObjectReader& reader, const char* key);
