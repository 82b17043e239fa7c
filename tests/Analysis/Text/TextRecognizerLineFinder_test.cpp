#include "Analysis/Text/DrawnText.h"
#include "Analysis/Text/TextRecognizerLineFinder.h"

#include <QPainter>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

QImage greyPicture(int width, int height, const std::function<uchar(int, int)>& grey) {
    QImage picture(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[x] = grey(x, y);
        }
    }
    return picture;
}

} // namespace

// Pictures made to cost the line finder the most. Its work grows with the pieces of ink, not with
// their square: each stays well within its budget, finds what it should, and none holds a line
// taller than a glyph can be.
TEST(TextRecognizerLineFinder, BoundsItsWorkOnHostilePictures) {
    struct Case {
        const char* name;
        QImage picture;
        std::int64_t mostWork;
        bool linesExpected;
        bool givenUp = false;
    };
    unsigned state = 11;
    const auto noise = [&state](int, int) {
        state = state * 1664525u + 1013904223u;
        return uchar(state >> 24);
    };
    QImage glyph(200, 3000, QImage::Format_Grayscale8);
    glyph.fill(0xFF);
    QPainter(&glyph).fillRect(QRect(90, 10, 14, 2980), Qt::black);
    const std::vector<Case> cases = {
        {"2x2 dots every 4 px",
         greyPicture(1000, 12000, [](int x, int y) { return uchar(x % 4 < 2 && y % 4 < 2 ? 0 : 255); }),
         100'000'000, false},
        {"white noise", greyPicture(2000, 1500, noise), 4'000'000, false},
        {"1 px stripes", greyPicture(3000, 2000, [](int x, int) { return uchar(x % 2 ? 0 : 255); }),
         4'000'000, false},
        {"diagonal stripes",
         greyPicture(3000, 2000, [](int x, int y) { return uchar((x + y) / 3 % 2 ? 0 : 255); }), 4'000'000,
         false},
        {"checks of 3 px",
         greyPicture(2400, 2400, [](int x, int y) { return uchar((x / 3 + y / 3) % 2 ? 30 : 220); }),
         40'000'000, false},
        {"a photo-like picture",
         grainyPhoto({6000, 4000}, QColor(0x70, 0x80, 0x60), 12).convertToFormat(QImage::Format_Grayscale8),
         20'000'000, false, true},
        {"a single glyph 3000 px tall", glyph, 50'000, false},
    };
    for (const Case& hostile : cases) {
        const TextRegions regions = findTextRegions(hostile.picture);
        EXPECT_EQ(regions.gaveUp, hostile.givenUp) << hostile.name;
        EXPECT_LE(regions.work, hostile.mostWork) << hostile.name;
        EXPECT_EQ(!regions.lines.empty(), hostile.linesExpected) << hostile.name;
        for (const QRect& line : regions.lines) {
            EXPECT_LE(line.height(), 216) << hostile.name;
        }
    }
}

// Past its budget the finder stops and says so rather than running on. The marks are dots spaced
// 4 and 5 pixels apart in turn: dots at one pitch are a pattern, which costs the finder nothing.
TEST(TextRecognizerLineFinder, GivesUpPastItsBudget) {
    const QImage dots = greyPicture(1000, 2000, [](int x, int y) {
        return uchar(x % 9 != 2 && x % 9 != 3 && x % 9 < 6 && y % 4 < 2 ? 0 : 255);
    });
    const std::int64_t budget = 100'000;
    const TextRegions regions = findTextRegions(dots, budget);
    EXPECT_TRUE(regions.gaveUp);
    EXPECT_TRUE(regions.lines.empty());
    // No more than one piece's places in the grid beyond it.
    EXPECT_LE(regions.work, budget + 1000);
}

// Text the finer look breaks or joins wrongly, each found as its rows and no more: bold headings
// whose broad strokes are flat runs, a dollar whose bar stands apart from its S, and two rows of a
// tip beside a bulb as tall as both.
TEST(TextRecognizerLineFinder, FindsEachRowWholeAndAlone) {
    struct Row {
        QString text;
        QFont font;
    };
    struct Case {
        const char* name;
        QColor paper, ink;
        std::vector<Row> rows;
        bool bulb = false;
    };
    const auto font = [](const char* family, int pixels, bool bold) {
        QFont face{QString::fromLatin1(family)};
        face.setPixelSize(pixels);
        face.setBold(bold);
        return face;
    };
    const std::vector<Case> cases = {
        {"bold headings",
         Qt::white,
         QColor(0x11, 0x18, 0x27),
         {{QStringLiteral("Welcome to Atlas"), font("Inter", 48, true)},
          {QStringLiteral("Choose your plan"), font("DejaVu Sans", 32, true)},
          {QStringLiteral("Step 2 of 5"), font("Inter", 36, true)}}},
        {"a prompt",
         QColor(0x1C, 0x1C, 0x1C),
         QColor(0x86, 0xEF, 0xAC),
         {{QStringLiteral("anna@orchid:~/site$ git status"), font("JetBrains Mono", 26, false)}}},
        {"a tip beside a bulb",
         QColor(0xEF, 0xEF, 0xEF),
         QColor(0x1C, 0x1C, 0x1E),
         {{QStringLiteral("Click the active Arrow tool again for its settings. Drag the"),
           font("DejaVu Sans", 11, false)},
          {QStringLiteral("diamond knob to bend the shaft."), font("DejaVu Sans", 11, false)}},
         true},
    };
    for (const Case& drawn : cases) {
        QImage picture(1200, 400, QImage::Format_RGB32);
        picture.fill(drawn.paper);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(drawn.ink);
        std::vector<QRect> inks;
        int top = 40;
        for (const Row& row : drawn.rows) {
            const QFontMetrics metrics(row.font);
            painter.setFont(row.font);
            painter.drawText(60, top + metrics.ascent(), row.text);
            inks.push_back(metrics.tightBoundingRect(row.text).translated(60, top + metrics.ascent()));
            top += drawn.bulb ? metrics.lineSpacing() : metrics.height() * 2;
        }
        if (drawn.bulb) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(0xE0, 0xA8, 0x00), 1.3));
            const QPointF middle(44, (inks.front().top() + inks.back().bottom()) / 2.0);
            painter.drawEllipse(QRectF(middle.x() - 4.5, middle.y() - 7, 9, 9));
            painter.drawLine(middle + QPointF(-2, 4.5), middle + QPointF(2, 4.5));
            painter.drawLine(middle + QPointF(-1.5, 6.5), middle + QPointF(1.5, 6.5));
        }
        painter.end();

        std::vector<QRect> lines = findTextRegions(picture.convertToFormat(QImage::Format_Grayscale8)).lines;
        std::sort(lines.begin(), lines.end(),
                  [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
        ASSERT_EQ(lines.size(), inks.size()) << drawn.name;
        for (size_t i = 0; i < inks.size(); ++i) {
            EXPECT_TRUE(lines[i].adjusted(-3, -3, 3, 3).contains(inks[i])) << drawn.name << " row " << i;
            EXPECT_LE(lines[i].height(), inks[i].height() * 5 / 4 + 2) << drawn.name << " row " << i;
        }
    }
}

