#include "Settings/ShortcutCatalogue.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The default keys as a Linux user reads them on a US layout.
const struct {
    ShortcutAction action;
    const char* name;
    const char* defaultKey;
    ShortcutGroup group;
} catalogue[] = {
    {ShortcutAction::captureArea, "vistrola.capture.area", "Ctrl+Alt+Shift+4", ShortcutGroup::capture},
    {ShortcutAction::captureWindow, "vistrola.capture.window", "Ctrl+Alt+Shift+W", ShortcutGroup::capture},
    {ShortcutAction::captureScreen, "vistrola.capture.screen", "Ctrl+Alt+Shift+3", ShortcutGroup::capture},
    {ShortcutAction::toolSelect, "vistrola.tool.select", "V", ShortcutGroup::tools},
    {ShortcutAction::toolArrow, "vistrola.tool.arrow", "A", ShortcutGroup::tools},
    {ShortcutAction::toolLine, "vistrola.tool.line", "L", ShortcutGroup::tools},
    {ShortcutAction::toolRectangle, "vistrola.tool.rectangle", "R", ShortcutGroup::tools},
    {ShortcutAction::toolEllipse, "vistrola.tool.ellipse", "E", ShortcutGroup::tools},
    {ShortcutAction::toolDraw, "vistrola.tool.draw", "D", ShortcutGroup::tools},
    {ShortcutAction::toolHighlight, "vistrola.tool.highlight", "M", ShortcutGroup::tools},
    {ShortcutAction::toolText, "vistrola.tool.text", "T", ShortcutGroup::tools},
    {ShortcutAction::toolCounter, "vistrola.tool.counter", "C", ShortcutGroup::tools},
    {ShortcutAction::toolBlur, "vistrola.tool.blur", "P", ShortcutGroup::tools},
    {ShortcutAction::toolEmoji, "vistrola.tool.emoji", "O", ShortcutGroup::tools},
    {ShortcutAction::toolMagnifier, "vistrola.tool.magnifier", "Z", ShortcutGroup::tools},
    {ShortcutAction::cropImage, "vistrola.tool.crop", "K", ShortcutGroup::tools},
    {ShortcutAction::newCanvas, "vistrola.file.new", "Ctrl+N", ShortcutGroup::file},
    {ShortcutAction::openDocument, "vistrola.file.open", "Ctrl+O", ShortcutGroup::file},
    {ShortcutAction::saveDocument, "vistrola.file.save", "Ctrl+S", ShortcutGroup::file},
    {ShortcutAction::saveDocumentAs, "vistrola.file.saveAs", "Ctrl+Shift+S", ShortcutGroup::file},
    {ShortcutAction::importImages, "vistrola.file.import", "Ctrl+I", ShortcutGroup::file},
    {ShortcutAction::exportPNG, "vistrola.file.export", "Ctrl+Shift+E", ShortcutGroup::file},
    {ShortcutAction::quickExport, "vistrola.file.quickExport", "Ctrl+Alt+S", ShortcutGroup::file},
    {ShortcutAction::copyCanvas, "vistrola.file.copyCanvas", "Ctrl+Shift+C", ShortcutGroup::file},
    {ShortcutAction::copyMarkdown, "vistrola.file.copyMarkdown", "Ctrl+Alt+Shift+C", ShortcutGroup::file},
    {ShortcutAction::duplicate, "vistrola.edit.duplicate", "Ctrl+D", ShortcutGroup::editing},
    {ShortcutAction::toggleLock, "vistrola.edit.lock", "Ctrl+L", ShortcutGroup::editing},
    {ShortcutAction::bringForward, "vistrola.arrange.forward", "Ctrl+]", ShortcutGroup::arranging},
    {ShortcutAction::sendBackward, "vistrola.arrange.backward", "Ctrl+[", ShortcutGroup::arranging},
    {ShortcutAction::bringToFront, "vistrola.arrange.front", "Ctrl+Shift+]", ShortcutGroup::arranging},
    {ShortcutAction::sendToBack, "vistrola.arrange.back", "Ctrl+Shift+[", ShortcutGroup::arranging},
    {ShortcutAction::tidyUp, "vistrola.arrange.tidy", "Ctrl+Shift+T", ShortcutGroup::arranging},
    {ShortcutAction::rebalance, "vistrola.arrange.rebalance", "Ctrl+Shift+R", ShortcutGroup::arranging},
    {ShortcutAction::zoomToFit, "vistrola.view.fit", "Ctrl+0", ShortcutGroup::view},
    {ShortcutAction::actualSize, "vistrola.view.actual", "Ctrl+1", ShortcutGroup::view},
    {ShortcutAction::zoomIn, "vistrola.view.zoomIn", "Ctrl+=", ShortcutGroup::view},
    {ShortcutAction::zoomOut, "vistrola.view.zoomOut", "Ctrl+-", ShortcutGroup::view},
    {ShortcutAction::toggleInspector, "vistrola.view.inspector", "Ctrl+Alt+I", ShortcutGroup::view},
    {ShortcutAction::showBackground, "vistrola.view.background", "B", ShortcutGroup::view},
    {ShortcutAction::canvasSize, "vistrola.view.canvasSize", "Ctrl+Alt+R", ShortcutGroup::view},
    {ShortcutAction::showShortcuts, "vistrola.help.shortcuts", "Ctrl+/", ShortcutGroup::view},
};

} // namespace

