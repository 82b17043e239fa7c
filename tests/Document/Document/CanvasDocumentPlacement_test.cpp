/*
 * Checks how pictures enter a canvas document: where they are placed, at what size, how the canvas
 * reacts, and when a picture is refused for want of room. The tests drive the document through its
 * public calls (adding, capturing, pasting, importing) and then read back elements, settings,
 * selection and undo steps. A shared fixture fixes the canvas at 1280 x 800 with a padding of 56,
 * and the expected numbers follow from that. Tests that swap in a new document work with its own
 * default settings instead. The room tests build pictures that are either huge but unwritten or
 * small but hard to compress, so that the pixel limit and the file limit can be reached
 * separately.
 */
#include "Document/DocumentFixture.h"
#include "Document/Element/SharedPictures.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/EncodedPictureCache.h"
#include "Document/File/PictureCodec.h"
#include "Document/GeometryPrinters.h"
#include "Platform/FakeClipboard.h"
#include "Platform/InputLimits.h"
#include "support/TestApplication.h"

#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <sys/mman.h>

namespace {

QImage plain(QSize size, QColor color = Qt::gray) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A white capture with a black subject box.
QImage capture(QSize size, QRect subject) {
    QImage image = plain(size, Qt::white);
    // The painter is a temporary, so it has finished with the image by the end of this statement,
    // before the image is returned.
    QPainter(&image).fillRect(subject, Qt::black);
    return image;
}

// A black picture whose pixels are never written: the system lends untouched pages without
// keeping memory for them, so pictures of a hundred million pixels cost nothing to hold.
QImage untouched(QSize size) {
    // QImage hands its cleanup function a single pointer, while munmap needs both the address and
    // the length, so the two travel together on the heap.
    struct Mapping {
        void* start;
        size_t bytes;
    };
    // Converting the width first makes the whole product a size_t, so it cannot overflow an int. A
    // 10000 x 9000 picture at four bytes a pixel asks for 360,000,000 bytes.
    const size_t bytes = size_t(size.width()) * size.height() * 4;
    void* start =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // mmap reports failure with MAP_FAILED, not with a null pointer. The null image returned here
    // is what callers must check before using the picture.
    if (start == MAP_FAILED) {
        return {};
    }
    // The image borrows the mapping instead of copying it. QImage runs the cleanup function when
    // the last copy sharing these pixels goes, so the pages outlive this function for as long as
    // any element or undo step holds the picture.
    return QImage(
        static_cast<uchar*>(start), size.width(), size.height(), size.width() * 4, QImage::Format_RGB32,
        [](void* info) {
            const auto* mapping = static_cast<Mapping*>(info);
            munmap(mapping->start, mapping->bytes);
            delete mapping;
        },
        new Mapping{start, bytes});
}

} // namespace

class PlacementTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Changes a copy of the current settings, so everything but size and padding keeps the
        // document's own value.
        CanvasSettings settings = document->settings();
        settings.size = QSizeF(1280, 800);
        settings.padding = 56;
        document->setSettings(settings);
    }
};

TEST_F(PlacementTest, AddedPicturesAreShrunkIntoTheBoxAndCascade) {
    // 3000 x 2000 is scaled by 0.24 to 720 x 480, keeping its shape, and centred on the canvas at
    // (640, 400). The natural size still records the unscaled picture.
    const QUuid big = document->addImage(plain(QSize(3000, 2000)));
    EXPECT_EQ(get(big).size, QSizeF(720, 480));
    EXPECT_EQ(get(big).position, QPointF(640, 400));
    EXPECT_EQ(get(big).naturalSize, QSizeF(3000, 2000));
    EXPECT_EQ(get(big).shadow, 24);
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{big});

    // A picture below the smallest frame is given 120 x 80, even though that changes its 2:1
    // shape. As the second picture it sits 26 points right and down of the centre.
    const QUuid small = document->addImage(plain(QSize(100, 50)));
    EXPECT_EQ(get(small).size, QSizeF(120, 80));
    EXPECT_EQ(get(small).naturalSize, QSizeF(100, 50));
    EXPECT_EQ(get(small).position, QPointF(666, 426));

    QImage retina = plain(QSize(200, 100));
    // Natural size is in points, not pixels: 200 x 100 pixels at a ratio of 2 make 100 x 50.
    retina.setDevicePixelRatio(2);
    EXPECT_EQ(get(document->addImage(retina)).naturalSize, QSizeF(100, 50));
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Add Image"));
}

