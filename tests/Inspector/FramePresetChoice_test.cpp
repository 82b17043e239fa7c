/*
 * Checks how a frame preset chosen in the inspector reaches the selected pictures and what the
 * inspector then reads back from the document. The tests set up elements and a selection through
 * the fixture, call the free functions on the document, and compare the result with the elements
 * and the undo names. What must survive a change of frame is the size of the content inside it, so
 * that is measured before and after, not the element's outer size.
 */
#include "Document/Element/FrameGeometry.h"
#include "Inspector/FramePresetChoice.h"
#include "Inspector/InspectorFixture.h"

namespace {

class FramePresetChoiceTest : public InspectorTest {
protected:
    // Sets the preset on the document directly, so the selection plays no part. This setup must
    // leave no undo step behind: the table test calls it after clearing the history and then
    // compares the whole list of names.
    QUuid addFramedPicture(FramePreset preset) {
        const QUuid id = addPicture();
        document->setFramePreset(id, preset);
        return id;
    }
};

TEST_F(FramePresetChoiceTest, NothingSelectedShowsNoFrameAndChangesNothing) {
    addPicture();
    EXPECT_EQ(currentFramePreset(*document), FramePreset::none);
    EXPECT_EQ(framePresetToolTip(*document), QStringLiteral("Frame \u2014 No frame"));
    EXPECT_EQ(frameAddressElement(*document), std::nullopt);
    EXPECT_EQ(applyFramePreset(*document, FramePreset::macWindow), 0);
    EXPECT_TRUE(undoNames().isEmpty());
}

TEST_F(FramePresetChoiceTest, EachChangedPictureGetsItsFrameWithOneStep) {
    struct Case {
        const char* name;
        QList<FramePreset> pictures;
        bool withNote;
        FramePreset chosen;
        // One undo step is expected for each picture whose preset really changes. The same number
        // is the return value of applyFramePreset and the length of the history.
        int steps;
    };
    const Case cases[] = {
        {"a picture and a note", {FramePreset::none}, true, FramePreset::macWindow, 1},
        {"one already framed", {FramePreset::iPhone, FramePreset::none}, false, FramePreset::iPhone, 1},
        {"three plain",
         {FramePreset::none, FramePreset::none, FramePreset::none},
         false,
         FramePreset::macBook,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with no elements and no history, so the steps of one row can't be
        // counted in the next.
        document->setElements({});
        document->clearHistory();
        QSet<QUuid> selection;
        QHash<QUuid, QSizeF> content;
        for (const FramePreset preset : c.pictures) {
            const QUuid id = addFramedPicture(preset);
            selection.insert(id);
            // The size is read back after the preset was set, so the content rectangle is worked
            // out from the size the framed element really has.
            content.insert(id, framedContentRect(preset, get(id).size).size());
        }
        QUuid note;
        if (c.withNote) {
            note = addNote();
            selection.insert(note);
        }
        const QList<CanvasElement> notesBefore = document->elements();
        document->setSelectedIDs(selection);
        // With an iPhone picture and a plain one, choosing iPhone changes only the plain one and
        // gives 1 step; three plain pictures give 3.
        EXPECT_EQ(applyFramePreset(*document, c.chosen), c.steps);
        EXPECT_EQ(undoNames(), QStringList(c.steps, QStringLiteral("Change Frame")));
        for (auto it = content.cbegin(); it != content.cend(); ++it) {
            const CanvasElement picture = get(it.key());
            EXPECT_EQ(picture.framePreset, c.chosen);
            const QSizeF kept = framedContentRect(c.chosen, picture.size).size();
            EXPECT_NEAR(kept.width(), it.value().width(), 1e-6);
            EXPECT_NEAR(kept.height(), it.value().height(), 1e-6);
        }
        if (c.withNote) {
            // The note was selected too, so comparing the whole element shows that a frame choice
            // passes over what isn't a picture.
            EXPECT_EQ(get(note), *findElement(notesBefore, note));
        }
        // Choosing it again records nothing.
        EXPECT_EQ(applyFramePreset(*document, c.chosen), 0);
        EXPECT_EQ(undoNames().size(), c.steps);
    }
}

TEST_F(FramePresetChoiceTest, TheAddressFieldFollowsTheBrowserFrame) {
    const QUuid picture = addFramedPicture(FramePreset::browser);
    selectOnly({picture});
    EXPECT_EQ(currentFramePreset(*document), FramePreset::browser);
    EXPECT_EQ(frameAddressElement(*document), picture);
    applyFramePreset(*document, FramePreset::macWindow);
    EXPECT_EQ(frameAddressElement(*document), std::nullopt);
}

} // namespace
