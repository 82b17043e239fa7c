#include "Rendering/Painters/SnapTargetHighlight.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>
#include <numbers>

namespace {

CanvasElement box(QPointF position, QSizeF size, double rotation = 0) {
    CanvasElement e(QUuid::createUuid(), CanvasElementKind::of(CanvasElementKind::Type::rectangle), position,
                    size);
    e.rotation = rotation;
    return e;
}

bool near(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-9;
}

TEST(SnapTargetHighlight, EachSideFollowsItsElementsTurn) {
    const CanvasElement plain = box({100, 100}, {80, 40});
    const CanvasElement turned = box({300, 100}, {80, 40}, std::numbers::pi / 2);
    const QList<CanvasElement> elements{plain, turned};
    struct Case {
        const CanvasElement& host;
        ResizeHandleKind edge;
        QPointF from, to;
    };
    const QList<Case> cases{
        {plain, ResizeHandleKind::top, {60, 80}, {140, 80}},
        {plain, ResizeHandleKind::right, {140, 80}, {140, 120}},
        {plain, ResizeHandleKind::bottom, {60, 120}, {140, 120}},
        {plain, ResizeHandleKind::left, {60, 80}, {60, 120}},
        // Turned a quarter clockwise, the top side stands upright on the right.
        {turned, ResizeHandleKind::top, {320, 60}, {320, 140}},
    };
    for (const Case& c : cases) {
        const auto side = SnapTargetHighlight::segment(EdgeSnapTarget{c.host.id, c.edge}, elements);
        ASSERT_TRUE(side);
        EXPECT_TRUE(near(side->p1(), c.from) && near(side->p2(), c.to))
            << side->x1() << "," << side->y1() << " " << side->x2() << "," << side->y2();
    }
    EXPECT_FALSE(SnapTargetHighlight::segment(std::nullopt, elements));
    EXPECT_FALSE(
        SnapTargetHighlight::segment(EdgeSnapTarget{QUuid::createUuid(), ResizeHandleKind::top}, elements));
}

TEST(SnapTargetHighlight, StrokesTheSideInThePaletteHighlightAtScreenWidth) {
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Highlight, QColor(0, 120, 255));
    QGuiApplication::setPalette(palette);
    EXPECT_EQ(SnapTargetHighlight::colour(), QColor(0, 120, 255));

    const CanvasElement target = box({50, 50}, {60, 40});
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Zoom 0.5: 3 screen points are 6 canvas points, drawn here at one pixel per point.
        SnapTargetHighlight::draw(painter, EdgeSnapTarget{target.id, ResizeHandleKind::left}, {target}, 0.5);
    }
    EXPECT_EQ(image.pixelColor(20, 50), QColor(0, 120, 255));
    EXPECT_EQ(image.pixelColor(22, 50), QColor(0, 120, 255));
    EXPECT_EQ(image.pixelColor(25, 50), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(50, 30), QColor(Qt::white)) << "only the one side";
    QGuiApplication::setPalette(QPalette());
}

} // namespace