// A mark beside a line that is no glyph of it (an icon, a radio button's ring, a close cross, the
// round ends of a button's outline) is left out of the line; a symbol a space after a word, a
// dollar a monospaced space before a path and a bracket after a word stay in it.
TEST(TextRecognizerLineFinder, LeavesMarksBesideALineOutOfIt) {
    enum class Mark { none, ring, radio, cross, outline, statusBar };
    struct Case {
        const char* name;
        QString text;
        QFont font;
        Mark mark;
    };
    const auto font = [](const char* family, int pixels) {
        QFont face{QString::fromLatin1(family)};
        face.setPixelSize(pixels);
        return face;
    };
    const std::vector<Case> cases = {
        {"a file-type icon", QStringLiteral("main.go"), font("Liberation Sans", 14), Mark::ring},
        {"a radio button", QStringLiteral("Frankfurt (eu-central)"), font("Inter", 15), Mark::radio},
        {"a close cross", QStringLiteral("Don't show tips"), font("DejaVu Sans", 10), Mark::cross},
        {"a button's outline", QStringLiteral("Add to cart"), font("Inter", 14), Mark::outline},
        {"a phone's signal bars and battery", QStringLiteral("9:41"), font("Inter", 40), Mark::statusBar},
        {"a per cent", QStringLiteral("100 %"), font("DejaVu Sans", 13), Mark::none},
        {"a prompt", QStringLiteral("$ ./parser_test"), font("DejaVu Sans Mono", 13), Mark::none},
        {"a bracket", QStringLiteral("import ("), font("Liberation Mono", 15), Mark::none},
    };
    const QColor paper(0xFA, 0xFA, 0xFA), ink(0x1F, 0x29, 0x37);
    for (const Case& drawn : cases) {
        QImage picture(600, 120, QImage::Format_RGB32);
        picture.fill(paper);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(drawn.font);
        painter.setPen(ink);
        const QFontMetrics metrics(drawn.font);
        const QPoint origin(100, 40 + metrics.ascent());
        painter.drawText(origin, drawn.text);
        const QRect text = metrics.tightBoundingRect(drawn.text).translated(origin);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        const double middle = text.center().y() + 0.5;
        switch (drawn.mark) {
        case Mark::none:
            break;
        case Mark::ring:
            painter.setPen(QPen(QColor(0x00, 0xAD, 0xD8), 3));
            painter.drawEllipse(QRectF(text.left() - 22, middle - 7, 14, 14));
            break;
        case Mark::radio:
            painter.setPen(QPen(QColor(0x6B, 0x72, 0x80), 2));
            painter.drawEllipse(QRectF(text.left() - 32, middle - 9, 18, 18));
            break;
        case Mark::cross:
            painter.setPen(QPen(ink, 1.2));
            painter.drawLine(QPointF(text.right() + 14, middle - 3.5),
                             QPointF(text.right() + 21, middle + 3.5));
            painter.drawLine(QPointF(text.right() + 14, middle + 3.5),
                             QPointF(text.right() + 21, middle - 3.5));
            break;
        case Mark::outline:
            painter.setPen(QPen(QColor(0x0F, 0x76, 0x6E), 2));
            painter.drawRoundedRect(QRectF(text.adjusted(-28, -15, 30, 15)).adjusted(0.5, 0.5, -0.5, -0.5),
                                    21, 21);
            break;
        case Mark::statusBar: {
            // At three device pixels a pixel, well apart from the clock: a line of their own.
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            for (int bar = 0; bar < 4; ++bar) {
                const int height = 12 + bar * 8;
                painter.drawRect(QRect(330 + bar * 15, text.bottom() + 1 - height, 9, height));
            }
            const QRectF battery(400, middle - 19, 75, 39);
            painter.setPen(QPen(ink, 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(battery.adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawRoundedRect(battery.adjusted(6, 6, -6, -6), 5, 5);
            painter.drawRect(QRectF(battery.right() + 3, middle - 6, 4, 12));
            break;
        }
        }
        painter.end();

        const std::vector<QRect> lines =
            findTextRegions(picture.convertToFormat(QImage::Format_Grayscale8)).lines;
        ASSERT_EQ(lines.size(), 1U) << drawn.name;
        EXPECT_TRUE(lines.front().adjusted(-1, -1, 1, 1).contains(text)) << drawn.name;
        EXPECT_LE(lines.front().width(), text.width() + 4) << drawn.name;
        EXPECT_LE(lines.front().height(), text.height() + 4) << drawn.name;
    }
}

// Body text at two device pixels a pixel has stems as long as a panel's flat runs at scale 1: at
// its scale each row is found whole, as at scale 1.
TEST(TextRecognizerLineFinder, FindsRowsOfTextAtTwiceTheDevicePixelsWhole) {
    QFont font{QStringLiteral("Liberation Sans")};
    font.setPixelSize(28);
    const QStringList rows{QStringLiteral("Quick off the black kites lifted"),
                           QStringLiteral("Build the bold head of the hill")};
    QImage picture(1400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(QColor(0x22, 0x22, 0x22));
    const QFontMetrics metrics(font);
    std::vector<QRect> inks;
    for (int i = 0; i < rows.size(); ++i) {
        const QPoint origin(60, 60 + i * 48 + metrics.ascent());
        painter.drawText(origin, rows.at(i));
        inks.push_back(metrics.tightBoundingRect(rows.at(i)).translated(origin));
    }
    painter.end();

    std::vector<QRect> lines =
        findTextRegions(picture.convertToFormat(QImage::Format_Grayscale8), findingBudget, 2).lines;
    std::sort(lines.begin(), lines.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    ASSERT_EQ(lines.size(), inks.size());
    for (size_t i = 0; i < inks.size(); ++i) {
        EXPECT_TRUE(lines[i].adjusted(-3, -3, 3, 3).contains(inks[i])) << "row " << i;
    }
}

// Letters whose stems are as long as a panel's flat runs (the B, l, d, f and h of 20 to 44 pixel
// text, twice that at twice the device pixels), letters of small text that touch, and a ligature
// holding the dot of an i: each line is found whole, as one line, in the desktop's faces, either
// way round.
TEST(TextRecognizerLineFinder, FindsLinesOfTallAndTouchingLettersWhole) {
    const QString text = QStringLiteral("Build finished in 3 seconds");
    const QStringList families{QStringLiteral("DejaVu Sans"),      QStringLiteral("DejaVu Serif"),
                               QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Sans"),
                               QStringLiteral("Noto Sans"),        QStringLiteral("Cantarell")};
    std::vector<int> sizes{14, 16, 17};
    for (int pixels = 20; pixels <= 44; ++pixels) {
        sizes.push_back(pixels);
    }
    for (const QString& family : families) {
        for (const int pixels : sizes) {
            for (const bool lightOnDark : {false, true}) {
                for (const int ratio : {1, 2}) {
                    QFont font(family);
                    font.setPixelSize(pixels * ratio);
                    const QFontMetrics metrics(font);
                    QImage picture(metrics.horizontalAdvance(text) + 80, metrics.height() * 3,
                                   QImage::Format_Grayscale8);
                    picture.fill(lightOnDark ? drawnPanel : drawnPaper);
                    QPainter painter(&picture);
                    painter.setFont(font);
                    painter.setPen(lightOnDark ? QColor(0xE8, 0xEA, 0xED) : QColor(0x20, 0x21, 0x24));
                    const QPoint origin(40, metrics.height() + metrics.ascent());
                    painter.drawText(origin, text);
                    painter.end();
                    const QRect ink = metrics.tightBoundingRect(text).translated(origin);

                    const std::vector<QRect> lines = findTextRegions(picture, findingBudget, ratio).lines;
                    const char* way = lightOnDark ? "light on dark" : "dark on light";
                    ASSERT_EQ(lines.size(), 1u)
                        << qPrintable(family) << " " << pixels << " px " << way << " at ratio " << ratio;
                    EXPECT_TRUE(lines[0].adjusted(-2, -2, 2, 2).contains(ink))
                        << qPrintable(family) << " " << pixels << " px " << way << " at ratio " << ratio;
                }
            }
        }
    }
}

// White text on a small coloured shape (a count on a badge) is found as a line of its own; a sign that fills
// an icon's coloured square beside a row (a ring, a triangle) is no line.
TEST(TextRecognizerLineFinder, FindsTextOnSmallShapesAndLeavesIconSignsOut) {
    enum class Sign { digits, ring, triangle };
    struct Case {
        const char* name;
        QRect shape;
        int radius;
        QColor fill;
        Sign sign;
        QString text;
    };
    const std::vector<Case> cases = {
        {"a badge with two digits", QRect(300, 40, 30, 22), 11, QColor(0x25, 0x63, 0xEB), Sign::digits, "41"},
        {"an orange badge", QRect(300, 40, 44, 22), 11, QColor(0xD9, 0x77, 0x06), Sign::digits, "218"},
        {"a ring on an icon", QRect(40, 22, 58, 58), 14, QColor(0xFF, 0x95, 0x00), Sign::ring, {}},
        {"a triangle on an icon", QRect(40, 22, 58, 58), 14, QColor(0x58, 0x56, 0xD6), Sign::triangle, {}},
    };
    for (const Case& drawn : cases) {
        QImage picture(420, 100, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(drawn.fill);
        painter.drawRoundedRect(QRectF(drawn.shape), drawn.radius, drawn.radius);
        const QRectF inner = QRectF(drawn.shape)
                                 .adjusted(drawn.shape.width() / 4.0, drawn.shape.height() / 4.0,
                                           -drawn.shape.width() / 4.0, -drawn.shape.height() / 4.0);
        QRect text;
        switch (drawn.sign) {
        case Sign::digits: {
            QFont face(QStringLiteral("DejaVu Sans"));
            face.setPixelSize(drawn.shape.height() > 30 ? 18 : 12);
            face.setBold(true);
            const QFontMetrics metrics(face);
            const QRect ink = metrics.tightBoundingRect(drawn.text);
            const QPoint origin(drawn.shape.left() + (drawn.shape.width() - ink.width()) / 2 - ink.left(),
                                drawn.shape.center().y() - ink.top() - ink.height() / 2);
            painter.setFont(face);
            painter.setPen(Qt::white);
            painter.drawText(origin, drawn.text);
            text = ink.translated(origin);
            break;
        }
        case Sign::ring:
            painter.setPen(QPen(Qt::white, drawn.shape.width() / 10.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(inner);
            break;
        case Sign::triangle:
            painter.setBrush(Qt::white);
            painter.drawPolygon(
                QPolygonF{QPointF(inner.center().x(), inner.top()), inner.bottomRight(), inner.bottomLeft()});
            break;
        }
        painter.end();

        const std::vector<QRect> lines =
            findTextRegions(picture.convertToFormat(QImage::Format_Grayscale8)).lines;
        if (drawn.sign == Sign::digits) {
            ASSERT_EQ(lines.size(), 1U) << drawn.name;
            const QRect& line = lines.front();
            EXPECT_TRUE(line.adjusted(-1, -1, 1, 1).contains(text) && drawn.shape.contains(line))
                << drawn.name << ": line " << line.x() << "," << line.y() << " " << line.width() << "x"
                << line.height() << ", text " << text.x() << "," << text.y() << " " << text.width() << "x"
                << text.height();
        } else {
            EXPECT_TRUE(lines.empty()) << drawn.name << ": " << lines.size() << " lines";
        }
    }
}
