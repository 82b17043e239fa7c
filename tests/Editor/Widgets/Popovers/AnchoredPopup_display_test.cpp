#include "Editor/Widgets/Popovers/AnchoredPopup.h"
#include "Platform/DesktopCompositing.h"
#include "support/WaitingAssertions.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class ArrowedPopup : public AnchoredPopup {
public:
    explicit ArrowedPopup(QWidget* anchor) : AnchoredPopup(nullptr, anchor) {
        setArrowed(true);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        content = new QLabel(QStringLiteral("Preset name"), this);
        content->setFixedSize(220, 90);
        column->addWidget(content);
    }
    void open() {
        adjustSize();
        placeAtAnchor(1);
        show();
    }
    QLabel* content = nullptr;
};

// A white backdrop over the whole screen, so that anything the pop-up leaves black shows.
class Backdrop : public QWidget {
public:
    Backdrop() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
        setAutoFillBackground(true);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
    }
};

// Wherever the panel has to move to stay on the screen, its arrow points at the middle of the
// button's near edge, the contents keep clear of the arrow, and without a compositor nothing
// around the outline shows black.
TEST(ArrowedPopupOnScreen, ItsArrowPointsAtTheButtonAndItsCornersAreClear) {
    ASSERT_FALSE(desktopComposites());
    Backdrop backdrop;
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop, stateBoundMs));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    const struct {
        const char* name;
        // Where the 40 × 24 button stands, from the screen's top left; negative counts from the
        // right or bottom edge.
        int x;
        int y;
        bool pointsUp;
    } placements[] = {
        {"middle", 900, 300, true},
        {"shifted from the right edge", -50, 300, true},
        {"shifted from the left edge", 4, 300, true},
        {"above a button at the bottom", 900, -40, false},
    };
    for (const auto& placement : placements) {
        SCOPED_TRACE(placement.name);
        QWidget button(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        button.setGeometry(placement.x < 0 ? screen.right() + placement.x : placement.x,
                           placement.y < 0 ? screen.bottom() + placement.y : placement.y, 40, 24);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button, stateBoundMs));

        ArrowedPopup popup(&button);
        popup.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup, stateBoundMs));
        EXPECT_EQ(popup.pointsUp(), placement.pointsUp);
        EXPECT_TRUE(screen.contains(popup.geometry()));

        const QRect anchor = button.geometry();
        const QPointF tip = popup.arrowTip() + popup.geometry().topLeft();
        EXPECT_NEAR(tip.x(), anchor.center().x(), 1);
        EXPECT_NEAR(tip.y(), placement.pointsUp ? anchor.bottom() + 1 : anchor.top() - 1, 1);

        const QRect content = popup.content->geometry();
        if (placement.pointsUp) {
            EXPECT_GE(content.top(), AnchoredPopup::arrowLength);
        } else {
            EXPECT_LE(content.bottom(), popup.height() - 1 - AnchoredPopup::arrowLength);
        }

        const QPoint origin = popup.geometry().topLeft();
        const int arrowRow = placement.pointsUp ? 1 : popup.height() - 2;
        const int panelRow = placement.pointsUp ? AnchoredPopup::arrowLength + 1
                                                : popup.height() - 2 - AnchoredPopup::arrowLength;
        const QPoint intoArrow(int(popup.arrowTip().x()), placement.pointsUp ? 4 : popup.height() - 5);
        // Exposed is not yet painted: the screen is taken again until the arrow shows.
        QImage shot;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
                return shot.pixelColor(origin + intoArrow) == popup.palette().color(QPalette::Window);
            },
            60000));
        // Beside the arrow and in the rounded corners: the backdrop.
        EXPECT_EQ(shot.pixelColor(origin + QPoint(1, arrowRow)), QColor(Qt::white));
        EXPECT_EQ(shot.pixelColor(origin + QPoint(popup.width() - 2, panelRow)), QColor(Qt::white));
        // Inside the arrow, just off its point: the pop-up's own colour.
        EXPECT_EQ(shot.pixelColor(origin + intoArrow), popup.palette().color(QPalette::Window));
    }
}

} // namespace
