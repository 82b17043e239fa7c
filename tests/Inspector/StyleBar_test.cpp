/*
 * Drives a real style bar over the fixture's document and checks both directions: tool changes,
 * selections and edits made in the document must show in the bar, and work done on the bar's
 * controls must reach the document and its undo names. Controls are looked up by object name and
 * row items by key, so those strings are part of what is tested. Changes that animate are awaited
 * with ASSERT_EVENTUALLY, while layout work that Qt has queued is flushed with sendPostedEvents
 * before sizes are read. Tests that need a surrounding window, or editor actions, build their bar
 * themselves instead of calling makeBar.
 */
#include "Editor/Commands/EditorActions.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/View/CanvasChromeState.h"
#include "Inspector/FramePresetChoice.h"
#include "Inspector/StyleBarModel.h"
#include "Inspector/Widgets/PillButton.h"
#include "Inspector/Widgets/StyleBar.h"
#include "Inspector/Widgets/StyleGroupButton.h"
#include "Inspector/Widgets/StylePopover.h"
#include "Inspector/Widgets/StyleSegmented.h"
#include "Inspector/Widgets/StyleSliders.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutStore.h"
#include "StyleBarFixture.h"
#include "support/IconInk.h"
#include "support/WaitingAssertions.h"

#include <QAccessible>
#include <QLayout>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVariantAnimation>
#include <QWheelEvent>

class StyleBarWidgetTest : public StyleBarTest {
protected:
    void TearDown() override {
        // The bar was built on a reference to the document, so it goes before the base class tears
        // down its own state.
        bar.reset();
        StyleBarTest::TearDown();
    }

    // Sizes the bar once, for the context at the time of the call. It may run before or after the
    // tool and selection are set; tests that call it first also check that the bar follows later
    // changes.
    StyleBar& makeBar() {
        bar = std::make_unique<StyleBar>(*document);
        bar->resize(bar->sizeHint());
        bar->show();
        return *bar;
    }

    // Searches all descendants of the bar, and gives null when the name is absent or belongs to
    // another widget type. It needs a bar to exist already, and callers assert the result before
    // using it.
    template <typename W> W* find(const QString& name) { return bar->findChild<W*>(name); }

    // Null until makeBar or a test fills it. Bars created with a parent window are not kept here,
    // as the window deletes them.
    std::unique_ptr<StyleBar> bar;
};

TEST_F(StyleBarWidgetTest, ShowsTheItemsOfTheContextInOrderAndHidesForTheSelectTool) {
    StyleBar& b = makeBar();
    EXPECT_TRUE(b.itemKeys().isEmpty());
    document->setTool(EditorTool::arrow);
    // A repeated key gets a number from its second use on, as in "separator#2", so each key in the
    // row still names one item.
    EXPECT_EQ(b.itemKeys(), (QStringList{"appearance.colour", "material", "separator", "arrowGroup",
                                         "strokeSlider", "separator#2", "presetsMenu"}));
    const QUuid arrow = addKind(Type::arrow);
    selectOnly({arrow});
    // Against the arrow tool's row, a selected arrow has a colour item with opacity and a last
    // group, moreActions and deleteButton, which need an element to act on.
    EXPECT_EQ(b.itemKeys(),
              (QStringList{"appearance.colour.opacity", "material", "separator", "arrowGroup", "strokeSlider",
                           "separator#2", "presetsMenu", "separator#3", "moreActions", "deleteButton"}));
    // The Delete pill names the key the shortcut sheet names.
    auto* remove = find<QWidget>(QStringLiteral("stylebar.delete"));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Delete (Backspace)"));
    // A value that changes its text makes the row lay itself out again: it stays as high as the bar.
    document->updateElement(arrow, [](CanvasElement& e) { e.lineWidth = 36; });
    // Qt only queues the new layout when a size changes; without delivering it here, the height
    // below would be read before the row had laid itself out.
    QCoreApplication::sendPostedEvents();
    auto* capsule = find<QWidget>(QStringLiteral("stylebar.capsule"));
    ASSERT_TRUE(capsule);
    EXPECT_EQ(capsule->height(), StyleBar::capsuleHeight);
}

