/*
 * Checks the menu shown for an object on the canvas and the actions behind its entries. Asking for
 * a menu at a point finds the element there, adjusts the selection and returns the items, or
 * nothing when no menu applies. The items take their title, key and enabled state from the
 * actions, which the tests also run directly to check styles, disabled features and text editing.
 * Whole menus are compared as text, so a wrong order shows up as well as a wrong entry.
 */
#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/EditorActions.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Commands/ObjectContextMenu.h"
#include "Editor/Commands/StyleClipboard.h"
#include "Editor/View/CanvasChromeState.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutStore.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The menu as lines "title | key | on/off", dividers as "----".
QStringList itemLines(const QList<ContextMenuItem>& items) {
    // The portable form of a key reads the same on every platform. An entry without a key leaves
    // its middle column empty, which is why the expected lines have two spaces between the bars.
    QStringList out;
    for (const ContextMenuItem& item : items) {
        out.append(item.isSeparator
                       ? QStringLiteral("----")
                       : item.state.title + QStringLiteral(" | ") +
                             item.state.key.toString(QKeySequence::PortableText) +
                             (item.state.enabled ? QStringLiteral(" | on") : QStringLiteral(" | off")));
    }
    return out;
}

// Both overloads give one string with line breaks, so a failed comparison prints the two menus
// line by line instead of as a list of bytes.
std::string lines(const QList<ContextMenuItem>& items) {
    return itemLines(items).join(QLatin1Char('\n')).toStdString();
}

std::string lines(const QStringList& expected) {
    return expected.join(QLatin1Char('\n')).toStdString();
}

// An action that cannot run is followed by its reason, which is a disabled entry of its own.
const QStringList imageSection{
    "Remove Background |  | off", "Background removal is not in this version yet. |  | off",
    "Upscale 4\u00D7 |  | off", "Upscaling is not in this version yet. |  | off", "----"};

// Builds the entries expected for every object. The flags cover the four that depend on the
// selection, the rotation or a copied style; the rest are expected to be enabled. The helper
// supplies the last column with its bar, so "Reset Rotation | " and " | on" join into a line with
// an empty key.
QStringList commonItems(const QString& lock, bool resetRotation, bool pasteStyle, bool group, bool ungroup) {
    const auto on = [](bool enabled) { return enabled ? QStringLiteral(" | on") : QStringLiteral(" | off"); };
    return {"Bring Forward | Ctrl+] | on",
            "Send Backward | Ctrl+[ | on",
            "Bring to Front | Ctrl+Shift+] | on",
            "Send to Back | Ctrl+Shift+[ | on",
            "----",
            "Duplicate | Ctrl+D | on",
            lock + " |  | on",
            "Reset Rotation | " + on(resetRotation),
            "----",
            "Copy Style |  | on",
            "Paste Style | " + on(pasteStyle),
            "----",
            "Group | Ctrl+G" + on(group),
            "Ungroup | Ctrl+Shift+G" + on(ungroup),
            "----",
            "Delete | Del | on"};
}

class ObjectContextMenuTest : public ::testing::Test {
protected:
    // The preferences and shortcuts are shared by the whole process, so what an earlier test
    // stored would otherwise reach this one. The fixture's members already exist when this runs.
    void SetUp() override {
        Preferences::shared().clear();
        ShortcutStore::shared().resetAllShortcuts();
    }

    QUuid addPicture(QPointF centre, QSizeF size = {200, 100}) {
        QImage image(int(size.width()), int(size.height()), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QUuid id = document.addImage(image, centre);
        return id;
    }
    // Adds an 80 x 60 filled rectangle round the given centre. The change is applied before the
    // element joins the canvas, so a locked or hidden one is never there in another state. The new
    // element goes last in the list, which puts it on top.
    QUuid addShape(QPointF centre, const std::function<void(CanvasElement&)>& change = {}) {
        CanvasElement element(QUuid::createUuid(), CanvasElementKind::of(CanvasElementKind::Type::rectangle),
                              centre, QSizeF(80, 60));
        element.fill = ShapeFill::filled;
        if (change) {
            change(element);
        }
        QList<CanvasElement> elements = document.elements();
        elements.append(element);
        document.setElements(elements);
        return element.id;
    }
    // Returns a copy, which stays as it was when the document changes later. The id must exist, as
    // the lookup is used unchecked.
    CanvasElement get(const QUuid& id) const { return *document.element(id); }

    CanvasDocument document;
    EditorCommands commands;
    // The actions are declared before the menu because the menu is built from them, and members
    // are built in the order of declaration.
    EditorActions actions{document, commands, ShortcutStore::shared(), Preferences::shared(),
                          CanvasChromeState::shared()};
    ObjectContextMenu menu{document, actions};
};

TEST_F(ObjectContextMenuTest, APictureGetsTheImageSectionWithTheReasonsItCannotRun) {
    const QUuid picture = addPicture({300, 300});
    addShape({900, 900});
    // Starts with nothing selected, so the selection found afterwards can only come from asking
    // for the menu.
    document.setSelectedIDs({});
    const auto items = menu.menuAt({300, 300});
    ASSERT_TRUE(items);
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>{picture});
    EXPECT_EQ(lines(*items), lines(imageSection + commonItems("Lock", false, false, false, false)));
}

