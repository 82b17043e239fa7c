/*
 * Exercises the inspector panel as a whole: its Canvas controls, the selection section and the
 * tabs. Each test has a shown view over a document with two pictures, moves a widget or changes
 * the document, and checks what happens on the other side, including the undo steps left behind.
 * Drags are played by holding a slider down, setting several values and letting go. The chrome
 * state shared with the view carries the background picker's flag and the request for the canvas
 * size.
 */
#include "Editor/View/CanvasChromeState.h"
#include "Inspector/InspectorFixture.h"
#include "Inspector/Widgets/CanvasInspector.h"
#include "Inspector/Widgets/InspectorStyle.h"
#include "Inspector/Widgets/InspectorView.h"
#include "Inspector/Widgets/LayersInspector.h"
#include "Inspector/Widgets/SelectionInspector.h"
#include "Inspector/Widgets/SliderRow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSlider>
#include <QTest>

namespace {

class CanvasInspectorWidgetTest : public InspectorTest {
protected:
    void SetUp() override {
        // The base fixture goes first because the pictures and the view below need its document.
        InspectorTest::SetUp();
        addPicture({200, 300});
        addPicture({700, 300});
        view = std::make_unique<InspectorView>(*document, chrome, Preferences::shared(),
                                               new QLabel("size panel"), BackgroundSwatchPainter());
        view->resize(312, 700);
        view->show();
    }
    void TearDown() override {
        // The view refers to the document, so it has to be gone before the base fixture tears
        // down.
        view.reset();
        InspectorTest::TearDown();
    }
    CanvasInspector& canvas() const { return view->canvasInspector(); }

