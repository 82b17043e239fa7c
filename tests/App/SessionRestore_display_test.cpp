#include "Document/File/CanvasFile.h"
#include "support/ProgramUnderTest.h"
#include "support/TestApplication.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString sessionPath() {
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Vistrola/Recovered Session.vistrola");
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

std::optional<CanvasFile> readSession() {
    QFile file(sessionPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return CanvasFile::fromJsonData(file.readAll());
}

TEST(SessionRestore, WorkLeftByAKilledProgramIsOfferedAndRestoredWhole) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/restore-XXXXXX"));
    QStringList pictures;
    for (const QColor color : {QColor(Qt::blue), QColor(Qt::red)}) {
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(color);
        pictures.append(folder.filePath(color.name().mid(1) + QStringLiteral(".png")));
        ASSERT_TRUE(picture.save(pictures.last()));
    }
    QFile::remove(sessionPath());

    // An edit, the autosave a moment later, then the process dies without any chance to save.
    ProgramUnderTest crashed;
    ASSERT_TRUE(crashed.start(pictures));
    ASSERT_FALSE(crashed.waitForWindow(QStringLiteral("vistrola.editor")).isEmpty());
    ASSERT_TRUE(waitUntil([] { return QFile::exists(sessionPath()); })) << "no autosave";
    const std::optional<CanvasFile> left = readSession();
    ASSERT_TRUE(left);
    ASSERT_EQ(left->elements.size(), 2);
    crashed.killHard();

    ProgramUnderTest relaunched;
    ASSERT_TRUE(relaunched.start());
    const QString prompt = relaunched.waitForWindow(QStringLiteral("vistrola.restoreSession"));
    ASSERT_FALSE(prompt.isEmpty()) << "no offer to restore";
    const QString editor = relaunched.waitForWindow(QStringLiteral("vistrola.editor"));
    relaunched.pressKeys(prompt, QStringLiteral("Return"));
    // Restored, the canvas carries unsaved changes again.
    ASSERT_TRUE(waitUntil([&] {
        return runXTool(QStringLiteral("xdotool"), {"getwindowname", editor}) == QStringLiteral("Vistrola*");
    }));
    // Quitting an untitled canvas with work asks nothing and puts the work back on disk.
    QFile::remove(sessionPath());
    relaunched.pressKeys(editor, QStringLiteral("ctrl+q"));
    EXPECT_EQ(relaunched.waitForExit(), 0);
    const std::optional<CanvasFile> kept = readSession();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->elements, left->elements);
}

} // namespace
