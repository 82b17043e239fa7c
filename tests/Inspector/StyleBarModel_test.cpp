/*
 * Works the models behind the style bar and its popovers without any widgets and reads the results
 * back from the document. StyleBarModel, TextControlsModel, ImageStyleModel and
 * StyleBarActionsMenu hand out specs for buttons, choices, sliders and menu entries; a test
 * presses, selects, writes or runs one, then checks elements, the style of new elements, shown
 * texts or undo names. Slider movement mostly goes through drag, which wraps the writes in one
 * ContinuousEdit. Texts and enabled states in a spec date from its making, so tests ask for a new
 * spec after the document changes.
 */
#include "Editor/Commands/EditorActions.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/View/CanvasChromeState.h"
#include "Inspector/ContinuousEdit.h"
#include "Inspector/ImageStyleModel.h"
#include "Inspector/SelectionInspectorModel.h"
#include "Inspector/StyleBarActionsMenu.h"
#include "Inspector/StyleBarModel.h"
#include "Inspector/TextControlsModel.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutStore.h"
#include "StyleBarFixture.h"

namespace {

using Type = CanvasElementKind::Type;

// Drags a slider through its values as one gesture.
void drag(CanvasDocument& document, const StyleSliderSpec& slider, const QList<double>& values) {
    // The edit carries the slider's undo name, and everything applied between begin and end must
    // end up as a single step under it. Values are written as given, without clamping, so callers
    // pass values within the slider's range.
    ContinuousEdit edit(document, slider.undoName());
    edit.begin();
    for (double v : values) {
        edit.apply([&] { slider.write(v); });
    }
    edit.end();
}

} // namespace

// Adds a StyleBarModel that is made on first use and kept for the rest of the test.
class StyleBarModelTest : public StyleBarTest {
protected:
    // Makes the model again when the fixture holds another document than the one the model was
    // built on, because a model stays bound to its document. The reference is good until such a
    // replacement, so tests call model() each time instead of keeping it.
    StyleBarModel& model() {
        if (!m_model || &m_model->document() != document.get()) {
            m_model = std::make_unique<StyleBarModel>(*document);
        }
        return *m_model;
    }

private:
    std::unique_ptr<StyleBarModel> m_model;
};

// Every click control of the bar, on a selected element of the kind it edits, leaves one step
// under its name.
TEST_F(StyleBarModelTest, EveryClickControlRecordsOneStepUnderItsName) {
    // The click takes the document as a parameter because SetUp runs again for each row, and the
    // models are built on the document of that row.
    struct ClickCase {
        Type kind;
        const char* name;
        std::function<void(CanvasDocument&)> click;
    };
    // An index must pick an option other than the one in effect, since choosing that one again
    // records nothing. For the redaction modes index 1 is pixelate, which the loop below puts on
    // the element, so the blur row picks index 2.
    const ClickCase cases[] = {
        {Type::arrow, "Change Arrow Style",
         [](CanvasDocument& d) { StyleBarModel(d).arrowStyles()[2].select(); }},
        {Type::arrow, "Change Arrowhead",
         [](CanvasDocument& d) { StyleBarModel(d).arrowHeads()[4].select(); }},
        {Type::arrow, "Reverse Arrow", [](CanvasDocument& d) { StyleBarModel(d).reverseSwitch().set(true); }},
        {Type::ellipse, "Change Fill", [](CanvasDocument& d) { StyleBarModel(d).shapeFills()[1].select(); }},
        {Type::text, "Change Font", [](CanvasDocument& d) { StyleBarModel(d).textStyles()[3].select(); }},
        {Type::text, "Toggle Backdrop",
         [](CanvasDocument& d) { StyleBarModel(d).backdropSwitch().set(true); }},
        {Type::text, "Wrap Text", [](CanvasDocument& d) { StyleBarModel(d).wrapSwitch().set(true); }},
        {Type::emoji, "Change Emoji",
         [](CanvasDocument& d) { StyleBarModel(d).pickEmoji(QStringLiteral("\U0001F680")); }},
        {Type::blur, "Change Style",
         [](CanvasDocument& d) { StyleBarModel(d).redactionModes()[2].select(); }},
        {Type::magnifier, "Change Style",
         [](CanvasDocument& d) { StyleBarModel(d).lensShapes()[1].select(); }},
        {Type::arrow, "Change Color",
         [](CanvasDocument& d) { StyleBarModel(d).pickColor(annotationPalette()[5]); }},
        {Type::arrow, "Use Liquid Glass",
         [](CanvasDocument& d) { StyleBarModel(d).materials()[1].select(); }},
        {Type::counter, "Change Start Number",
         [](CanvasDocument& d) { StyleBarModel(d).setCounterStart(4); }},
        {Type::text, "Change Text Style",
         [](CanvasDocument& d) { TextControlsModel(d).boldToggle().press(); }},
        {Type::text, "Change Text Style",
         [](CanvasDocument& d) { TextControlsModel(d).alignmentToggles()[2].press(); }},
        {Type::text, "Change Callout",
         [](CanvasDocument& d) { TextControlsModel(d).calloutToggles()[1].press(); }},
        {Type::image, "Change Shadow",
         [](CanvasDocument& d) { ImageStyleModel(d).shadowSwitch().set(false); }},
        {Type::image, "Change Border",
         [](CanvasDocument& d) { ImageStyleModel(d).pickBorderSwatch("#000000"); }},
        {Type::rectangle, "Delete",
         [](CanvasDocument& d) { StyleBarActionsMenu(d).deleteButton({}).press(); }},
        {Type::rectangle, "Duplicate", [](CanvasDocument& d) { StyleBarActionsMenu(d).entries()[3].run(); }},
        {Type::rectangle, "Lock", [](CanvasDocument& d) { StyleBarActionsMenu(d).entries().last().run(); }},
        {Type::rectangle, "Align",
         [](CanvasDocument& d) { StyleBarActionsMenu(d).entries()[0].children[2].run(); }},
    };
    for (const ClickCase& c : cases) {
        SetUp();
        // The redaction mode is set on every kind to keep the loop simple; the blur row is the one
        // whose click edits it.
        selectOnly({addKind(c.kind, [](CanvasElement& e) { e.redaction = RedactionMode::pixelate; })});
        c.click(*document);
        // The whole list is compared, so a click that records nothing, records twice or uses
        // another name fails. It also means that adding and selecting the element must leave no
        // step.
        EXPECT_EQ(undoNames(), QStringList{QString::fromLatin1(c.name)}) << c.name;
    }
}