// The capsule keeps its height, and its items their place in its middle, however often the row
// lays itself out again: after a change of context, after a value that changes its text.
TEST_F(StyleBarWidgetTest, TheRowStaysInTheMiddleOfTheCapsuleWhenItLaysItselfOutAgain) {
    const QUuid arrow = addKind(Type::arrow, [](CanvasElement& e) { e.lineWidth = 6; });
    StyleBar& b = makeBar();
    // The context changes twice after the bar is built, so even the first check looks at a row
    // that has been through changes.
    document->setTool(EditorTool::text);
    selectOnly({arrow});
    auto* capsule = find<QWidget>(QStringLiteral("stylebar.capsule"));
    ASSERT_TRUE(capsule);
    // The label passed in is added to failure messages, which tells the three moments apart.
    const auto expectCentred = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(capsule->height(), StyleBar::capsuleHeight);
        EXPECT_EQ(capsule->y(), 0);
        for (const QString& key : b.itemKeys()) {
            const QRect place = b.item(key)->geometry();
            // One pixel of slack is needed because QRect::center() rounds down. With a middle of
            // 24, say, an item 30 high at y 9 covers 9 to 38, and its centre comes out as 47 / 2 =
            // 23.
            EXPECT_LE(std::abs(place.center().y() - StyleBar::capsuleHeight / 2), 1)
                << key.toStdString() << " stands at " << place.y() << ", " << place.height() << " high";
        }
    };
    expectCentred("as built");
    document->updateElement(arrow, [](CanvasElement& e) { e.lineWidth = 36; });
    QCoreApplication::sendPostedEvents();
    expectCentred("after a new value");
    // Nothing in the document changes this time. Invalidating the layout queues a bare relayout,
    // which must leave the row where it was.
    capsule->layout()->invalidate();
    QCoreApplication::sendPostedEvents();
    expectCentred("after laying itself out again");
}

// After a change of context the capsule grows or shrinks to its new width in 0.12 s (the bar that
// appears takes its width at once); with less motion asked for, it changes at once.
TEST_F(StyleBarWidgetTest, TheCapsuleTakesTheWidthOfANewContextInATwelfthOfASecond) {
    // The window is far wider than it is high to give the row room, and as the parent it deletes
    // the bar when the test ends.
    QWidget window;
    window.resize(1400, 120);
    auto* shown = new StyleBar(*document, nullptr, nullptr, nullptr, &window);
    window.show();
    auto* width = shown->findChild<QVariantAnimation*>(QStringLiteral("stylebar.width"));
    ASSERT_TRUE(width);
    qputenv("VISTROLA_REDUCE_MOTION", "0");
    // The bar appears with this tool, so there is no earlier width to grow from and the animation
    // must stay idle.
    document->setTool(EditorTool::line);
    EXPECT_NE(width->state(), QAbstractAnimation::Running);
    EXPECT_EQ(shown->shownWidth(), shown->naturalWidth());
    // naturalWidth is the width the context asks for and shownWidth the one in use at the moment.
    // They are equal at rest, so this value serves as the start of the animation and again as the
    // target further down.
    const int lineWidth = shown->naturalWidth();
    document->setTool(EditorTool::text);
    const int textWidth = shown->naturalWidth();
    ASSERT_GT(textWidth, lineWidth);
    ASSERT_EQ(width->state(), QAbstractAnimation::Running);
    EXPECT_EQ(width->duration(), 120);
    EXPECT_EQ(width->easingCurve().type(), QEasingCurve::OutCubic);
    EXPECT_EQ(width->startValue().toInt(), lineWidth);
    EXPECT_EQ(width->endValue().toInt(), textWidth);
    // The size hint follows the width in use, not the target. Right after the start it is still
    // smaller than the text row plus its shadow margins, and it reaches that sum only when the
    // animation ends.
    EXPECT_LT(shown->sizeHint().width(),
              textWidth + StyleBar::shadowMargins.left() + StyleBar::shadowMargins.right());
    ASSERT_EVENTUALLY(shown->shownWidth() == textWidth);
    EXPECT_EQ(shown->sizeHint().width(),
              textWidth + StyleBar::shadowMargins.left() + StyleBar::shadowMargins.right());

    // The variable changes while the same bar lives on, so the setting has to be honoured at each
    // change of context, not just when the bar is built.
    qputenv("VISTROLA_REDUCE_MOTION", "1");
    document->setTool(EditorTool::line);
    EXPECT_NE(width->state(), QAbstractAnimation::Running);
    EXPECT_EQ(shown->shownWidth(), lineWidth);
    qunsetenv("VISTROLA_REDUCE_MOTION");
}

