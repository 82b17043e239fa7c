/*
 * Drives a canvas size panel with real key presses, clicks and focus changes, and reads the
 * outcome both from the document and from the panel's own fields. Edits run from a field into the
 * document's settings and undo history, and changes made in the document must come back to the
 * fields. The fixture gives each test a 1280 by 800 canvas and an active window, which the focus
 * and key handling depend on.
 */
#include "Document/Document/CanvasDocument.h"
#include "Editor/Widgets/Popovers/CanvasSizePanel.h"
#include "Editor/Widgets/Popovers/NumberField.h"
#include "Platform/Preferences.h"
#include "support/WaitingAssertions.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class CanvasSizePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences are shared across the process, so they are cleared here and again in
        // TearDown; otherwise what one test stores could reach the next.
        Preferences::shared().clear();
        document.setCanvasSize(1280, 800);
        panel.show();
        panel.activateWindow();
        // A fatal failure here keeps the test body from running, so no test types into a window
        // that never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel, stateBoundMs));
    }
    void TearDown() override { Preferences::shared().clear(); }

    // Takes the button's text up to its first space, so whatever follows the ratio's name is left
    // out of the comparison.
    QString title() const { return panel.ratioButton()->text().section(u' ', 0, 0); }
    QStringList checked() const {
        QStringList titles;
        for (QAction* action : panel.ratioButton()->menu()->actions()) {
            if (action->isChecked()) {
                titles.append(action->text());
            }
        }
        return titles;
    }
    // The text must match a menu entry exactly: callers use the result at once, and it is null
    // when nothing matches.
    QAction* choice(const QString& text) const {
        for (QAction* action : panel.ratioButton()->menu()->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }
    // Fills both fields without applying them; the caller decides how the edit ends, by Return,
    // Escape or moving the focus.
    void typeRatio(const QString& width, const QString& height) {
        panel.ratioWidthField()->setFocus();
        panel.ratioWidthField()->setText(width);
        panel.ratioHeightField()->setText(height);
    }

    // Types a size into the field and ends the edit with Return.
    static void typeSize(NumberField* field, const QString& text) {
        // Selecting everything first makes the typed digits replace the old size instead of being
        // added to it.
        field->field()->setFocus();
        field->field()->selectAll();
        QTest::keyClicks(field->field(), text);
        QTest::keyClick(field->field(), Qt::Key_Return);
    }

    // The panel is built on the document, so the document is declared first and destroyed last.
    CanvasDocument document;
    CanvasSizePanel panel{document};
};