    CanvasChromeState chrome;
    std::unique_ptr<InspectorView> view;
};

TEST_F(CanvasInspectorWidgetTest, ThePaddingSliderIsOneStepAndOneFit) {
    SliderRow* padding = canvas().paddingRow();
    EXPECT_EQ(padding->valueLabel()->text(), QStringLiteral("56px"));
    const int fits = document->fitRequest();
    // Holding the slider down makes the value changes part of a drag, which ends only when it is
    // released.
    padding->slider()->setSliderDown(true);
    for (const int position : {300, 350, 400}) {
        padding->slider()->setValue(position);
    }
    // The fit waits for the release, so the view does not rescale under the pointer during the
    // drag.
    EXPECT_EQ(document->fitRequest(), fits);
    padding->slider()->setSliderDown(false);
    // Slider positions are not pixels: position 400 stands for a padding of 80. The three moves
    // leave one undo step and one more fit request.
    EXPECT_EQ(document->settings().padding, 80);
    EXPECT_EQ(padding->valueLabel()->text(), QStringLiteral("80px"));
    EXPECT_EQ(document->fitRequest(), fits + 1);
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Change Padding")});
}

TEST_F(CanvasInspectorWidgetTest, TheGapRowComesAndGoesWithTheArrangement) {
    // Visibility is asked relative to the view, so the answer depends on the row and its parents
    // inside the view, not on whether the window itself is on screen.
    EXPECT_FALSE(canvas().gapRow()->isVisibleTo(view.get()));
    document->arrange(ImageLayout::row, false, false);
    EXPECT_TRUE(canvas().gapRow()->isVisibleTo(view.get()));
    // Setting the padding by hand ends the arrangement, and the gap row goes with it.
    document->setPadding(100);
    EXPECT_FALSE(canvas().gapRow()->isVisibleTo(view.get()));
}

TEST_F(CanvasInspectorWidgetTest, FitShowsOnlyWhileSomethingShowsAndEditsElsewhereDoNotRebuild) {
    EXPECT_TRUE(canvas().fitButton()->isVisibleTo(view.get()));
    const int rebuilds = canvas().rebuilds();
    const QUuid first = document->elements().first().id;
    document->setSelectedIDs({first});
    // Selecting and rotating one picture changes nothing the Canvas section shows, so the rebuild
    // count has to stay put.
    document->setSelectedRotation(10);
    EXPECT_EQ(canvas().rebuilds(), rebuilds);
    // A copy, because hiding an element changes the document's own list while the loop runs.
    const QList<CanvasElement> elements = document->elements();
    for (const CanvasElement& element : elements) {
        document->toggleElementHidden(element.id);
    }
    EXPECT_FALSE(canvas().fitButton()->isVisibleTo(view.get()));
}

TEST_F(CanvasInspectorWidgetTest, TheBackgroundRowTogglesThePicker) {
    EXPECT_EQ(canvas().backgroundRow()->accessibleName(), QStringLiteral("Background"));
    canvas().backgroundRow()->click();
    EXPECT_TRUE(chrome.showBackground());
    canvas().backgroundRow()->click();
    EXPECT_FALSE(chrome.showBackground());
}

TEST_F(CanvasInspectorWidgetTest, TheSelectionSectionShowsAboveTheCanvasOnlyWithASelection) {
    EXPECT_FALSE(view->selectionInspector().isVisibleTo(view.get()));
    document->setSelectedIDs({document->elements().first().id});
    EXPECT_TRUE(view->selectionInspector().isVisibleTo(view.get()));
    EXPECT_TRUE(view->showsSelection());
}

TEST_F(CanvasInspectorWidgetTest, ACanvasSizeRequestBringsTheCanvasTabForward) {
    EXPECT_EQ(view->tab(), InspectorTab::canvas);
    view->tabButton(InspectorTab::layers)->click();
    EXPECT_EQ(view->tab(), InspectorTab::layers);
    EXPECT_TRUE(view->layersInspector().isVisible());
    // The request reaches the view through the shared chrome state, with no click on a tab, and
    // the tab button has to follow.
    chrome.requestCanvasSize();
    EXPECT_EQ(view->tab(), InspectorTab::canvas);
    EXPECT_TRUE(view->tabButton(InspectorTab::canvas)->isChecked());
    // The panel shown again starts on the Canvas tab.
    view->setTab(InspectorTab::layers);
    view->hide();
    view->show();
    EXPECT_EQ(view->tab(), InspectorTab::canvas);
}

TEST_F(CanvasInspectorWidgetTest, TheInsetDragFoldsIntoOneStep) {
    QSlider* inset = canvas().insetSlider();
    EXPECT_EQ(inset->value(), 10);
    inset->setSliderDown(true);
    for (const int position : {14, 20, 26}) {
        inset->setValue(position);
    }
    inset->setSliderDown(false);
    // The slider counts in percent and the preference holds a fraction, so 26 is stored as 0.26.
    // The fallback of 0 makes a value that was never written fail the check.
    EXPECT_NEAR(Preferences::shared().doubleValue(QStringLiteral("vistrola.capture.subjectMargin"), 0), 0.26,
                1e-9);
    EXPECT_EQ(inset->accessibleDescription(), QStringLiteral("26 percent"));
    // The drag may leave no step at all, but three moves must not leave more than one, and a step
    // that is there must carry this name.
    EXPECT_LE(undoNames().size(), 1);
    if (!undoNames().isEmpty()) {
        EXPECT_EQ(undoNames().first(), QStringLiteral("Change Rebalance Inset"));
    }
}

// The values beside the Layout rows' titles ("56px", "10%", "28px") are drawn in one font: the
// Inset's percentage is no larger than the Padding's pixels.
TEST_F(CanvasInspectorWidgetTest, TheLayoutRowsShowTheirValuesInOneFont) {
    // The gap row shows only for an arrangement, so one is made before its label is compared.
    document->arrange(ImageLayout::row, false, false);
    const QFont padding = canvas().paddingRow()->valueLabel()->font();
    EXPECT_EQ(canvas().insetValueLabel()->font(), padding);
    EXPECT_EQ(canvas().gapRow()->valueLabel()->font(), padding);
    EXPECT_EQ(canvas().insetValueLabel()->text(), QStringLiteral("10%"));
    // Equal QFont objects only prove that the same font was asked for; QFontInfo gives the size
    // actually used.
    EXPECT_EQ(QFontInfo(canvas().insetValueLabel()->font()).pixelSize(), QFontInfo(padding).pixelSize());
}

TEST(InspectorButtonTest, APressedButtonDarkens) {
    InspectorButton button(QStringLiteral("Fit"));
    EXPECT_EQ(button.plateOpacity(), 0.07);
    // Sets the pressed look without a mouse and without sending a click, so only the drawing state
    // changes: the plate goes from 0.07 to 0.14.
    button.setDown(true);
    EXPECT_EQ(button.plateOpacity(), 0.14);
}

} // namespace
