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

// The recovery file of the first copy running; `slot` 2 is a second copy's at the same time.
QString sessionPath(int slot = 1) {
    return qEnvironmentVariable("XDG_DATA_HOME") +
           (slot == 1 ? QStringLiteral("/Vistrola/Recovered Session.vistrola")
                      : QStringLiteral("/Vistrola/Recovered Session %1.vistrola").arg(slot));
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

std::optional<CanvasFile> readSession(int slot = 1) {
    QFile file(sessionPath(slot));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return CanvasFile::fromJsonData(file.readAll());
}

QString colouredPicture(const QTemporaryDir& folder, QColor color) {
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(color);
    const QString path = folder.filePath(color.name().mid(1) + QStringLiteral(".png"));
    return picture.save(path) ? path : QString();
}

// A window of that name other than `previous`, once `previous` has gone.
QString waitForNextWindow(ProgramUnderTest& program, const QString& name, const QString& previous) {
    QString next;
    waitUntil([&] {
        next = program.waitForWindow(name, 500);
        return !next.isEmpty() && next != previous;
    });
    return next == previous ? QString() : next;
}

} // namespace

TEST(SessionRestore, TwoCopiesRunningAtOnceEachKeepTheirWorkThroughAQuitOrAKill) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/copies-XXXXXX"));
    const QString blue = colouredPicture(folder, Qt::blue);
    const QString red = colouredPicture(folder, Qt::red);

    ProgramUnderTest first;
    ASSERT_TRUE(first.start({blue}));
    const QString firstWindow = first.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(firstWindow.isEmpty());
    ASSERT_TRUE(waitUntil([] { return readSession(1).has_value(); })) << "no autosave of the first copy";
    ProgramUnderTest second;
    ASSERT_TRUE(second.start({red}));
    ASSERT_FALSE(second.waitForWindow(QStringLiteral("vistrola.editor")).isEmpty());
    ASSERT_TRUE(waitUntil([] { return readSession(2).has_value(); })) << "no autosave of the second copy";
    const CanvasFile firstWork = *readSession(1);
    const CanvasFile secondWork = *readSession(2);
    ASSERT_EQ(firstWork.elements.size(), 1);
    ASSERT_EQ(secondWork.elements.size(), 1);
    EXPECT_NE(firstWork.elements, secondWork.elements);

    // A third start while both run offers neither's live work.
    ProgramUnderTest third;
    ASSERT_TRUE(third.start());
    const QString thirdWindow = third.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(thirdWindow.isEmpty());
    EXPECT_TRUE(third.waitForWindow(QStringLiteral("vistrola.restoreSession"), 3000).isEmpty());
    third.pressKeys(thirdWindow, QStringLiteral("ctrl+q"));
    EXPECT_EQ(third.waitForExit(), 0);

    // One quits (untitled work: asks nothing), the other dies: both canvases stay on disk.
    first.pressKeys(firstWindow, QStringLiteral("ctrl+q"));
    EXPECT_EQ(first.waitForExit(), 0);
    second.killHard();
    ASSERT_TRUE(readSession(1));
    ASSERT_TRUE(readSession(2));
    EXPECT_EQ(readSession(1)->elements, firstWork.elements);
    EXPECT_EQ(readSession(2)->elements, secondWork.elements);

    // The next start asks about each in turn: the first is let go, the second restored.
    ProgramUnderTest next;
    ASSERT_TRUE(next.start());
    const QString editor = next.waitForWindow(QStringLiteral("vistrola.editor"));
    const QString offer = next.waitForWindow(QStringLiteral("vistrola.restoreSession"));
    ASSERT_FALSE(offer.isEmpty()) << "the first copy's work was not offered";
    next.pressKeys(offer, QStringLiteral("Escape"));
    const QString secondOffer = waitForNextWindow(next, QStringLiteral("vistrola.restoreSession"), offer);
    ASSERT_FALSE(secondOffer.isEmpty()) << "the second copy's work was not offered";
    next.pressKeys(secondOffer, QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] {
        return runXTool(QStringLiteral("xdotool"), {"getwindowname", editor}) == QStringLiteral("Vistrola*");
    }));
    ASSERT_TRUE(waitUntil([] { return !QFile::exists(sessionPath(2)); }));
    EXPECT_EQ(readSession(1)->elements, secondWork.elements);
    next.killHard();
}

namespace {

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
