/*
 * Checks which style bar context, control groups and ordered items follow from a document's
 * selection and active tool. Tables drive most tests: a row puts the document in one state, then
 * styleBarContext, the styleBarShows functions or styleBarItems are asked about it. One selected
 * element decides by its kind, several give the multiple context, and the tool counts when nothing
 * is selected. Item lists are compared as one line of names, so a missing, extra or misplaced item
 * fails.
 */
#include "Inspector/StyleBarContext.h"
#include "StyleBarFixture.h"

namespace {

using Type = CanvasElementKind::Type;
using C = StyleBarContext;

// One row of the table: the kind of the single selected element, the context it must give, and
// whether colour and material are offered for it.
struct KindCase {
    Type kind;
    C context;
    bool color;
    bool material;
};

// Joins the names with single spaces so that a whole bar, order included, compares with one
// literal. No items give an empty string, which is what the select tool without a selection
// expects.
QString itemNames(const QList<StyleBarItem>& items) {
    QStringList names;
    for (StyleBarItem item : items) {
        names << styleBarItemName(item);
    }
    return names.join(QLatin1Char(' '));
}

} // namespace

class StyleBarContextTest : public StyleBarTest {};

// Draw shares the highlight context, and rectangle and ellipse share shape, so a context does not
// always tell the kind. Highlight, draw and magnifier take colour without material.
TEST_F(StyleBarContextTest, OneSelectedElementChoosesTheContextByItsKindWhateverTheTool) {
    const KindCase cases[] = {
        {Type::image, C::image, false, false},   {Type::text, C::text, true, true},
        {Type::emoji, C::emoji, false, false},   {Type::arrow, C::arrow, true, true},
        {Type::line, C::line, true, true},       {Type::highlight, C::highlight, true, false},
        {Type::draw, C::highlight, true, false}, {Type::counter, C::counter, true, true},
        {Type::rectangle, C::shape, true, true}, {Type::ellipse, C::shape, true, true},
        {Type::blur, C::blur, false, false},     {Type::magnifier, C::magnifier, true, false},
    };
    for (const KindCase& c : cases) {
        // SetUp runs again for each row so that elements and selection from the row before do not
        // carry over.
        SetUp();
        // The text tool is active in every row, so an image, say, would come out as text if the
        // tool outweighed the selection.
        document->setTool(EditorTool::text);
        selectOnly({addKind(c.kind)});
        const C context = styleBarContext(*document);
        SCOPED_TRACE(styleBarContextName(context).toStdString());
        EXPECT_EQ(context, c.context);
        EXPECT_EQ(styleBarShowsColor(*document, context), c.color);
        EXPECT_EQ(styleBarShowsMaterial(*document, context), c.material);
        // A selection always shows the appearance group (at least its opacity).
        EXPECT_TRUE(styleBarShowsAppearance(*document, context));
    }
}

// Select is the one tool here that hides the bar. The tools share contexts in the same pairs as
// selected elements do: draw with highlight, rectangle with ellipse.
TEST_F(StyleBarContextTest, NothingSelectedChoosesTheContextByTheTool) {
    const std::pair<EditorTool, C> cases[] = {
        {EditorTool::select, C::hidden},   {EditorTool::arrow, C::arrow},
        {EditorTool::line, C::line},       {EditorTool::rectangle, C::shape},
        {EditorTool::ellipse, C::shape},   {EditorTool::highlight, C::highlight},
        {EditorTool::draw, C::highlight},  {EditorTool::text, C::text},
        {EditorTool::counter, C::counter}, {EditorTool::blur, C::blur},
        {EditorTool::emoji, C::emoji},     {EditorTool::magnifier, C::magnifier},
    };
    // One document serves all rows, since each row replaces the tool and nothing is selected.
    for (const auto& [tool, context] : cases) {
        document->setTool(tool);
        EXPECT_EQ(styleBarContext(*document), context) << int(tool);
    }
    // A selected id that names no element counts as nothing selected.
    document->setTool(EditorTool::line);
    // The random id matches no element, so the context must fall back to the line tool.
    selectOnly({QUuid::createUuid()});
    EXPECT_EQ(styleBarContext(*document), C::line);
}

// Without a selection the opacity control has nothing to act on, so the appearance group needs
// colour or material to be shown. The emoji and select tools offer neither.
TEST_F(StyleBarContextTest, ToolsWithNothingSelectedShowAppearanceOnlyForColourOrMaterial) {
    document->setTool(EditorTool::emoji);
    EXPECT_FALSE(styleBarShowsAppearance(*document, styleBarContext(*document)));
    document->setTool(EditorTool::select);
    EXPECT_FALSE(styleBarShowsAppearance(*document, styleBarContext(*document)));
    // The blur tool shows colour only in solid-block mode.
    document->setTool(EditorTool::blur);
    // This relies on a new document not starting in solid-block mode.
    EXPECT_FALSE(styleBarShowsAppearance(*document, C::blur));
    document->setRedactionMode(RedactionMode::block);
    EXPECT_TRUE(styleBarShowsColor(*document, C::blur));
    EXPECT_TRUE(styleBarShowsAppearance(*document, C::blur));
}

// The element's mode and the mode kept for new elements are set to differ, which shows which of
// the two decides.
TEST_F(StyleBarContextTest, ASelectedBlurTakesColourOnlyInSolidBlockMode) {
    const QUuid blur = addKind(Type::blur, [](CanvasElement& e) { e.redaction = RedactionMode::blur; });
    selectOnly({blur});
    document->setRedactionMode(RedactionMode::block); // the element's mode wins
    EXPECT_FALSE(styleBarShowsColor(*document, C::blur));
    // Only the element changes here; the mode for new elements was block already, so the colour
    // can only come from the element.
    document->updateElement(blur, [](CanvasElement& e) { e.redaction = RedactionMode::block; });
    EXPECT_TRUE(styleBarShowsColor(*document, C::blur));
}

