#include "Platform/Preferences.h"
#include "Settings/ShortcutBindings.h"
#include "Settings/ShortcutReference.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

class ShortcutReferenceTest : public ::testing::Test {
protected:
    ShortcutReferenceTest() {
        static int count = 0;
        preferences = std::make_unique<Preferences>(testScratchFolder() +
                                                    QStringLiteral("/reference-%1.conf").arg(++count));
    }

    ShortcutBindings bindings() const { return ShortcutBindings(*preferences); }

    void removeKey(ShortcutAction action) {
        preferences->setValue(ShortcutBindings::preferenceKey(shortcutName(action).name), false);
    }

    QStringList titles(const QList<ShortcutSection>& sections) const {
        QStringList list;
        for (const ShortcutSection& section : sections) {
            list.append(section.title);
        }
        return list;
    }

    std::unique_ptr<Preferences> preferences;
};

} // namespace

TEST_F(ShortcutReferenceTest, TheSheetHasEightSectionsOfCommandsThenFixedRows) {
    const QList<ShortcutSection> sections = ShortcutSection::all(bindings());
    const struct {
        const char* title;
        const char* symbol;
        int rows;
    } expected[] = {
        {"Capture", "camera.viewfinder", 4},
        {"Tools", "wrench.and.screwdriver", 14},
        {"File", "doc", 10},
        {"Editing", "square.and.pencil", 8},
        {"Selecting & arranging", "square.3.layers.3d", 9},
        {"Moving & rotating", "arrow.up.and.down.and.arrow.left.and.right", 5},
        {"View", "magnifyingglass", 9},
        {"Trackpad & mouse", "hand.point.up.left", 6},
    };
    ASSERT_EQ(sections.size(), qsizetype(std::size(expected)));
    int total = 0;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const ShortcutSection& section = sections[i];
        EXPECT_EQ(section.title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(section.symbol, QString::fromUtf8(expected[i].symbol));
        ASSERT_EQ(section.items.size(), expected[i].rows) << expected[i].title;
        const ShortcutGroup group = allShortcutGroups()[i];
        const QList<ShortcutAction> commands = actions(group);
        for (qsizetype row = 0; row < section.items.size(); ++row) {
            const ShortcutItem& item = section.items[row];
            if (row < commands.size()) {
                EXPECT_EQ(item.action, commands[row]);
                EXPECT_EQ(item.keys, QStringList{bindings().keyText(commands[row])});
                EXPECT_EQ(item.title, title(commands[row]));
                EXPECT_EQ(item.detail, detail(commands[row]));
                EXPECT_EQ(item.id(), rawValue(commands[row]));
            } else {
                EXPECT_EQ(item.action, std::nullopt);
                EXPECT_EQ(item, ShortcutSection::fixedRows(group)[row - commands.size()]);
            }
        }
        total += int(section.items.size());
    }
    EXPECT_EQ(total, 65);
    EXPECT_EQ(sections[0].items[0].keys, QStringList{QStringLiteral("Ctrl+Alt+Shift+4")});
}

TEST_F(ShortcutReferenceTest, FixedRowsAreIdentifiedByKeysAndTitle) {
    const QList<ShortcutItem> editing = ShortcutSection::fixedRows(ShortcutGroup::editing);
    EXPECT_EQ(editing[0].id(), QStringLiteral("Ctrl+ZUndo"));
    EXPECT_EQ(editing[2].id(), QStringLiteral("Ctrl+X|Ctrl+CCut or copy the selection"));
    EXPECT_EQ(ShortcutSection::fixedRows(ShortcutGroup::pointer)[0].keys,
              (QStringList{QStringLiteral("Pinch"), QStringLiteral("Ctrl+scroll")}));
}

