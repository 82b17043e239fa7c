#include "Document/File/CanvasFile.h"
#include "support/ProgramUnderTest.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"
#include "support/WindowWords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

// Quitting while text is being read, as a person does it: the reading is stopped rather than
// waited for, and the work is still kept.
namespace quitWhileReading {

QString recoveryFile() {
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Vistrola/Recovered Session.vistrola");
}

// A large screenshot full of small text, a few screens' worth: drawing the canvas and reading it
// take seconds of every core, within what a reading may take.
QString pageFullOfText(const QTemporaryDir& folder) {
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(0x22, 0x22, 0x22));
    for (int y = 20; y < picture.height(); y += 32) {
        for (int x = 10; x < picture.width(); x += 1000) {
            painter.drawText(x, y, QStringLiteral("Invoice %1 sent to the billing team").arg(x + y));
        }
    }
    painter.end();
    const QString path = folder.filePath(QStringLiteral("page.png"));
    return picture.save(path) ? path : QString();
}

} // namespace quitWhileReading

using namespace quitWhileReading;

// Each way in turn: quitting while a reading runs ends the program like quitting while none does,
// and both keep the work.
TEST(QuitWhileReading, CtrlQEndsTheProgramAtOnceAndKeepsTheWork) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/quit-reading-XXXXXX"));
    const QString page = pageFullOfText(folder);
    ASSERT_FALSE(page.isEmpty());
    for (const bool reading : {true, false}) {
        QFile::remove(recoveryFile());
        ProgramUnderTest program;
        ASSERT_TRUE(program.start({page}));
        const QString window = program.waitForWindow(QStringLiteral("vistrola.editor"));
        ASSERT_FALSE(window.isEmpty());
        // The picture is on the canvas once the work is kept aside.
        ASSERT_TRUE(becomesTrueWithin([] { return QFileInfo::exists(recoveryFile()); }))
            << "the picture never arrives";
        if (reading) {
            // Copy as Markdown by its key; its badge shows while it reads.
            program.pressKeys(window, QStringLiteral("ctrl+alt+shift+c"));
            ASSERT_TRUE(becomesTrueWithin([&] {
                return wordsInWindow(window).contains(QStringLiteral("reading text"));
            })) << "no reading under way";
        }
        // Quitting keeps the work again.
        QFile::remove(recoveryFile());
        QElapsedTimer quitting;
        quitting.start();
        program.pressKeys(window, QStringLiteral("ctrl+q"));
        // Read in full, the page keeps the program busy for far longer than this.
        EXPECT_EQ(program.waitForExit(10000), 0) << "quitting waits for the reading: " << reading;
        std::printf("%s: ended %lld ms after Ctrl+Q\n", reading ? "reading" : "not reading",
                    static_cast<long long>(quitting.elapsed()));

        QFile recovered(recoveryFile());
        ASSERT_TRUE(recovered.open(QIODevice::ReadOnly)) << "the work was not kept: " << reading;
        const CanvasFile file = CanvasFile::fromJsonData(recovered.readAll());
        EXPECT_EQ(file.elements.size(), 1) << reading;
    }
}

// A picture of dots as the reading's subject, ten fresh programs in a row: Ctrl+Q pressed the
// moment a reading starts ends the program with status 0 every time, no window but the editor (a
// message of the reading, which would hold the program up) ever shows, and the work is kept.
TEST(QuitWhileReading, CtrlQAsAReadingOfDotsStartsEndsTheProgramEveryTime) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/quit-dots-XXXXXX"));
    QImage dots(1000, 12000, QImage::Format_RGB32);
    dots.fill(Qt::white);
    for (int y = 0; y < dots.height(); y += 4) {
        for (int x = 0; x < dots.width(); x += 4) {
            for (const QPoint& offset : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                dots.setPixel(x + offset.x(), y + offset.y(), qRgb(0, 0, 0));
            }
        }
    }
    const QString path = folder.filePath(QStringLiteral("dots.png"));
    ASSERT_TRUE(dots.save(path));
    for (int run = 0; run < 10; ++run) {
        QFile::remove(recoveryFile());
        ProgramUnderTest program;
        ASSERT_TRUE(program.start({path}));
        const QString window = program.waitForWindow(QStringLiteral("vistrola.editor"));
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(becomesTrueWithin([] { return QFileInfo::exists(recoveryFile()); }))
            << "the picture never arrives";
        QFile::remove(recoveryFile());
        // Copy as Markdown by its key, and Ctrl+Q straight after: the reading is under way.
        runXTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), window});
        QElapsedTimer quitting;
        quitting.start();
        runXTool(QStringLiteral("xdotool"),
                 {QStringLiteral("key"), QStringLiteral("ctrl+alt+shift+c"), QStringLiteral("ctrl+q")});
        QStringList others;
        std::optional<int> status;
        while (!(status = program.waitForExit(20)) && quitting.elapsed() < 10000) {
            for (const QString& shown : program.visibleWindows()) {
                if (shown != window && !others.contains(shown)) {
                    others.append(shown);
                }
            }
        }
        EXPECT_EQ(status, 0) << "run " << run;
        EXPECT_TRUE(others.isEmpty()) << "run " << run << ": a window showed as the program ended: "
                                      << program.windowTitle(others.value(0)).toStdString();
        std::printf("run %d: ended %lld ms after Ctrl+Q\n", run, static_cast<long long>(quitting.elapsed()));

        QFile recovered(recoveryFile());
        ASSERT_TRUE(recovered.open(QIODevice::ReadOnly)) << "the work was not kept: run " << run;
        EXPECT_EQ(CanvasFile::fromJsonData(recovered.readAll()).elements.size(), 1) << run;
    }
}