// A slider's undo name is "Change " followed by its title, except where a row shows a shorter one,
// and a whole drag gives one step.
TEST_F(StyleBarModelTest, EverySliderDragIsOneStepNamedAfterItsTitle) {
    struct SliderCase {
        Type kind;
        const char* name;
        std::function<StyleSliderSpec(CanvasDocument&)> slider;
    };
    // The blur row expects "Block size" because the loop sets the element to pixelate; in blur
    // mode the same slider is titled "Blur strength".
    const SliderCase cases[] = {
        {Type::arrow, "Change Stroke width",
         [](CanvasDocument& d) { return StyleBarModel(d).strokeSlider(); }},
        {Type::arrow, "Change Head angle",
         [](CanvasDocument& d) { return StyleBarModel(d).headAngleSlider(); }},
        {Type::rectangle, "Change Corner radius",
         [](CanvasDocument& d) { return StyleBarModel(d).cornerRadiusSlider(); }},
        {Type::text, "Change Text size", [](CanvasDocument& d) { return StyleBarModel(d).textSizeSlider(); }},
        {Type::emoji, "Change Size", [](CanvasDocument& d) { return StyleBarModel(d).emojiSizeSlider(); }},
        {Type::counter, "Change Size of every step marker",
         [](CanvasDocument& d) { return StyleBarModel(d).stepSizeSlider(); }},
        {Type::blur, "Change Block size",
         [](CanvasDocument& d) { return StyleBarModel(d).blurStrengthSlider(); }},
        {Type::magnifier, "Change Magnification",
         [](CanvasDocument& d) { return StyleBarModel(d).magnificationSlider(); }},
        {Type::arrow, "Change Opacity", [](CanvasDocument& d) { return StyleBarModel(d).opacitySlider(); }},
        {Type::text, "Change Backdrop padding",
         [](CanvasDocument& d) { return TextControlsModel(d).paddingSlider(true); }},
        {Type::image, "Change Corner radius",
         [](CanvasDocument& d) { return ImageStyleModel(d).cornerSlider(); }},
        {Type::image, "Change Blur", [](CanvasDocument& d) { return ImageStyleModel(d).blurSlider(); }},
        {Type::image, "Change Offset", [](CanvasDocument& d) { return ImageStyleModel(d).offsetSlider(); }},
        {Type::image, "Change Shadow opacity",
         [](CanvasDocument& d) { return ImageStyleModel(d).opacitySlider(); }},
        {Type::image, "Change Border", [](CanvasDocument& d) { return ImageStyleModel(d).borderSlider(); }},
    };
    for (const SliderCase& c : cases) {
        SetUp();
        const QUuid id = addKind(c.kind, [](CanvasElement& e) { e.redaction = RedactionMode::pixelate; });
        selectOnly({id});
        // The spec is made before the drag and read after it, so its value() has to follow the
        // document and not a number stored at the start.
        const StyleSliderSpec slider = c.slider(*document);
        const CanvasElement before = *document->element(id);
        // The drag stays one step inside both ends, so no written value depends on clamping. It
        // visits three values to show that several writes still make one step.
        const double low = slider.minimum + slider.step();
        drag(*document, slider, {low, low + slider.step(), slider.maximum - slider.step()});
        EXPECT_EQ(undoNames(), QStringList{QString::fromLatin1(c.name)}) << c.name;
        EXPECT_NEAR(slider.value(), slider.maximum - slider.step(), 1e-9) << c.name;
        document->undo();
        // Comparing the whole element, not just the dragged value, also catches a side effect that
        // undo would leave behind.
        EXPECT_EQ(*document->element(id), before) << c.name;
    }
}

