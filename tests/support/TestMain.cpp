#include "support/SessionBus.h"
#include "support/TestApplication.h"
#include "support/XvfbServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

void isolateUserFolders() {
    const QString root = testScratchFolder();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR", "HOME"}) {
        const QString folder = root + QLatin1Char('/') + QString::fromLatin1(name).toLower();
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setenv(name, folder.toLocal8Bit().constData(), 1);
    }
}

// A test run from a terminal of a desktop session must not reach that desktop: no window on its
// display, nothing to its session bus or session manager, nothing a running Vistrola would take
// over, and no look of its own (the desktop's theme would change what the tests draw).
void leaveTheDesktopSession() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SESSION_MANAGER", "XDG_CURRENT_DESKTOP",
                             "XDG_SESSION_DESKTOP", "XDG_SESSION_TYPE", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID", "QT_QPA_PLATFORMTHEME"}) {
        unsetenv(name);
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", noSessionBusAddress().toLocal8Bit().constData(), 1);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery only lists the tests: no Xvfb, no application. InitGoogleTest has taken the
    // flag out of argv by now, so it is read back from gtest itself.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    isolateUserFolders();
    leaveTheDesktopSession();
    setenv("OMP_THREAD_LIMIT", "1", 1);
#ifdef VISTROLA_TEST_NEEDS_DISPLAY
    XvfbServer xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(xvfb.errorText()));
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
#else
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
