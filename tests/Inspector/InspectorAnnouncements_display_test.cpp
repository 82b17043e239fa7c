#include "Backgrounds/Widgets/BackgroundAdjustmentSlider.h"
#include "Backgrounds/Widgets/BackgroundGallery.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/Widgets/Popovers/CanvasSizePanel.h"
#include "Editor/Widgets/Popovers/NumberField.h"
#include "Inspector/InspectorFixture.h"
#include "Inspector/Widgets/CanvasInspector.h"
#include "Inspector/Widgets/InspectorView.h"
#include "Inspector/Widgets/SliderRow.h"
#include "Platform/Preferences.h"
#include "support/AccessibleEventLog.h"
#include "support/ScreenReaderDesktop.h"
#include "support/WaitingAssertions.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

namespace {

// What the inspector tells a screen reader while a person works it. The program's accessibility is
// on as on a desktop where a screen reader runs: the desktop's accessibility bus is there and asks
// for it.
class InspectorAnnouncementsTest : public InspectorTest {
protected:
    void SetUp() override {
        InspectorTest::SetUp();
        ASSERT_EQ(desktop.start().toStdString(), "");
        sizePanel = new CanvasSizePanel(*document);
        view = std::make_unique<InspectorView>(*document, chrome, Preferences::shared(), sizePanel,
                                               BackgroundSwatchPainter());
        view->resize(312, 760);
        view->show();
        // The Background popover's gallery, open beside it.
        gallery = std::make_unique<BackgroundGallery>(*document);
        gallery->show();
    }
    void TearDown() override {
        gallery.reset();
        view.reset();
        InspectorTest::TearDown();
    }

    // The objects told of a new name or description that are not `own` nor inside it.
    static std::string toldBesides(const AccessibleEventLog& heard, const QWidget& own) {
        QStringList strays;
        for (const QAccessible::Event kind : {QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
            for (QObject* told : heard.objectsOf(kind)) {
                const bool inside =
                    told == &own || (told->isWidgetType() && own.isAncestorOf(static_cast<QWidget*>(told)));
                if (!inside) {
                    const auto* widget = qobject_cast<QWidget*>(told);
                    strays.append(QStringLiteral("%1 \"%2\" (%3 %4)")
                                      .arg(QLatin1String(told->metaObject()->className()),
                                           widget ? widget->accessibleName() : told->objectName(),
                                           kind == QAccessible::NameChanged ? QStringLiteral("name")
                                                                            : QStringLiteral("description"),
                                           widget ? widget->accessibleDescription() : QString()));
                }
            }
        }
        return strays.join(QStringLiteral("; ")).toStdString();
    }

    ScreenReaderDesktop desktop;
    CanvasChromeState chrome;
    CanvasSizePanel* sizePanel = nullptr;
    std::unique_ptr<InspectorView> view;
    std::unique_ptr<BackgroundGallery> gallery;
};

// A step of the Padding slider, from a screen reader's increase action or from a drag, tells
// assistive tools of the slider's new value and of the value beside it, and of nothing else: on an
// empty canvas, whose size the padding leaves alone, the aspect ratio button, the Width and Height
// fields and the Background row keep their texts, and say nothing. The same holds for a step of a
// Background popover slider.
TEST_F(InspectorAnnouncementsTest, ASliderStepTellsOfItsOwnValueAlone) {
    SliderRow* padding = view->canvasInspector().paddingRow();
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(padding->slider());
    ASSERT_TRUE(slider && slider->actionInterface());
    AccessibleEventLog heard;
    slider->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(document->settings().padding, 66);
    padding->slider()->setSliderDown(true);
    for (const int position : {400, 450, 500}) {
        padding->slider()->setValue(position);
    }
    padding->slider()->setSliderDown(false);
    EXPECT_EQ(document->settings().padding, 100);
    EXPECT_EQ(toldBesides(heard, *padding), "");
    EXPECT_TRUE(heard.objectsOf(QAccessible::DescriptionChanged).contains(padding->slider()))
        << "the new value was never told";
    EXPECT_TRUE(heard.objectsOf(QAccessible::NameChanged).contains(padding->valueLabel()))
        << "the value beside the slider never said its new words";
    EXPECT_EQ(padding->valueLabel()->accessibleName(), QStringLiteral("100 pixels"));
    EXPECT_EQ(padding->valueLabel()->text(), QStringLiteral("100px"));

    BackgroundAdjustmentSlider angle(*document,
                                     BackgroundControl{QStringLiteral("0.angle"), QStringLiteral("Angle"), 12,
                                                       0, 180, QStringLiteral("\u00B0")});
    heard.clear();
    QAccessibleInterface* angleSlider = QAccessible::queryAccessibleInterface(angle.slider());
    ASSERT_TRUE(angleSlider && angleSlider->valueInterface());
    angleSlider->valueInterface()->setCurrentValue(30.0);
    EXPECT_EQ(angleSlider->valueInterface()->currentValue().toDouble(), 30);
    EXPECT_EQ(angle.readout(), QStringLiteral("30\u00B0"));
    EXPECT_EQ(toldBesides(heard, angle), "");
    EXPECT_TRUE(heard.objectsOf(QAccessible::DescriptionChanged).contains(angle.slider()));
}

// A change that does alter a control's text is told, once, to that control alone: a wider canvas
// renames the Width field's value, not the Height field's, the ratio button's nor the gallery's
// tiles, which the gallery labels again as it follows the canvas.
TEST_F(InspectorAnnouncementsTest, ARealChangeIsToldOnceToItsOwnControl) {
    auto* width = sizePanel->findChild<NumberField*>(QStringLiteral("vistrola.canvasSize.width"));
    ASSERT_TRUE(width);
    QLineEdit* field = width->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    AccessibleEventLog heard;
    document->resizeCanvas(1400, document->settings().size.height());
    EXPECT_EQ(field->accessibleDescription(), QStringLiteral("1400"));
    EXPECT_EQ(toldBesides(heard, *width), "");
    EXPECT_EQ(heard.objectsOf(QAccessible::DescriptionChanged), QList<QObject*>{field});
}

} // namespace
