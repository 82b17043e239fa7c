/*
 * Gives each test its own document and keeps stored preferences from leaking between tests.
 * SetUp() and TearDown() clear the shared store around the document's life, and the helpers append
 * elements to it and read them back by id.
 */
#pragma once

#include "Document/Document/CanvasDocument.h"
#include "Platform/Preferences.h"

#include <gtest/gtest.h>

// A document over an empty preference store.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the document is created, so its construction cannot meet values left by
        // an earlier test.
        Preferences::shared().clear();
        document = std::make_unique<CanvasDocument>();
    }
    void TearDown() override {
        // The document goes first, so that anything written to the store while it is destroyed is
        // cleared as well.
        document.reset();
        Preferences::shared().clear();
    }

    // Appends an element to the canvas and returns its id.
    QUuid add(const CanvasElementKind& kind, QPointF position = {100, 100}, QSizeF size = {80, 60},
              const std::function<void(CanvasElement&)>& setUp = {}) {
        CanvasElement element(QUuid::createUuid(), kind, position, size);
        // The callback runs before the element joins the document, so the document receives it
        // finished.
        if (setUp) {
            setUp(element);
        }
        // The list is edited as a copy and handed back whole. The new element comes last.
        QList<CanvasElement> elements = document->elements();
        elements.append(element);
        document->setElements(elements);
        return element.id;
    }

    QUuid addRect(QPointF position = {100, 100}, QSizeF size = {80, 60},
                  const std::function<void(CanvasElement&)>& setUp = {}) {
        return add(CanvasElementKind::of(CanvasElementKind::Type::rectangle), position, size,
                   [&](CanvasElement& e) {
                       // Set before the caller's callback, which can therefore still choose
                       // another fill.
                       e.fill = ShapeFill::filled;
                       if (setUp) {
                           setUp(e);
                       }
                   });
    }

    // The id must belong to an element of the document, as the lookup's result is dereferenced
    // unchecked. The caller gets a copy, so changing it leaves the document alone.
    CanvasElement get(const QUuid& id) const { return *document->element(id); }

    std::unique_ptr<CanvasDocument> document;
};
