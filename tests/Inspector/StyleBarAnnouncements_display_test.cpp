#include "Inspector/StyleBarModel.h"
#include "Inspector/Widgets/StyleBar.h"
#include "Inspector/Widgets/StyleSliders.h"
#include "StyleBarFixture.h"
#include "support/AccessibleEventLog.h"
#include "support/ScreenReaderDesktop.h"
#include "support/WaitingAssertions.h"

#include <QSlider>

namespace {

// What the bar tells a screen reader while a person works it. The program's accessibility is on as
// on a desktop where a screen reader runs: the desktop's accessibility bus is there and asks for it.
class StyleBarAnnouncementsTest : public StyleBarTest {
protected:
    void SetUp() override {
        StyleBarTest::SetUp();
        ASSERT_EQ(desktop.start().toStdString(), "");
    }
    void TearDown() override {
        bar.reset();
        StyleBarTest::TearDown();
    }

    ScreenReaderDesktop desktop;

    void makeBar() {
        bar = std::make_unique<StyleBar>(*document);
        bar->resize(bar->sizeHint());
        bar->show();
    }
    template <typename W> W* find(const QString& name) { return bar->findChild<W*>(name); }

    std::unique_ptr<StyleBar> bar;
};

// Each step of a slider tells a screen reader of that slider's new value alone: no button of the
// bar is renamed or described anew while its own name and description stay as they are. A name
// that does change (the strength slider of a blur turned into a pixelation) is told once.
TEST_F(StyleBarAnnouncementsTest, ASliderStepRenamesNothingAndARealRenameIsToldOnce) {
    const QUuid arrow = addKind(Type::arrow, [](CanvasElement& e) { e.lineWidth = 6; });
    const QUuid blur = addKind(Type::blur, [](CanvasElement& e) { e.redaction = RedactionMode::blur; });
    selectOnly({arrow});
    makeBar();
    auto* stroke = find<StyleSlider>(QStringLiteral("stylebar.stroke"));
    ASSERT_TRUE(stroke);
    AccessibleEventLog heard;
    QSlider& slider = stroke->slider();
    slider.setSliderDown(true);
    for (const int position : {300, 400, 500, 600}) {
        slider.setValue(position);
    }
    slider.setSliderDown(false);
    ASSERT_GT(document->element(arrow)->lineWidth, 6);
    // The slider and the value beside it tell of the new value; nothing else says a word.
    const auto ownPart = [&](QObject* object) {
        return object == stroke ||
               (object->isWidgetType() && stroke->isAncestorOf(static_cast<QWidget*>(object)));
    };
    for (const QAccessible::Event kind : {QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
        for (QObject* told : heard.objectsOf(kind)) {
            EXPECT_TRUE(ownPart(told))
                << told->metaObject()->className() << " " << told->objectName().toStdString()
                << " was told to have a new " << (kind == QAccessible::NameChanged ? "name" : "description");
        }
    }
    EXPECT_TRUE(heard.objectsOf(QAccessible::DescriptionChanged).contains(&slider))
        << "the new value was never told";

    selectOnly({blur});
    auto* strength = find<StyleSlider>(QStringLiteral("stylebar.blur.amount"));
    ASSERT_TRUE(strength);
    EXPECT_EQ(strength->slider().accessibleName(), QStringLiteral("Blur strength"));
    heard.clear();
    StyleBarModel(*document).selectRedactionMode(RedactionMode::pixelate);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(strength->slider().accessibleName(), QStringLiteral("Block size"));
    EXPECT_EQ(heard.objectsOf(QAccessible::NameChanged), QList<QObject*>{&strength->slider()});
}

} // namespace