TEST_F(StyleBarWidgetTest, TypingIntoANoteDoesNotWorkTheBarOutAgain) {
    StyleBar& b = makeBar();
    const QUuid note = addKind(Type::text);
    selectOnly({note});
    // The note is marked as being edited before the count is taken, so whatever that change costs
    // stays out of the comparison.
    document->setEditingTextID(note);
    const int before = b.evaluations();
    // Each string is the note's whole text so far, as it would be after another keystroke.
    for (const char* text : {"N", "No", "Not", "Note grows"}) {
        document->setText(QString::fromLatin1(text), note);
    }
    EXPECT_EQ(b.evaluations(), before);
    document->updateElement(note, [](CanvasElement& e) { e.fontSize = 64; });
    // The font size is a value the bar shows, so this edit must cost exactly one evaluation: none
    // would leave the slider stale, and two would be wasted work.
    EXPECT_EQ(b.evaluations(), before + 1);
    // The text size slider shows the new size all the same.
    auto* size = find<StyleSlider>(QStringLiteral("stylebar.text.size"));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->valueText(), QStringLiteral("64"));
}

TEST_F(StyleBarWidgetTest, OneSliderDragIsOneUndoStep) {
    const QUuid arrow = addKind(Type::arrow, [](CanvasElement& e) { e.lineWidth = 6; });
    selectOnly({arrow});
    makeBar();
    auto* stroke = find<StyleSlider>(QStringLiteral("stylebar.stroke"));
    ASSERT_TRUE(stroke);
    QSlider& slider = stroke->slider();
    const int y = slider.height() / 2;
    // The drag presses at 15% of the slider's width, moves in eight steps from 20% to 90% and lets
    // go there. Many values pass through the document on the way, yet they must count as one
    // change.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(slider.width() * 15 / 100, y));
    for (int x = 20; x <= 90; x += 10) {
        QTest::mouseMove(&slider, QPoint(slider.width() * x / 100, y));
    }
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(slider.width() * 90 / 100, y));
    // Only a lower bound is checked, because the exact value depends on how the slider maps pixels
    // to widths.
    EXPECT_GT(document->element(arrow)->lineWidth, 20);
    // The whole list is compared, so this also relies on the fixture adding the arrow without
    // leaving an undo name.
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Change Stroke width")});
    document->undo();
    // Undo must return to the width from before the press, not to one of the values passed during
    // the drag.
    EXPECT_EQ(document->element(arrow)->lineWidth, 6);
}

