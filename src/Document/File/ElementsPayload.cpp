/*
 * Turns canvas elements into JSON bytes for the clipboard and back through the canvas file's own
 * record encoder and decoder; a CanvasFileError in either direction ends as an empty result
 * instead of reaching the caller.
 */
#include "Document/File/ElementsPayload.h"

#include "Document/File/CanvasElementRecord.h"
#include "Document/File/CanvasFileError.h"
#include "Document/File/CanvasJson.h"
#include "Document/File/PictureDecodeBudget.h"

#include <QJsonArray>
#include <QJsonObject>

QByteArray elementsPayload(const QList<CanvasElement>& elements) {
    try {
        QJsonArray records;
        QList<QByteArray> pictures;
        for (const CanvasElement& element : elements) {
            records.append(encodeCanvasElement(element, &pictures));
        }
        QJsonObject root;
        root.insert(QStringLiteral("version"), 1);
        root.insert(QStringLiteral("elements"), records);
        return canvasJsonBytes(root, pictures);
    } catch (const CanvasFileError&) {
        return {};
    }
}

std::optional<QList<CanvasElement>> elementsFromPayload(const QByteArray& bytes) {
    try {
        const JsonObjectReader root(parseCanvasJson(bytes), QStringLiteral("the clipboard"));
        // Version 0 is within the accepted range, yet yields no elements.
        if (root.integer("version", 0, 1) != 1) {
            return std::nullopt;
        }
        const QJsonArray records = root.array("elements");
        if (records.isEmpty()) {
            return std::nullopt;
        }
        PictureDecodeBudget budget;
        return decodeCanvasElements(root, records, budget);
    } catch (const CanvasFileError&) {
        return std::nullopt;
    }
}
