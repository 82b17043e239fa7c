/*
 * Checks that picking elements by a set of ids returns them in the order of the element list,
 * since a set has no order of its own.
 */
#include "Document/Element/ElementsWithIDs.h"

#include <gtest/gtest.h>

namespace {

TEST(ElementsWithIDs, KeepsTheOrderOfTheElementsAndIgnoresIdsOfNone) {
    QList<CanvasElement> elements;
    for (int i = 0; i < 5; ++i) {
        elements.append(CanvasElement(QUuid::createUuid(),
                                      CanvasElementKind::of(CanvasElementKind::Type::rectangle),
                                      QPointF(10 * i, 0), QSizeF(8, 8)));
    }
    // An id that no element has; it must neither add an entry nor disturb the others.
    const QUuid stranger = QUuid::createUuid();
    struct Case {
        QSet<QUuid> ids;
        // Positions in the element list: asking for 3, 1 and the stranger gives 1, 3.
        QList<int> expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{stranger}, {}},
        {{elements[3].id, elements[1].id, stranger}, {1, 3}},
        {{elements[0].id, elements[1].id, elements[2].id, elements[3].id, elements[4].id}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        QList<CanvasElement> expected;
        for (const int i : c.expected) {
            expected.append(elements[i]);
        }
        EXPECT_EQ(elementsWithIDs(elements, c.ids), expected);
    }
}

} // namespace