// Assistive tools read the slider in the units it edits, in words as its value and its
// description, and step a twentieth of its range, held to the bounds; each step that changes
// something is an undo step of its own.
TEST_F(StyleBarWidgetTest, AssistiveToolsReadTheValueInWordsAndStepATwentiethOfTheRange) {
    // The range runs from 1 to 40, so a twentieth of it is 39 / 20 = 1.95. Starting at 39, one
    // step up would give 40.95 and is held to 40.
    const QUuid arrow = addKind(Type::arrow, [](CanvasElement& e) { e.lineWidth = 39; });
    selectOnly({arrow});
    makeBar();
    auto* stroke = find<StyleSlider>(QStringLiteral("stylebar.stroke"));
    ASSERT_TRUE(stroke);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&stroke->slider());
    ASSERT_TRUE(spoken && spoken->valueInterface() && spoken->actionInterface());
    EXPECT_EQ(spoken->role(), QAccessible::Slider);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Stroke width"));
    EXPECT_EQ(stroke->valueText(), QStringLiteral("39"));
    EXPECT_EQ(spoken->text(QAccessible::Value), QStringLiteral("39 pixels"));
    EXPECT_EQ(spoken->valueInterface()->currentValue().toDouble(), 39);
    EXPECT_EQ(spoken->valueInterface()->minimumValue().toDouble(), 1);
    EXPECT_EQ(spoken->valueInterface()->maximumValue().toDouble(), 40);

    QAccessibleActionInterface* act = spoken->actionInterface();
    act->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(document->element(arrow)->lineWidth, 40);
    EXPECT_EQ(spoken->text(QAccessible::Value), QStringLiteral("40 pixels"));
    EXPECT_EQ(spoken->text(QAccessible::Description), QStringLiteral("40 pixels"));
    // The value is already at its upper bound, so this step changes nothing and must add no undo
    // entry.
    act->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(document->element(arrow)->lineWidth, 40);
    // Setting a value directly is a step of its own. From 1.5 the step down would give 1.5 - 1.95
    // = -0.45, which is held to 1.
    spoken->valueInterface()->setCurrentValue(1.5);
    act->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(document->element(arrow)->lineWidth, 1);
    // The step to 40 and the two down; the step that changed nothing left none.
    EXPECT_EQ(undoNames(), QStringList(3, QStringLiteral("Change Stroke width")));
    document->undo();
    // Undo takes back only the last step, from 1 to 1.5, which shows that it was not merged with
    // the value set just before it.
    EXPECT_EQ(document->element(arrow)->lineWidth, 1.5);
}

// The bar fades in and out in 0.12 s, and the controls a new context brings fade in alike; with
// less motion asked for, all of it changes at once.
TEST_F(StyleBarWidgetTest, TheBarAndTheControlsOfANewContextFadeInATwelfthOfASecond) {
    // Finds the fade that belongs to the widget itself. The search stops at direct children
    // because controls inside the bar carry fades of the same name, which a deeper search from the
    // bar would pick up. Null means no fade is under way, or that the widget itself is null.
    const auto fade = [](const QWidget* widget) {
        return widget ? widget->findChild<QPropertyAnimation*>(QStringLiteral("vistrola.fade"),
                                                               Qt::FindDirectChildrenOnly)
                      : nullptr;
    };
    QWidget window;
    window.resize(900, 120);
    auto* shown = new StyleBar(*document, nullptr, nullptr, nullptr, &window);
    window.show();
    // Both passes use the same bar. Each ends with the select tool and a hidden bar, so the next
    // one starts with the bar appearing again.
    for (const char* reduceMotion : {"0", "1"}) {
        SCOPED_TRACE(reduceMotion);
        qputenv("VISTROLA_REDUCE_MOTION", reduceMotion);
        const bool animates = QByteArray(reduceMotion) == "0";
        document->setTool(EditorTool::arrow);
        ASSERT_TRUE(shown->isVisible());
        QPropertyAnimation* in = fade(shown);
        ASSERT_EQ(in != nullptr, animates);
        if (in) {
            EXPECT_EQ(in->duration(), 120);
            EXPECT_EQ(in->easingCurve().type(), QEasingCurve::OutCubic);
        }
        // The bar's own fade has to be over before the context changes, so that the next fade
        // found comes from the new control alone.
        ASSERT_EVENTUALLY(!fade(shown));
        document->setTool(EditorTool::rectangle);
        QPropertyAnimation* shapeIn = fade(shown->item(QStringLiteral("shapeGroup")));
        EXPECT_EQ(shapeIn != nullptr, animates);
        if (shapeIn) {
            EXPECT_EQ(shapeIn->duration(), 120);
        }
        EXPECT_EQ(fade(shown->item(QStringLiteral("strokeSlider"))), nullptr)
            << "a control that stays, stays";
        document->setTool(EditorTool::select);
        QPropertyAnimation* out = fade(shown);
        EXPECT_EQ(out != nullptr, animates);
        // When fading out, the bar stays visible until the animation ends, hence the wait.
        ASSERT_EVENTUALLY(!shown->isVisible());
    }
    qunsetenv("VISTROLA_REDUCE_MOTION");
}

