/*
 * Checks that the style each tool was last used with outlives a run of the program. A keeper
 * watches a document and stores one JSON object in the preferences, with a member per tool name.
 * Writing happens shortly after a tool switch, on an explicit write, and when the keeper goes
 * away; a new keeper over the same preferences hands the styles back as tools are chosen. The
 * tests also cover two keepers sharing a file and stored members that cannot be read.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/File/HexColor.h"
#include "Inspector/ToolStyleKeeper.h"
#include "Platform/Preferences.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One run of the program: a document and its keeper over the preference file the runs share.
struct ProgramRun {
    explicit ProgramRun(Preferences& preferences) : keeper(document, preferences) {}
    CanvasDocument document;
    // Declared after the document it refers to, so it is built once the document exists and
    // destroyed while the document is still there to be read for the last write.
    ToolStyleKeeper keeper;
};

class ToolStyleKeeperTest : public ::testing::Test {
protected:
    QJsonObject stored() const {
        // A missing value parses to an empty object, so lookups by tool name simply find nothing.
        return QJsonDocument::fromJson(preferences.dataValue(ToolStyleKeeper::preferenceKey).value_or(""))
            .object();
    }
    QString colorOf(const CanvasDocument& document) const { return hexString(document.annotationColor()); }

    // The folder has to come before the preferences, whose initializer asks it for a path.
    QTemporaryDir folder{testScratchFolder() + QStringLiteral("/toolstyles-XXXXXX")};
    Preferences preferences{folder.filePath(QStringLiteral("tools.conf"))};
};

TEST_F(ToolStyleKeeperTest, EachToolStartsTheNextRunWithTheStyleItWasLastUsedWith) {
    {
        ProgramRun first(preferences);
        first.document.setTool(EditorTool::arrow);
        // A style change belongs to the tool in hand, so each tool is chosen before its color and
        // size are set.
        first.document.setAnnotationColor(QColor(255, 0, 0));
        first.document.setLineWidth(15);
        first.document.setTool(EditorTool::text);
        first.document.setAnnotationColor(QColor(0, 0, 255));
        first.document.setFontSize(80);
        // The run ends with the text tool in hand: its style as it stands is kept too.
    }
    ProgramRun next(preferences);
    // A run starts on the select tool whatever was in hand at the end of the last one, so the
    // styles below come back through the tool switches.
    EXPECT_EQ(next.document.tool(), EditorTool::select);
    next.document.setTool(EditorTool::arrow);
    EXPECT_EQ(colorOf(next.document), QStringLiteral("#FF0000"));
    EXPECT_EQ(next.document.lineWidth(), 15);
    next.document.setTool(EditorTool::text);
    EXPECT_EQ(colorOf(next.document), QStringLiteral("#0000FF"));
    EXPECT_EQ(next.document.fontSize(), 80);
    EXPECT_FALSE(stored().contains(QStringLiteral("select")));
}

TEST_F(ToolStyleKeeperTest, AToolSwitchIsWrittenAMomentLaterWithoutWaitingForTheEnd) {
    ProgramRun run(preferences);
    run.document.setTool(EditorTool::rectangle);
    run.document.setAnnotationColor(QColor(0, 255, 0));
    run.document.setTool(EditorTool::ellipse);
    // The run is still alive here, so the write cannot come from its end. The ellipse is the last
    // tool chosen; once its member appears, the write covers the rectangle's final color as well.
    ASSERT_EVENTUALLY(stored().contains(QStringLiteral("ellipse")));
    EXPECT_EQ(stored()[QStringLiteral("rectangle")].toObject()[QStringLiteral("color")],
              QStringLiteral("#00FF00"));
}

// Two copies of the program at once: each keeps the tools it used, neither undoes the other's.
TEST_F(ToolStyleKeeperTest, TwoCopiesAtOnceKeepTheToolsEachOfThemUsed) {
    Preferences otherCopysPreferences(preferences.filePath());
    {
        ProgramRun first(preferences);
        // Both keepers are built before either writes, so neither starts out knowing the other's
        // tool. Locals are destroyed in reverse order, which makes the first copy the last to
        // write.
        ProgramRun second(otherCopysPreferences);
        first.document.setTool(EditorTool::arrow);
        first.document.setAnnotationColor(QColor(255, 0, 0));
        first.document.setTool(EditorTool::select);
        first.keeper.write();
        second.document.setTool(EditorTool::text);
        second.document.setAnnotationColor(QColor(0, 0, 255));
        second.document.setTool(EditorTool::select);
        second.keeper.write();
        // The first copy ends later; the text tool's style it never used stays the second's.
    }
    ProgramRun next(preferences);
    next.document.setTool(EditorTool::arrow);
    EXPECT_EQ(colorOf(next.document), QStringLiteral("#FF0000"));
    next.document.setTool(EditorTool::text);
    EXPECT_EQ(colorOf(next.document), QStringLiteral("#0000FF"));
}

TEST_F(ToolStyleKeeperTest, StoredMembersThisBuildCannotReadAreKeptUntilTheirToolHasAStyle) {
    // Taken from a fresh document so that the snapshot is complete and can be read; the
    // recognizable color then shows where it ends up.
    StyleSnapshot drawn = StyleSnapshot::fromDocument(CanvasDocument());
    drawn.color = QStringLiteral("#ABCDEF");
    // Four members: a tool name that is not known, an arrow style with only a color, a complete
    // draw style, and a complete style under select, which is left out of the memory even though
    // it could be read.
    const QByteArray stored = R"({"laser":{"beam":3},"arrow":{"color":"#FF0000"},"draw":)" +
                              *drawn.toJson().text() + R"(,"select":)" + *drawn.toJson().text() + "}";
    preferences.setValue(ToolStyleKeeper::preferenceKey, stored);
    {
        ProgramRun run(preferences);
        EXPECT_FALSE(run.document.toolStyleMemory().snapshots.contains(EditorTool::arrow));
        EXPECT_FALSE(run.document.toolStyleMemory().snapshots.contains(EditorTool::select));
        run.document.setTool(EditorTool::draw);
        EXPECT_EQ(colorOf(run.document), QStringLiteral("#ABCDEF"));
        run.keeper.write();
        const QJsonObject laser{{"beam", 3}};
        const QJsonObject damagedArrow{{"color", "#FF0000"}};
        // The local byte array hides the fixture's method of the same name, hence the explicit
        // this.
        EXPECT_EQ(this->stored()[QStringLiteral("laser")], laser);
        EXPECT_EQ(this->stored()[QStringLiteral("arrow")], damagedArrow);
        run.document.setTool(EditorTool::arrow);
    }
    // The arrow has a style of its own now; what stood under its name before is gone.
    EXPECT_TRUE(StyleSnapshot::fromJson(this->stored()[QStringLiteral("arrow")].toObject()));
    EXPECT_TRUE(this->stored().contains(QStringLiteral("laser")));
}

} // namespace
