/*
 * Checks how note text is set into lines, drawn and reused, with each test asking one shared cache
 * for a layout from an element, a string and a colour. The tests read a layout through its size,
 * its glyph outline or the pixels it paints. Reuse is judged by comparing the returned pointers:
 * equal pointers mean a cache hit, different ones a newly built layout. Since the cache outlives a
 * single test, the fixture empties it before and after each one, and the exact entry counts rely
 * on that.
 */
#include "Rendering/Caches/NoteTextLayoutCache.h"
#include "Rendering/NoteFixtures.h"

#include <gtest/gtest.h>

namespace {

const TextTraits plainTraits{false, false, TextAlignmentOption::leading, 0};

// The box is measured without wrapping, so a test that wraps must set the wrap width and the size
// itself.
CanvasElement laidOutNote(const QString& text, TextFontStyle style = TextFontStyle::rounded,
                          double fontSize = 30) {
    return measuredNote(text, style, Qt::black, fontSize);
}

// The lines of a layout are drawn as glyph outlines; their extent shows where each line went.
QRectF outlineBounds(const NoteTextLayout& layout) {
    return layout.outline().boundingRect();
}

class NoteTextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { NoteTextLayoutCache::shared().purge(); }
    void TearDown() override { NoteTextLayoutCache::shared().purge(); }
    NoteTextLayoutCache& cache = NoteTextLayoutCache::shared();
};

TEST_F(NoteTextLayoutTest, LinesFillTheBoxTheDocumentMeasured) {
    // The box is measured by the document; the lines set in it must take exactly its inner height
    // and no more than its inner width, wrapped or not, in every style.
    const struct {
        QString text;
        std::optional<double> wrap;
    } cases[] = {
        {QStringLiteral("One line"), std::nullopt},
        {QStringLiteral("Two\nlines, the second longer"), std::nullopt},
        {QStringLiteral("A note long enough to wrap onto several lines"), 180},
        {QString(), std::nullopt},
    };
    for (const TextFontStyle style : {TextFontStyle::sticker, TextFontStyle::rounded,
                                      TextFontStyle::handwriting, TextFontStyle::monospace}) {
        for (const auto& c : cases) {
            CanvasElement n = laidOutNote(c.text, style);
            n.textWrapWidth = c.wrap;
            // The helper measured the box unwrapped, so it is measured again with the same wrap
            // width the layout will use; otherwise the heights below would not match.
            n.size = textBoxSize(c.text, n.fontSize, style, n.textTraits, c.wrap);
            const auto layout = cache.layout(n, c.text, n.color);
            const double h = textHorizontalInset(0, n.fontSize, style);
            const double v = textVerticalInset(0, n.fontSize, style);
            // The inset is taken off twice, once for each side. Height may differ by a point,
            // while the width below gets only a rounding allowance.
            EXPECT_NEAR(layout->size().height(), n.size.height() - 2 * v, 1.0) << c.text.toStdString();
            EXPECT_LE(layout->size().width(), n.size.width() - 2 * h + 1e-9) << c.text.toStdString();
            // Ink may lean past the width of its line, so a tenth of the font size is allowed: 3
            // points at size 30.
            EXPECT_LE(outlineBounds(*layout).right(), layout->size().width() + 0.1 * n.fontSize);
        }
    }
}

TEST_F(NoteTextLayoutTest, EmptyTextIsOneLineOfASpace) {
    const auto empty = cache.layout(laidOutNote(QString()), QString(), Qt::black);
    const auto space = cache.layout(laidOutNote(QString()), QStringLiteral(" "), Qt::black);
    // This compares pointers, so the second call must find the entry the first one made.
    EXPECT_EQ(empty, space) << "both are the key of a single space";
    const auto oneLine = cache.layout(laidOutNote(QStringLiteral("Ag")), QStringLiteral("Ag"), Qt::black);
    EXPECT_EQ(empty->size().height(), oneLine->size().height());
    // A space has height but no ink, so the size is that of a line while the outline stays empty.
    EXPECT_TRUE(empty->outline().isEmpty());
}