TEST_F(StyleBarWidgetTest, APopoverStaysOpenWhileItsControlsChangeTheSelection) {
    const QUuid arrow = addKind(Type::arrow);
    selectOnly({arrow});
    makeBar();
    auto* group = find<StyleGroupButton>(QStringLiteral("stylebar.arrow"));
    ASSERT_TRUE(group);
    group->click();
    ASSERT_TRUE(group->isOpen());
    auto* banner = group->popover()->findChild<PillButton*>(QStringLiteral("stylebar.arrow.head.thick"));
    ASSERT_TRUE(banner);
    // The click edits the selected arrow, and the bar takes in that change while the popover is
    // open. The popover must survive it, and its own buttons must show the new choice.
    banner->click();
    EXPECT_EQ(document->element(arrow)->arrowHeadStyle, ArrowHeadStyle::thick);
    EXPECT_TRUE(group->isOpen());
    EXPECT_TRUE(banner->isSelected());
    auto* angle = group->popover()->findChild<StyleSlider*>(QStringLiteral("stylebar.arrow.headAngle"));
    ASSERT_TRUE(angle);
    // With the thick head the angle slider remains in the popover but is disabled.
    EXPECT_FALSE(angle->isEnabled());
    group->popover()->hide();
}

// A chosen segment is read as checked and selected with the value "Selected", which its
// description carries too; the others as neither, and a plain command is no choice at all.
TEST_F(StyleBarWidgetTest, AssistiveToolsReadTheChosenSegmentAsChecked) {
    const QUuid arrow = addKind(Type::arrow);
    selectOnly({arrow});
    makeBar();
    auto* group = find<StyleGroupButton>(QStringLiteral("stylebar.arrow"));
    ASSERT_TRUE(group);
    group->click();
    auto* thick = group->popover()->findChild<PillButton*>(QStringLiteral("stylebar.arrow.head.thick"));
    ASSERT_TRUE(thick);
    // The segmented row is reached through its button's parent, so the buttons have to be direct
    // children of the row.
    auto* row = qobject_cast<StyleSegmented*>(thick->parentWidget());
    ASSERT_TRUE(row);
    // Checks every segment against the one expected, so a second chosen segment fails as surely as
    // a missing one. The ASSERT inside leaves only this lambda, not the whole test.
    const auto expectChosen = [&](PillButton* chosen) {
        for (PillButton* segment : row->segments()) {
            SCOPED_TRACE(segment->objectName().toStdString());
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(segment);
            ASSERT_TRUE(spoken);
            const bool isChosen = segment == chosen;
            EXPECT_EQ(segment->isSelected(), isChosen);
            EXPECT_TRUE(spoken->state().checkable);
            EXPECT_EQ(spoken->state().checked, isChosen);
            EXPECT_EQ(spoken->state().selected, isChosen);
            EXPECT_EQ(spoken->text(QAccessible::Value), isChosen ? QStringLiteral("Selected") : QString());
            // Qt's AT-SPI bridge hands screen readers no value in words: the description leads with it.
            EXPECT_EQ(spoken->text(QAccessible::Description).startsWith(QStringLiteral("Selected. ")),
                      isChosen);
        }
    };
    // Looks for the segment a new arrow starts with. It must differ from the thick one, or
    // pressing that would prove nothing.
    PillButton* before = nullptr;
    for (PillButton* segment : row->segments()) {
        before = segment->isSelected() ? segment : before;
    }
    ASSERT_TRUE(before);
    ASSERT_NE(before, thick);
    expectChosen(before);
    QAccessibleInterface* spokenThick = QAccessible::queryAccessibleInterface(thick);
    ASSERT_TRUE(spokenThick->actionInterface());
    // Presses the segment through the accessibility interface, the route an assistive tool takes,
    // instead of through a mouse click.
    spokenThick->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(document->element(arrow)->arrowHeadStyle, ArrowHeadStyle::thick);
    expectChosen(thick);
    group->popover()->hide();

    auto* remove = find<PillButton>(QStringLiteral("stylebar.delete"));
    ASSERT_TRUE(remove);
    // Delete is a PillButton like the segments, so being checkable must depend on how the button
    // is used and not on its class.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(remove)->state().checkable);
}