TEST_F(StyleBarModelTest, EditsThatChangeNothingUndoableRecordNothing) {
    // Nothing selected: only the style of new elements changes, which undo leaves alone.
    document->setTool(EditorTool::arrow);
    // Index 2 is the hand-drawn style, as the check below confirms through the document's style
    // for new elements.
    model().arrowStyles()[2].select();
    // Of the two values written only the last remains, so the line width for new elements ends at
    // 12.
    drag(*document, model().strokeSlider(), {3, 12});
    drag(*document, model().cornerRadiusSlider(), {5, 30});
    TextControlsModel(*document).boldToggle().press();
    EXPECT_EQ(document->arrowStyle(), ArrowStyle::handDrawn);
    EXPECT_EQ(document->lineWidth(), 12);
    EXPECT_FALSE(document->textTraits().bold); // new notes start bold
    EXPECT_TRUE(undoNames().isEmpty());

    // The value already in effect, and a drag that ends where it began.
    const QUuid arrow = addKind(Type::arrow, [](CanvasElement& e) { e.arrowStyle = ArrowStyle::arc; });
    document->updateElement(arrow, [](CanvasElement&) {}); // as the document keeps an arrow
    selectOnly({arrow});
    // Index 1 is the arc style the arrow was given above, so this selection changes nothing.
    model().arrowStyles()[1].select();
    // The only value written is the width the arrow already has; begin and end alone must not
    // leave a step.
    drag(*document, model().strokeSlider(), {document->element(arrow)->lineWidth});
    EXPECT_TRUE(undoNames().isEmpty());
}

// A line and an arrow share the stroke slider, so one drag has to reach both elements and the
// style for new ones, and still be undone as one step.
TEST_F(StyleBarModelTest, ASliderWritesTheNewElementStyleAndEverySelectedElement) {
    const QUuid a = addKind(Type::arrow);
    const QUuid b = addKind(Type::line);
    selectOnly({a, b});
    drag(*document, model().strokeSlider(), {6, 9, 12});
    EXPECT_EQ(document->lineWidth(), 12);
    EXPECT_EQ(document->element(a)->lineWidth, 12);
    EXPECT_EQ(document->element(b)->lineWidth, 12);
    EXPECT_EQ(document->undoStack().size(), 1);
    // Undo restores the elements; the style of new elements stays as the slider left it.
    document->undo();
    // 6 is the width the arrow had before the drag. Undo goes back past 9 and 12 together because
    // they belong to one step.
    EXPECT_EQ(document->element(a)->lineWidth, 6);
    EXPECT_EQ(document->lineWidth(), 12);
}

// Assistive technology changes a slider by single steps, with no press and release around them, so
// apply is called here without begin and end.
TEST_F(StyleBarModelTest, AssistiveAdjustmentsClampAndEachIsOneStep) {
    const QUuid arrow = addKind(Type::arrow, [](CanvasElement& e) { e.lineWidth = 39; });
    selectOnly({arrow});
    const StyleSliderSpec stroke = model().strokeSlider();
    ContinuousEdit edit(*document, stroke.undoName());
    // From 39 one step up is held at the maximum of 40. The value is clamped before the write
    // because write takes what it is given.
    edit.apply([&] { stroke.write(stroke.clamped(stroke.value() + stroke.step())); });
    EXPECT_EQ(document->element(arrow)->lineWidth, 40);
    // The second step writes 40 over 40. It changes nothing, so the list below still holds one
    // name.
    edit.apply([&] { stroke.write(stroke.clamped(stroke.value() + stroke.step())); });
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Change Stroke width")});
    const StyleSliderSpec opacity = model().opacitySlider();
    // Opacity runs from 0.05 to 1: a step up from 0.98 stops at 1, and a step down from 0.06 stops
    // at 0.05, so stepping down cannot make an element fully invisible.
    EXPECT_DOUBLE_EQ(opacity.clamped(0.98 + opacity.step()), 1.0);
    EXPECT_DOUBLE_EQ(opacity.clamped(0.06 - opacity.step()), 0.05);
}

