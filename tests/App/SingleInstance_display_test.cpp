#include "Document/Element/SharedPictures.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/EncodedPictureCache.h"
#include "Document/File/PictureCodec.h"
#include "Document/PngFixtures.h"
#include "Platform/InputLimits.h"
#include "support/ProgramUnderTest.h"
#include "support/SessionBus.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"
#include "support/WindowWords.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>

namespace {

QString recoveryPath() {
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Vistrola/Recovered Session.vistrola");
}

// The pixel widths of the pictures in the first program's recovery file, smallest first: what its
// canvas holds, whatever size the layout shows each at.
QList<int> recoveredPictureWidths() {
    QFile file(recoveryPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    try {
        QList<int> widths;
        for (const CanvasElement& element : CanvasFile::fromJsonData(file.readAll()).elements) {
            widths.append(qRound(element.naturalSize.value_or(element.size).width()));
        }
        std::sort(widths.begin(), widths.end());
        return widths;
    } catch (...) {
        return {};
    }
}

// Every program of the test on one private session bus, as on a desktop.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_bus.address().isEmpty());
        for (const auto& [name, size] :
             {std::pair{"wide.png", QSize(320, 200)}, std::pair{"small.png", QSize(120, 90)}}) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(QColor(40, 90, 200));
            ASSERT_TRUE(picture.save(m_folder.filePath(QLatin1String(name))));
        }
        QFile text(m_folder.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("words, not a picture\n");
        for (const auto& [name, bytes] : {std::pair{"cut.png", pngCutShort()},
                                          std::pair{"vast.png", pngClaimingSize(QSize(60000, 60000))}}) {
            QFile file(m_folder.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QFile::remove(recoveryPath());
    }
    QString path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }

    PrivateSessionBus m_bus;
    QTemporaryDir m_folder{testScratchFolder() + QStringLiteral("/single-XXXXXX")};
};

} // namespace

TEST_F(SingleInstanceTest, ALaterStartHandsItsFilesToTheRunningEditorAndEnds) {
    ProgramUnderTest first;
    ASSERT_TRUE(first.start({path("wide.png")}));
    const QString editor = first.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(editor.isEmpty());
    ASSERT_TRUE(becomesTrueWithin([] { return recoveredPictureWidths() == QList<int>{320}; }))
        << "the first program's work never reached its recovery file";

    // A picture is added to the open canvas, as File > Open adds it; the later start shows nothing.
    ProgramUnderTest second;
    ASSERT_TRUE(second.start({path("small.png")}));
    EXPECT_EQ(second.waitForExit(), 0);
    EXPECT_TRUE(becomesTrueWithin([] {
        return recoveredPictureWidths() == QList<int>{120, 320};
    })) << "the picture did not join the canvas";
    EXPECT_TRUE(first.waitForWindow(QStringLiteral("vistrola.restoreSession"), 1500).isEmpty());

    // Two pictures land together on the same canvas.
    ProgramUnderTest third;
    ASSERT_TRUE(third.start({path("wide.png"), path("small.png")}));
    EXPECT_EQ(third.waitForExit(), 0);
    EXPECT_TRUE(becomesTrueWithin([] { return recoveredPictureWidths() == QList<int>{120, 120, 320, 320}; }));

    // A file that is no picture is refused: the later start says so and fails, and the running
    // editor shows why, as a first start with that file does; the canvas stays.
    const QImage before = shotOfWindow(editor);
    ProgramUnderTest fourth;
    ASSERT_TRUE(fourth.start({path("notes.txt")}));
    EXPECT_TRUE(windowShowsWordsAtSomePoint(editor, QStringLiteral("not a picture: notes.txt"), before))
        << "no notice in the running editor";
    EXPECT_EQ(fourth.waitForExit(), 1);
    EXPECT_EQ(QString::fromUtf8(fourth.process().readAllStandardError()).trimmed(),
              QStringLiteral("vistrola: Vistrola could not read an image from the selection."));

    // So are pictures whose header reads but which cannot be opened, each named for why.
    const QImage beforePictures = shotOfWindow(editor);
    ProgramUnderTest fifth;
    ASSERT_TRUE(fifth.start({path("cut.png"), path("vast.png")}));
    EXPECT_TRUE(windowShowsWordsAtSomePoint(
        editor, QStringLiteral("too large to open: vast.png damaged picture: cut.png"), beforePictures))
        << "no notice naming why in the running editor";
    EXPECT_EQ(fifth.waitForExit(), 1);
    EXPECT_EQ(QString::fromUtf8(fifth.process().readAllStandardError()).trimmed(),
              QStringLiteral("vistrola: Vistrola could not read an image from the selection."));

    // A bare start brings the editor forward: it takes the keyboard back from another window.
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("Elsewhere"));
    elsewhere.resize(200, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    const QString elsewhereId = QString::number(elsewhere.winId());
    ASSERT_TRUE(becomesTrueWithin(
        [&] { return runXTool(QStringLiteral("xdotool"), {"getwindowfocus"}) == elsewhereId; }));
    ProgramUnderTest bare;
    ASSERT_TRUE(bare.start());
    EXPECT_EQ(bare.waitForExit(), 0);
    EXPECT_TRUE(
        becomesTrueWithin([&] { return runXTool(QStringLiteral("xdotool"), {"getwindowfocus"}) == editor; }));
    EXPECT_EQ(recoveredPictureWidths().size(), 4);

    // The program killed, the next start runs on its own and offers the work it left.
    first.killHard();
    ProgramUnderTest relaunched;
    ASSERT_TRUE(relaunched.start());
    EXPECT_FALSE(relaunched.waitForWindow(QStringLiteral("vistrola.restoreSession")).isEmpty());
}

