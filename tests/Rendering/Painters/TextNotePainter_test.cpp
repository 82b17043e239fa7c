#include "Rendering/NoteFixtures.h"
#include "Rendering/Painters/CalloutTailPainter.h"
#include "Rendering/Painters/TextNotePainter.h"
#include "support/GoldenImage.h"

#include <QLinearGradient>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QColor red(235, 64, 52);
const QColor yellow(255, 214, 10);

void drawNote(QPainter& painter, const CanvasElement& note, const QImage& backdrop = {}) {
    painter.save();
    enterElementBox(painter, note);
    paintTextNote(painter, note, backdrop);
    painter.restore();
}

const TextFontStyle allStyles[] = {TextFontStyle::sticker, TextFontStyle::rounded, TextFontStyle::handwriting,
                                   TextFontStyle::monospace};

TEST(TextNoteGolden, EveryStyleWithAndWithoutPlate) {
    QImage sheet = blankPicture({380, 260});
    sheet.fill(QColor(96, 140, 190));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    double y = 34;
    for (const TextFontStyle style : allStyles) {
        const CanvasElement plain = measuredNote(QStringLiteral("Look here"), style, red, 24, {95, y});
        const CanvasElement plated =
            measuredNote(QStringLiteral("Look here"), style, yellow, 24, {285, y}, true);
        drawNote(painter, plain);
        drawNote(painter, plated);
        y += 62;
    }
    painter.end();
    EXPECT_TRUE(matchesGolden(sheet, QStringLiteral("rendering/text_note_styles"), {3, 40}));
}

// A vivid diagonal gradient with light bars, the canvas beneath the glass notes.
void paintGradientGround(QPainter& painter, QSizeF size) {
    QLinearGradient gradient(QPointF(0, 0), QPointF(size.width(), size.height()));
    gradient.setColorAt(0, QColor(255, 94, 58));
    gradient.setColorAt(0.5, QColor(160, 60, 220));
    gradient.setColorAt(1, QColor(20, 160, 255));
    painter.fillRect(QRectF(QPointF(), size), gradient);
    for (double x = 0; x < size.width(); x += 24) {
        painter.fillRect(QRectF(x, 0, 6, size.height()), QColor(255, 255, 255, 90));
    }
}

// What lies beneath a note: the ground cut to its box, at `scale` pixels a point.
QImage groundBeneath(const CanvasElement& note, QSizeF ground, double scale) {
    QImage picture = blankPicture(note.size.toSize(), scale);
    QPainter painter(&picture);
    painter.translate(-(note.position - QPointF(note.size.width() / 2, note.size.height() / 2)));
    paintGradientGround(painter, ground);
    return picture;
}

TEST(TextNoteGolden, GlassNotesOverAGradient) {
    const QSizeF size(360, 200);
    QImage sheet = blankPicture(size.toSize(), 2);
    QPainter painter(&sheet);
    paintGradientGround(painter, size);
    CanvasElement bare =
        measuredNote(QStringLiteral("Glass"), TextFontStyle::rounded, Qt::white, 72, {180, 58});
    bare.material = SurfaceMaterial::liquidGlass;
    CanvasElement plated = measuredNote(QStringLiteral("on a plate"), TextFontStyle::handwriting,
                                        QColor(255, 214, 10), 34, {180, 150}, true);
    plated.material = SurfaceMaterial::liquidGlass;
    for (const CanvasElement& note : {bare, plated}) {
        drawNote(painter, note, groundBeneath(note, size, 2));
    }
    painter.end();
    EXPECT_TRUE(matchesGolden(sheet, QStringLiteral("rendering/text_note_glass"), {3, 60}));
}

QImage drawnAlone(const CanvasElement& note, QSize size = {240, 120}) {
    QImage picture = blankPicture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawNote(painter, note);
    return picture;
}

// Pixels passing the test, outside `excluded` when given.
int countPixels(const QImage& picture, const std::function<bool(QColor)>& test, const QRectF& excluded = {}) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!excluded.contains(QPointF(x + 0.5, y + 0.5))) {
                count += test(picture.pixelColor(x, y)) ? 1 : 0;
            }
        }
    }
    return count;
}

// The note's plate on the picture drawnAlone makes, with its antialiased edge.
QRectF plateArea(const CanvasElement& note) {
    const QPointF origin = note.position - QPointF(note.size.width() / 2, note.size.height() / 2);
    return textNoteBoxes(note).padded.translated(origin).adjusted(-1, -1, 1, 1);
}

TEST(TextNote, LinesSitInsideTheInsets) {
    const struct {
        TextFontStyle style;
        double fontSize;
        double padding;
        double h, v;
    } cases[] = {
        {TextFontStyle::sticker, 40, 10, 23.4, 15.4},
        {TextFontStyle::rounded, 30, 0, 10, 6},
        {TextFontStyle::monospace, 20, 5, 15, 9},
        {TextFontStyle::handwriting, 24, 0, 10, 6},
    };
    for (const auto& c : cases) {
        CanvasElement note = measuredNote(QStringLiteral("Inset\nlines"), c.style, red, c.fontSize);
        note.textTraits.padding = c.padding;
        note.size = textBoxSize(note.kind.text, c.fontSize, c.style, note.textTraits, std::nullopt);
        const TextNoteLayoutBoxes boxes = textNoteBoxes(note);
        EXPECT_NEAR(boxes.text.left(), c.h, 1e-9) << rawValue(c.style).toStdString();
        EXPECT_NEAR(boxes.text.top(), c.v, 0.5) << rawValue(c.style).toStdString();
        EXPECT_NEAR(boxes.padded.width(), note.size.width(), 1e-9);
        EXPECT_NEAR(boxes.padded.height(), note.size.height(), 0.5);
    }
}

