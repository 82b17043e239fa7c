#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <functional>
#include <optional>

// A canvas file's JSON with its pictures' texts cut out, so that the rest goes through the JSON
// parser alone: for a file of hundreds of megabytes a record of a few kilobytes, instead of every
// picture's text copied twice on its way through the parser.
//
// What is cut is the string value of each element's content's "png" key (the file's "elements",
// each element, its "kind", its "png"), keys written without escapes; identical texts are one
// picture. The n-th picture's text is replaced by standIn(n), asked once for each picture, the
// content of a JSON string without escapes. Bytes that are not JSON are cut as far as they read as JSON, and
// the parser then refuses the record as it would the file.
struct CanvasPictureTexts {
    QByteArray record;
    // Each distinct text as it stands between its quotes in the file, escapes and all: views into
    // the bytes that were cut, which must outlive them.
    QList<QByteArrayView> texts;
};

CanvasPictureTexts cutPictureTexts(QByteArrayView json, const std::function<QByteArray(qsizetype)>& standIn);

// The bytes a cut text stands for, read as the JSON parser and the canvas file's strict Base64
// read it: its escapes undone, then padded Base64 and nothing else; none for any other text. With
// `maxBytes`, only the start of the text that gives at most that many bytes (a picture's header),
// the whole of a shorter one.
std::optional<QByteArray> pictureTextBytes(QByteArrayView text, qsizetype maxBytes = -1);