// A picture's Browser frame turned into a Phone frame takes the address field out of the bar: the
// bar shrinks to what it shows, placed anew by the view that holds it.
TEST_F(StyleBarWidgetTest, TheBarShrinksWhenAnItemGetsNarrower) {
    // Gives the bar its asked-for size whenever it asks, as the editor's workspace does.
    class Holder : public QWidget {
    public:
        // Not owned, and null until the test sets it; events that reach the holder before then
        // pass it by.
        QWidget* bar = nullptr;

    protected:
        bool event(QEvent* event) override {
            // With no layout on the holder, Qt sends it this event when the size hint of a visible
            // child changes.
            if (event->type() == QEvent::LayoutRequest && bar) {
                bar->resize(bar->sizeHint());
            }
            return QWidget::event(event);
        }
    };
    QImage picture(80, 60, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::gray);
    document->addImage(picture);
    // The frame is applied before the bar exists, so the bar is built with the address field in
    // its row.
    applyFramePreset(*document, FramePreset::browser);
    Holder holder;
    holder.resize(1400, 80);
    makeBar();
    bar->setParent(&holder);
    holder.bar = bar.get();
    holder.show();
    // Changing a widget's parent hides it in Qt, so the bar has to be shown again.
    bar->show();
    auto* address = find<QWidget>(QStringLiteral("stylebar.image.frameURL"));
    ASSERT_TRUE(address);
    ASSERT_EVENTUALLY(address->isVisible());
    QCoreApplication::sendPostedEvents();
    // Settles the bar at its full width first, so that the comparison below does not start from a
    // size still on its way.
    bar->resize(bar->sizeHint());
    const int wide = bar->width();

    applyFramePreset(*document, FramePreset::iPhone);
    ASSERT_EVENTUALLY(!address->isVisible() && bar->width() < wide);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(bar->width(), bar->sizeHint().width());
    // A hidden widget keeps its last size, so the address field's width can still be read here.
    // The bar must lose at least that much.
    EXPECT_LE(bar->width(), wide - address->width());
    // The holder would delete its children when it goes out of scope, but the bar belongs to the
    // fixture's unique_ptr. Taking it out first keeps it from being deleted twice.
    bar->setParent(nullptr);
}

TEST_F(StyleBarWidgetTest, TheImageStylePopoverOpensWithTheNewPicturesValues) {
    QImage picture(80, 60, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::gray);
    document->addImage(picture);
    makeBar();
    auto* group = find<StyleGroupButton>(QStringLiteral("stylebar.image.style"));
    ASSERT_TRUE(group);
    // The summary is read while the popover is still closed. No style has been set by the test, so
    // these are the values a newly added picture brings.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(group)->text(QAccessible::Value),
              QStringLiteral("14 point corners, shadow on"));
    EXPECT_TRUE(group->isSelected()); // active: the shadow is on
    group->click();
    // A slider that is not there yields a readable text, so the comparison fails with a clear
    // message and no null pointer is followed.
    const auto shown = [&](const char* name) {
        auto* slider = group->popover()->findChild<StyleSlider*>(QString::fromLatin1(name));
        return slider ? slider->valueText() : QStringLiteral("(missing)");
    };
    EXPECT_EQ(shown("stylebar.image.corner"), QStringLiteral("14"));
    EXPECT_EQ(shown("stylebar.image.shadow.blur"), QStringLiteral("24 px"));
    EXPECT_EQ(shown("stylebar.image.shadow.offset"), QStringLiteral("45%"));
    EXPECT_EQ(shown("stylebar.image.shadow.opacity"), QStringLiteral("34%"));
    EXPECT_EQ(shown("stylebar.image.border"), QStringLiteral("none"));
    group->popover()->hide();
}