TEST_F(ObjectContextMenuTest, ALockedElementOpensTheMenuAndOffersUnlock) {
    const QUuid locked = addShape({300, 300}, [](CanvasElement& e) {
        e.isLocked = true;
        // The rotation makes Reset Rotation available, and the lock does not take it away.
        e.rotation = 0.3;
    });
    const auto items = menu.menuAt({300, 300});
    ASSERT_TRUE(items);
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>{locked});
    EXPECT_EQ(lines(*items), lines(commonItems("Unlock", true, false, false, false)));
    // Delete is kept for locked elements: the lock stops pointer edits, not a chosen command.
    EXPECT_TRUE(actions.run(QStringLiteral("edit.delete")));
    EXPECT_TRUE(document.elements().isEmpty());
}

TEST_F(ObjectContextMenuTest, AClickInsideAMultiSelectionKeepsItAndTheFirstElementStandsForIt) {
    const QUuid shape = addShape({300, 300});
    const QUuid picture = addPicture({600, 300});
    const QUuid other = addShape({900, 300});
    // The shape was added first and so comes first in the canvas, whatever order is given here.
    document.setSelectedIDs({picture, shape});
    const auto items = menu.menuAt({600, 300});
    ASSERT_TRUE(items);
    EXPECT_EQ(document.selectedIDs(), (QSet<QUuid>{picture, shape}));
    // The shape comes first in the canvas, so no image section.
    EXPECT_EQ(lines(*items), lines(commonItems("Lock", false, false, true, false)));

    // A click on an unselected element makes it the selection.
    ASSERT_TRUE(menu.menuAt({900, 300}));
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>{other});
}

TEST_F(ObjectContextMenuTest, TheTopmostVisibleElementGetsTheMenuAndEmptyCanvasNone) {
    const QUuid below = addShape({300, 300});
    addShape({300, 300}, [](CanvasElement& e) { e.isHidden = true; });
    ASSERT_TRUE(menu.menuAt({300, 300}));
    // The hidden shape lies on top at the same spot and is passed over, so the one below is
    // selected.
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>{below});
    document.setSelectedIDs({});
    // The shapes reach from 260 to 340 across and from 270 to 330 down, so this point is on bare
    // canvas.
    EXPECT_FALSE(menu.menuAt({50, 50}));
    EXPECT_TRUE(document.selectedIDs().isEmpty());
    // Marking an element as being edited is enough to stop the menu, even at a point that gave one
    // before.
    document.setEditingTextID(below);
    EXPECT_FALSE(menu.menuAt({300, 300})) << "no menu while a note is typed";
}

TEST_F(ObjectContextMenuTest, PasteStyleKeepsWhatBelongsToTheTarget) {
    const QUuid source = addPicture({300, 300});
    const QUuid target = addPicture({700, 300});
    const QUuid shape = addShape({300, 700});
    QList<CanvasElement> elements = document.elements();
    // The loop changes a copy of the list, and nothing reaches the document until the whole list
    // is set.
    for (CanvasElement& e : elements) {
        if (e.id == source) {
            // Source and target get different crops, so a pasted crop could not be mistaken for
            // the target's own.
            e.cropRect = QRectF(0.5, 0.5, 0.5, 0.5);
            e.shadow = 33;
            e.borderWidth = 4;
            e.rotation = 0.4;
            e.color = Qt::blue;
            e.framePreset = FramePreset::browser;
        } else if (e.id == target) {
            e.cropRect = QRectF(0, 0, 0.25, 0.25);
        }
    }
    document.setElements(elements);
    // Kept from before the paste, to show later that it has not changed.
    const QColor targetColour = get(target).color;

    EXPECT_FALSE(actions.state(QStringLiteral("object.pasteStyle")).enabled) << "nothing copied yet";
    document.selectOnly(source);
    ASSERT_TRUE(actions.run(QStringLiteral("object.copyStyle")));
    // A picture and a shape are styled in one paste, because they take different parts of the
    // style: both are checked against the same source.
    document.setSelectedIDs({target, shape});
    ASSERT_TRUE(actions.run(QStringLiteral("object.pasteStyle")));

    const CanvasElement styled = get(target);
    EXPECT_EQ(styled.shadow, 33);
    EXPECT_EQ(styled.borderWidth, 4);
    EXPECT_EQ(styled.cropRect, QRectF(0, 0, 0.25, 0.25)) << "its own crop stays";
    // The source is turned by 0.4, and that turn is not part of what is pasted.
    EXPECT_EQ(styled.rotation, 0);
    EXPECT_EQ(styled.color, targetColour) << "a picture takes no colour";
    EXPECT_NE(styled.framePreset, FramePreset::browser);
    EXPECT_EQ(get(shape).color, QColor(Qt::blue)) << "a shape takes the colour";
    EXPECT_FALSE(get(shape).cropRect);
    EXPECT_EQ(document.undoMenuTitle(), QStringLiteral("Undo Paste Style"));
}

