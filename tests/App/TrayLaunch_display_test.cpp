/*
 * Starts the real program on the test's display, with or without a tray beside it, and checks when
 * the editor shows, goes away and comes back. The program is a separate process, so a preference
 * has to be stored and synced before it starts. A TrayHost is likewise built before the program,
 * so that the tray is already there at launch. A second start is expected to exit with 0 while the
 * first program shows its editor.
 */
#include "Platform/Preferences.h"
#include "support/GrabProbe.h"
#include "support/ProgramUnderTest.h"
#include "support/SessionBus.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QString hideDockIconKey = QStringLiteral("vistrola.menuBar.hideDockIcon");

// A desktop's XEmbed tray on the test's display, for as long as this object lives.
class TrayHost {
public:
    TrayHost() {
        m_process.start(QStringLiteral("trayer"),
                        {"--edge", "top", "--align", "right", "--widthtype", "request"});
        m_process.waitForStarted(10000);
        // The tray is there once it owns the system tray selection of the screen.
        becomesTrueWithin([this] {
            // A trayer that could not start or has died ends the wait too, rather than using up
            // the whole time limit.
            return selectionIsOwned("_NET_SYSTEM_TRAY_S0") || m_process.state() != QProcess::Running;
        });
    }
    ~TrayHost() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

// Whether the editor leaves the screen; the bound only ends a test that would fail anyway.
bool editorGoesAway(ProgramUnderTest& program) {
    // Each look for the window lasts at most 100 ms, and the wait ends at the first look that
    // finds none.
    return becomesTrueWithin(
        [&] { return program.waitForWindow(QStringLiteral("vistrola.editor"), 100).isEmpty(); });
}

class TrayLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here keeps the test body from running, so no program starts without
        // the private bus.
        ASSERT_FALSE(m_bus.address().isEmpty());
        Preferences::shared().setValue(hideDockIconKey, true);
        Preferences::shared().sync();
    }
    void TearDown() override {
        Preferences::shared().remove(hideDockIconKey);
        Preferences::shared().sync();
    }

    PrivateSessionBus m_bus;
};

} // namespace

TEST_F(TrayLaunchTest, StartsInTheTrayWithoutAWindowAndAnotherStartBringsTheEditor) {
    TrayHost tray;
    ProgramUnderTest program;
    ASSERT_TRUE(program.start());
    // This takes the full 5 seconds when all is well, since an empty answer means that no window
    // came up in that time.
    EXPECT_TRUE(program.waitForWindow(QStringLiteral("vistrola.editor"), 5000).isEmpty())
        << "the editor showed although the tray is there";
    // A program that crashed would show no window either, so the check above needs this one beside
    // it.
    ASSERT_EQ(program.process().state(), QProcess::Running);

    ProgramUnderTest again;
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.waitForExit(), 0);
    EXPECT_FALSE(program.waitForWindow(QStringLiteral("vistrola.editor")).isEmpty());
}

TEST_F(TrayLaunchTest, WithoutATrayTheEditorShowsAnywayAndClosingItEndsTheProgram) {
    ProgramUnderTest program;
    ASSERT_TRUE(program.start());
    const QString editor = program.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(editor.isEmpty());
    program.pressKeys(editor, QStringLiteral("ctrl+w"));
    // The hide preference is still set here, yet without a tray the program ends along with its
    // window.
    EXPECT_EQ(program.waitForExit(), 0);
}

TEST_F(TrayLaunchTest, ClosingTheEditorWhileTheTrayShowsPutsItAwayAndAnotherStartBringsItBack) {
    // The editor shows at start; the tray item shows beside it.
    Preferences::shared().remove(hideDockIconKey);
    Preferences::shared().sync();
    TrayHost tray;
    ProgramUnderTest program;
    ASSERT_TRUE(program.start());
    const QString editor = program.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(editor.isEmpty());

    program.pressKeys(editor, QStringLiteral("ctrl+w"));
    EXPECT_TRUE(editorGoesAway(program)) << "Close left the editor on screen";
    // No value means that the program was still running after two seconds.
    EXPECT_FALSE(program.waitForExit(2000).has_value())
        << "closing the editor ended the program although the tray shows";

    ProgramUnderTest again;
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.waitForExit(), 0);
    EXPECT_FALSE(program.waitForWindow(QStringLiteral("vistrola.editor")).isEmpty());
}