TEST_F(SingleInstanceTest, AnUnknownCaptureKindIsAnErrorNotASilentStart) {
    ProgramUnderTest program;
    ASSERT_TRUE(program.start({QStringLiteral("--capture=bogus")}));
    EXPECT_EQ(program.waitForExit(), 2);
    EXPECT_EQ(QString::fromUtf8(program.process().readAllStandardError()).trimmed(),
              QStringLiteral("vistrola: unknown capture kind \u201Cbogus\u201D: use --capture=area, "
                             "--capture=window or --capture=screen"));
}

TEST_F(SingleInstanceTest, AHundredCopiesOfALargeScreenshotHandedOverAreKeptWholeOrRefusedThroughASigterm) {
    // A photo-like 1600 x 1000 screenshot, smooth bands with noise in the low bits: its PNG does not
    // shrink much, so the canvas file's own limit is what fills, long before the pixels do.
    QImage shot(1600, 1000, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < shot.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shot.scanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 24);
            line[x] = qRgb((x / 7 + (noise & 15)) & 255, (y / 5 + ((noise >> 4) & 15)) & 255,
                           ((x + y) / 9 + (noise & 7)) & 255);
        }
    }
    const QString shotPath = path("shot.png");
    QFile file(shotPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encodePng(shot));
    file.close();
    // Each copy on the canvas takes what the file stores of the picture as the program reads it.
    const qint64 stored = storedPngTextSize(sharedPicture(decodePicture(encodePng(shot))));
    const int fits = std::min(100, int(InputLimits::maxStoredPictureBytes / stored));
    ASSERT_LT(fits, 100) << "the picture is too small to fill a canvas file";

    ProgramUnderTest first;
    ASSERT_TRUE(first.start());
    ASSERT_FALSE(first.waitForWindow(QStringLiteral("vistrola.editor")).isEmpty());
    ProgramUnderTest second;
    ASSERT_TRUE(second.start(QStringList(100, shotPath)));
    EXPECT_EQ(second.waitForExit(), 0);
    // Every copy the canvas took is in the recovery file, which reads back whole.
    ASSERT_TRUE(becomesTrueWithin([fits] { return recoveredPictureWidths().size() == fits; }))
        << "the recovery file does not hold the " << fits << " copies that fit";
    ::kill(static_cast<pid_t>(first.process().processId()), SIGTERM);
    EXPECT_EQ(first.waitForExit(), 0);
    EXPECT_EQ(recoveredPictureWidths(), QList<int>(fits, 1600));
}
