#include "NoteFixtures.h"
#include "Rendering/CalloutTailPainter.h"
#include "Rendering/TextNotePainter.h"
#include "support/GoldenImage.h"

#include <QLinearGradient>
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

} // namespace
