/*
 * Checks how a picture file becomes a canvas background, or why it is refused. The loader can be
 * called directly, for the picture alone or for the picture with a refusal text, or in the
 * background with a callback tied to a context object. The direct tests write small good and bad
 * files into the scratch folder. The background test has to run the event loop, since the answer
 * is delivered on the main thread.
 */
#include "Backgrounds/BackgroundPictureLoader.h"
#include "Platform/InputLimits.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString scratchFile(const QString& name) {
    return testScratchFolder() + QStringLiteral("/") + name;
}

QString writePng(const QString& name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(20, 140, 90));
    const QString path = scratchFile(name);
    image.save(path, "PNG");
    return path;
}

QString writeBytes(const QString& name, const QByteArray& bytes) {
    const QString path = scratchFile(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    // The file is closed as the function returns, so the bytes are written out before the caller
    // uses the path.
    return path;
}

} // namespace

TEST(BackgroundPictureLoader, LoadsPicturesAndRefusesEverythingElse) {
    const QString png = writePng("picture.png", QSize(64, 40));
    const BackgroundPictureLoader::Picture picture = BackgroundPictureLoader::load(png);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image().size(), QSize(64, 40));
    EXPECT_EQ(picture->url(), QUrl::fromLocalFile(png));
    QFile file(png);
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(picture->data(), file.readAll()); // the canvas keeps the file's own bytes

    // A file larger than the limit is refused before it is read (a sparse file costs no disk).
    const QString huge = scratchFile("huge.png");
    QFile hugeFile(huge);
    ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that has to be refused.
    ASSERT_TRUE(hugeFile.resize(InputLimits::maxPictureFileBytes + 1));
    hugeFile.close();

    // The list covers wrong content, no content, no file, a folder and too large a file; each has
    // to give null and not a broken picture.
    for (const QString& path : {writeBytes("text.png", "just some words"), writeBytes("empty.png", {}),
                                scratchFile("missing.png"), testScratchFolder(), huge}) {
        EXPECT_EQ(BackgroundPictureLoader::load(path), nullptr) << path.toStdString();
    }

    // Each refusal says why, naming the file.
    QByteArray damaged;
    {
        QFile whole(png);
        whole.open(QIODevice::ReadOnly);
        // A PNG starts with an 8 byte signature and a 25 byte header chunk, 33 bytes in all. The
        // first 60 bytes are thus enough to recognise the type and size, but the pixels are cut
        // short, which gives a different refusal from a file that is no picture.
        damaged = whole.readAll().left(60);
    }
    struct Refusal {
        QString path;
        const char* says;
    };
    const Refusal refusals[] = {
        {writeBytes("words.png", "just some words"),
         "\u201Cwords.png\u201D is not a picture this computer can read"},
        {writeBytes("empty.png", {}), "\u201Cempty.png\u201D is not a picture this computer can read"},
        {writeBytes("cut.png", damaged), "\u201Ccut.png\u201D could not be decoded"},
        {scratchFile("missing.png"), "There is no file \u201Cmissing.png\u201D"},
        {testScratchFolder(), "is a folder, pipe or device"},
        {huge, "\u201Chuge.png\u201D is larger than the 256 MB"},
    };
    for (const Refusal& r : refusals) {
        const BackgroundPictureLoader::Loaded loaded = BackgroundPictureLoader::read(r.path);
        EXPECT_EQ(loaded.picture, nullptr);
        // Looks for a part of the text only, as a refusal may say more, such as which types to
        // choose.
        EXPECT_TRUE(loaded.refusal.contains(QString::fromUtf8(r.says))) << loaded.refusal.toStdString();
    }
    EXPECT_TRUE(BackgroundPictureLoader::read(png).refusal.isEmpty());
    // The types it names are those Open and Import accept.
    EXPECT_TRUE(BackgroundPictureLoader::read(refusals[0].path)
                    .refusal.contains(QStringLiteral("Choose a PNG, JPEG, ")));
}

TEST(BackgroundPictureLoader, DecodesOffTheMainThreadAndAnswersOnIt) {
    const QString png = writePng("async.png", QSize(30, 20));
    QObject context;
    int calls = 0;
    BackgroundPictureLoader::Picture received;
    bool onMainThread = false;
    // The callback writes to local variables by reference, so the test has to wait for the answer
    // before it ends.
    BackgroundPictureLoader::loadInBackground(png, &context, [&](BackgroundPictureLoader::Picture picture) {
        ++calls;
        received = std::move(picture);
        onMainThread = QThread::currentThread() == qApp->thread();
    });
    // The answer needs the main thread's event loop, which has not run since the call.
    EXPECT_EQ(calls, 0); // never before the call returns
    becomesTrueWithin([&] { return calls > 0; });
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(onMainThread);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->image().size(), QSize(30, 20));

    // A failed load answers with nothing; a context gone meanwhile hears nothing.
    int failures = 0;
    // A null answer counts 1 and a picture would count 100, so a total of exactly 1 means one call
    // and no picture.
    BackgroundPictureLoader::loadInBackground(
        writeBytes("bad.png", "no picture"), &context,
        [&](BackgroundPictureLoader::Picture picture) { failures += picture == nullptr ? 1 : 100; });
    auto gone = std::make_unique<QObject>();
    bool heardByGone = false;
    BackgroundPictureLoader::loadInBackground(png, gone.get(),
                                              [&](BackgroundPictureLoader::Picture) { heardByGone = true; });
    // The context goes while the load may still be under way. The file is a good one, so a
    // callback that did run would be noticed.
    gone.reset();
    becomesTrueWithin([&] { return failures > 0; });
    // Waits for the workers to finish and then delivers what they posted. Without both steps the
    // last check could pass merely because the answer had not arrived yet.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(heardByGone);
}
