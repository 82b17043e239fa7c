/*
 * Checks that picture files are read back in the order of their paths, that the earliest failing
 * path decides the error, and that the pixel limit is used up in that same order. The fixture
 * writes PNGs whose size and colour are computed from an index, and the tests compare what was
 * read with the same formulas. Failures are compared as message texts, which failureOf takes from
 * the thrown CLIError.
 */
#include "CommandLine/CLIError.h"
#include "CommandLine/PictureFiles.h"
#include "Document/File/PictureDecodeBudget.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PictureFiles : public ::testing::Test {
protected:
    // Picture `index` of a set: its own size and colour, so that a picture out of place shows.
    static QSize sizeOf(int index) { return QSize(40 + index * 3, 30 + index); }
    // Green alone tells the indexes apart, falling by 9 a step and staying in range up to index
    // 28. Red passes 255 from index 22 on and qRgb keeps its low byte: 23 gives 276 − 256 = 20.
    static QRgb colourOf(int index) { return qRgb(index * 12, 255 - index * 9, (index * 37) % 256); }

    QString picture(int index) {
        const QString name = path(QStringLiteral("picture-%1.png").arg(index));
        QImage image(sizeOf(index), QImage::Format_RGB32);
        image.fill(colourOf(index));
        EXPECT_TRUE(image.save(name));
        return name;
    }

    // The file exists and can be opened but holds no image data, so it fails for another reason
    // than a missing one.
    QString textFile() {
        const QString name = path(QStringLiteral("notes.txt"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        return name;
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    // The message of the failure that reading `paths` ends with; empty when it succeeds.
    static QString failureOf(const QStringList& paths, PictureDecodeBudget budget = PictureDecodeBudget()) {
        // The budget is this call's own copy, so pixels counted here don't reduce the caller's.
        try {
            readPictureFiles(paths, budget);
        } catch (const CLIError& error) {
            return error.message();
        }
        return {};
    }

    QTemporaryDir folder;
};

TEST_F(PictureFiles, ManyPicturesComeBackInTheOrderGiven) {
    QStringList paths;
    for (int index = 0; index < 24; ++index) {
        paths.append(picture(index));
    }
    // The same file twice is two pictures.
    paths.append(paths.front());
    PictureDecodeBudget budget;
    const QList<QImage> pictures = readPictureFiles(paths, budget);
    ASSERT_EQ(pictures.size(), paths.size());
    for (int index = 0; index < pictures.size(); ++index) {
        SCOPED_TRACE(index);
        const int made = index % 24;
        EXPECT_EQ(pictures[index].size(), sizeOf(made));
        // PNG is lossless, so the colour must match exactly; (5, 5) lies inside even the smallest
        // picture, 40 × 30.
        EXPECT_EQ(pictures[index].pixel(5, 5), colourOf(made));
    }
}

TEST_F(PictureFiles, TheFirstFileInOrderThatFailsIsTheOneReported) {
    const QString missing = path(QStringLiteral("missing.png"));
    const QString notes = textFile();
    const auto cantRead = [](const QString& file) { return CLIError::unreadable(file).message(); };
    QStringList many;
    for (int index = 0; index < 12; ++index) {
        many.append(picture(index));
    }
    struct Case {
        const char* name;
        QStringList paths;
        QString failure;
    };
    // Both bad files are in each list, so the message shows which came first: in the first case,
    // missing is at index 12 and notes at 13.
    const Case cases[] = {
        {"a missing file after good ones", many + QStringList{missing, notes}, cantRead(missing)},
        {"no picture before a missing file", QStringList{many[0], notes} + many + QStringList{missing},
         cantRead(notes)},
        {"a missing file first", QStringList{missing} + many + QStringList{notes}, cantRead(missing)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf(c.paths), c.failure);
    }
}

TEST_F(PictureFiles, ThePixelsOfAllPicturesTogetherAreCountedInOrder) {
    QStringList paths;
    std::int64_t firstThree = 0;
    for (int index = 0; index < 10; ++index) {
        paths.append(picture(index));
        if (index < 3) {
            // 1200 + 1333 + 1472 = 4005 pixels; the fourth picture's 1617 would make it 5622.
            firstThree += std::int64_t(sizeOf(index).width()) * sizeOf(index).height();
        }
    }
    // Room for the first three pictures: the fourth is refused, whichever thread got there first.
    for (int attempt = 0; attempt < 20; ++attempt) {
        EXPECT_TRUE(failureOf(paths, PictureDecodeBudget(firstThree))
                        .startsWith(paths[3] + QStringLiteral(" is not read: the pictures of one command")));
    }
    // A total equal to the limit still passes.
    PictureDecodeBudget enough(firstThree);
    EXPECT_EQ(readPictureFiles(paths.mid(0, 3), enough).size(), 3);
}

} // namespace