// The first half has no selection, so the texts describe the style of new elements; the second
// half selects a note and reads that note's values.
TEST_F(StyleBarModelTest, TextsOfTheControls) {
    document->setTool(EditorTool::arrow);
    EXPECT_EQ(model().arrowGroup().value, QStringLiteral("Arc, Filled head"));
    EXPECT_EQ(model().arrowGroup().symbol, QStringLiteral("arrow.turn.up.right"));
    EXPECT_EQ(model().arrowStyles()[2].spokenLabel(), QStringLiteral("Hand-drawn arrow"));
    EXPECT_EQ(model().arrowHeads()[2].identifier, QStringLiteral("stylebar.arrow.head.double"));
    // The stroke width is cut to a whole number, not rounded: 6.8 shows as 6.
    EXPECT_EQ(model().strokeSlider().display(6.8), QStringLiteral("6"));
    EXPECT_EQ(model().headAngleSlider().display(75), QStringLiteral("75\u00B0"));
    EXPECT_EQ(model().magnificationSlider().display(2.5), QStringLiteral("2.5\u00D7"));
    // Percentages are cut as well, so 0.999 shows as 99% and 100% is kept for full opacity.
    EXPECT_EQ(model().opacitySlider().display(0.999), QStringLiteral("99%"));
    // Opacity applies to selected elements, and none is selected yet.
    EXPECT_FALSE(model().opacitySlider().enabled);
    // The first flag says whether colour is shown and the second whether opacity is. Help, value
    // and symbol follow the flags: without colour the group speaks of opacity alone and takes
    // another symbol.
    EXPECT_EQ(model().appearanceGroup(true, true).help, QStringLiteral("Colour, opacity"));
    EXPECT_EQ(model().appearanceGroup(true, true).value, QStringLiteral("#FA3D4F"));
    EXPECT_EQ(model().appearanceGroup(false, true).help, QStringLiteral("Opacity"));
    EXPECT_EQ(model().appearanceGroup(false, true).symbol, QStringLiteral("circle.lefthalf.filled"));
    EXPECT_EQ(model().appearanceGroup(true, false).hint(), QStringLiteral("Opens the appearance control"));
    EXPECT_TRUE(model().paletteSwatches()[0].selected);
    EXPECT_EQ(model().materialHelp(), QStringLiteral("Material \u2014 Solid"));

    const QUuid text = addKind(Type::text, [](CanvasElement& e) {
        // In 8-bit channels these fractions become 250, 61 and 79, which is #FA3D4F. The colour
        // must match the first swatch although it was not taken from the palette.
        e.color = QColor::fromRgbF(0.980f, 0.240f, 0.309f);
        // 0.555 is 55.5 percent and is cut to 55 in the spoken value below.
        e.opacity = 0.555;
    });
    selectOnly({text});
    EXPECT_TRUE(model().paletteSwatches()[0].selected);
    EXPECT_EQ(model().appearanceGroup(true, true).value, QStringLiteral("#FA3D4F, 55 percent opaque"));
    EXPECT_EQ(model().textBoxGroup().value, QStringLiteral("No backdrop"));
    // Padding is the space around the text inside a backdrop, so its slider stays disabled until
    // the note has one.
    EXPECT_FALSE(model().textPaddingEnabled());
    model().setTextBackdrop(true);
    EXPECT_EQ(model().textBoxGroup().value, QStringLiteral("Backdrop"));
    EXPECT_TRUE(model().textBoxGroup().active);
    EXPECT_TRUE(model().textPaddingEnabled());
}

