/*
 * Checks how PickedElements selects elements from a list by id and how two of them compare. The
 * first test runs sets of ids through withIDs() and reads each result by size, by iteration and by
 * index, which must all agree. The second keeps sharing, which a plain copy has, apart from
 * equality, which depends on the elements held, and checks that a later change to the source list
 * does not reach picks already taken.
 */
#include "Document/Element/PickedElements.h"

#include <gtest/gtest.h>

namespace {

// Ids are fresh on each call and neighbours stand 10 apart, so index 2 lies at (20, 0), the
// position the second test expects to find unchanged.
QList<CanvasElement> rectangles(int count) {
    QList<CanvasElement> elements;
    for (int i = 0; i < count; ++i) {
        elements.append(CanvasElement(QUuid::createUuid(),
                                      CanvasElementKind::of(CanvasElementKind::Type::rectangle),
                                      QPointF(10 * i, 0), QSizeF(8, 8)));
    }
    return elements;
}

QList<CanvasElement> listed(const PickedElements& picked) {
    QList<CanvasElement> list;
    for (const CanvasElement& element : picked) {
        list.append(element);
    }
    return list;
}

TEST(PickedElements, ReadsThePickedElementsInTheirOrder) {
    const QList<CanvasElement> elements = rectangles(5);
    const QUuid stranger = QUuid::createUuid();
    struct Case {
        QSet<QUuid> ids;
        QList<int> expected;
    };
    // The third case names element 3 before element 1 and adds an id that is not in the list. The
    // result is still 1, 3: the list sets the order and an unknown id is skipped.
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
        const PickedElements picked = PickedElements::withIDs(elements, c.ids);
        EXPECT_EQ(picked.size(), expected.size());
        EXPECT_EQ(listed(picked), expected);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(picked[i], expected[i]);
        }
    }
}

TEST(PickedElements, SharesAreTheSameAndCopiesCompareByTheirElements) {
    QList<CanvasElement> elements = rectangles(4);
    const QSet<QUuid> ids{elements[0].id, elements[2].id};
    const PickedElements picked = PickedElements::withIDs(elements, ids);
    const PickedElements shared = picked;
    EXPECT_TRUE(picked.isSharedWith(shared));
    EXPECT_EQ(picked, shared);

    const PickedElements again = PickedElements::withIDs(elements, ids);
    EXPECT_FALSE(picked.isSharedWith(again));
    EXPECT_EQ(picked, again);
    EXPECT_EQ(picked, PickedElements({elements[0], elements[2]}));

    // The picks keep what they were taken of when the list changes afterwards.
    elements[2].position += QPointF(1, 0);
    EXPECT_EQ(picked[1].position, QPointF(20, 0));
    const PickedElements moved = PickedElements::withIDs(elements, ids);
    EXPECT_FALSE(picked.isSharedWith(moved));
    EXPECT_FALSE(picked == moved);
    EXPECT_FALSE(picked == PickedElements::withIDs(elements, {elements[0].id}));
}

} // namespace
