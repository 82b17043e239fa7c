/*
 * Checks the images and text that copying and rendering hand out. The fixture installs the real
 * renderer and a fake clipboard for each test, so a copy can be read straight back from the
 * clipboard member. Both are set through static calls and would outlive a test if they were not
 * taken off again.
 */
#include "Document/DocumentFixture.h"
#include "Platform/Clipboard.h"
#include "Platform/FakeClipboard.h"
#include "Rendering/CanvasRenderer.h"

// The document's pictures for export and for other programs, drawn by the canvas renderer as the
// program installs it at start-up.
class DocumentRenderTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
        Clipboard::setShared(&clipboard);
    }
    void TearDown() override {
        // The shared clipboard points at a member of this fixture, so it must be cleared before
        // the fixture is destroyed or it would dangle.
        Clipboard::setShared(nullptr);
        CanvasDocument::setCanvasRenderer({});
        DocumentTest::TearDown();
    }

    // Relies on new elements being appended: the last count entries are the newest. count must not
    // exceed the size of the list.
    QList<CanvasElement> newest(int count) const {
        return document->elements().mid(document->elements().size() - count);
    }

    FakeClipboard clipboard;
};

TEST_F(DocumentRenderTest, OtherProgramsGetTheTopmostPictureOrText) {
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QUuid text = add(CanvasElementKind::ofText(QStringLiteral("note")));
    const QUuid image = add(CanvasElementKind::ofImage(picture), {100, 100}, {50, 30});
    // The image was added after the text, so it lies on top and wins; the text is then left off
    // the clipboard altogether.
    document->setSelectedIDs({text, image});
    document->copySelection();
    EXPECT_EQ(clipboard.read().image.size(), QSize(5, 3));
    EXPECT_FALSE(clipboard.read().text);
    document->setSelectedIDs({text});
    document->copySelection();
    EXPECT_EQ(clipboard.read().text, QStringLiteral("note"));
    EXPECT_TRUE(clipboard.read().image.isNull());
}

TEST_F(DocumentRenderTest, OtherProgramsGetOnlyTheCroppedPartOfAPicture) {
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    for (int y = 0; y < 4; ++y) {
        for (int x = 3; x < 6; ++x) {
            picture.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    // Half of 6 columns leaves columns 0 to 2, all green. The red ones start at column 3, so a
    // single red pixel would show that the crop was ignored.
    const QUuid image = add(CanvasElementKind::ofImage(picture), {200, 200}, {30, 40},
                            [](CanvasElement& e) { e.cropRect = QRectF(0, 0, 0.5, 1); });
    document->setSelectedIDs({image});
    document->copySelection();
    // RGB32 makes every pixel read back as opaque, which is what qRgb() produces for the
    // comparison.
    const QImage shared = clipboard.read().image.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shared.size(), QSize(3, 4));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(shared.pixel(x, y), qRgb(0, 255, 0)) << x << "," << y;
        }
    }
    // Our own copy still holds the whole picture and its crop.
    document->paste();
    EXPECT_EQ(newest(1)[0].kind.image.size(), QSize(6, 4));
    EXPECT_EQ(newest(1)[0].cropRect, QRectF(0, 0, 0.5, 1));
}

TEST_F(DocumentRenderTest, ScaleComesFromThePreferenceWithinLimits) {
    // The canvas is 1280 by 800 points. Without a preference the scale is 2; a preference of 0.5
    // is raised to 1 and one of 10 lowered to 4. A scale passed as an argument may go past that
    // limit: 6 gives 7680 pixels.
    const struct {
        std::optional<double> preference;
        std::optional<double> scale;
        QSize pixels;
    } cases[] = {
        {std::nullopt, std::nullopt, QSize(2560, 1600)}, {0.5, std::nullopt, QSize(1280, 800)},
        {10, std::nullopt, QSize(5120, 3200)},           {std::nullopt, 6, QSize(7680, 4800)},
        {std::nullopt, 1.5, QSize(1920, 1200)},
    };
    for (const auto& c : cases) {
        if (c.preference) {
            Preferences::shared().setValue(QStringLiteral("vistrola.export.scale"), *c.preference);
        } else {
            // Without this the value of an earlier row would carry over. The last row has no
            // preference either, so none is left behind.
            Preferences::shared().remove(QStringLiteral("vistrola.export.scale"));
        }
        const QImage image = document->renderImage(c.scale);
        EXPECT_EQ(image.size(), c.pixels);
        EXPECT_EQ(image.deviceIndependentSize(), QSizeF(1280, 800));
    }
}

TEST_F(DocumentRenderTest, OnlyATransparentBackgroundGivesAlpha) {
    EXPECT_FALSE(document->renderImage(1).hasAlphaChannel());
    CanvasSettings settings = document->settings();
    settings.background = CanvasBackground::transparent;
    document->setSettings(settings);
    EXPECT_TRUE(document->renderImage(1).hasAlphaChannel());
}

TEST_F(DocumentRenderTest, CopyCanvasPutsTheRenderOnTheClipboard) {
    document->copyCanvasImage();
    EXPECT_EQ(clipboard.read().image.size(), QSize(2560, 1600));
}
