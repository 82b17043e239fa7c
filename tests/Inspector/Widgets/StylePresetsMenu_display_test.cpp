/*
 * Runs the preset menu on a real display, with xdotool sending mouse and key input through the
 * window system instead of calling the widgets. A helper turns widget or menu geometry into global
 * screen points, and xdotool clicks there while this process goes on handling events. Because
 * input arrives asynchronously, the tests wait for each visible result before the next step.
 * Preferences and the preset store live in a temporary folder, so presets start out empty.
 */
#include "Document/DocumentFixture.h"
#include "Inspector/StylePresetStore.h"
#include "Inspector/Widgets/PresetNamingPopover.h"
#include "Inspector/Widgets/StylePresetsMenu.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Runs xdotool while this process keeps handling its events, as the person's clicks arrive.
void runXdotool(const QStringList& arguments) {
    // Waiting in slices of 5 ms and handling events in between keeps the widgets responsive; one
    // long wait would leave the menus frozen while the input comes in. After 30 seconds the loop
    // gives up and the first assertion fails. These assertions only leave this helper, so the
    // calling test continues.
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    const QDeadlineTimer giveUp(30000);
    while (process.state() != QProcess::NotRunning && !giveUp.hasExpired()) {
        process.waitForFinished(5);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(process.state(), QProcess::NotRunning) << "xdotool did not end";
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QCoreApplication::processEvents();
}

void clickAt(QPoint global) {
    // Takes screen coordinates, not widget ones; button 1 is the left button.
    runXdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

void clickWidget(const QWidget& widget) {
    clickAt(widget.mapToGlobal(widget.rect().center()));
}

// Clicks the item with this text, counting matches from 0. A preset's name stands under both Apply
// and Delete, so 0 applies it and 1 deletes it. The count goes down only on a text match: with 1,
// the first match sees 1 and lowers it to 0, and the second match sees 0 and is clicked.
void clickMenuItem(const QMenu& menu, const QString& text, int occurrence = 0) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text && occurrence-- == 0) {
            clickAt(menu.mapToGlobal(menu.actionGeometry(action).center()));
            return;
        }
    }
    FAIL() << "no item " << text.toStdString();
}

// The host widget owns the layout and the button, so the raw button pointer is valid only while
// the host lives.
class StylePresetsMenuOnScreen : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("screen.conf")));
        store = std::make_unique<StylePresetStore>(*preferences);
        host = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(host.get());
        button = new StylePresetsMenu(*document, *store, host.get());
        row->addWidget(button);
        host->resize(240, 60);
        host->show();
        // Clicks need a window that is really on the screen, since their positions come from
        // mapToGlobal.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get(), stateBoundMs));
    }
    void TearDown() override {
        // Destroys the button along with its host while the document and the store it refers to
        // still exist.
        host.reset();
        DocumentTest::TearDown();
    }
    void openMenu() {
        clickWidget(*button);
        // The menu must be open before its item positions are used, so this waits and does not
        // check just once.
        ASSERT_EVENTUALLY(button->presetMenu().isVisible());
    }

    QTemporaryDir folder{testScratchFolder() + QStringLiteral("/screen-XXXXXX")};
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<StylePresetStore> store;
    std::unique_ptr<QWidget> host;
    StylePresetsMenu* button = nullptr;
};

TEST_F(StylePresetsMenuOnScreen, APersonSavesAppliesAndDeletesPresetsWithTheMouseAndKeys) {
    // Saves a preset at width 18 and then moves to 3, so that reading 18 after the click can only
    // come from applying it.
    document->setLineWidth(18);
    store->save(QStringLiteral("Thick"), StyleSnapshot::fromDocument(*document));
    document->setLineWidth(3);

    openMenu();
    clickMenuItem(button->presetMenu(), QStringLiteral("Thick"));
    ASSERT_EVENTUALLY_EQ(document->lineWidth(), 18.0);
    EXPECT_FALSE(button->presetMenu().isVisible());
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Apply Preset"));

    document->setLineWidth(9);
    openMenu();
    clickMenuItem(button->presetMenu(), QStringLiteral("Save Current Style\u2026"));
    ASSERT_EVENTUALLY(button->isNaming());
    // The typed keys go to whichever widget has focus, so typing must wait until the name field
    // has it.
    ASSERT_EVENTUALLY(button->namingPopover().nameField().hasFocus());
    // Its arrow points up at the middle of the button's bottom edge.
    const PresetNamingPopover& naming = button->namingPopover();
    // The arrow tip is relative to the pop-up, so its top left corner is added to get a screen
    // position.
    const QPointF tip = naming.arrowTip() + naming.geometry().topLeft();
    const QRect presets(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_TRUE(naming.pointsUp());
    EXPECT_NEAR(tip.x(), presets.center().x(), 1);
    // QRect::bottom() is top + height - 1, so one is added to reach the real lower edge.
    EXPECT_NEAR(tip.y(), presets.bottom() + 1, 1);
    runXdotool({"type", "--delay", "20", "Thin line"});
    ASSERT_EVENTUALLY_EQ(button->namingPopover().nameField().text(), QStringLiteral("Thin line"));
    runXdotool({"key", "Return"});
    ASSERT_EVENTUALLY_EQ(store->presets().size(), 2);
    EXPECT_FALSE(button->isNaming());
    // Width 9 was set after the first preset was applied, so the new preset must hold the current
    // style, not the 18 of the older one.
    EXPECT_EQ(store->presets().last().snapshot.lineWidth, 9);

    openMenu();
    // The second match is the entry under Delete; the first would apply the preset.
    clickMenuItem(button->presetMenu(), QStringLiteral("Thick"), 1);
    ASSERT_EVENTUALLY_EQ(store->presets().size(), 1);
    EXPECT_EQ(store->presets().first().name, QStringLiteral("Thin line"));
}

TEST_F(StylePresetsMenuOnScreen, EscapeAndACancelCloseTheNamingPopUpWithoutSaving) {
    openMenu();
    clickMenuItem(button->presetMenu(), QStringLiteral("Save Current Style\u2026"));
    ASSERT_EVENTUALLY(button->namingPopover().nameField().hasFocus());
    runXdotool({"type", "Draft"});
    // Escape drops the typed draft. The later cancel takes the same path to an empty store, which
    // is checked once at the end.
    runXdotool({"key", "Escape"});
    ASSERT_EVENTUALLY(!button->isNaming());

    openMenu();
    clickMenuItem(button->presetMenu(), QStringLiteral("Save Current Style\u2026"));
    ASSERT_EVENTUALLY(button->isNaming());
    clickWidget(button->namingPopover().cancelButton());
    ASSERT_EVENTUALLY(!button->isNaming());
    EXPECT_TRUE(store->presets().isEmpty());
}

} // namespace
