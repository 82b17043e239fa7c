/*
 * Fills a test document with ready-made elements, selects them and reads back the names of the
 * undo steps. addKind takes its content from kindOf and returns the id that tests hand to
 * selectOnly.
 */
#pragma once

#include "Document/DocumentFixture.h"
#include "Document/Element/CanvasElementKind.h"

#include <QImage>

// A document with helpers to put one element of each kind on the canvas.
class StyleBarTest : public DocumentTest {
protected:
    using Type = CanvasElementKind::Type;

    // Every kind gets the same 120 by 80 box, which tests of size and wrap width rely on; setUp
    // may adjust the element.
    QUuid addKind(Type type, const std::function<void(CanvasElement&)>& setUp = {}) {
        return add(kindOf(type), {200, 200}, {120, 80}, setUp);
    }

    static CanvasElementKind kindOf(Type type) {
        switch (type) {
        case Type::image: {
            QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::darkCyan);
            return CanvasElementKind::ofImage(picture);
        }
        case Type::text:
            return CanvasElementKind::ofText(QStringLiteral("Note"));
        case Type::emoji:
            return CanvasElementKind::ofEmoji(QStringLiteral("\U0001F525"));
        case Type::arrow:
            return CanvasElementKind::ofArrow({150, 150}, {260, 240});
        case Type::line:
            return CanvasElementKind::ofLine({150, 150}, {260, 240});
        case Type::highlight:
            return CanvasElementKind::ofHighlight({{150, 150}, {260, 150}});
        case Type::draw:
            return CanvasElementKind::ofDraw({{150, 150}, {200, 180}, {260, 150}});
        case Type::counter:
            return CanvasElementKind::ofCounter(1);
        // Kinds built without a picture, text, points or number end here, such as rectangle and
        // blur.
        default:
            return CanvasElementKind::of(type);
        }
    }

    // Replaces the whole selection; an empty list clears it.
    void selectOnly(const QList<QUuid>& ids) {
        document->setSelectedIDs(QSet<QUuid>(ids.begin(), ids.end()));
    }

    // The oldest step comes first.
    QStringList undoNames() const {
        QStringList names;
        for (const auto& step : document->undoStack()) {
            names << step.name;
        }
        return names;
    }
};