TEST_F(PlacementTest, TheCascadeCountsOnlyPicturesAndHasNoBound) {
    // The emoji, the step and the rectangle must not move the cascade on, so the offset below
    // comes from pictures alone.
    document->addEmoji(std::nullopt, std::nullopt, false);
    document->addStep(QPointF(10, 10), false);
    addRect();
    for (int i = 0; i < 10; ++i) {
        document->addImage(plain(QSize(100, 100)));
    }
    // Ten pictures are already there, so the eleventh is offset by 10 x 26 = 260 both ways. The
    // offset does not wrap back to the centre after some number of pictures.
    EXPECT_EQ(get(document->addImage(plain(QSize(100, 100)))).position, QPointF(640 + 260, 400 + 260));
}

TEST_F(PlacementTest, ACanvasSmallerThanItsPaddingGivesTheSmallestFrame) {
    CanvasSettings settings = document->settings();
    // Padding of 56 on both sides takes 112 from a side of 100, which leaves a box of negative
    // size. The frame must then fall back to 120 x 80 rather than become empty or inverted.
    settings.size = QSizeF(100, 100);
    document->setSettings(settings);
    EXPECT_EQ(get(document->addImage(plain(QSize(300, 200)))).size, QSizeF(120, 80));
}

TEST_F(PlacementTest, ACaptureOnAnEmptyCanvasEntersAtItsOwnSizeAndTheCanvasHugsIt) {
    // Rebalancing is switched off so that the sizes below come from placement and trimming alone.
    Preferences::shared().setValue(QStringLiteral("vistrola.capture.rebalance"), false);
    const QUuid id = document->placeCapture(plain(QSize(3000, 2000)));
    EXPECT_EQ(get(id).size, QSizeF(3000, 2000));
    // The canvas becomes the picture plus 56 on each side: 3000 + 112 by 2000 + 112. The picture's
    // centre is then half of that, (1556, 1056).
    EXPECT_EQ(document->settings().size, QSizeF(3112, 2112));
    EXPECT_EQ(get(id).position, QPointF(1556, 1056));
    // One step covers the add, the size and the trim.
    document->undo();
    EXPECT_TRUE(document->elements().isEmpty());
    EXPECT_EQ(document->settings().size, QSizeF(1280, 800));
}

TEST_F(PlacementTest, ACaptureIsRebalancedAroundItsSubject) {
    const QUuid id = document->placeCapture(capture(QSize(1000, 600), QRect(100, 100, 600, 300)));
    // The subject is 600 x 300 and gets a margin of 60, a tenth of its width, on each side, giving
    // 720 x 420. The trimmed canvas adds its padding of 112 to that, giving 832 x 532.
    EXPECT_EQ(get(id).size, QSizeF(720, 420));
    EXPECT_TRUE(get(id).cropRect);
    EXPECT_EQ(document->settings().size, QSizeF(832, 532));
}

TEST_F(PlacementTest, ACanvasWithAnnotationsKeepsItsSize) {
    // One arrow is enough for the canvas to count as in use: its size is kept, and the capture is
    // shrunk as an added picture would be instead of entering at full size.
    add(CanvasElementKind::ofArrow(QPointF(0, 0), QPointF(1, 1)));
    const QUuid id = document->placeCapture(plain(QSize(3000, 2000)));
    EXPECT_EQ(document->settings().size, QSizeF(1280, 800));
    EXPECT_EQ(get(id).size, QSizeF(720, 480));
}

