#pragma once

#include "Document/Element/CanvasElement.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>

// The parts of element painting that callers drawing single elements in their own way share.

// The smallest of the colour's sRGB red, green and blue, held to 0...1 (0 for an invalid colour).
double colorMinimumComponent(const QColor& color);

// Moves the painter's origin to the top-left of the element's unrotated box, turned about its centre.
void placeElement(QPainter& painter, const CanvasElement& element);

// The element's content in its own box (origin top-left, size element.size), with its shadow and
// opacity but without placement.
void paintElementContent(QPainter& painter, const CanvasElement& element, bool showShadow,
                         const QImage& backdrop);

// Makes at once, on every core, the smaller copies of the plain pictures that painting `elements`
// with `painter` would make one after another where they show: a canvas of many screenshots
// painted for the first time (a restored session, a file opened) keeps the window waiting less.
void shrinkPicturesAhead(const QPainter& painter, const QList<CanvasElement>& elements);