// One member that takes colour or material is enough for the whole selection: rectangle with image
// gives both, highlight with image gives colour alone.
TEST_F(StyleBarContextTest, MixedSelectionsTakeColourAndMaterialFromAnyMember) {
    struct MixCase {
        QList<Type> kinds;
        bool color;
        bool material;
    };
    const MixCase cases[] = {
        {{Type::rectangle, Type::image}, true, true}, {{Type::image, Type::image}, false, false},
        {{Type::image, Type::emoji}, false, false},   {{Type::highlight, Type::image}, true, false},
        {{Type::magnifier, Type::blur}, true, false}, {{Type::emoji, Type::text}, true, true},
        {{Type::blur, Type::image}, false, false},
    };
    for (const MixCase& c : cases) {
        SetUp();
        QList<QUuid> ids;
        for (Type kind : c.kinds) {
            // Pixelate keeps a blur member from bringing colour. As a solid block it would, and
            // the row of blur with image could no longer expect none.
            ids << addKind(kind, [](CanvasElement& e) { e.redaction = RedactionMode::pixelate; });
        }
        selectOnly(ids);
        ASSERT_EQ(styleBarContext(*document), C::multiple);
        // Indexes 0 and 1 are valid because every row holds two kinds; the failure text prints
        // them as numbers.
        EXPECT_EQ(styleBarShowsColor(*document, C::multiple), c.color) << int(c.kinds[0]) << int(c.kinds[1]);
        EXPECT_EQ(styleBarShowsMaterial(*document, C::multiple), c.material) << int(c.kinds[0]);
        EXPECT_TRUE(styleBarShowsAppearance(*document, C::multiple));
    }
}

// Separators are items too, so their places count. For the emoji and blur tools the appearance
// group is absent and the list still opens with a separator. The moreActions and deleteButton
// items close the list only in the rows with a selected element.
TEST_F(StyleBarContextTest, EachContextListsItsItemsInOrder) {
    // An empty selected leaves the choice to the tool. Otherwise the element wins, as in the row
    // where an arrow is selected under the text tool.
    struct OrderCase {
        std::optional<Type> selected;
        EditorTool tool;
        const char* items;
    };
    const OrderCase cases[] = {
        {std::nullopt, EditorTool::select, ""},
        {std::nullopt, EditorTool::arrow,
         "appearance material separator arrowGroup strokeSlider separator presetsMenu"},
        {Type::arrow, EditorTool::text,
         "appearance material separator arrowGroup strokeSlider separator presetsMenu separator moreActions "
         "deleteButton"},
        {std::nullopt, EditorTool::line, "appearance material separator strokeSlider separator presetsMenu"},
        {std::nullopt, EditorTool::rectangle,
         "appearance material separator shapeGroup strokeSlider separator presetsMenu"},
        {std::nullopt, EditorTool::draw, "appearance separator strokeSlider separator presetsMenu"},
        {std::nullopt, EditorTool::text,
         "appearance material separator fontGroup textSizeSlider textBoxGroup separator presetsMenu"},
        {std::nullopt, EditorTool::emoji, "separator emojiButton emojiSizeSlider separator presetsMenu"},
        {Type::emoji, EditorTool::select,
         "appearance separator emojiButton emojiSizeSlider separator presetsMenu separator moreActions "
         "deleteButton"},
        {std::nullopt, EditorTool::counter,
         "appearance material separator stepSizeSlider startStepper separator presetsMenu"},
        {std::nullopt, EditorTool::blur, "separator redactionModes blurStrengthSlider separator presetsMenu"},
        {std::nullopt, EditorTool::magnifier,
         "appearance separator lensShapes magnificationSlider strokeSlider separator presetsMenu"},
        {Type::image, EditorTool::select,
         "appearance separator cropButton frameMenu separator imageStyle separator presetsMenu separator "
         "moreActions "
         "deleteButton"},
    };
    for (const OrderCase& c : cases) {
        SetUp();
        document->setTool(c.tool);
        if (c.selected) {
            selectOnly({addKind(*c.selected)});
        }
        EXPECT_EQ(itemNames(styleBarItems(*document)), QString::fromLatin1(c.items)) << c.items;
    }
}

// Compared with the blur tool's row in the table above, blurStrengthSlider is gone and appearance
// stands in front.
TEST_F(StyleBarContextTest, SolidBlockDropsTheStrengthSliderAndBringsTheColour) {
    document->setTool(EditorTool::blur);
    document->setRedactionMode(RedactionMode::block);
    EXPECT_EQ(itemNames(styleBarItems(*document)),
              QStringLiteral("appearance separator redactionModes separator presetsMenu"));
}

// The rectangle brings the material item to the mixed pair. Neither pair may list presetsMenu.
TEST_F(StyleBarContextTest, SeveralElementsShowTheLayoutMenuOnlyForTwoPicturesAndNeverThePresets) {
    const QUuid rect = addKind(Type::rectangle);
    const QUuid image = addKind(Type::image);
    selectOnly({rect, image});
    EXPECT_EQ(itemNames(styleBarItems(*document)),
              QStringLiteral("appearance material separator moreActions deleteButton"));
    // With a second picture in place of the rectangle the layout menu appears and material goes,
    // since pictures take none.
    const QUuid second = addKind(Type::image);
    selectOnly({image, second});
    EXPECT_EQ(itemNames(styleBarItems(*document)),
              QStringLiteral("appearance separator layoutMenu separator moreActions deleteButton"));
}