TEST_F(PlacementTest, TheSecondCaptureTidiesThePairInsteadOfTrimming) {
    // Without this the plain captures could be reframed first, and the test is about the
    // arrangement alone.
    Preferences::shared().setValue(QStringLiteral("vistrola.capture.rebalance"), false);
    const QUuid first = document->placeCapture(plain(QSize(400, 300)));
    const QUuid second = document->placeCapture(plain(QSize(400, 300)));
    EXPECT_TRUE(document->hasAutoArrangedFirstPair());
    ASSERT_TRUE(document->arrangement());
    EXPECT_EQ(document->arrangement()->kind.type, CanvasArrangement::Kind::Type::tidy);
    // The targets are compared as a list, so the order in which the captures were placed matters.
    EXPECT_EQ(document->arrangement()->targets, (QList<QUuid>{first, second}));
    EXPECT_EQ(get(first).bounds().top(), get(second).bounds().top());
}

TEST_F(PlacementTest, PastedAndImportedPicturesAreFitted) {
    FakeClipboard clipboard;
    Clipboard::setShared(&clipboard);
    // The clipboard offers both a picture and text; the single element and the canvas size checked
    // below show that the picture is the one pasted.
    clipboard.write(ClipboardContent{plain(QSize(300, 100)), QStringLiteral("ignored"), QByteArray()});
    document->paste();
    // The fake is a local object, so the shared pointer is cleared before it goes out of scope;
    // otherwise later tests would reach a destroyed clipboard.
    Clipboard::setShared(nullptr);
    ASSERT_EQ(document->elements().size(), 1);
    // The canvas hugs the pasted picture: 300 + 112 by 100 + 112.
    EXPECT_EQ(document->settings().size, QSizeF(412, 212));

    const QString folder = testScratchFolder();
    plain(QSize(50, 50)).save(folder + QStringLiteral("/a.png"));
    // A file with a picture's name but no picture in it. It stands between two good ones to show
    // that the import carries on past it.
    QFile junk(folder + QStringLiteral("/b.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    plain(QSize(60, 60)).save(folder + QStringLiteral("/c.jpg"));
    const qsizetype steps = document->undoStack().size();
    EXPECT_EQ(
        document->importImageFiles({folder + QStringLiteral("/a.png"), folder + QStringLiteral("/b.png"),
                                    folder + QStringLiteral("/c.jpg")}),
        2);
    EXPECT_EQ(document->elements().size(), 3);
    // Two pictures came in and two steps were recorded; the unreadable file leaves no step behind.
    EXPECT_EQ(document->undoStack().size(), steps + 2);
}

TEST_F(PlacementTest, TheFirstTwoPicturesKeepTheSizeTheyEnterAt) {
    // However the first picture trimmed the canvas, the pair is laid out in a canvas that holds both
    // at the size a picture enters at (at most 720 points wide, never below a quarter of its own).
    struct Case {
        QSize first;
        QSize second;
        QSizeF larger; // the larger picture's size after the tidy-up
    };
    // Expected sizes: 800 wide shrinks to 720, so 500 becomes 450. 4000 x 2500 stops at a quarter,
    // 1000 x 625, since 720 would be less. In the last case 200 x 400 has the larger area (80,000
    // against 60,000) and keeps its own size.
    const Case cases[] = {
        {{100, 50}, {800, 500}, {720, 450}},
        {{800, 500}, {100, 50}, {720, 450}},
        {{4000, 2500}, {100, 50}, {1000, 625}},
        {{300, 200}, {200, 400}, {200, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first.width() << "x" << c.first.height() << " then "
                                        << c.second.width() << "x" << c.second.height());
        // Each case needs an empty document, because the automatic tidy-up concerns the first two
        // pictures. This one has the default settings, not those made in SetUp.
        document = std::make_unique<CanvasDocument>();
        const QUuid first = document->addImageAndFit(plain(c.first));
        const QUuid second = document->addImageAndFit(plain(c.second));
        ASSERT_TRUE(document->hasAutoArrangedFirstPair());
        const QSizeF a = get(first).size;
        const QSizeF b = get(second).size;
        // Chosen by shown area, not by entry order, because the table lists the same pair of sizes
        // both ways round.
        const QSizeF larger = a.width() * a.height() > b.width() * b.height() ? a : b;
        EXPECT_GE(larger.width(), c.larger.width() - 1);
        EXPECT_GE(larger.height(), c.larger.height() - 1);
        for (const auto& [picture, shown] : {std::pair{c.first, a}, std::pair{c.second, b}}) {
            EXPECT_GE(shown.width(), picture.width() / 4.0 - 1);
            // Laid out side by side at the picture's own shape, within the tidy-up's whole points.
            if (picture.width() >= 120 && picture.height() >= 80) {
                EXPECT_NEAR(shown.width() / shown.height(), double(picture.width()) / picture.height(), 0.01);
            }
        }
        EXPECT_NEAR(get(first).bounds().center().y(), get(second).bounds().center().y(), 1);
        EXPECT_LT(get(first).bounds().right(), get(second).bounds().left());
        // The canvas is trimmed around the pair, as after any tidy-up.
        const QRectF content = get(first).bounds() | get(second).bounds();
        EXPECT_EQ(document->settings().size.width(), content.width() + 2 * document->settings().padding);
        // One step each, and undoing the second takes the first back to where it was.
        document->undo();
        EXPECT_EQ(document->elements().size(), 1);
        EXPECT_FALSE(document->hasAutoArrangedFirstPair());
    }
}

TEST_F(PlacementTest, PicturesPastWhatACanvasFileHoldsAreRefusedAndTold) {
    // 90 and 80 million pixels: either fits, both would not open again.
    const QImage first = untouched(QSize(10000, 9000));
    const QImage second = untouched(QSize(10000, 8000));
    // If the system refuses the mapping the image is null, and the test must stop here rather than
    // mistake that for a refusal by the document.
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    // Each refusal is announced by this signal, so its count tells a refusal apart from a call
    // that quietly did nothing.
    QSignalSpy refused(document.get(), &CanvasDocument::picturesRefusedForRoom);
    const QUuid kept = document->addImage(first);
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(document->addImage(first).isNull()) << "the same picture again takes no room";
    EXPECT_EQ(refused.count(), 0);

    const qsizetype steps = document->undoStack().size();
    EXPECT_TRUE(document->addImageAndFit(second).isNull());
    EXPECT_TRUE(document->placeCapture(second).isNull());
    CanvasElement carrying = get(kept);
    // Pasting has to weigh the picture carried by the element, not its id: this element is a copy
    // of one on the canvas but brings a new picture.
    carrying.kind = CanvasElementKind::ofImage(second);
    document->pasteElements({carrying});
    EXPECT_FALSE(document->hasRoomForBackgroundPicture(second));
    // Four calls, four signals: the fitted add, the capture, the paste and the question about a
    // background picture, which also announces its refusal.
    EXPECT_EQ(refused.count(), 4);
    EXPECT_EQ(document->elements().size(), 2);
    // Refused calls must leave no undo step, or the user would have an undo that changes nothing.
    EXPECT_EQ(document->undoStack().size(), steps);

    // Copies of what the canvas holds still paste, and a small picture still fits.
    document->pasteElements({get(kept)});
    EXPECT_FALSE(document->addImage(plain(QSize(400, 300))).isNull());
    EXPECT_TRUE(document->hasRoomForBackgroundPicture(plain(QSize(400, 300))));
    EXPECT_EQ(document->elements().size(), 4);
    EXPECT_EQ(refused.count(), 4);
}

namespace {

// A picture whose PNG does not shrink much, as a photo-like screenshot's does not: smooth bands
// with noise in the low bits.
QImage photoLike(QSize size, quint32 seed) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // A linear congruential step that wraps modulo 2^32. It makes the noise depend on the
            // seed alone, so the picture's encoded size is the same on every run.
            seed = seed * 1664525u + 1013904223u;
            // Takes the top eight bits, because the low bits of such a generator repeat after
            // short periods and would compress too well.
            const int noise = int(seed >> 24);
            line[x] = qRgb((x / 7 + (noise & 15)) & 255, (y / 5 + ((noise >> 4) & 15)) & 255,
                           ((x + y) / 9 + (noise & 7)) & 255);
        }
    }
    return image;
}

int imageCount(const QList<CanvasElement>& elements) {
    return int(std::count_if(elements.begin(), elements.end(), [](const CanvasElement& element) {
        return element.isKind(CanvasElementKind::Type::image);
    }));
}

} // namespace

