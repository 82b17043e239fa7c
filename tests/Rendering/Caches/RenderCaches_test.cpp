#include "Rendering/Caches/ArrowRenderCache.h"
#include "Rendering/Caches/HighlightPathCache.h"
#include "Rendering/Caches/NoteTextLayoutCache.h"
#include "Rendering/ElementRenderSignature.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

namespace {

CanvasElement arrow(QPointF position = QPointF(100, 100)) {
    return CanvasElement(QUuid::createUuid(), CanvasElementKind::ofArrow({0, 0.5}, {1, 0.5}), position,
                         QSizeF(200, 40));
}

TEST(ElementRenderSignature, GeometryAndWhatNeverEntersIt) {
    CanvasElement element = arrow();
    const ElementRenderSignature withGeometry(element, true);
    const ElementRenderSignature withoutGeometry(element, false);

    CanvasElement untouched = element;
    untouched.isLocked = true;
    untouched.groupID = QUuid::createUuid();
    untouched.anchoredTo = QUuid::createUuid();
    untouched.anchorCenter = QPointF(0.2, 0.2);
    untouched.calloutAttachment = PointAttachment{QUuid::createUuid(), {0.5, 0.5}};
    untouched.startAttachment = PointAttachment{QUuid::createUuid(), {0, 0}};
    untouched.naturalSize = QSizeF(5, 5);
    EXPECT_EQ(ElementRenderSignature(untouched, true), withGeometry);
    EXPECT_EQ(qHash(ElementRenderSignature(untouched, true)), qHash(withGeometry));

    // Moving the ends or the element changes only the signature with geometry.
    CanvasElement moved = element;
    moved.kind.end = QPointF(0.8, 0.1);
    moved.position += QPointF(30, 0);
    moved.rotation = 0.5;
    EXPECT_NE(ElementRenderSignature(moved, true), withGeometry);
    EXPECT_EQ(ElementRenderSignature(moved, false), withoutGeometry);
    EXPECT_DOUBLE_EQ(ElementRenderSignature(moved, true).rotationDegrees, 0.5 * 57.29577951308232);

    // Style fields change both.
    CanvasElement restyled = element;
    restyled.randomSeed += 1;
    EXPECT_NE(ElementRenderSignature(restyled, false), withoutGeometry);
    restyled = element;
    restyled.color = QColor(Qt::blue);
    EXPECT_NE(ElementRenderSignature(restyled, false), withoutGeometry);
}

TEST(ElementRenderSignature, TextPicturesAndCrops) {
    CanvasElement note(QUuid::createUuid(), CanvasElementKind::ofText("Hi"), {50, 50}, {80, 40});
    const ElementRenderSignature before(note, false);
    note.kind.text += "!";
    EXPECT_NE(ElementRenderSignature(note, false), before);

    QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    CanvasElement image(QUuid::createUuid(), CanvasElementKind::ofImage(picture), {50, 50}, {40, 40});
    const ElementRenderSignature same(image, true);
    // A copy of the element shares the picture; another picture with the same pixels is another picture.
    EXPECT_EQ(ElementRenderSignature(CanvasElement(image), true), same);
    CanvasElement replaced = image;
    replaced.kind.image = picture.copy();
    EXPECT_NE(ElementRenderSignature(replaced, true), same);

    // A crop compares in its normalised form.
    CanvasElement cropped = image;
    cropped.cropRect = QRectF(0.25, 0.25, 0.5, 0.5);
    CanvasElement mirrored = image;
    mirrored.cropRect = QRectF(0.75, 0.75, -0.5, -0.5);
    EXPECT_EQ(ElementRenderSignature(cropped, true), ElementRenderSignature(mirrored, true));
    EXPECT_EQ(qHash(ElementRenderSignature(cropped, true)), qHash(ElementRenderSignature(mirrored, true)));
}

// Two elements drawn alike share a look wherever they stand and whatever their ids; a rounding
// error in a shape fitted again after a move leaves it; anything drawn differently changes it.
TEST(ElementRenderSignature, TheLookLeavesOutPlaceAndRoundingErrors) {
    const CanvasElement element = arrow();
    const std::size_t look = lookHash(element);
    CanvasElement elsewhere = element;
    elsewhere.id = QUuid::createUuid();
    elsewhere.position = QPointF(412.25, -37.5);
    EXPECT_EQ(lookHash(elsewhere), look);
    elsewhere.size.rwidth() += 1e-12;
    elsewhere.kind.end.ry() -= 1e-13;
    EXPECT_EQ(lookHash(elsewhere), look);

    CanvasElement callout = element;
    callout.calloutTarget = callout.position + QPointF(50, 80);
    CanvasElement calloutElsewhere = callout;
    calloutElsewhere.position += QPointF(9, 3);
    *calloutElsewhere.calloutTarget += QPointF(9, 3);
    EXPECT_EQ(lookHash(calloutElsewhere), lookHash(callout));

    const std::function<void(CanvasElement&)> changes[] = {
        [](CanvasElement& e) { e.size.rwidth() += 0.01; },
        [](CanvasElement& e) { e.kind.end = QPointF(0.9, 0.2); },
        [](CanvasElement& e) { e.rotation = 0.1; },
        [](CanvasElement& e) { e.color = QColor(Qt::green); },
        [](CanvasElement& e) { e.calloutTarget = e.position + QPointF(5, 5); },
    };
    for (const auto& change : changes) {
        CanvasElement changed = element;
        change(changed);
        EXPECT_NE(lookHash(changed), look);
    }
}

TEST(ArrowRenderCache, EvictsTheOldestHundredByInsertion) {
    ArrowRenderCache& cache = ArrowRenderCache::shared();
    cache.purge();
    QList<CanvasElement> arrows;
    for (int i = 0; i < 400; ++i) {
        arrows.append(arrow());
        cache.render(arrows.last(), arrows.last().kind.start, arrows.last().kind.end, arrows.last().size);
    }
    EXPECT_EQ(cache.count(), 400);
    // A lookup of the oldest does not protect it.
    const CanvasElement& oldest = arrows.first();
    cache.render(oldest, oldest.kind.start, oldest.kind.end, oldest.size);
    EXPECT_EQ(cache.count(), 400);
    const CanvasElement newest = arrow();
    cache.render(newest, newest.kind.start, newest.kind.end, newest.size);
    EXPECT_EQ(cache.count(), 301);
    EXPECT_FALSE(
        cache.contains(ArrowRenderCache::key(oldest, oldest.kind.start, oldest.kind.end, oldest.size)));
    const CanvasElement& kept = arrows.at(100);
    EXPECT_TRUE(cache.contains(ArrowRenderCache::key(kept, kept.kind.start, kept.kind.end, kept.size)));
    cache.purge();
    EXPECT_EQ(cache.count(), 0);
}

TEST(ArrowRenderCache, PlaceOnTheCanvasIsNotPartOfTheKey) {
    ArrowRenderCache& cache = ArrowRenderCache::shared();
    cache.purge();
    CanvasElement element = arrow();
    const ArrowRender first = cache.render(element, element.kind.start, element.kind.end, element.size);
    element.position += QPointF(300, 120);
    cache.render(element, element.kind.start, element.kind.end, element.size);
    EXPECT_EQ(cache.count(), 1);
    element.randomSeed += 1;
    cache.render(element, element.kind.start, element.kind.end, element.size);
    EXPECT_EQ(cache.count(), 2);
    // Another element with the same fields gets its own entry, and the same geometry.
    CanvasElement twin = element;
    twin.id = QUuid::createUuid();
    const ArrowRender second = cache.render(twin, twin.kind.start, twin.kind.end, twin.size);
    EXPECT_EQ(cache.count(), 3);
    EXPECT_EQ(second.strokes.size(), first.strokes.size());
    // The render is drawn in the box of the given size.
    EXPECT_EQ(QPointF(second.strokes[0].path.elementAt(0)), QPointF(0, 20));
    cache.purge();
}

TEST(HighlightPathCache, DropsEverythingAboveItsLimitAndNormalisesRectangles) {
    HighlightPathCache& cache = HighlightPathCache::shared();
    cache.purge();
    const QList<QPointF> points{{0, 0}, {0.5, 1}, {1, 0}};
    for (int i = 0; i < 301; ++i) {
        cache.path(points, QRectF(0, 0, 100 + i, 50));
    }
    EXPECT_EQ(cache.count(), 301);
    cache.path(points, QRectF(0, 0, 100, 50));
    EXPECT_EQ(cache.count(), 301);
    cache.path(points, QRectF(0, 0, 1000, 50));
    EXPECT_EQ(cache.count(), 1);

    // A mirrored rectangle finds the entry of its normalised form and maps points the same way.
    const QPainterPath normal = cache.path(points, QRectF(10, 10, 100, 50));
    const QPainterPath mirrored = cache.path(points, QRectF(110, 60, -100, -50));
    EXPECT_EQ(cache.count(), 2);
    EXPECT_EQ(mirrored, normal);
    EXPECT_EQ(QPointF(normal.elementAt(0)), QPointF(10, 10));
    cache.purge();
    EXPECT_EQ(cache.count(), 0);
}

// The canvas is drawn on several threads at once (a worker and its helper, the GUI thread). Copies
// of a path share what painting it builds on first use, unguarded: a path kept for one thread is
// never handed to another, or two threads painting it at once may ruin it (a stroke that never
// ends, a crash). Memory pressure still empties what every thread keeps.
TEST(RenderCaches, EachThreadKeepsItsOwnPathsAndLayoutsAndPressureEmptiesThemAll) {
    const CanvasElement element = arrow();
    const QList<QPointF> points{{0, 0.5}, {0.5, 0}, {1, 0.5}};
    const CanvasElement note(QUuid::createUuid(), CanvasElementKind::ofText("Note"), {50, 50}, {80, 40});
    struct Cache {
        std::function<void()> use;
        std::function<int()> count;
        std::function<void()> purgeAll;
    };
    const Cache caches[] = {
        {[&] {
             ArrowRenderCache::shared().render(element, element.kind.start, element.kind.end, element.size);
         },
         [] { return ArrowRenderCache::shared().count(); }, &ArrowRenderCache::purgeAll},
        {[&] { HighlightPathCache::shared().path(points, QRectF(0, 0, 120, 20)); },
         [] { return HighlightPathCache::shared().count(); }, &HighlightPathCache::purgeAll},
        {[&] { NoteTextLayoutCache::shared().layout(note, note.kind.text, note.color); },
         [] { return NoteTextLayoutCache::shared().count(); }, &NoteTextLayoutCache::purgeAll},
    };
    for (const Cache& cache : caches) {
        cache.purgeAll();
        cache.use();
        EXPECT_EQ(cache.count(), 1);
        int keptThere = -1;
        int keptThereAfterPurge = -1;
        std::latch used(1);
        std::latch purged(1);
        std::thread other([&] {
            keptThere = cache.count();
            cache.use();
            used.count_down();
            purged.wait();
            keptThereAfterPurge = cache.count();
        });
        used.wait();
        EXPECT_EQ(keptThere, 0);
        EXPECT_EQ(cache.count(), 1);
        cache.purgeAll();
        purged.count_down();
        other.join();
        EXPECT_EQ(cache.count(), 0);
        EXPECT_EQ(keptThereAfterPurge, 0);
    }
}

} // namespace