TEST_F(StyleBarWidgetTest, ABarWiderThanItsRoomScrollsAndKeepsEveryItem) {
    const QUuid note = addKind(Type::text);
    selectOnly({note});
    StyleBar& b = makeBar();
    const QStringList keys = b.itemKeys();
    const int natural = b.sizeHint().width();
    // With 20 pixels to spare nothing needs to scroll; 40 pixels too few must start the scrolling,
    // with the same keys in the row and none dropped.
    b.resize(natural + 20, b.sizeHint().height());
    EXPECT_FALSE(b.isScrolling());
    b.resize(natural - 40, b.sizeHint().height());
    EXPECT_TRUE(b.isScrolling());
    EXPECT_EQ(b.itemKeys(), keys);
    // Without visible scroll bars, the wheel moves the row.
    QWheelEvent wheel(QPointF(20, 20), b.mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    // The event goes straight to the scroll area's viewport. Its angle delta of -120 is vertical,
    // one notch of a common mouse wheel, and must come out as sideways movement away from 0.
    QCoreApplication::sendEvent(b.scrollArea().viewport(), &wheel);
    EXPECT_GT(b.scrollArea().horizontalScrollBar()->value(), 0);
}

TEST_F(StyleBarWidgetTest, ChoosingSolidBlockSwapsTheSliderForTheColour) {
    document->setTool(EditorTool::blur);
    StyleBar& b = makeBar();
    EXPECT_TRUE(b.itemKeys().contains(QStringLiteral("blurStrengthSlider")));
    auto* block = b.findChild<PillButton*>(QStringLiteral("stylebar.blur.mode.block"));
    ASSERT_TRUE(block);
    block->click();
    // No events are processed after the click, so the row has to change at once and not on a later
    // turn of the event loop.
    EXPECT_FALSE(b.itemKeys().contains(QStringLiteral("blurStrengthSlider")));
    EXPECT_EQ(b.itemKeys().first(), QStringLiteral("appearance.colour"));
}

// The Layout button drops its menu down: each layout with its icon (drawn where the desktop has no
// icon theme), Spacing only once the pictures hold an arrangement, and each item arranges.
TEST_F(StyleBarWidgetTest, TheLayoutButtonArrangesTheSelectedPicturesFromItsMenu) {
    // Held in a named variable so that it lasts for the whole test, including the second time the
    // menu opens.
    const WithoutIconTheme bareDesktop;
    const QUuid left = addKind(Type::image);
    const QUuid right = addKind(Type::image);
    selectOnly({left, right});
    makeBar();
    auto* button = find<PillButton>(QStringLiteral("stylebar.layout"));
    ASSERT_TRUE(button);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
              QStringLiteral("Layout"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Lay the selected screenshots out together"));

    // Looks the menu up again on each opening, so the test does not depend on whether the button
    // reuses its menu or builds a new one. A menu that exists but is not visible counts as not
    // opened.
    const auto openMenu = [&]() -> QMenu* {
        button->click();
        auto* menu = bar->findChild<QMenu*>(QStringLiteral("stylebar.layout.menu"));
        return menu && menu->isVisible() ? menu : nullptr;
    };
    const auto item = [](QMenu* menu, const QString& title) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->text() == title) {
                return action;
            }
        }
        return nullptr;
    };
    QMenu* menu = openMenu();
    ASSERT_TRUE(menu);
    // Separators are written as "-", so one comparison covers the titles, their order and their
    // grouping.
    QStringList titles;
    for (QAction* action : menu->actions()) {
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (!action->isSeparator()) {
            EXPECT_GT(inkedPixels(action->icon()), 8) << action->text().toStdString() << " shows no icon";
        }
    }
    EXPECT_EQ(titles, (QStringList{"Grid", "Row", "Column", "Before / After", "Before / After with Labels",
                                   "-", "Spacing", "-", "Tidy Up Screenshots"}));
    EXPECT_FALSE(item(menu, QStringLiteral("Spacing"))->isEnabled());

    // Triggering an action from code does not close its menu as a click would, so the menu is
    // hidden by hand.
    item(menu, QStringLiteral("Row"))->trigger();
    menu->hide();
    EXPECT_EQ(undoNames().last(), QStringLiteral("Arrange"));
    // These are copies, so they keep the positions from this moment even when the elements move
    // later.
    const CanvasElement first = *document->element(left);
    const CanvasElement second = *document->element(right);
    EXPECT_DOUBLE_EQ(first.position.y(), second.position.y());
    // The distance is taken without its sign because the test does not lay down which picture
    // comes first in the row.
    EXPECT_GE(std::abs(second.position.x() - first.position.x()), first.size.width());

    // Row has left the pictures with an arrangement, so Spacing must be enabled when the menu
    // opens again.
    menu = openMenu();
    ASSERT_TRUE(menu);
    QAction* spacing = item(menu, QStringLiteral("Spacing"));
    ASSERT_TRUE(spacing && spacing->isEnabled() && spacing->menu());
    QAction* roomy = item(spacing->menu(), QStringLiteral("Roomy"));
    ASSERT_TRUE(roomy);
    const double before =
        std::abs(document->element(right)->position.x() - document->element(left)->position.x());
    roomy->trigger();
    menu->hide();
    EXPECT_EQ(undoNames().last(), QStringLiteral("Spacing"));
    EXPECT_GT(std::abs(document->element(right)->position.x() - document->element(left)->position.x()),
              before);
}

