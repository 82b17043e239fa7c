/*
 * Adds to the document fixture what the inspector tests share: the undo names, oldest first, and
 * short ways to add elements and select them.
 */
#pragma once

#include "Document/DocumentFixture.h"
#include "Editor/GreyPicture.h"

#include <QStringList>

// A document test that also reads the undo history by name and adds pictures.
class InspectorTest : public DocumentTest {
protected:
    QStringList undoNames() const {
        QStringList names;
        for (const CanvasDocument::Snapshot& step : document->undoStack()) {
            names.append(step.name);
        }
        return names;
    }
    // The element's size equals the picture's 400 by 300 pixels, so it is shown unscaled.
    QUuid addPicture(QPointF position = {300, 300}) {
        return add(CanvasElementKind::ofImage(greyPicture(400, 300)), position, {400, 300});
    }
    QUuid addNote(const QString& text = QStringLiteral("Hello")) {
        return add(CanvasElementKind::ofText(text), {200, 200}, {120, 40});
    }
    // Replaces the selection rather than adding to it.
    void selectOnly(std::initializer_list<QUuid> ids) { document->setSelectedIDs(QSet<QUuid>(ids)); }
};