TEST_F(CanvasSizePanelTest, ATypedRatioAppliesOnReturnAndKeepsItsForm) {
    EXPECT_EQ(title(), QStringLiteral("Free"));
    EXPECT_EQ(checked(), QStringList{QStringLiteral("Free")});
    typeRatio(QStringLiteral("5"), QStringLiteral("2"));
    EXPECT_FALSE(document.settings().aspectLock) << "never while typing";
    QTest::keyClick(panel.ratioWidthField(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(*document.settings().aspectLock, 2.5);
    EXPECT_EQ(document.undoMenuTitle(), QStringLiteral("Undo Lock Aspect Ratio"));
    // 5 to 2 is 2.5, which no menu entry stands for, so the title falls back to Custom and nothing
    // is checked.
    EXPECT_EQ(title(), QStringLiteral("Custom"));
    EXPECT_TRUE(checked().isEmpty());
    EXPECT_EQ(panel.ratioWidthField()->text(), QStringLiteral("5"));
    EXPECT_EQ(panel.ratioHeightField()->text(), QStringLiteral("2"));

    // Nonsense is ignored, and Escape brings the lock's texts back.
    typeRatio(QStringLiteral("1"), QStringLiteral("41"));
    QTest::keyClick(panel.ratioWidthField(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(*document.settings().aspectLock, 2.5);
    QTest::keyClick(panel.ratioWidthField(), Qt::Key_Escape);
    // The texts are rebuilt from the lock's number, not from what was typed before: 2.5 comes back
    // as 2.50 to 1, not as 5 to 2.
    EXPECT_EQ(panel.ratioWidthField()->text(), QStringLiteral("2.50"));
    EXPECT_EQ(panel.ratioHeightField()->text(), QStringLiteral("1"));

    typeRatio(QStringLiteral("16"), QStringLiteral("9"));
    panel.ratioHeightField()->setFocus();
    panel.widthField()->setFocus(); // focus leaves the fields
    EXPECT_EQ(title(), QStringLiteral("16:9"));
    EXPECT_EQ(checked(), QStringList{QStringLiteral("16:9")});
}

TEST_F(CanvasSizePanelTest, PopUpChoicesLockAndFreeTheRatio) {
    choice(QStringLiteral("4:5"))->trigger();
    EXPECT_DOUBLE_EQ(*document.settings().aspectLock, 0.8);
    EXPECT_EQ(title(), QStringLiteral("4:5"));
    EXPECT_EQ(checked(), QStringList{QStringLiteral("4:5")});
    EXPECT_EQ(panel.ratioWidthField()->text(), QStringLiteral("4"));
    EXPECT_EQ(panel.ratioHeightField()->text(), QStringLiteral("5"));
    choice(QStringLiteral("Free"))->trigger();
    EXPECT_FALSE(document.settings().aspectLock);
    EXPECT_EQ(title(), QStringLiteral("Free"));
    EXPECT_EQ(checked(), QStringList{QStringLiteral("Free")});
    EXPECT_TRUE(panel.ratioWidthField()->text().isEmpty());
}

TEST_F(CanvasSizePanelTest, SizeFieldsFollowTheLockAndEachTypedSizeIsItsOwnStep) {
    document.setAspectLock(2.0);
    // Setting the lock may leave a step of its own; clearing the history lets the count below
    // cover the typed sizes alone.
    document.clearHistory();
    EXPECT_EQ(panel.widthField()->value(), document.settings().size.width());
    typeSize(panel.widthField(), QStringLiteral("1001"));
    // Half of 1001 is 500.5, and the height is rounded up to a whole 501.
    EXPECT_EQ(document.settings().size, QSizeF(1001, 501));
    EXPECT_EQ(panel.heightField()->value(), 501);
    typeSize(panel.heightField(), QStringLiteral("99999999"));
    // A height of 8000 would ask for a width of 16000 under the 2 to 1 lock. The limit wins over
    // the lock, so the canvas ends up square.
    EXPECT_EQ(document.settings().size, QSizeF(8000, 8000)) << "each side held to 8000";
    EXPECT_EQ(panel.heightField()->field()->text(), QStringLiteral("8000"));
    ASSERT_EQ(document.undoStack().size(), 2);
    EXPECT_EQ(document.undoStack().last().name, QStringLiteral("Resize Canvas"));
    typeSize(panel.heightField(), QStringLiteral("8000"));
    EXPECT_EQ(document.undoStack().size(), 2) << "a size already in effect is no step";
    // Without the lock, a typed height leaves the width at 8000.
    document.setAspectLock(std::nullopt);
    typeSize(panel.heightField(), QStringLiteral("900"));
    EXPECT_EQ(document.settings().size, QSizeF(8000, 900));
    // A size typed and left by a click elsewhere is held to the range too.
    panel.widthField()->field()->setFocus();
    panel.widthField()->field()->selectAll();
    QTest::keyClicks(panel.widthField()->field(), QStringLiteral("50"));
    QTest::mouseClick(panel.ratioButton(), Qt::RightButton);
    // 50 is raised to the lower limit of 200, and the height stays at 900 because no lock ties it
    // to the width.
    EXPECT_EQ(document.settings().size, QSizeF(200, 900));
}

// Undo never takes back more than the typed size: a note added just before it stays.
TEST_F(CanvasSizePanelTest, UndoOfATypedSizeKeepsTheEditBeforeIt) {
    document.clearHistory();
    document.addText(QStringLiteral("note"), QPointF(300, 300), false);
    typeSize(panel.widthField(), QStringLiteral("1500"));
    ASSERT_EQ(document.settings().size, QSizeF(1500, 800));
    document.undo();
    EXPECT_EQ(document.settings().size, QSizeF(1280, 800));
    // The field must follow the document back on undo, not keep showing the typed 1500.
    EXPECT_EQ(panel.widthField()->value(), 1280);
    EXPECT_EQ(document.elements().size(), 1);
    document.redo();
    EXPECT_EQ(document.settings().size, QSizeF(1500, 800));
    EXPECT_EQ(document.elements().size(), 1);
}

} // namespace