TEST(ShortcutCatalogue, FortyOneCommandsWithTheirNamesDefaultKeysAndGroupsInDeclarationOrder) {
    ASSERT_EQ(std::size(catalogue), size_t(shortcutActionCount));
    QSet<QString> names;
    QSet<KeyShortcut> defaults;
    for (int i = 0; i < shortcutActionCount; ++i) {
        const auto& row = catalogue[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(allShortcutActions()[i], row.action);
        EXPECT_EQ(shortcutName(row.action).name, QString::fromLatin1(row.name));
        ASSERT_TRUE(shortcutName(row.action).defaultKey.has_value());
        EXPECT_EQ(displayText(*shortcutName(row.action).defaultKey), QString::fromUtf8(row.defaultKey));
        EXPECT_EQ(group(row.action), row.group);
        EXPECT_FALSE(title(row.action).isEmpty());
        names.insert(shortcutName(row.action).name);
        defaults.insert(*shortcutName(row.action).defaultKey);
    }
    EXPECT_EQ(names.size(), shortcutActionCount);
    EXPECT_EQ(defaults.size(), shortcutActionCount) << "two commands share a default key";
}

TEST(ShortcutCatalogue, RawValuesAreExactCaseNames) {
    for (const ShortcutAction action : allShortcutActions()) {
        EXPECT_EQ(shortcutActionFromRawValue(rawValue(action)), action);
    }
    EXPECT_EQ(rawValue(ShortcutAction::exportPNG), QStringLiteral("exportPNG"));
    EXPECT_EQ(shortcutActionFromRawValue(QStringLiteral("toolhighlight")), std::nullopt);
    EXPECT_EQ(shortcutActionFromRawValue(QStringLiteral("")), std::nullopt);
    for (const ShortcutGroup group : allShortcutGroups()) {
        EXPECT_EQ(shortcutGroupFromRawValue(rawValue(group)), group);
    }
    EXPECT_EQ(shortcutGroupFromRawValue(QStringLiteral("Capture")), std::nullopt);
    EXPECT_EQ(shortcutGroupFromRawValue(QStringLiteral("help")), std::nullopt);
}

TEST(ShortcutCatalogue, GroupsListTheirCommandsAndOnlyCaptureIsGlobal) {
    const struct {
        ShortcutGroup group;
        const char* title;
        int commands;
        bool global;
    } groups[] = {
        {ShortcutGroup::capture, "Capture", 3, true},
        {ShortcutGroup::tools, "Tools", 13, false},
        {ShortcutGroup::file, "File", 9, false},
        {ShortcutGroup::editing, "Editing", 2, false},
        {ShortcutGroup::arranging, "Selecting & arranging", 6, false},
        {ShortcutGroup::moving, "Moving & rotating", 0, false},
        {ShortcutGroup::view, "View", 8, false},
        {ShortcutGroup::pointer, "Trackpad & mouse", 0, false},
    };
    int total = 0;
    for (int i = 0; i < shortcutGroupCount; ++i) {
        const auto& row = groups[i];
        EXPECT_EQ(allShortcutGroups()[i], row.group);
        EXPECT_EQ(title(row.group), QString::fromUtf8(row.title));
        EXPECT_EQ(actions(row.group).size(), row.commands) << row.title;
        EXPECT_EQ(isGlobal(row.group), row.global) << row.title;
        for (const ShortcutAction action : actions(row.group)) {
            EXPECT_EQ(group(action), row.group);
        }
        total += row.commands;
    }
    EXPECT_EQ(total, shortcutActionCount);
    EXPECT_EQ(actions(ShortcutGroup::view).last(), ShortcutAction::showShortcuts);
    ASSERT_EQ(globalShortcutNames().size(), 3);
    EXPECT_EQ(globalShortcutNames()[0].name, QStringLiteral("vistrola.capture.area"));
    EXPECT_EQ(globalShortcutNames()[1].name, QStringLiteral("vistrola.capture.window"));
    EXPECT_EQ(globalShortcutNames()[2].name, QStringLiteral("vistrola.capture.screen"));
}

TEST(ShortcutCatalogue, ToolCommandsArmTheirToolsAndTakeTitleAndDetailFromIt) {
    const struct {
        ShortcutAction action;
        const char* tool;
        const char* title;
        const char* detail;
    } tools[] = {
        {ShortcutAction::toolSelect, "select", "Select", "Click an object, drag to move, Shift-click to add"},
        {ShortcutAction::toolArrow, "arrow", "Arrow", "Drag on the canvas"},
        {ShortcutAction::toolLine, "line", "Line", "Drag on the canvas"},
        {ShortcutAction::toolRectangle, "rectangle", "Rectangle", "Drag on the canvas"},
        {ShortcutAction::toolEllipse, "ellipse", "Ellipse", "Drag on the canvas"},
        {ShortcutAction::toolDraw, "draw", "Draw", "Drag to draw a freehand stroke"},
        {ShortcutAction::toolHighlight, "highlight", "Highlight",
         "Drag horizontally over what you want highlighted"},
        {ShortcutAction::toolText, "text", "Text", "Click where the note goes, then type"},
        {ShortcutAction::toolCounter, "counter", "Step",
         "Click to drop step markers — keep clicking to chain them"},
        {ShortcutAction::toolBlur, "blur", "Blur", "Drag on the canvas"},
        {ShortcutAction::toolEmoji, "emoji", "Emoji",
         "Click to stamp the emoji — keep clicking to chain them"},
        {ShortcutAction::toolMagnifier, "magnifier", "Magnifier",
         "Drag over the detail on a screenshot to blow it up"},
    };
    for (const auto& row : tools) {
        EXPECT_EQ(toolRawValue(row.action), QString::fromLatin1(row.tool));
        EXPECT_EQ(title(row.action), QString::fromUtf8(row.title));
        EXPECT_EQ(detail(row.action), QString::fromUtf8(row.detail));
        EXPECT_TRUE(isBareKey(row.action));
    }
    EXPECT_EQ(toolRawValue(ShortcutAction::cropImage), std::nullopt);
    EXPECT_TRUE(isBareKey(ShortcutAction::cropImage));
    EXPECT_EQ(displayText(*shortcutName(ShortcutAction::cropImage).defaultKey), QStringLiteral("K"));
    EXPECT_TRUE(isBareKey(ShortcutAction::showBackground));
    int bare = 0;
    for (const ShortcutAction action : allShortcutActions()) {
        bare += isBareKey(action) ? 1 : 0;
        if (isBareKey(action)) {
            EXPECT_EQ(shortcutName(action).defaultKey->modifiers, Qt::NoModifier)
                << rawValue(action).toStdString();
        }
    }
    EXPECT_EQ(bare, 14);
}

TEST(ShortcutCatalogue, FixedTitlesAndDetails) {
    EXPECT_EQ(title(ShortcutAction::captureArea), QStringLiteral("Capture area"));
    EXPECT_EQ(detail(ShortcutAction::captureScreen),
              QStringLiteral("Grabs the whole display, onto a canvas of its own."));
    EXPECT_EQ(title(ShortcutAction::showShortcuts), QStringLiteral("This shortcut sheet"));
    EXPECT_EQ(detail(ShortcutAction::showShortcuts), std::nullopt);
    EXPECT_EQ(shortcutName(ShortcutAction::showShortcuts).name, QStringLiteral("vistrola.help.shortcuts"));
    EXPECT_EQ(detail(ShortcutAction::duplicate), std::nullopt);
    EXPECT_EQ(title(ShortcutAction::quickExport), QStringLiteral("Quick Export"));
    EXPECT_EQ(detail(ShortcutAction::toggleLock),
              QStringLiteral("A locked object stops taking clicks and drags."));
    int withDetail = 0;
    for (const ShortcutAction action : allShortcutActions()) {
        withDetail += detail(action) ? 1 : 0;
    }
    // Eleven commands have no detail.
    EXPECT_EQ(withDetail, shortcutActionCount - 11);
}