TEST_F(ObjectContextMenuTest, CommandsOfFeaturesNotBuiltAreDisabledWithTheirReason) {
    const QUuid picture = addPicture({300, 300});
    // With a picture selected, no command here can be refused merely for want of one.
    document.selectOnly(picture);
    // Each pair decays its literals to plain character pointers, so pairs of different text
    // lengths share one type and can stand in one list.
    for (const auto& [id, reason] :
         {std::pair{"image.copyText", "Text recognition is not in this version yet."},
          std::pair{"image.autoRedact", "Text recognition is not in this version yet."},
          std::pair{"file.copyMarkdown", "Text recognition is not in this version yet."},
          std::pair{"image.upscale", "Upscaling is not in this version yet."},
          std::pair{"image.removeBackground", "Background removal is not in this version yet."},
          std::pair{"file.export", "The export panel is not in this version yet; use Copy Canvas or the "
                                   "command line's render."},
          std::pair{"file.settings", "The settings window is not in this version yet."}}) {
        const EditorActionState state = actions.state(QString::fromLatin1(id));
        EXPECT_FALSE(state.enabled) << id;
        EXPECT_EQ(state.disabledReason, QString::fromUtf8(reason)) << id;
        // Running a disabled command does nothing and says so by returning false.
        EXPECT_FALSE(actions.run(QString::fromLatin1(id))) << id;
    }
    // Once its owner installs the command, it runs.
    int ran = 0;
    actions.setHandler(QStringLiteral("image.upscale"), [&ran] { ++ran; });
    EXPECT_TRUE(actions.state(QStringLiteral("image.upscale")).enabled);
    EXPECT_TRUE(actions.run(QStringLiteral("image.upscale")));
    EXPECT_EQ(ran, 1);
    // The title is there although this command has no handler and stays disabled.
    EXPECT_EQ(actions.state(QStringLiteral("file.export")).title, QStringLiteral("Export\u2026"));
}

TEST_F(ObjectContextMenuTest, ClipboardCommandsLeaveTheCanvasAloneWhileANoteIsTyped) {
    const QUuid picture = addPicture({300, 300});
    document.selectOnly(picture);
    QList<TextCommand> taken;
    bool focused = false;
    // The first function takes a command and answers whether it was used; the second tells whether
    // a text field has the focus. Both read the flag when called, so the test can switch the focus
    // without setting the target again.
    actions.setTextTarget(
        [&](TextCommand command) {
            if (focused) {
                taken.append(command);
            }
            return focused;
        },
        [&] { return focused; });

    // First case: a note on the canvas is edited while no field has the focus. The picture is
    // selected, so Cut or Delete would remove it if they reached the canvas. The answers are not
    // checked, as only the canvas matters here.
    document.setEditingTextID(picture);
    for (const char* id : {"edit.cut", "edit.delete", "edit.selectAll"}) {
        actions.run(QString::fromLatin1(id));
    }
    EXPECT_EQ(document.elements().size(), 1);
    document.setEditingTextID(std::nullopt);

    // Second case: a field has the focus and no note is edited. Nothing is selected, so Copy can
    // be enabled only because of the field.
    focused = true;
    document.setSelectedIDs({});
    EXPECT_TRUE(actions.state(QStringLiteral("edit.copy")).enabled) << "a focused field enables Copy";
    for (const char* id : {"edit.cut", "edit.copy", "edit.paste", "edit.selectAll", "edit.delete"}) {
        EXPECT_TRUE(actions.run(QString::fromLatin1(id))) << id;
    }
    // The five commands arrive in the order in which they were run, each once.
    EXPECT_EQ(taken, (QList<TextCommand>{TextCommand::cut, TextCommand::copy, TextCommand::paste,
                                         TextCommand::selectAll, TextCommand::deleteSelection}));
    // Select All went to the field, or the picture would be selected now.
    EXPECT_TRUE(document.selectedIDs().isEmpty());
    EXPECT_EQ(document.elements().size(), 1);
}

} // namespace