TEST_F(NoteTextLayoutTest, WrapsWithinTheBoxOrBreaksOnlyAtLineBreaks) {
    const QString text = QStringLiteral("alpha beta gamma delta epsilon");
    CanvasElement wrapped = laidOutNote(text);
    wrapped.size.setWidth(160);
    wrapped.textWrapWidth = 160;
    CanvasElement unwrapped = wrapped;
    unwrapped.textWrapWidth.reset();
    const auto narrow = cache.layout(wrapped, text, Qt::black);
    const auto wide = cache.layout(unwrapped, text, Qt::black);
    // 160 less an inset of 10 on each side leaves 140 for the lines.
    EXPECT_EQ(narrow->size().width(), 160 - 2 * 10);
    // With one line as the unit, more than 2.5 times its height takes at least three lines.
    EXPECT_GT(narrow->size().height(), 2.5 * wide->size().height());
    EXPECT_LE(outlineBounds(*narrow).right(), 140.5);
    // Without wrapping the one line is as wide as it needs, past the box.
    EXPECT_GT(wide->size().width(), 300);
    // The needed width is rounded up to a whole point.
    EXPECT_EQ(wide->size().width(), std::ceil(wide->size().width()));

    // A box narrower than its insets leaves one point for the lines: a glyph per line.
    CanvasElement tiny = wrapped;
    tiny.size.setWidth(12);
    tiny.textWrapWidth = 12;
    // 12 less 20 of insets would be -8, so the width is held at 1.
    EXPECT_EQ(noteTextAvailableWidth(tiny), 1);
    const auto column = cache.layout(tiny, QStringLiteral("abc"), Qt::black);
    EXPECT_GT(column->size().height(), 2.5 * wide->size().height());
}

TEST_F(NoteTextLayoutTest, AlignsLinesWithinTheWiderOfBoxAndLongestLine) {
    const QString text = QStringLiteral("a much longer first line\nshort");
    CanvasElement n = laidOutNote(text);
    n.textTraits.alignment = TextAlignmentOption::center;
    // Narrow box: the lines centre within the longest line.
    n.size.setWidth(60);
    // The inner width is only 40 and nothing wraps, so the longest line sets the layout's width.
    const auto byLine = cache.layout(n, text, Qt::black);
    // Wide box: within the box's inner width.
    n.size.setWidth(800);
    const auto byBox = cache.layout(n, text, Qt::black);
    EXPECT_EQ(byBox->size().width(), 800 - 20);
    for (const auto& layout : {byLine, byBox}) {
        const double half = layout->size().height() / 2;
        const QPainterPath& outline = layout->outline();
        QPainterPath lowerHalf;
        lowerHalf.addRect(QRectF(0, half, layout->size().width(), half));
        // The two lines are equally high, so cutting the outline at half height leaves only the
        // glyphs of "short".
        const QRectF shortLine = outline.intersected(lowerHalf).boundingRect();
        EXPECT_NEAR(shortLine.center().x(), layout->size().width() / 2, 2.0);
    }
    n.textTraits.alignment = TextAlignmentOption::trailing;
    const auto right = cache.layout(n, text, Qt::black);
    // The box's inner right edge is at 780; the tolerance covers the gap between the last glyph's
    // ink and the line's end.
    EXPECT_NEAR(outlineBounds(*right).right(), 780, 4.0);
}

TEST_F(NoteTextLayoutTest, OutlineHoldsOnlyVisibleGlyphs) {
    EXPECT_TRUE(cache.layout(laidOutNote(QStringLiteral("\n \n  ")), QStringLiteral("\n \n  "), Qt::black)
                    ->outline()
                    .isEmpty());
    const auto letters = cache.layout(laidOutNote(QStringLiteral("Hi")), QStringLiteral("Hi"), Qt::black);
    EXPECT_FALSE(letters->outline().isEmpty());
    // Only the centre is tested, as ink at the edges may reach slightly outside the layout's size.
    EXPECT_TRUE(QRectF(QPointF(), letters->size()).contains(outlineBounds(*letters).center()));
}