TEST_F(PlacementTest, EveryCopyOfAPictureTakesTheRoomItsFileStoresAndWhatFitsIsSavedWhole) {
    const QImage shot = photoLike(QSize(64, 48), 3);
    const qint64 stored = storedPngTextSize(sharedPicture(shot));
    // Measured separately from an element's picture, because a background is stored as its encoded
    // bytes.
    const qint64 background = storedBytesTextSize(encodePng(shot));
    // Room for ten copies in the file; pixels are plenty.
    document->setPictureRoom({InputLimits::maxDecodedPixelsTogether, 10 * stored + background / 2});
    QSignalSpy refused(document.get(), &CanvasDocument::picturesRefusedForRoom);
    int placed = 0;
    for (int copy = 0; copy < 14; ++copy) {
        placed += document->addImage(shot).isNull() ? 0 : 1;
    }
    EXPECT_EQ(placed, 10);
    EXPECT_EQ(refused.count(), 4);
    // Copies pasted, captures and background pictures each count what they would store.
    document->pasteElements({document->elements().first()});
    EXPECT_TRUE(document->placeCapture(shot).isNull());
    EXPECT_FALSE(document->hasRoomForBackgroundPicture(shot, background));
    // Three more refusals on top of the four: the paste, the capture and the background.
    EXPECT_EQ(refused.count(), 7);
    EXPECT_EQ(imageCount(document->elements()), 10);

    // Read back from its file, the canvas takes the same room: its pictures count the bytes they
    // were read from.
    const QByteArray bytes = document->canvasFile().jsonData();
    const CanvasFile back = CanvasFile::fromJsonData(bytes);
    ASSERT_EQ(imageCount(back.elements), 10);
    document->applyFile(back);
    EXPECT_TRUE(document->addImage(shot).isNull());
    EXPECT_EQ(document->canvasFile().jsonData(), bytes);
    // A removed copy makes room for one more.
    QList<CanvasElement> fewer = document->elements();
    fewer.removeLast();
    // Room is worked out from the elements now on the canvas, so replacing the list with a shorter
    // one frees a copy's share at once.
    document->setElements(fewer);
    EXPECT_FALSE(document->addImage(shot).isNull());
}