// The emoji button opens the picker; a tile sets the emoji of the selected sticker in one step and
// closes the picker.
TEST_F(StyleBarWidgetTest, TheEmojiPickerSetsTheSelectedStickersEmojiAndCloses) {
    const QUuid sticker = addKind(Type::emoji);
    selectOnly({sticker});
    makeBar();
    auto* button = find<PillButton>(QStringLiteral("stylebar.emoji.pick"));
    ASSERT_TRUE(button);
    button->click();
    auto* popover = bar->findChild<StylePopover*>(QStringLiteral("stylebar.emoji.popover"));
    ASSERT_TRUE(popover);
    ASSERT_EVENTUALLY(popover->isVisible());
    const QList<PillButton*> tiles = popover->findChildren<PillButton*>();
    ASSERT_EQ(tiles.size(), 48);
    PillButton* tile = tiles[9];
    // A tile's object name ends in its emoji, so cutting off the prefix gives the text the sticker
    // should take.
    const QString chosen = tile->objectName().mid(QStringLiteral("emoji.tile.").size());
    // Choosing the emoji the sticker already has would change nothing, and the undo check below
    // would be meaningless.
    ASSERT_NE(chosen, document->element(sticker)->kind.text);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tile)->text(QAccessible::Name),
              QStringLiteral("Emoji ") + chosen);
    const qsizetype steps = undoNames().size();
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(document->element(sticker)->kind.text, chosen);
    EXPECT_EQ(undoNames().size(), steps + 1);
    EXPECT_EQ(undoNames().last(), QStringLiteral("Change Emoji"));
    ASSERT_EVENTUALLY(!popover->isVisible());
}

// The More menu lets the picture commands it offers get ready as it opens, as the Edit menu does
// (reading text starts its engines then), and only those that can run.
TEST_F(StyleBarWidgetTest, TheMoreMenuLetsTheCommandsItOffersGetReady) {
    EditorCommands commands;
    EditorActions actions(*document, commands, ShortcutStore::shared(), Preferences::shared(),
                          CanvasChromeState::shared());
    QStringList prepared;
    // The handler does nothing; it is there so that the command can run. Reset Crop gets a
    // preparation too, but must not be prepared.
    actions.setHandler(QStringLiteral("image.copyText"), [] {});
    for (const QString& id : {QStringLiteral("image.copyText"), QStringLiteral("image.resetCrop")}) {
        // The id is captured by value because the loop variable is a reference into a temporary
        // list, which is gone by the time the menu opens.
        actions.setPreparation(id, [&prepared, id] { prepared.append(id); });
    }
    // Built here and not through makeBar, because this bar needs the actions passed to it.
    bar = std::make_unique<StyleBar>(*document, &actions);
    bar->show();
    selectOnly({addKind(Type::image)});
    QCoreApplication::sendPostedEvents();
    auto* more = find<QAbstractButton>(QStringLiteral("stylebar.more"));
    ASSERT_TRUE(more);
    more->click();
    // The list is filled by the time click returns, and comparing it whole also shows that the
    // command was prepared just once.
    EXPECT_EQ(prepared, QStringList{QStringLiteral("image.copyText")})
        << "Reset Crop is greyed: the picture is not cropped";
    // An open popup takes the application's input, so it is closed before the test ends.
    if (QWidget* menu = QApplication::activePopupWidget()) {
        menu->close();
    }
}