// Every slider of the bar and its popovers is read out in words: the unit the screen leaves out
// or shows by a symbol is spelled out, one of it in the singular.
TEST_F(StyleBarModelTest, EverySliderSpeaksItsValueInWords) {
    // Nothing is selected. The rows use each spec only to turn a given number into text, so the
    // document's own values do not matter here.
    StyleBarModel bar(*document);
    TextControlsModel text(*document);
    ImageStyleModel image(*document);
    // The values are chosen where the two texts could go wrong: 6.8 and 0.859 are cut to 6 and 85,
    // 75.5 is rounded to 76, 1 takes the singular "pixel" while 0 takes the plural, and a border
    // of 0 reads as "none" in both.
    const struct {
        StyleSliderSpec slider;
        double value;
        const char* shown;
        const char* spoken;
    } cases[] = {
        {bar.strokeSlider(), 6.8, "6", "6 pixels"},
        {bar.strokeSlider(), 1, "1", "1 pixel"},
        {bar.opacitySlider(), 0.859, "85%", "85 percent"},
        {bar.headAngleSlider(), 28, "28\u00B0", "28 degrees"},
        {bar.cornerRadiusSlider(), 0, "0", "0 pixels"},
        {bar.textSizeSlider(), 24, "24", "24 pixels"},
        {bar.emojiSizeSlider(), 56, "56", "56 pixels"},
        {bar.stepSizeSlider(), 28, "28", "28 pixels"},
        {bar.blurStrengthSlider(), 14, "14", "14 pixels"},
        {bar.magnificationSlider(), 2.5, "2.5\u00D7", "2.5 times"},
        {text.paddingSlider(true), 8, "8", "8 pixels"},
        {image.cornerSlider(), 75.5, "76", "76 pixels"},
        {image.blurSlider(), 24, "24 px", "24 pixels"},
        {image.offsetSlider(), 0.45, "45%", "45 percent"},
        {image.opacitySlider(), 0.34, "34%", "34 percent"},
        {image.borderSlider(), 0, "none", "none"},
        {image.borderSlider(), 3, "3 px", "3 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider.title.toStdString());
        EXPECT_EQ(c.slider.display(c.value).toStdString(), c.shown);
        // A slider without its own words stops the test here, before spokenText is asked for them.
        ASSERT_TRUE(c.slider.spoken) << "the slider has no words of its own";
        EXPECT_EQ(c.slider.spokenText(c.value).toStdString(), c.spoken);
    }
}

// A picture's corner radius and shadow read the same number in the image style popover as in the
// inspector's rows beside it: both round, halves away from zero.
TEST_F(StyleBarModelTest, TheImagePopoverShowsTheNumbersTheInspectorShows) {
    ImageStyleModel image(*document);
    const SliderRowSpec corner = selectionSliderSpec(SelectionRow::cornerRadius, Type::image);
    const SliderRowSpec shadow = selectionSliderSpec(SelectionRow::shadow, Type::image);
    // The halves tell the rounding rules apart. Away from zero, 0.5 gives 1 and 12.5 gives 13,
    // where rounding halves to even would give 0 and 12. 75.4 and 119.6 cover plain rounding down
    // and up, to 75 and 120.
    for (const double value : {75.5, 75.4, 0.5, 12.5, 119.6}) {
        SCOPED_TRACE(value);
        // The popover's corner text is a bare number, so 75.5 gives "76", and the inspector's
        // "76px" is matched by adding the unit.
        EXPECT_EQ(image.cornerSlider().display(value) + QStringLiteral("px"), corner.valueText(value));
        // Both shadow texts have a unit but differ by a space: chopped(2) takes "px" off the
        // inspector's "76px", and " px" puts it back as the popover writes it.
        EXPECT_EQ(image.blurSlider().display(value),
                  shadow.valueText(value).chopped(2) + QStringLiteral(" px"));
    }
}

// One slider serves both modes; its title and symbol are worked out from the selected element's
// mode whenever the spec is made, so a new spec is requested after the switch.
TEST_F(StyleBarModelTest, BlurModeChoosesTheStrengthSliderTexts) {
    const QUuid blur = addKind(Type::blur, [](CanvasElement& e) { e.redaction = RedactionMode::blur; });
    selectOnly({blur});
    EXPECT_EQ(model().blurStrengthSlider().title, QStringLiteral("Blur strength"));
    EXPECT_EQ(model().blurStrengthSlider().symbol, QStringLiteral("drop"));
    model().redactionModes()[1].select();
    EXPECT_EQ(model().blurStrengthSlider().title, QStringLiteral("Block size"));
    // Choosing a mode for the selected element also sets it for new ones.
    EXPECT_EQ(document->redactionMode(), RedactionMode::pixelate);
}

// An unset textWrapWidth means the note does not wrap, so the switch is tested by whether the
// value is there. The two directions have undo names of their own.
TEST_F(StyleBarModelTest, WrappingANoteGivesItAWrapWidthAndUnwrappingTakesItAway) {
    const QUuid note = addKind(Type::text);
    selectOnly({note});
    model().setTextWrapping(true);
    ASSERT_TRUE(document->element(note)->textWrapWidth);
    // 120 is the width addKind gives the note, so wrapping must not make it narrower than it was.
    EXPECT_GE(*document->element(note)->textWrapWidth, 120);
    model().setTextWrapping(false);
    EXPECT_FALSE(document->element(note)->textWrapWidth);
    EXPECT_EQ(undoNames(), (QStringList{QStringLiteral("Wrap Text"), QStringLiteral("Unwrap Text")}));
    // Nothing selected: nothing to wrap, nothing recorded.
    selectOnly({});
    // The count below stays at the two steps recorded above.
    model().setTextWrapping(true);
    EXPECT_EQ(document->undoStack().size(), 2);
}

TEST_F(StyleBarModelTest, EmojiSizeKeepsTheAspectAndStepSizeResizesEveryMarker) {
    // The box is a square of 104 instead of the usual 120 by 80, so with the aspect kept, a size
    // of 208 must give 208 by 208.
    const QUuid emoji = add(kindOf(Type::emoji), {200, 200}, {104, 104});
    selectOnly({emoji});
    drag(*document, model().emojiSizeSlider(), {150, 208});
    EXPECT_EQ(document->element(emoji)->size, QSizeF(208, 208));
    EXPECT_EQ(document->emojiSize(), 208);

    const QUuid first = addKind(Type::counter);
    const QUuid second = addKind(Type::counter);
    // Only the first marker is selected, but the check below looks at the second: step size
    // belongs to all markers in the document.
    selectOnly({first});
    drag(*document, model().stepSizeSlider(), {80});
    EXPECT_EQ(document->element(second)->size, QSizeF(80, 80));
}

// One press must bring a mixed selection to a single state. The new value is the opposite of the
// trait shown, written to all selected notes; turning each note over by itself would leave the
// pair mixed.
TEST_F(StyleBarModelTest, BoldOnAMixedSelectionMakesEveryNoteTheOppositeOfWhatIsShown) {
    // Added first, this note lies at the bottom, so its plain text is what the toggle shows.
    const QUuid plain = addKind(Type::text, [](CanvasElement& e) { e.textTraits.bold = false; });
    const QUuid bold = addKind(Type::text, [](CanvasElement& e) { e.textTraits.bold = true; });
    selectOnly({plain, bold});
    TextControlsModel text(*document);
    ASSERT_FALSE(text.traits().bold); // the bottommost selected note shows
    text.boldToggle().press();
    EXPECT_TRUE(document->element(plain)->textTraits.bold);
    EXPECT_TRUE(document->element(bold)->textTraits.bold);
    EXPECT_TRUE(document->textTraits().bold);
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Change Text Style")});
}

// The two toggles act like one choice that can also be cleared: pressing one adds its tail or
// switches to it, and pressing the one in effect takes the tail away.
TEST_F(StyleBarModelTest, CalloutTogglesAddSwitchAndRemoveTheTail) {
    const QUuid note = addKind(Type::text);
    selectOnly({note});
    TextControlsModel text(*document);
    // The note has no tail yet, so this press sets both the target and the leader style. From then
    // on the same toggle offers removal, as its help text says.
    text.calloutToggles()[0].press();
    ASSERT_TRUE(document->element(note)->calloutTarget);
    EXPECT_EQ(document->element(note)->calloutStyle, CalloutStyle::leader);
    EXPECT_EQ(text.calloutToggles()[0].help, QStringLiteral("Remove the tail"));
    text.calloutToggles()[1].press();
    EXPECT_EQ(document->element(note)->calloutStyle, CalloutStyle::bubble);
    // A bubble encloses the text, so padding applies to it even though the note's backdrop was
    // never switched on.
    EXPECT_TRUE(StyleBarModel(*document).textPaddingEnabled());
    // The second press on the bubble toggle clears the target. Adding, switching and removing make
    // the three steps counted below.
    text.calloutToggles()[1].press();
    EXPECT_FALSE(document->element(note)->calloutTarget);
    EXPECT_EQ(document->undoStack().size(), 3);
}

TEST_F(StyleBarModelTest, ImageStylePopoverStartsFromTheNewPicturesValues) {
    QImage picture(80, 60, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::gray);
    // addImage is used instead of addKind because it gives the picture the starting style that is
    // checked here, and it leaves the picture selected.
    document->addImage(picture);
    ImageStyleModel image(*document);
    // Formats the slider's present value with the slider's own text function, as a row of the
    // popover would show it.
    const auto shown = [](const StyleSliderSpec& s) { return s.display(s.value()); };
    EXPECT_EQ(shown(image.cornerSlider()), QStringLiteral("14"));
    EXPECT_EQ(shown(image.blurSlider()), QStringLiteral("24 px"));
    EXPECT_EQ(shown(image.offsetSlider()), QStringLiteral("45%"));
    EXPECT_EQ(shown(image.opacitySlider()), QStringLiteral("34%"));
    EXPECT_EQ(shown(image.borderSlider()), QStringLiteral("none"));
    EXPECT_EQ(image.summary(), QStringLiteral("14 point corners, shadow on"));
    // The offset is a share and may go above 1, so 1.5 reads as 150%.
    EXPECT_EQ(image.offsetSlider().display(1.5), QStringLiteral("150%"));
    // "none" is kept for a border of exactly 0; 0.5 is cut to "0 px".
    EXPECT_EQ(image.borderSlider().display(0.5), QStringLiteral("0 px"));

    // A swatch gives a picture without a border a one-point one; the shadow switch greys its rows.
    image.pickBorderSwatch(QStringLiteral("#000000"));
    EXPECT_EQ(document->selectedElement()->borderWidth, 1);
    EXPECT_EQ(image.summary(), QStringLiteral("14 point corners, shadow on, 1 point border"));
    image.setShadowEnabled(false);
    // With the shadow off the slider is disabled, but it keeps showing 24 px, so the old amount is
    // still there when the shadow is switched on again.
    EXPECT_FALSE(image.blurSlider().enabled);
    EXPECT_EQ(shown(image.blurSlider()), QStringLiteral("24 px"));
}

// With no picture to read from, most values fall back to 0, while the shadow counts as on and its
// opacity stays at 34%. The popover must show these instead of failing on the missing element.
TEST_F(StyleBarModelTest, ImageStyleWithNothingSelectedShowsItsFallbacks) {
    ImageStyleModel image(*document);
    const auto shown = [](const StyleSliderSpec& s) { return s.display(s.value()); };
    EXPECT_EQ(image.summary(), QStringLiteral("0 point corners, shadow on"));
    EXPECT_TRUE(image.group().active) << "the shadow reads as on";
    EXPECT_EQ(shown(image.cornerSlider()), QStringLiteral("0"));
    EXPECT_EQ(shown(image.blurSlider()), QStringLiteral("0 px"));
    EXPECT_EQ(shown(image.offsetSlider()), QStringLiteral("0%"));
    EXPECT_EQ(shown(image.opacitySlider()), QStringLiteral("34%"));
    EXPECT_EQ(shown(image.borderSlider()), QStringLiteral("none"));
    EXPECT_EQ(image.borderColor(), QColor(Qt::white));
}

TEST_F(StyleBarModelTest, MoreActionsFollowTheSelection) {
    const QUuid rect = addKind(Type::rectangle);
    selectOnly({rect});
    // Builds the menu anew on each call, since the entries depend on the selection at that time,
    // and writes dividers as "-" so that their places are compared too.
    const auto titles = [this] {
        QStringList t;
        for (const StyleMenuEntry& e : StyleBarActionsMenu(*document).entries()) {
            t << (e.role == StyleMenuEntry::Role::divider ? QStringLiteral("-") : e.title);
        }
        return t;
    };
    EXPECT_EQ(titles(), (QStringList{"Align", "Arrange", "-", "Duplicate", "Reset Rotation", "Lock"}));
    // Entry 4 is Reset Rotation, disabled while the rotation is 0.
    EXPECT_FALSE(StyleBarActionsMenu(*document).entries()[4].enabled);
    // This direct update records no undo step, so Reset Rotation stands alone in the list checked
    // below.
    document->updateElement(rect, [](CanvasElement& e) { e.rotation = 0.26; });
    StyleBarActionsMenu(*document).entries()[4].run();
    EXPECT_EQ(document->element(rect)->rotation, 0);
    EXPECT_EQ(undoNames(), QStringList{QStringLiteral("Reset Rotation")});

    document->updateElement(rect, [](CanvasElement& e) { e.isLocked = true; });
    // Lock is the last entry whatever else the menu holds, so last() finds it where a fixed index
    // would not. On a locked element it turns into Unlock.
    EXPECT_EQ(StyleBarActionsMenu(*document).entries().last().title, QStringLiteral("Unlock"));
    EXPECT_EQ(StyleBarActionsMenu(*document).entries().last().symbol, QStringLiteral("lock.open"));

    const QUuid image = addKind(Type::image);
    selectOnly({image});
    // For a picture the Image entry comes before Duplicate and moves the later entries down by
    // one, so Reset Rotation goes from index 4 to 5.
    EXPECT_EQ(titles(),
              (QStringList{"Align", "Arrange", "-", "Image", "Duplicate", "Reset Rotation", "Lock"}));
}

// The Image section runs the picture commands of the Edit menu, in its order and with its titles
// and states, refreshed each time the menu is worked out.
TEST_F(StyleBarModelTest, TheImageSectionHoldsThePictureCommandsOfTheEditMenu) {
    // The commands are declared before the actions built on them, so they are also destroyed after
    // them.
    EditorCommands commands;
    // Only cropping and resetting the crop get a handler in this test. The other picture commands
    // have none and are expected to be off.
    commands.setHandler(ShortcutAction::cropImage, [this] { document->toggleCrop(); });
    EditorActions actions(*document, commands, ShortcutStore::shared(), Preferences::shared(),
                          CanvasChromeState::shared());
    actions.setHandler(QStringLiteral("image.resetCrop"), [this] { document->resetCrop(); });
    const QUuid image = addKind(Type::image);
    selectOnly({image});
    // Turns the Image section into one line per item, its title followed by "on" or "off", so
    // order, titles and states are checked in a single comparison.
    const auto section = [&] {
        QStringList lines;
        for (const StyleMenuEntry& e : StyleBarActionsMenu(*document, &actions).entries()) {
            if (e.role != StyleMenuEntry::Role::imageSection) {
                continue;
            }
            for (const StyleMenuEntry& item : e.children) {
                lines << (item.role == StyleMenuEntry::Role::divider
                              ? QStringLiteral("-")
                              : item.title + (item.enabled ? QStringLiteral(" on") : QStringLiteral(" off")));
            }
        }
        return lines;
    };
    EXPECT_EQ(section(),
              (QStringList{"Upscale 4\u00D7 off", "Remove Background off", "-", "Crop Image on",
                           "Reset Crop off", "-", "Copy Text from Image off", "Auto-redact\u2026 off"}));
    // Finds an item by its title in a newly built menu and runs it. FAIL leaves only this lambda,
    // not the test, so the steps after a missing title still run.
    const auto run = [&](const QString& title) {
        for (const StyleMenuEntry& e : StyleBarActionsMenu(*document, &actions).entries()) {
            for (const StyleMenuEntry& item : e.children) {
                if (item.title == title) {
                    item.run();
                    return;
                }
            }
        }
        FAIL() << "no item " << title.toStdString();
    };
    run(QStringLiteral("Crop Image"));
    // Item 3 is the crop command. While a crop session is open it keeps its place but is titled
    // Finish Crop, and running it again closes the session.
    EXPECT_EQ(section()[3], QStringLiteral("Finish Crop on"));
    run(QStringLiteral("Finish Crop"));
    EXPECT_FALSE(document->cropSession());
    // Reset Crop was off because the picture had no crop. Setting one directly is enough to enable
    // item 4 the next time the section is built.
    document->updateElement(image, [](CanvasElement& e) { e.cropRect = QRectF(0, 0, 20, 15); });
    EXPECT_EQ(section()[4], QStringLiteral("Reset Crop on"));
}

// A picture command that cannot run says why, as in the Edit menu: the reason line under the
// command and the reason as the tooltip of every greyed item.
TEST_F(StyleBarModelTest, TheImageSectionSaysWhyAGreyedCommandIsUnavailable) {
    EditorCommands commands;
    EditorActions actions(*document, commands, ShortcutStore::shared(), Preferences::shared(),
                          CanvasChromeState::shared());
    const QString tooLarge =
        QStringLiteral("Requires a supported source image no larger than 1920 \u00D7 1920 pixels.");
    // The rules hold, in order, whether the command can run, the reason if it cannot, and the help
    // text for when it can. This one cannot run, so its reason must take the place of the help
    // text.
    actions.setJobHandler(
        QStringLiteral("image.upscale"), [] {},
        JobCommandRules{[] { return false; }, [tooLarge] { return std::optional(tooLarge); },
                        QStringLiteral("Increase the picture\u2019s resolution")});
    // This command can run and returns no reason, so it shows its help text and gets no reason
    // line.
    actions.setJobHandler(
        QStringLiteral("image.removeBackground"), [] {},
        JobCommandRules{[] { return true; }, [] { return std::optional<QString>(); },
                        QStringLiteral("Remove the picture\u2019s background")});
    selectOnly({addKind(Type::image)});
    QList<StyleMenuEntry> section;
    for (const StyleMenuEntry& e : StyleBarActionsMenu(*document, &actions).entries()) {
        if (e.role == StyleMenuEntry::Role::imageSection) {
            section = e.children;
        }
    }
    // The indexes below need at least three items. The reason line takes a place of its own, so
    // Remove Background is item 2 and not 1.
    ASSERT_GE(section.size(), 3);
    EXPECT_EQ(section[0].title, QStringLiteral("Upscale 4\u00D7"));
    EXPECT_FALSE(section[0].enabled);
    EXPECT_EQ(section[0].toolTip, tooLarge);
    EXPECT_EQ(section[1].title, tooLarge) << "the reason line";
    EXPECT_FALSE(section[1].enabled);
    EXPECT_EQ(section[2].title, QStringLiteral("Remove Background"));
    EXPECT_TRUE(section[2].enabled);
    EXPECT_EQ(section[2].toolTip, QStringLiteral("Remove the picture\u2019s background"));
    // The check covers the commands without a handler as well; they are greyed too and owe the
    // user a reason. Items of other roles, such as dividers, are passed over.
    for (const StyleMenuEntry& item : section) {
        if (item.role == StyleMenuEntry::Role::command && !item.enabled) {
            EXPECT_FALSE(item.toolTip.isEmpty()) << item.title.toStdString() << " does not say why";
        }
    }
}

// A solid block keeps hiding what it covers: its opacity stays at 1 and the control says why.
TEST_F(StyleBarModelTest, ASolidBlockKeepsItsOpacityAndTheControlSaysWhy) {
    const QUuid block = addKind(Type::blur, [](CanvasElement& e) { e.redaction = RedactionMode::block; });
    const QUuid arrow = addKind(Type::arrow);
    selectOnly({block});
    // The slider is disabled, but its value still has to read 100%.
    const StyleSliderSpec slider = model().opacitySlider();
    EXPECT_FALSE(slider.enabled);
    EXPECT_FALSE(slider.disabledReason.isEmpty());
    EXPECT_EQ(slider.display(slider.value()), QStringLiteral("100%"));
    // In a mixed selection the new opacity goes to the arrow, while the block keeps 1 and so keeps
    // covering what lies beneath it.
    selectOnly({block, arrow});
    document->setSelectedOpacity(0.4);
    EXPECT_EQ(document->element(block)->opacity, 1);
    EXPECT_EQ(document->element(arrow)->opacity, 0.4);
    selectOnly({arrow});
    EXPECT_TRUE(model().opacitySlider().enabled);
    EXPECT_TRUE(model().opacitySlider().disabledReason.isEmpty());
}

TEST_F(StyleBarModelTest, CropButtonFollowsTheCropSession) {
    const QUuid image = addKind(Type::image);
    selectOnly({image});
    // The text passed in is the shortcut hint, added to the help while no crop is under way.
    // During a crop the help names Enter and Esc instead.
    StyleButtonSpec crop = model().cropButton(QStringLiteral(" (C)"));
    EXPECT_TRUE(crop.enabled);
    EXPECT_FALSE(crop.selected);
    EXPECT_EQ(crop.help, QStringLiteral("Crop the image (C)"));
    // The same button starts and finishes the crop. Its spec describes one moment, so it is
    // requested again after the press to see the new state.
    crop.press();
    crop = model().cropButton(QStringLiteral(" (C)"));
    EXPECT_TRUE(crop.selected);
    EXPECT_TRUE(crop.enabled);
    EXPECT_EQ(crop.help, QStringLiteral("Keep the crop (Enter) \u2014 Esc backs out"));
    crop.press();
    EXPECT_FALSE(document->cropSession());

    // A locked picture cannot be cropped, so the button is disabled although the picture is still
    // selected.
    document->updateElement(image, [](CanvasElement& e) { e.isLocked = true; });
    EXPECT_FALSE(model().cropButton({}).enabled);
}