TEST_F(PlacementTest, AHundredAndThreeHundredCopiesOfALargeScreenshotAreEachSavedOrRefused) {
    // About 2.7 MB of PNG, as a 1600 x 1000 photo-like screenshot takes: the file's own limit is
    // what fills.
    const QImage shot = photoLike(QSize(1600, 1000), 7);
    const qint64 stored = storedPngTextSize(sharedPicture(shot));
    // Guards the premise: if the noise compressed better, hundreds of copies might fit and the
    // file limit would not be tested.
    ASSERT_GT(stored, 2 * 1024 * 1024);
    // Integer division drops the part of a copy that does not fit. If the limit held 50.9 copies,
    // 50 would be placed and the rest refused.
    const int fits = int(InputLimits::maxStoredPictureBytes / stored);
    for (const int copies : {100, 300}) {
        SCOPED_TRACE(copies);
        document = std::make_unique<CanvasDocument>();
        // Made inside the loop because it watches this iteration's document; it is gone before the
        // next pass replaces that document.
        QSignalSpy refused(document.get(), &CanvasDocument::picturesRefusedForRoom);
        for (int copy = 0; copy < copies; ++copy) {
            document->addImage(shot);
        }
        // Uses the smaller of the two numbers, so the check also holds if all the copies fit.
        ASSERT_EQ(imageCount(document->elements()), std::min(fits, copies));
        EXPECT_EQ(refused.count(), copies - std::min(fits, copies));
        const QByteArray bytes = document->canvasFile().jsonData();
        // The limit on stored pictures has to leave space for the rest of the file's text, so a
        // canvas filled with pictures must still stay within the size a file may have.
        EXPECT_LE(bytes.size(), InputLimits::maxCanvasFileBytes);
        const CanvasFile back = CanvasFile::fromJsonData(bytes);
        ASSERT_EQ(imageCount(back.elements), imageCount(document->elements()));
        for (const CanvasElement& element : back.elements) {
            EXPECT_EQ(element.kind.image.size(), shot.size());
        }
    }
}