TEST_F(ShortcutReferenceTest, ARemovedKeyShowsADashAndKeepsItsRow) {
    removeKey(ShortcutAction::captureArea);
    const ShortcutItem row = ShortcutSection::all(bindings())[0].items[0];
    EXPECT_EQ(row.keys, QStringList{QStringLiteral("\u2014")});
    EXPECT_EQ(row.id(), QStringLiteral("captureArea"));

    // The dash alone finds that row and every row whose text has one.
    const QList<ShortcutSection> dashed = ShortcutSection::filtered(QStringLiteral("\u2014"), bindings());
    ASSERT_FALSE(dashed.isEmpty());
    EXPECT_EQ(dashed[0].items[0].id(), QStringLiteral("captureArea"));
    QStringList found;
    for (const ShortcutSection& section : dashed) {
        for (const ShortcutItem& item : section.items) {
            found.append(item.id());
        }
    }
    EXPECT_TRUE(found.contains(QStringLiteral("toolCounter"))) << "its detail has a dash";
    EXPECT_FALSE(found.contains(QStringLiteral("captureWindow")));
}

TEST_F(ShortcutReferenceTest, Filtering) {
    const QList<ShortcutSection> all = ShortcutSection::all(bindings());
    for (const QString& blank : {QString(), QStringLiteral("   "), QStringLiteral("\t")}) {
        EXPECT_EQ(ShortcutSection::filtered(blank, bindings()), all);
    }

    const QList<ShortcutSection> rotate =
        ShortcutSection::filtered(QStringLiteral("  ROTATE \t"), bindings());
    ASSERT_EQ(titles(rotate), QStringList{QStringLiteral("Moving & rotating")});
    QStringList rows;
    for (const ShortcutItem& item : rotate[0].items) {
        rows.append(item.title);
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Rotate by 1°"), QStringLiteral("Rotate by 15°"),
                                 QStringLiteral("Snap rotation to 15°")}));

    // Section titles are not searched; a line break is searched as typed.
    EXPECT_TRUE(ShortcutSection::filtered(QStringLiteral("trackpad"), bindings()).isEmpty());
    EXPECT_TRUE(ShortcutSection::filtered(QStringLiteral("rotate\n"), bindings()).isEmpty());

    // Keys are found as written.
    const QList<ShortcutSection> cut = ShortcutSection::filtered(QStringLiteral("ctrl+x"), bindings());
    ASSERT_EQ(titles(cut), QStringList{QStringLiteral("Editing")});
    EXPECT_EQ(cut[0].items.size(), 1);
    EXPECT_EQ(cut[0].items[0].title, QStringLiteral("Cut or copy the selection"));

    // A row without detail: title, two spaces, the key.
    const QList<ShortcutSection> selectAll =
        ShortcutSection::filtered(QStringLiteral("select all  ctrl+a"), bindings());
    ASSERT_EQ(titles(selectAll), QStringList{QStringLiteral("Selecting & arranging")});
    EXPECT_EQ(selectAll[0].items[0].title, QStringLiteral("Select all"));
}

TEST_F(ShortcutReferenceTest, WelcomeEssentialsFollowTheBindings) {
    QList<ShortcutItem> essentials = ShortcutItem::welcomeEssentials(bindings());
    ASSERT_EQ(essentials.size(), 3);
    EXPECT_EQ(essentials[0].keys,
              (QStringList{QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("T")}));
    EXPECT_EQ(essentials[0].title, QStringLiteral("Pick a tool"));
    EXPECT_EQ(essentials[0].action, std::nullopt);
    EXPECT_EQ(essentials[0].detail, std::nullopt);
    EXPECT_EQ(essentials[1].keys, QStringList{QStringLiteral("Ctrl+0")});
    EXPECT_EQ(essentials[1].action, ShortcutAction::zoomToFit);
    EXPECT_EQ(essentials[2].keys, QStringList{QStringLiteral("Ctrl+Shift+E")});
    EXPECT_EQ(essentials[2].title, QStringLiteral("Export PNG"));
    EXPECT_EQ(essentials[2].detail, detail(ShortcutAction::exportPNG));

    removeKey(ShortcutAction::toolArrow);
    essentials = ShortcutItem::welcomeEssentials(bindings());
    EXPECT_EQ(essentials[0].keys,
              (QStringList{QStringLiteral("V"), QStringLiteral("\u2014"), QStringLiteral("T")}));
}
