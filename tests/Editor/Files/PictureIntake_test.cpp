/*
 * Hands files on disk to PictureIntake and checks what lands on the canvas and what is refused.
 * The fixture writes real files into a temporary folder, and take turns the asynchronous intake
 * into a plain call by running the event loop until it settles. One test walks a table of good and
 * bad files against the exact refusal text. The other hands over 200 pictures and counts how many
 * are placed in each turn of the event loop.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/File/PictureCodec.h"
#include "Document/PngFixtures.h"
#include "Editor/Files/PictureIntake.h"
#include "Platform/InputLimits.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class PictureIntakeTest : public ::testing::Test {
protected:
    // The file is closed on return, so the path handed back already has its bytes on disk. A name
    // used twice overwrites the earlier file.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString picture(const QString& name) {
        QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::blue);
        return write(name, encodePng(image));
    }
    // Takes the files and waits until they are read; the refusal message, if any.
    QString take(const QStringList& paths) {
        // Both spies are connected before the intake starts, so no refusal can slip past them.
        QSignalSpy settled(&intake, &PictureIntake::settled);
        QSignalSpy refused(&intake, &PictureIntake::refused);
        intake.takeFiles(paths);
        // The wait counts signals that arrive after it begins, so settled has to come from the
        // event loop and not from inside takeFiles. A timeout fails the test.
        EXPECT_TRUE(settled.wait(stateBoundMs));
        // Just the first message is returned, so all refusals of one batch are expected in a
        // single signal, with a line for each reason.
        return refused.isEmpty() ? QString() : refused.first().first().toString();
    }

    QTemporaryDir folder{testScratchFolder() + QStringLiteral("/intake-XXXXXX")};
    CanvasDocument document;
    // Built from document, so it is declared after it and destroyed before it.
    PictureIntake intake{document};
};

} // namespace

TEST_F(PictureIntakeTest, EachRefusedFileIsNamedWithWhyAndPicturesBesideThemAreAdded) {
    const QString huge = folder.filePath(QStringLiteral("huge.png"));
    QFile sparse(huge);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // One byte over the limit, the smallest size that has to be refused.
    ASSERT_TRUE(sparse.resize(InputLimits::maxPictureFileBytes + 1)); // sparse: no real bytes written
    sparse.close();
    // A pipe nobody writes into: a reader that opened it plainly would wait for ever, and the
    // program could not quit while it waits.
    const QString pipe = folder.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    struct Case {
        QStringList paths;
        QString message;
        int added;
    };
    // Building this list writes the files, before any is taken in, so the last row can name
    // words.png, cut.png, vast.png and lying.png from earlier rows. Messages group names by
    // reason, in the order handed over, with a plural heading for two or more. The reasons keep an
    // order of their own: in the last row words.png comes first, yet its line stands last.
    const std::vector<Case> cases = {
        {{picture(QStringLiteral("shot.png"))}, QString(), 1},
        {{folder.filePath(QStringLiteral("gone.png"))}, QStringLiteral("No such file: gone.png"), 0},
        {{write(QStringLiteral("notes.txt"), "not a picture\n")},
         QStringLiteral("Not a picture: notes.txt"),
         0},
        {{huge}, QStringLiteral("Too large to open: huge.png"), 0},
        {{pipe, QStringLiteral("/dev/zero")},
         QStringLiteral("Not files (folders, pipes or devices): fifo.png, zero"),
         0},
        {{folder.filePath(QStringLiteral("a.png")), folder.filePath(QStringLiteral("b.png")),
          write(QStringLiteral("c.txt"), "c"), picture(QStringLiteral("d.png"))},
         QStringLiteral("No such files: a.png, b.png\nNot a picture: c.txt"),
         1},
        // A header that reads is no picture yet: each of these is named for why it did not open.
        {{write(QStringLiteral("cut.png"), pngCutShort())}, QStringLiteral("Damaged picture: cut.png"), 0},
        {{write(QStringLiteral("vast.png"), pngClaimingSize(QSize(60000, 60000)))},
         QStringLiteral("Too large to open: vast.png"),
         0},
        {{write(QStringLiteral("lying.png"), pngClaimingSize(QSize(400, 300)))},
         QStringLiteral("Damaged picture: lying.png"),
         0},
        {{write(QStringLiteral("words.png"), "words, not a picture\n")},
         QStringLiteral("Not a picture: words.png"),
         0},
        {{folder.filePath(QStringLiteral("words.png")), folder.filePath(QStringLiteral("cut.png")),
          folder.filePath(QStringLiteral("vast.png")), picture(QStringLiteral("e.png")),
          folder.filePath(QStringLiteral("lying.png")), huge},
         QStringLiteral("Too large to open: vast.png, huge.png\nDamaged pictures: cut.png, lying.png\n"
                        "Not a picture: words.png"),
         1},
    };
    for (const Case& c : cases) {
        // The rows share one document, so each is measured by growth. The last row starts from 2
        // elements, from shot.png and d.png, and ends at 3.
        const qsizetype before = document.elements().size();
        EXPECT_EQ(take(c.paths), c.message) << c.paths.join(' ').toStdString();
        EXPECT_EQ(document.elements().size() - before, c.added) << c.paths.join(' ').toStdString();
    }
}

TEST_F(PictureIntakeTest, ManyPicturesHandedOverTogetherArePlacedASliceAtATimeInTheirOrder) {
    constexpr int count = 200;
    QImage image(8, 6, QImage::Format_ARGB32_Premultiplied);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // The red value is the picture's index. It stays below 200, within a colour channel's
        // range, so each picture can be told from the others.
        image.fill(QColor::fromRgb(i, 0, 0));
        paths.append(write(QStringLiteral("shot-%1.png").arg(i), encodePng(image)));
    }
    // Placed per turn of the event loop.
    QList<int> slices{0};
    QTimer turn;
    // A zero interval fires once per pass of the event loop, which marks where one turn ends and
    // the next begins.
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        // A turn that placed nothing adds no entry, so idle passes while files are being read
        // cannot inflate the number of slices.
        if (slices.last() > 0) {
            slices.append(0);
        }
    });
    QObject::connect(&intake, &PictureIntake::added, [&] { ++slices.last(); });
    int announced = 0;
    QObject::connect(&document, &CanvasDocument::elementsChanged, &turn, [&] { ++announced; });
    turn.start();
    // The timer must be running by now: the wait inside take drives the event loop in which both
    // the timer and the placing get their turns.
    EXPECT_TRUE(take(paths).isEmpty());
    ASSERT_EQ(document.elements().size(), count);
    EXPECT_GT(slices.size(), 10);
    EXPECT_LE(*std::max_element(slices.begin(), slices.end()), SlicedWork::defaultMaxSteps);
    EXPECT_LE(announced, slices.size()) << "the canvas and the document's other listeners catch up once a "
                                           "slice, not once a picture";
    // The undo stack is capped, so 200 pictures leave 200 steps or undoLimit, whichever is
    // smaller.
    EXPECT_EQ(document.undoStack().size(), std::min(count, CanvasDocument::undoLimit))
        << "one step a picture";
    // In the order handed over: the last picture placed is the last one named.
    EXPECT_EQ(document.elements().last().kind.image.pixelColor(0, 0), QColor::fromRgb(count - 1, 0, 0));
}
