/*
 * Checks StepElements, the list of canvas elements kept for one step, and how a step built from an
 * earlier one reuses that step's copies. An unchanged element is found again even when it has
 * moved to another index, while a changed one gets its own copy. Either way toList gives back what
 * was put in, and neither later edits to the source list nor later steps alter a step already
 * taken.
 */
#include "Document/Document/StepElements.h"

#include <gtest/gtest.h>

namespace {

CanvasElement rect(QPointF position) {
    // Each call makes a new id, so two rectangles are never the same element even at the same
    // position.
    return CanvasElement(QUuid::createUuid(), CanvasElementKind::of(CanvasElementKind::Type::rectangle),
                         position, QSizeF(80, 60));
}

CanvasElement picture(const QImage& image) {
    return CanvasElement(QUuid::createUuid(), CanvasElementKind::ofImage(image), QPointF(50, 50),
                         QSizeF(40, 30));
}

QImage filled(QColor color) {
    QImage image(4, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

TEST(StepElements, AStepSharesTheCopiesOfTheElementsThatStayedTheSame) {
    const QImage image = filled(Qt::blue);
    const QList<CanvasElement> first{rect({10, 10}), rect({20, 20}), picture(image)};
    const StepElements earlier(first);
    struct Case {
        const char* what;
        std::function<QList<CanvasElement>()> next;
        // For each element of the next step, the index of the earlier step's copy it shares, or -1.
        QList<qsizetype> shared;
    };
    const QList<Case> cases{
        {"nothing changed", [&] { return first; }, {0, 1, 2}},
        {"one element moved",
         [&] {
             QList<CanvasElement> next = first;
             // Writing through the index detaches this list from the one it was copied from, so
             // first stays as the earlier step saw it.
             next[1].position += QPointF(1, 0);
             return next;
         },
         {0, -1, 2}},
        {"one added on top",
         [&] {
             return first + QList<CanvasElement>{rect({30, 30})};
         },
         {0, 1, 2, -1}},
        {"the bottom one deleted", [&] { return first.mid(1); }, {1, 2}},
        {"the order reversed",
         [&] {
             return QList<CanvasElement>{first[2], first[1], first[0]};
         },
         {2, 1, 0}},
        {"the same pixels in another picture",
         [&] {
             QList<CanvasElement> next = first;
             // A second QImage with equal pixels but its own buffer. The copy is not shared, so
             // equal pixels alone do not make two pictures the same here.
             next[2].kind.image = filled(Qt::blue);
             return next;
         },
         {0, 1, -1}},
        {"a colour of the same hex text",
         [&] {
             QList<CanvasElement> next = first;
             // A red of 65500 out of 65535 is slightly short of full but still rounds to FF. The
             // elements compare equal, yet sharing the copy would lose the exact colour, so
             // sharing has to be stricter than ==.
             next[0].color = QColor::fromRgba64(65500, 0, 0);
             EXPECT_EQ(next[0], first[0]) << "equal as the document compares";
             return next;
         },
         {-1, 1, 2}},
        {"every element moved",
         [&] {
             QList<CanvasElement> next = first;
             for (CanvasElement& element : next) {
                 element.position += QPointF(1, 0);
             }
             return next;
         },
         {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        const QList<CanvasElement> next = c.next();
        const StepElements later(next, earlier);
        // Stops here on a wrong size, since the loops below index by the size of next.
        ASSERT_EQ(later.size(), next.size()) << c.what;
        EXPECT_EQ(later.toList(), next) << c.what;
        for (qsizetype i = 0; i < next.size(); ++i) {
            const qsizetype from = c.shared[i];
            // The search covers all the earlier copies, so -1 means that none is shared, not just
            // that the one at the same index differs.
            bool sharesAny = false;
            for (qsizetype j = 0; j < earlier.size(); ++j) {
                sharesAny = sharesAny || later.sharesCopy(i, earlier, j);
            }
            EXPECT_EQ(sharesAny, from >= 0) << c.what << ", element " << i;
            if (from >= 0) {
                EXPECT_TRUE(later.sharesCopy(i, earlier, from)) << c.what << ", element " << i;
            }
        }
        EXPECT_EQ(earlier.toList(), first) << c.what << ": the earlier step is as it was";
        // A step taken beside this one shares each of its copies, however they were made.
        const StepElements again(next, later);
        for (qsizetype i = 0; i < next.size(); ++i) {
            EXPECT_TRUE(again.sharesCopy(i, later, i)) << c.what << ", element " << i;
        }
    }
}

TEST(StepElements, AStepKeepsItsElementsAsTheyWereWhenItWasTaken) {
    QList<CanvasElement> elements{rect({10, 10}), rect({20, 20})};
    // Copying the list is enough to keep the old state, because the edits below detach elements
    // from it.
    const QList<CanvasElement> taken = elements;
    const StepElements step(elements);
    elements[0].position = QPointF(99, 99);
    elements[1].kind.text = QStringLiteral("written after");
    elements.removeLast();
    EXPECT_EQ(step.toList(), taken);
    // Looked up by id, the element is still found although it has since been removed from the
    // source list.
    EXPECT_EQ(step.find(taken[1].id)->position, QPointF(20, 20));
    EXPECT_EQ(step.find(QUuid::createUuid()), nullptr);
}

} // namespace
