#include "Inspector/Widgets/EyedropperButton.h"
#include "Inspector/Widgets/ScreenColorPicker.h"
#include "support/ScreenColor.h"
#include "support/WaitingAssertions.h"

#include <QApplication>
#include <QProcess>
#include <QWidget>
#include <optional>

namespace {

// Asks xdotool, which talks to the test's own X server, as a person's hand would.
void xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
}

// A window of one known colour that counts the clicks it gets.
class Target : public QWidget {
public:
    int clicks = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

// The open picker, once it holds the pointer and the keys; none before.
ScreenColorPicker* holdingPicker() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* picker = qobject_cast<ScreenColorPicker*>(window);
        if (picker && picker->isVisible() && picker->holdsInput()) {
            return picker;
        }
    }
    return nullptr;
}

// A window of one known colour in a known place on the screen.
class EyedropperTest : public ::testing::Test {
protected:
    void SetUp() override {
        target.setWindowFlags(Qt::FramelessWindowHint);
        target.setAutoFillBackground(true);
        QPalette palette = target.palette();
        palette.setColor(QPalette::Window, known);
        target.setPalette(palette);
        target.setGeometry(100, 120, 200, 150);
        target.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&target, stateBoundMs));
        // The picker takes its shot of the screen: the window must be painted there first.
        ASSERT_TRUE(QTest::qWaitFor([this] { return screenColorAt(QPoint(180, 200)) == known; }, 60000));
    }

    // Clicks the eyedropper; the picker takes its shot and waits for the hand.
    void startPicking() {
        button = std::make_unique<EyedropperButton>(QStringLiteral("Pick a colour from the screen"),
                                                    [this](const QColor& c) { picked = c; });
        button->pick();
        ASSERT_EVENTUALLY_WITHIN(holdingPicker() != nullptr, 60000);
    }

    const QColor known = QColor(0x3D, 0xC7, 0x6B);
    Target target;
    std::unique_ptr<EyedropperButton> button;
    std::optional<QColor> picked;
};

TEST_F(EyedropperTest, AClickPicksTheColourOfThePixelUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(startPicking());
    xdotool({"mousemove", "180", "200"});
    xdotool({"click", "1"});
    ASSERT_EVENTUALLY(picked.has_value());
    EXPECT_EQ(picked->toRgb().name(), known.name());
    EXPECT_EQ(picked->spec(), QColor::Rgb);
}

// The picker must have opened for Escape to mean anything: it closes it, and a click after that
// picks nothing.
TEST_F(EyedropperTest, EscapeClosesTheOpenPickerAndPicksNothing) {
    const auto picker = []() -> QWidget* {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("vistrola.eyedropper") && window->isVisible()) {
                return window;
            }
        }
        return nullptr;
    };
    ASSERT_NO_FATAL_FAILURE(startPicking());
    ASSERT_EVENTUALLY(picker() != nullptr);
    xdotool({"mousemove", "180", "200"});
    xdotool({"key", "Escape"});
    ASSERT_EVENTUALLY(picker() == nullptr);
    // The click reaches the window below, which is how the test knows it was handled.
    xdotool({"click", "1"});
    ASSERT_EVENTUALLY(target.clicks == 1);
    EXPECT_FALSE(picked.has_value());
}

} // namespace