TEST_F(NoteTextLayoutTest, ColourEmojiStillDrawsOnceTheOutlineIsBuilt) {
    // Emoji are pictures: they add nothing to the outline (no sticker rim), and building the
    // outline must not stop them from drawing.
    const QString text = QStringLiteral("\U0001F600");
    const auto layout = cache.layout(laidOutNote(text, TextFontStyle::sticker), text, Qt::black);
    // This call must come before the drawing below, because the test is about drawing after the
    // outline exists.
    EXPECT_TRUE(layout->outline().isEmpty());
    QImage picture = blankPicture(layout->size().toSize() + QSize(20, 20));
    QPainter painter(&picture);
    layout->draw(painter, {10, 10});
    painter.end();
    int colourful = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Counts nearly opaque pixels strong in red and weak in blue, which black or grey
            // glyphs could not supply.
            colourful += c.alpha() > 200 && c.red() > 200 && c.blue() < 120;
        }
    }
    EXPECT_GT(colourful, 50) << "the yellow face is drawn";
}

TEST_F(NoteTextLayoutTest, CacheKeysOnEveryLookOfANote) {
    const CanvasElement n = laidOutNote(QStringLiteral("Key"));
    const auto first = cache.layout(n, QStringLiteral("Key"), Qt::black);
    EXPECT_EQ(cache.layout(n, QStringLiteral("Key"), Qt::black), first);
    CanvasElement wider = n;
    wider.size.setWidth(n.size.width() + 1);
    CanvasElement wrapping = n;
    wrapping.textWrapWidth = n.size.width();
    CanvasElement padded = n;
    padded.textTraits.padding = 4;
    CanvasElement moved = n;
    moved.position += QPointF(50, 50);
    moved.rotation = 1;
    EXPECT_NE(cache.layout(n, QStringLiteral("Key"), Qt::red), first);
    EXPECT_NE(cache.layout(wider, QStringLiteral("Key"), Qt::black), first);
    EXPECT_NE(cache.layout(wrapping, QStringLiteral("Key"), Qt::black), first);
    EXPECT_NE(cache.layout(padded, QStringLiteral("Key"), Qt::black), first);
    EXPECT_EQ(cache.layout(moved, QStringLiteral("Key"), Qt::black), first)
        << "placement is not part of the look";
    // The five are the first layout plus the red, wider, wrapping and padded ones; the repeated
    // and the moved note were hits.
    EXPECT_EQ(cache.count(), 5);
}

TEST_F(NoteTextLayoutTest, DropsTheFiftyOldestInsertionsPastTwoHundred) {
    const CanvasElement n = laidOutNote(QStringLiteral("x"));
    // Holding every layout keeps dropped ones alive, so a rebuilt layout cannot land on an old
    // address and pass for a hit.
    std::vector<std::shared_ptr<const NoteTextLayout>> made;
    for (int i = 0; i < 200; ++i) {
        made.push_back(cache.layout(n, QString::number(i), Qt::black));
    }
    EXPECT_EQ(cache.count(), 200);
    // A hit does not protect the oldest entry.
    EXPECT_EQ(cache.layout(n, QStringLiteral("0"), Qt::black), made[0]);
    // The 201st insertion goes past the limit: 201 less 50 leaves 151.
    cache.layout(n, QStringLiteral("200"), Qt::black);
    EXPECT_EQ(cache.count(), 151);
    EXPECT_NE(cache.layout(n, QStringLiteral("0"), Qt::black), made[0]);
    // 49 is the last entry dropped and 50 the first one kept. The two rebuilt layouts bring the
    // count only to 153, so nothing more is dropped before 50 is looked up.
    EXPECT_NE(cache.layout(n, QStringLiteral("49"), Qt::black), made[49]);
    EXPECT_EQ(cache.layout(n, QStringLiteral("50"), Qt::black), made[50]);
}

TEST_F(NoteTextLayoutTest, PurgeEmptiesTheCacheButKeepsLayoutsInUse) {
    const CanvasElement n = laidOutNote(QStringLiteral("Kept"));
    const auto before = cache.layout(n, QStringLiteral("Kept"), Qt::black);
    cache.purge();
    EXPECT_EQ(cache.count(), 0);
    const auto after = cache.layout(n, QStringLiteral("Kept"), Qt::black);
    // The old layout is still held here, so a different pointer proves that a new one was built.
    EXPECT_NE(after, before);
    QImage picture = blankPicture(before->size().toSize());
    QPainter painter(&picture);
    before->draw(painter);
    painter.end();
    EXPECT_NE(picture, blankPicture(before->size().toSize())) << "the old layout still draws";
}

} // namespace
