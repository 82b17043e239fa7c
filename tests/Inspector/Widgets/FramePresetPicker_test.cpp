/*
 * Checks the frame menu and the address field of the picker against a document. Triggering a menu
 * entry changes the selected pictures, and the button's tooltip and the field then follow the
 * document. A frame change can be undone, while typing an address changes the picture directly and
 * adds no undo step.
 */
#include "Inspector/InspectorFixture.h"
#include "Inspector/Widgets/FramePresetPicker.h"

#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTest>
#include <QToolButton>

namespace {

class FramePresetPickerTest : public InspectorTest {
protected:
    // Finds an entry by the data it carries rather than by its visible text. The result is null
    // when nothing matches, so the string given must be the data of an entry in the menu.
    QAction* item(const FramePresetPicker& picker, const char* raw) const {
        for (QAction* action : picker.menu()->actions()) {
            if (action->data().toString() == QLatin1String(raw)) {
                return action;
            }
        }
        return nullptr;
    }
};

TEST_F(FramePresetPickerTest, ChoosingAFrameChangesEachSelectedPictureWithOneStep) {
    const QUuid first = addPicture();
    const QUuid second = addPicture({800, 300});
    const QUuid note = addNote();
    FramePresetPicker picker(*document);
    picker.show();
    EXPECT_EQ(picker.button()->toolTip(), QStringLiteral("Frame \u2014 No frame"));
    EXPECT_FALSE(picker.addressField()->isVisibleTo(&picker));
    ASSERT_EQ(picker.menu()->actions().size(), 5);
    // The note is selected as well but has no frame to change, so the two pictures leave two undo
    // steps, not three.
    selectOnly({first, second, note});
    item(picker, "browser")->trigger();
    EXPECT_EQ(get(first).framePreset, FramePreset::browser);
    EXPECT_EQ(get(second).framePreset, FramePreset::browser);
    EXPECT_EQ(undoNames(), (QStringList{"Change Frame", "Change Frame"}));
    EXPECT_EQ(picker.button()->toolTip(), QStringLiteral("Frame \u2014 Browser window"));

    // The address field edits the selected picture's address at each keystroke, with no step.
    selectOnly({first});
    // The field shows once the selected picture has the browser frame, and it must be visible
    // before keys are sent to it.
    ASSERT_TRUE(picker.addressField()->isVisibleTo(&picker));
    picker.addressField()->clear();
    QTest::keyClicks(picker.addressField(), QStringLiteral("https://vistrola.test/a"));
    EXPECT_EQ(get(first).frameURL, QStringLiteral("https://vistrola.test/a"));
    // Still the two frame changes from before: neither clearing the field nor any of the typed
    // characters added a step.
    EXPECT_EQ(undoNames().size(), 2);
}

// The field shows the default address whole, and a longer one from its start.
TEST_F(FramePresetPickerTest, TheAddressFieldShowsTheAddressFromItsStart) {
    const QUuid picture = addPicture();
    FramePresetPicker picker(*document);
    picker.show();
    selectOnly({picture});
    item(picker, "browser")->trigger();
    QLineEdit* field = picker.addressField();
    ASSERT_EQ(field->text(), QStringLiteral("https://example.com"));
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    // The line edit keeps 2 pixels of margin inside its frame on either side.
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->width() - 2 * frame - 4);
    EXPECT_EQ(field->cursorPosition(), 0);

    // The address changes through the document this time, not by typing. QLineEdit puts the cursor
    // at the end when its text is set, which would scroll a long address to its tail, so the
    // picker has to bring the cursor back to 0.
    document->setElementFrameURL(picture, QStringLiteral("https://vistrola.test/a/long/path/to/a/page.html"));
    EXPECT_EQ(field->cursorPosition(), 0);
}

} // namespace