TEST(TextNote, OnlyStickersHaveARimInTheContrastingInk) {
    const auto whitish = [](QColor c) { return c.alpha() == 255 && c.red() > 245 && c.green() > 245; };
    const auto darkGrey = [](QColor c) {
        return c.alpha() == 255 && std::abs(c.red() - 31) <= 2 && c.green() < 40;
    };
    EXPECT_GT(countPixels(
                  drawnAlone(measuredNote(QStringLiteral("Rim"), TextFontStyle::sticker, red, 40, {120, 60})),
                  whitish),
              100)
        << "a dark note gets a white rim";
    EXPECT_GT(countPixels(drawnAlone(measuredNote(QStringLiteral("Rim"), TextFontStyle::sticker, yellow, 40,
                                                  {120, 60})),
                          darkGrey),
              100)
        << "a light note gets a dark grey rim";
    for (const TextFontStyle style :
         {TextFontStyle::rounded, TextFontStyle::handwriting, TextFontStyle::monospace}) {
        EXPECT_EQ(
            countPixels(drawnAlone(measuredNote(QStringLiteral("Rim"), style, red, 40, {120, 60})), whitish),
            0)
            << rawValue(style).toStdString();
    }
}

// Pure black, translucent: shadow, not glyphs (red) or the plate (72 %).
bool isShadow(QColor c) {
    return c.alpha() > 4 && c.alpha() < 150 && c.red() == 0 && c.green() == 0 && c.blue() == 0;
}

TEST(TextNote, APlateOrASoftShadowNeverBoth) {
    const CanvasElement plated =
        measuredNote(QStringLiteral("Plate"), TextFontStyle::rounded, red, 30, {120, 60}, true);
    const QPointF insideCorner = plateArea(plated).topLeft() + QPointF(1 + 0.32 * 30, 1 + 0.32 * 30);
    const QImage withPlate = drawnAlone(plated);
    EXPECT_NEAR(withPlate.pixelColor(insideCorner.toPoint()).alpha(), 184, 1) << "black at 72 %";
    EXPECT_EQ(countPixels(withPlate, isShadow, plateArea(plated)), 0) << "a plated note casts no shadow";

    CanvasElement bare = plated;
    bare.textHasBackdrop = false;
    const QImage withoutPlate = drawnAlone(bare);
    EXPECT_EQ(withoutPlate.pixelColor(insideCorner.toPoint()).alpha(), 0);
    EXPECT_GT(countPixels(withoutPlate, isShadow), 50) << "a bare note casts the soft shadow";

    // A bubble callout draws the plate itself.
    CanvasElement bubble = plated;
    bubble.calloutStyle = CalloutStyle::bubble;
    bubble.calloutTarget = QPointF(10, 110);
    EXPECT_EQ(drawnAlone(bubble).pixelColor(insideCorner.toPoint()).alpha(), 0);
}

TEST(TextNote, GlassCastsItsOwnShadowOnlyWithoutAPlate) {
    CanvasElement glass = measuredNote(QStringLiteral("Glass"), TextFontStyle::rounded, red, 40, {120, 60});
    glass.material = SurfaceMaterial::liquidGlass;
    // Without a backdrop the glass is the tinted fill: the glyphs show the note's colour, paler.
    const QImage bare = drawnAlone(glass);
    const int tinted =
        countPixels(bare, [](QColor c) { return c.alpha() > 120 && c.red() > c.green() + 40; });
    EXPECT_GT(tinted, 100);
    EXPECT_GT(countPixels(bare, isShadow), 20);

    glass.textHasBackdrop = true;
    EXPECT_EQ(countPixels(drawnAlone(glass), isShadow, plateArea(glass)), 0);
}

TEST(TextNote, FadesAsOnePiece) {
    // Rim and glyphs are one group: at half opacity the white rim does not show through the glyphs.
    CanvasElement note =
        measuredNote(QStringLiteral("Fade"), TextFontStyle::sticker, QColor(0, 0, 255), 40, {120, 60}, true);
    QImage full = drawnAlone(note);
    QImage faded = blankPicture({240, 120});
    QPainter painter(&faded);
    painter.setOpacity(0.5);
    drawNote(painter, note);
    painter.end();
    int glyphPixels = 0;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            const QColor solid = full.pixelColor(x, y);
            if (solid.alpha() == 255 && solid.blue() == 255 && solid.red() == 0) {
                ++glyphPixels;
                const QColor half = faded.pixelColor(x, y);
                EXPECT_NEAR(half.alpha(), 128 + 184 / 4, 2) << "the glyph at half over the plate at half";
                EXPECT_LE(half.red(), 2) << "no rim beneath the glyph";
            }
        }
    }
    EXPECT_GT(glyphPixels, 100);
}

} // namespace
