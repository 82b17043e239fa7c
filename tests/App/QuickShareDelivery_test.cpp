/*
 * Checks what happens when a button on the quick-share card is pressed. QuickShareDelivery joins
 * the panel to the capture flow: a picture given to show appears on the card, and copy, save or
 * edit sends it to the clipboard, the export folder or the editor's document and closes the card.
 * Clock, clipboard and desktop are fakes, so the results can be read straight after each press.
 */
#include "App/QuickShareDelivery.h"
#include "Capture/CaptureFakes.h"
#include "Capture/CaptureFlow.h"
#include "Capture/RecentCaptures.h"
#include "Capture/ToastHUD.h"
#include "Capture/Widgets/QuickSharePanel.h"
#include "Document/Document/CanvasDocument.h"
#include "Platform/FakeClipboard.h"
#include "Platform/Preferences.h"
#include "support/FakeViewTimers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A capture on the quick-share card, with the card's buttons pressed as a person would: each one
// delivers through the capture flow and says so in the toast.
class QuickShareDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        Preferences::shared().clear();
        // A custom folder, a fixed base name and no timestamp make the saved file predictable:
        // "Shot.png" in the temporary folder.
        Preferences::shared().setValue(QStringLiteral("vistrola.export.folder"), QStringLiteral("custom"));
        Preferences::shared().setValue(QStringLiteral("vistrola.export.customFolder"), work.path());
        Preferences::shared().setValue(QStringLiteral("vistrola.export.baseName"), QStringLiteral("Shot"));
        Preferences::shared().setValue(QStringLiteral("vistrola.export.timestamp"), false);
        flow.setDocument(&document);
        flow.setDesktop(&desktop);
        picture.fill(QColor(200, 80, 40));
        delivery->show(picture);
        ASSERT_TRUE(panel.isShown());
    }
    // Preferences are shared by the whole process, so the export settings would otherwise carry
    // over into later tests.
    void TearDown() override { Preferences::shared().clear(); }

    QTemporaryDir work;
    // The clock, clipboard, toast and recent captures come before the flow and the panel because
    // the initialisers below take them by address or call into them.
    FakeClock clock;
    FakeClipboard clipboard;
    ToastHUD toast{clock.factory()};
    RecentCaptures recents{work.filePath(QStringLiteral("recent"))};
    CaptureFlow flow{CaptureFlow::Services{nullptr, &clipboard, &toast,
                                           [this]() -> RecentCaptures& { return recents; }, clock.factory(),
                                           [] { return QDateTime::currentDateTime(); }}};
    QuickSharePanel panel{QuickSharePanel::Services{clock.factory(), [this] { return clock.now() / 1000.0; },
                                                    [] { return false; },
                                                    [](const QImage&) { return std::nullopt; }}};
    // Held by pointer so that a test can end the delivery while the panel, flow and toast live on.
    std::unique_ptr<QuickShareDelivery> delivery = std::make_unique<QuickShareDelivery>(flow, panel, toast);
    CanvasDocument document;
    FakeCaptureDesktop desktop;
    QImage picture{320, 200, QImage::Format_RGB32};
};

TEST_F(QuickShareDeliveryTest, CopyPutsThePictureOnTheClipboardAndSaysSo) {
    panel.copy();
    EXPECT_EQ(clipboard.read().image, picture);
    EXPECT_EQ(toast.message().text, QStringLiteral("Copied to clipboard"));
    EXPECT_FALSE(panel.isShown());
}

TEST_F(QuickShareDeliveryTest, SaveWritesIntoTheExportFolderAndSaysWhere) {
    panel.save();
    const QString written = QDir(work.path()).filePath(QStringLiteral("Shot.png"));
    EXPECT_EQ(QImage(written).size(), picture.size());
    // Only the start and end of the text are compared, since the folder between them is a
    // temporary path that changes with each run.
    EXPECT_TRUE(toast.message().text.startsWith(QStringLiteral("Saved to ")));
    EXPECT_TRUE(toast.message().text.endsWith(QStringLiteral("/Shot.png")));
    EXPECT_EQ(toast.message().actionTitle, QStringLiteral("Reveal"));
    EXPECT_FALSE(panel.isShown());
}

TEST_F(QuickShareDeliveryTest, EditOpensThePictureOnAFreshCanvasInTheEditor) {
    panel.edit();
    // The fake desktop counts how often the editor was asked for, so a second request for one
    // press would fail here too.
    EXPECT_EQ(desktop.editorShown, 1);
    ASSERT_EQ(document.elements().size(), 1);
    EXPECT_FALSE(panel.isShown());
}

TEST_F(QuickShareDeliveryTest, WhenItGoesTheCardGoesAndItsButtonsDoNothingMore) {
    delivery.reset();
    EXPECT_FALSE(panel.isShown());
    // The card is shown again directly, without a delivery behind it. A press that still reached
    // the flow would leave a write on the clipboard, so zero writes proves the buttons were
    // disconnected.
    panel.show(picture);
    panel.copy();
    EXPECT_EQ(clipboard.writes(), 0);
}

} // namespace
