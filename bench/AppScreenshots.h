/*
 * Paints made-up application pictures in code, with coordinates in logical pixels. Three list
 * functions at the end hand a `Variant` to each of the four picture functions. Each of those makes
 * its own `Screen`, fills the background, then draws cards, signs and text over it and returns
 * `screen.take()`. Text and cards go through `Screen`, while small signs and avatars go straight
 * to its `QPainter`, so both share one painter state and helpers must leave it as they found it.
 * Later drawing covers earlier drawing, which makes the order of calls part of the layout.
 */
#pragma once

// Phone and application screenshots of four kinds, beside the desktop pictures of
// InterfaceScreenshots.h: a phone's settings list at 3x (status bar, large title, grouped lists
// with 87 px coloured icons, values, chevrons and a switch), a chat with round photo avatars beside
// two rows, unread badges and bubbles, a mail reading pane with an initials avatar, outlined pills
// in a row and counts on coloured badges, and a dashboard with chart labels, coloured badges,
// progress bars with rounded ends and white text on buttons. Each kind is painted from a `Variant`:
// `appScreenshots()` are the pictures the reader may be tuned on, `unseenAppScreenshots()` are made
// with other texts, faces, seeds, colours and layouts and show how it reads pictures it was not made
// on.

#include "InterfaceScreenshots.h"

#include <QPainterPath>

namespace apps {

using screenshots::face;
using screenshots::photo;
using screenshots::Prose;
using screenshots::Screen;

// What tells two pictures of one kind apart.
struct Variant {
    const char* name;
    const char* family;
    // Shifts colours, badge numbers and states, and feeds `Prose` and `photo`. Its parity picks
    // the accent in the chat, mail and dashboard pictures. Several places turn it into an int and
    // use a remainder as an array index, so it must stay small enough not to become negative
    // there.
    unsigned seed;
    bool dark;
    // On the phone it lowers everything below the status bar. In chat and mail it widens the left
    // side, and in mail it also moves the date left. In the dashboard it only moves the button
    // left. Negative values are allowed and narrow the side.
    int shift; // moves the layout's parts, in logical pixels
    // Read by position, so the order is a contract with the picture function. The phone takes
    // time, title, then label and value pairs. Mail takes subject, initials, sender, address, date
    // and three tags. The dashboard takes its title, four figure labels, two card titles, five bar
    // labels and four row labels. An index past the end gives an empty string, or the default
    // where one is passed.
    QStringList words;
};

// A white sign inside an icon: a ring, bars, a square outline, a triangle or a grid of dots,
// none of them a letter.
inline void iconSign(QPainter& painter, const QRectF& box, int sign) {
    // Pen, brush and antialiasing are changed below on the painter the whole picture shares, so
    // they are saved here and put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, box.width() / 10));
    painter.setBrush(Qt::NoBrush);
    // The sign fills the middle half of the box: a 29 px icon leaves 7.25 px on each side and a
    // sign of 14.5 px.
    const QRectF inner = box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4, -box.height() / 4);
    // Signs repeat every five rows and the caller's colours every eight, so a pair of sign and
    // colour comes back only after 40 rows. The twelve rows of a phone picture therefore all get
    // different icons.
    switch (sign % 5) {
    case 0:
        painter.drawEllipse(inner);
        break;
    case 1:
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        for (int i = 0; i < 3; ++i) {
            // The bars grow by thirds and stand on one bottom line: in a 14.5 px sign they are
            // about 4.8, 9.7 and 14.5 px tall.
            const double h = inner.height() * (i + 1) / 3;
            // Each bar is a quarter of the sign wide but they are a third apart, which leaves a
            // gap of a twelfth, about 1.2 px in a 29 px icon.
            painter.drawRect(
                QRectF(inner.left() + i * inner.width() / 3, inner.bottom() - h, inner.width() / 4, h));
        }
        break;
    case 2:
        // Still uses the white pen and empty brush set before the switch, so only the outline is
        // drawn.
        painter.drawRoundedRect(inner, 2, 2);
        break;
    case 3: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        const QPolygonF triangle{QPointF(inner.center().x(), inner.top()), inner.bottomRight(),
                                 inner.bottomLeft()};
        painter.drawPolygon(triangle);
        break;
    }
    default:
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                // Dots are 1/2.5 of the sign wide and half a sign apart, so they never touch: 5.8
                // px dots every 7.25 px in a 29 px icon.
                painter.drawEllipse(QRectF(inner.left() + x * inner.width() / 2,
                                           inner.top() + y * inner.height() / 2, inner.width() / 2.5,
                                           inner.height() / 2.5));
            }
        }
    }
    painter.restore();
}

// A chevron pointing right, its tip at (x, middle), `size` tall.
inline void chevron(QPainter& painter, double x, double middle, double size, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The line grows with the sign but never gets thinner than 1.5 px, a floor that counts below
    // size 9. Size 12 gives a 2 px line.
    painter.setPen(QPen(colour, std::max(1.5, size / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The arms reach back by half the size, so the sign is half as wide as tall. At x 356 and size
    // 12 it covers 350 to 356, which callers must keep free of text.
    painter.drawPolyline(QPolygonF{QPointF(x - size / 2, middle - size / 2), QPointF(x, middle),
                                   QPointF(x - size / 2, middle + size / 2)});
    painter.restore();
}

// `at` is the left end of the mark, not its corner or centre. The line goes down by a third of the
// size, then up to half the size above `at`. With `at` (76, 866) and size 14 it ends at (90, 859).
inline void checkMark(QPainter& painter, const QPointF& at, double size, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, std::max(1.5, size / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{at, at + QPointF(size / 3, size / 3), at + QPointF(size, -size / 2)});
    painter.restore();
}

inline void toggle(QPainter& painter, const QRectF& track, bool on, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The grey of the off state is partly transparent, so the card below shows through and it
    // suits both light and dark pages.
    painter.setBrush(on ? colour : QColor(0x78, 0x78, 0x80, 80));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.setBrush(Qt::white);
    // Leaves 2 px of track above and below the knob, and the same at the end it rests on. A 51 by
    // 31 track at x 309 gets a 27 px knob, starting at 331 when on and at 311 when off.
    const double knob = track.height() - 4;
    painter.drawEllipse(
        QRectF(on ? track.right() - 2 - knob : track.left() + 2, track.top() + 2, knob, knob));
    painter.restore();
}

// A round photo at `box`.
inline void photoAvatar(QPainter& painter, const QRect& box, int scale, const QColor& base, unsigned seed) {
    // The picture is made `scale` times larger than the box, and the pixel ratio set next makes it
    // draw at the box's logical size again. Without that ratio, a 52 px avatar at scale 3 would be
    // drawn 156 px wide and the circle would show only its top left part.
    QImage picture = photo(box.size() * scale, base, seed, 24, 8, 24);
    picture.setDevicePixelRatio(scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath round;
    round.addEllipse(QRectF(box));
    // The clip cuts the square picture to a circle. It also limits everything drawn later, so the
    // restore below is what lets the rest of the screen be painted.
    painter.setClipPath(round);
    painter.drawImage(box.topLeft(), picture);
    painter.restore();
}

// A filled shape of `colour` as wide as `text` needs, with the text in white centred on it: a
// badge (`radius` half its height), a button or an initials avatar.
inline void whiteOn(Screen& screen, const QRect& shape, int radius, const QColor& colour, const QString& text,
                    const QFont& font) {
    // The shape is taken as given and never widened here, so the caller must measure the text
    // first and add its padding. Text wider than the shape sticks out by the same amount on both
    // sides.
    screen.card(shape, colour, radius);
    const QFontMetrics metrics(font);
    // The ink's middle on the shape's: the ink's box is measured from the baseline.
    const QRect ink = metrics.tightBoundingRect(text);
    // The ink's top is negative for letters above the baseline. With a shape at 100 of height 22
    // and ink from -9 with height 9, the baseline is 100 + 11 + 9 - 4 = 116. The letters then fill
    // 107 to 116, around the shape's middle at 111.
    const int baseline = shape.top() + shape.height() / 2 - ink.top() - ink.height() / 2;
    // `Screen::text` is given the top of the line, not the baseline, so the ascent is taken off.
    // Across, the advance width is centred rather than the ink.
    screen.text(shape.left() + (shape.width() - metrics.horizontalAdvance(text)) / 2,
                baseline - metrics.ascent(), text, font, Qt::white);
}

// Works down the screen with one running `top`. The three groups end at 804 plus the shift, so a
// shift above 40 would push the last card past the 844 px bottom.
inline InterfaceScreenshot phoneSettings(const Variant& variant) {
    // The 3 is the pixel ratio: all coordinates below are logical, and a 29 px icon becomes 87
    // real pixels.
    Screen screen(variant.name, QSize(390, 844), 3);
    QPainter& painter = screen.painter();
    const QColor page = variant.dark ? QColor(0x00, 0x00, 0x00) : QColor(0xF2, 0xF2, 0xF7);
    const QColor card = variant.dark ? QColor(0x1C, 0x1C, 0x1E) : QColor(0xFF, 0xFF, 0xFF);
    const QColor ink = variant.dark ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x00, 0x00, 0x00);
    const QColor faded = variant.dark ? QColor(0x8E, 0x8E, 0x93) : QColor(0x8A, 0x8A, 0x8E);
    const QColor rule = variant.dark ? QColor(0x38, 0x38, 0x3A) : QColor(0xC6, 0xC6, 0xC8);
    const char* family = variant.family;
    screen.fill(QRect(0, 0, 390, 844), page);
    // The status bar: the time, signal bars and a battery.
    screen.text(40, 16, variant.words.value(0, QStringLiteral("9:41")), face(family, 16, true), ink);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    for (int i = 0; i < 4; ++i) {
        // The bars are 3, 6, 9 and 12 px tall and all end at y 28, since the height is taken off
        // the top and added back as the size.
        painter.drawRect(QRectF(290 + i * 5, 28 - 3 * (i + 1), 3, 3 * (i + 1)));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 1));
    painter.setBrush(Qt::NoBrush);
    // The half pixel offsets put the middle of the 1 px line between two pixel edges: the left
    // side covers exactly 322 to 323.
    painter.drawRoundedRect(QRectF(322.5, 17.5, 24, 12), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(325, 20, 16, 7), 1.5, 1.5);
    // The painter is shared with `screen`, so antialiasing is switched off again before the next
    // text and cards.
    painter.setRenderHint(QPainter::Antialiasing, false);
    screen.text(16, 96 + variant.shift, variant.words.value(1, QStringLiteral("Settings")),
                face(family, 34, true), ink);
    // The search field.
    screen.card(QRect(16, 148 + variant.shift, 358, 36),
                variant.dark ? QColor(0x1C, 0x1C, 0x1E) : QColor(0xE3, 0xE3, 0xE8), 10);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(faded, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(28, 158 + variant.shift, 12, 12));
    // The handle starts on the ring of the lens: (38, 168) lies about 5.7 px from the centre (34,
    // 164) of a circle with radius 6, both before the shift.
    painter.drawLine(QPointF(38, 168 + variant.shift), QPointF(43, 173 + variant.shift));
    painter.setRenderHint(QPainter::Antialiasing, false);
    screen.text(50, 157 + variant.shift, QStringLiteral("Search"), face(family, 17), faded);

    const QColor iconColours[] = {QColor(0xFF, 0x95, 0x00), QColor(0x00, 0x7A, 0xFF),
                                  QColor(0x34, 0xC7, 0x59), QColor(0xFF, 0x3B, 0x30),
                                  QColor(0x58, 0x56, 0xD6), QColor(0x8E, 0x8E, 0x93),
                                  QColor(0x5A, 0xC8, 0xFA), QColor(0xFF, 0x2D, 0x55)};
    const QFont label = face(family, 17);
    // Rows: label, value (may be empty), and whether the row holds a switch instead of a chevron.
    int top = 204 + variant.shift;
    // Counts through all groups and is not reset, because `words` is one flat list. The first row
    // of the second group is row 4 and reads words 10 and 11. The twelve rows use indexes 2 to 25.
    int row = 0;
    const QStringList& words = variant.words;
    for (int group = 0; group < 3; ++group) {
        const int rows = group == 1 ? 5 : (group == 0 ? 4 : 3);
        screen.card(QRect(16, top, 358, rows * 44), card, 10);
        for (int i = 0; i < rows; ++i, ++row) {
            const int rowTop = top + i * 44;
            // Seven px above and eight below the 29 px icon fill the 44 px row. The seed moves the
            // start in both the colours and the signs, so pictures with different seeds begin with
            // different icons.
            screen.card(QRect(32, rowTop + 7, 29, 29), iconColours[(row + int(variant.seed)) % 8], 7);
            iconSign(painter, QRectF(32, rowTop + 7, 29, 29), row + int(variant.seed));
            // The default appears only when the list is too short. An empty string in the list
            // stays empty, which is how a row goes without a value.
            const QString name = words.value(2 + row * 2, QStringLiteral("Item"));
            const QString value = words.value(3 + row * 2);
            screen.text(76, rowTop + 11, name, label, ink);
            // Only the very first row holds a switch. Its value text is not drawn, and as `row` is
            // 0 there, an even seed turns the switch on.
            const bool hasSwitch = group == 0 && i == 0;
            if (hasSwitch) {
                toggle(painter, QRectF(309, rowTop + 6, 51, 31), (row + variant.seed) % 2 == 0,
                       QColor(0x34, 0xC7, 0x59));
            } else {
                chevron(painter, 356, rowTop + 22, 12, faded);
                if (!value.isEmpty()) {
                    const int width = QFontMetrics(label).horizontalAdvance(value);
                    // The value is measured so that it ends at x 340, 10 px before the left end of
                    // the chevron at 350.
                    screen.text(340 - width, rowTop + 11, value, label, faded);
                }
            }
            // Lines are drawn between rows only, not under the last one of a card. They start at
            // the label's x and run to 374, the card's right edge.
            if (i + 1 < rows) {
                screen.fill(QRect(76, rowTop + 43, 298, 1), rule);
            }
        }
        top += rows * 44 + 36;
    }
    return screen.take();
}

// Draws the list on the left first and the conversation after it. One `Prose` made from the seed
// supplies both the previews and the bubble texts, in drawing order.
inline InterfaceScreenshot chat(const Variant& variant) {
    Screen screen(variant.name);
    QPainter& painter = screen.painter();
    Prose prose(variant.seed);
    const QColor side = variant.dark ? QColor(0x1F, 0x22, 0x27) : QColor(0xF7, 0xF7, 0xF9);
    const QColor pane = variant.dark ? QColor(0x12, 0x14, 0x18) : QColor(0xFF, 0xFF, 0xFF);
    const QColor ink = variant.dark ? QColor(0xEC, 0xEE, 0xF1) : QColor(0x11, 0x18, 0x27);
    const QColor faded = variant.dark ? QColor(0x9A, 0xA0, 0xA8) : QColor(0x6B, 0x72, 0x80);
    const QColor accent = (variant.seed % 2) ? QColor(0x25, 0x63, 0xEB) : QColor(0x7C, 0x3A, 0xED);
    const char* family = variant.family;
    screen.fill(QRect(0, 0, 1920, 1080), pane);
    const int sideWidth = 440 + variant.shift;
    screen.fill(QRect(0, 0, sideWidth, 1080), side);
    screen.text(24, 24, QStringLiteral("Chats"), face(family, 24, true), ink);
    const QStringList& people = variant.words;
    const QFont name = face(family, 15, true);
    const QFont last = face(family, 14);
    const QFont small = face(family, 12);
    for (int i = 0; i < 9; ++i) {
        const int top = 80 + i * 76;
        // The remainders keep the channels in range whatever `i` is: at most 215, 189 and 193,
        // well under the 255 that `QColor` accepts.
        photoAvatar(painter, QRect(20, top + 8, 52, 52), 1,
                    QColor(0x60 + (i * 37) % 120, 0x50 + (i * 53) % 110, 0x40 + (i * 29) % 130),
                    variant.seed + unsigned(i));
        screen.text(88, top + 12, people.value(i), name, ink);
        // Only the minutes are padded with a zero. With seed 3 the first row shows 8:03 and the
        // third 10:37.
        const QString time = QStringLiteral("%1:%2").arg(8 + i).arg((i * 17 + int(variant.seed)) % 60, 2, 10,
                                                                    QLatin1Char('0'));
        screen.text(sideWidth - 24 - QFontMetrics(small).horizontalAdvance(time), top + 14, time, small,
                    faded);
        // Starting at 88 with a width of `sideWidth - 170`, the preview's space ends 82 px before
        // the side's edge. A badge of the smallest width starts 46 px before it, so the two stay
        // apart.
        screen.text(88, top + 36, prose.sentence(QFontMetrics(last), sideWidth - 170), last, faded);
        if (i % 3 == 1) {
            // Adding one after the remainder keeps the count between 1 and 23, so no badge shows
            // zero. With seed 3 the second row shows 10 + 1 = 11.
            const QString count = QString::number((i * 7 + int(variant.seed)) % 23 + 1);
            // The floor equals the badge's height, so a short count sits in a circle and longer
            // ones stretch it into a pill.
            const int width = std::max(22, QFontMetrics(small).horizontalAdvance(count) + 12);
            whiteOn(screen, QRect(sideWidth - 24 - width, top + 36, width, 22), 11, accent, count,
                    face(family, 12, true));
        }
    }
    // The conversation.
    const int left = sideWidth + 40;
    screen.fill(QRect(sideWidth, 0, 1920 - sideWidth, 72), side);
    photoAvatar(painter, QRect(left, 14, 44, 44), 1, QColor(0x90, 0x70, 0x50), variant.seed + 40);
    screen.text(left + 60, 16, people.value(0), face(family, 17, true), ink);
    screen.text(left + 60, 40, QStringLiteral("online"), small, faded);
    const QFont body = face(family, 15);
    int top = 110;
    for (int i = 0; i < 8; ++i) {
        // One message in three is the user's own, and the seed decides which: with seed 3 they are
        // messages 0, 3 and 6, with seed 8 they are 1, 4 and 7.
        const bool mine = (i + int(variant.seed)) % 3 == 0;
        const int rows = 1 + (i % 2);
        QStringList texts;
        for (int r = 0; r < rows; ++r) {
            // All lines are made before anything is drawn, because the bubble's width comes from
            // its longest line and the card must lie under the text.
            texts.append(prose.sentence(QFontMetrics(body), 520));
        }
        int width = 0;
        for (const QString& text : texts) {
            width = std::max(width, QFontMetrics(body).horizontalAdvance(text));
        }
        // Lines are 22 px apart with 10 px of padding above and below: 42 px for one line and 64
        // for two. The eight bubbles end at y 702, well above the message field at 990.
        const int height = rows * 22 + 20;
        // Own bubbles end at x 1880 whatever their width. The others start 48 px in, past the 36
        // px avatar and a 12 px gap.
        const int bubbleLeft = mine ? 1880 - width - 32 : left + 48;
        if (!mine) {
            // Lines up the avatar's bottom with the bubble's, so on a two line bubble it sits
            // beside the lower part. Colour and seed are the same as for the header's avatar.
            photoAvatar(painter, QRect(left, top + height - 36, 36, 36), 1, QColor(0x90, 0x70, 0x50),
                        variant.seed + 40);
        }
        screen.card(QRect(bubbleLeft, top, width + 32, height),
                    mine ? accent : (variant.dark ? QColor(0x2A, 0x2E, 0x35) : QColor(0xEE, 0xF0, 0xF3)), 16);
        for (int r = 0; r < rows; ++r) {
            screen.text(bubbleLeft + 16, top + 10 + r * 22, texts.at(r), body,
                        mine ? QColor(Qt::white) : ink);
        }
        top += height + 24;
    }
    screen.card(QRect(left, 990, 1880 - left - 80, 52), side, 26);
    screen.text(left + 24, 1006, QStringLiteral("Message"), body, faded);
    // The field ends at x 1800 for any side width, so this button at 1812 keeps a 12 px gap. Both
    // are centred on y 1016, which is also the chevron's middle.
    screen.card(QRect(1840 - 28, 994, 44, 44), accent, 22);
    chevron(painter, 1840 - 28 + 26, 1016, 14, Qt::white);
    return screen.take();
}

// An outlined pill holding `text`; returns its width.
inline int pill(Screen& screen, int x, int top, const QString& text, const QFont& font, const QColor& line,
                const QColor& ink) {
    // Adds 18 px on each side, as much as the corner radius, so the text stays clear of the round
    // ends.
    const int width = QFontMetrics(font).horizontalAdvance(text) + 36;
    screen.outline(QRect(x, top, width, 36), line, 18);
    screen.text(x + 18, top + 18 - QFontMetrics(font).ascent() / 2 - 2, text, font, ink);
    return width;
}

// Paints the folder side, then the message from top to bottom, and the row of tags last although
// it sits near the top. The body lines come from `Prose`; the folder and button names are fixed.
inline InterfaceScreenshot mailPane(const Variant& variant) {
    Screen screen(variant.name);
    QPainter& painter = screen.painter();
    Prose prose(variant.seed);
    const QColor page = variant.dark ? QColor(0x20, 0x21, 0x24) : QColor(0xFF, 0xFF, 0xFF);
    const QColor side = variant.dark ? QColor(0x2B, 0x2C, 0x30) : QColor(0xF6, 0xF8, 0xFC);
    const QColor ink = variant.dark ? QColor(0xE8, 0xEA, 0xED) : QColor(0x1F, 0x1F, 0x1F);
    const QColor faded = variant.dark ? QColor(0x9A, 0xA0, 0xA6) : QColor(0x5F, 0x63, 0x68);
    const QColor accent = (variant.seed % 2) ? QColor(0x0B, 0x57, 0xD0) : QColor(0xC0, 0x26, 0x2D);
    const char* family = variant.family;
    screen.fill(QRect(0, 0, 1920, 1080), page);
    const int sideWidth = 280 + variant.shift;
    screen.fill(QRect(0, 0, sideWidth, 1080), side);
    whiteOn(screen, QRect(24, 24, 150, 48), 16, accent, QStringLiteral("Compose"), face(family, 15, true));
    const QStringList folders{"Inbox", "Starred", "Sent", "Drafts", "Updates", "Archive", "Trash"};
    const QFont folder = face(family, 14);
    for (int i = 0; i < folders.size(); ++i) {
        const int top = 110 + i * 40;
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(QRectF(28, top + 3, 12, 12));
        painter.setRenderHint(QPainter::Antialiasing, false);
        screen.text(56, top, folders.at(i), folder, ink);
        if (i % 3 == 0) {
            // Counts run from 2 to 41. With seed 5 the first folder shows 5 + 2 = 7.
            const QString count = QString::number((i * 11 + int(variant.seed)) % 40 + 2);
            const int width = std::max(24, QFontMetrics(folder).horizontalAdvance(count) + 14);
            whiteOn(screen, QRect(sideWidth - 24 - width, top - 2, width, 22), 11, accent, count,
                    face(family, 12, true));
        }
    }
    // The reading pane.
    const int left = sideWidth + 48;
    screen.text(left, 40, variant.words.value(0), face(family, 24), ink);
    const QString initials = variant.words.value(1);
    // Only the blue channel follows the seed, in four steps from 88 to 178, so it cannot pass 255.
    // Seed 5 gives 88 + 30 = 118.
    whiteOn(screen, QRect(left, 100, 48, 48), 24, QColor(0x0F, 0x9D, 0x58 + int(variant.seed % 4) * 30),
            initials, face(family, 18, true));
    screen.text(left + 64, 102, variant.words.value(2), face(family, 15, true), ink);
    screen.text(left + 64, 126, variant.words.value(3), face(family, 13), faded);
    screen.text(1700 - variant.shift, 104, variant.words.value(4), face(family, 13), faded);
    const QFont body = face(family, 15);
    int top = 180;
    for (int i = 0; i < 14; ++i) {
        if (i == 5 || i == 10) {
            top += 20;
        }
        screen.text(left + 64, top, prose.sentence(QFontMetrics(body), 1000), body, ink);
        top += 26;
    }
    top += 30;
    int x = left + 64;
    const QFont pillFont = face(family, 14, true);
    for (const QString& word :
         {QStringLiteral("Reply"), QStringLiteral("Reply all"), QStringLiteral("Forward")}) {
        // Each pill returns its own width, so the next one starts 12 px after it whatever the font
        // makes of the text.
        x += pill(screen, x, top, word, pillFont, faded, ink) + 12;
    }
    // A row of labels on coloured pills.
    x = left + 64;
    const QColor tags[] = {QColor(0x13, 0x73, 0x33), QColor(0xB0, 0x60, 0x00), QColor(0x6A, 0x1B, 0x9A)};
    for (int i = 0; i < 3; ++i) {
        const QString tag = variant.words.value(5 + i);
        const QFont font = face(family, 12, true);
        const int width = QFontMetrics(font).horizontalAdvance(tag) + 20;
        whiteOn(screen, QRect(x, 70 + 0 * i, width, 22), 6, tags[i], tag, font);
        x += width + 10;
    }
    return screen.take();
}

// Places everything on fixed positions; apart from the button's x, the seed, words and colours are
// what change. Numbers come from small formulas on the seed, and only the chart's bar heights come
// from `Prose`.
inline InterfaceScreenshot dashboard(const Variant& variant) {
    Screen screen(variant.name);
    QPainter& painter = screen.painter();
    const QColor page = variant.dark ? QColor(0x0F, 0x17, 0x2A) : QColor(0xF5, 0xF6, 0xFA);
    const QColor card = variant.dark ? QColor(0x1E, 0x29, 0x3B) : QColor(0xFF, 0xFF, 0xFF);
    const QColor ink = variant.dark ? QColor(0xF1, 0xF5, 0xF9) : QColor(0x0F, 0x17, 0x2A);
    const QColor faded = variant.dark ? QColor(0x94, 0xA3, 0xB8) : QColor(0x64, 0x74, 0x8B);
    const QColor accent = (variant.seed % 2) ? QColor(0x25, 0x63, 0xEB) : QColor(0x0D, 0x94, 0x88);
    const char* family = variant.family;
    const QStringList& words = variant.words;
    screen.fill(QRect(0, 0, 1920, 1080), page);
    screen.text(48, 32, words.value(0), face(family, 26, true), ink);
    // With no shift the button ends at x 1872, level with the cards below it. A positive shift
    // moves it inwards.
    whiteOn(screen, QRect(1700 - variant.shift, 28, 172, 44), 8, accent, QStringLiteral("Export report"),
            face(family, 15, true));
    // Figures with a coloured badge of their change.
    for (int i = 0; i < 4; ++i) {
        const int left = 48 + i * 460;
        screen.card(QRect(left, 100, 430, 150), card, 12);
        screen.text(left + 24, 124, words.value(1 + i), face(family, 14), faded);
        // Builds a number with a thousands comma from two parts. The second must be padded to
        // three digits: with seed 7 the first card shows 19,007, which would otherwise read 19,7.
        screen.text(left + 24, 160,
                    QStringLiteral("%1,%2")
                        .arg(12 + i * 7 + int(variant.seed % 9))
                        .arg((i * 137 + int(variant.seed)) % 1000, 3, 10, QLatin1Char('0')),
                    face(family, 32, true), ink);
        // One or two of the four cards show a fall. With seed 7 it is the third, since 2 + 7
        // divides by 3. The sign and the badge's colour both follow this flag.
        const bool up = (i + int(variant.seed)) % 3 != 0;
        // The last percent sign has no number after it, so `arg` leaves it in the text. The four
        // changes are 2, 7, 12 and 17.
        const QString change =
            QStringLiteral("%1%2%").arg(up ? QLatin1Char('+') : QLatin1Char('-')).arg(2 + (i * 5) % 17);
        const QFont badge = face(family, 13, true);
        whiteOn(screen, QRect(left + 24, 212, QFontMetrics(badge).horizontalAdvance(change) + 20, 24), 12,
                up ? QColor(0x16, 0xA3, 0x4A) : QColor(0xDC, 0x26, 0x26), change, badge);
    }
    // A bar chart with its labels.
    screen.card(QRect(48, 280, 1150, 520), card, 12);
    screen.text(72, 300, words.value(5), face(family, 17, true), ink);
    const QFont axis = face(family, 12);
    Prose random(variant.seed);
    for (int i = 0; i < 5; ++i) {
        // Ties the scale to pixels: 90 px stand for 250, so 0 lies at y 720 and 1000 at y 360. The
        // bars below grow from the same 720, which must change together with this one.
        const int y = 720 - i * 90;
        screen.fill(QRect(130, y, 1030, 1),
                    variant.dark ? QColor(0x33, 0x41, 0x55) : QColor(0xE2, 0xE8, 0xF0));
        const QString value = QString::number(i * 250);
        screen.text(110 - QFontMetrics(axis).horizontalAdvance(value), y - 8, value, axis, faded);
    }
    const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i) {
        const int x = 160 + i * 84;
        // A bar is at most 359 px tall, so its top stays at y 361 or lower, just under the line
        // for 1000.
        const int h = 60 + int(random.next() % 300);
        screen.card(QRect(x, 720 - h, 40, h), accent, 6);
        // Half the text's width is taken off the bar's middle, x + 20, so each month is centred
        // under its 40 px bar.
        screen.text(x + 20 - QFontMetrics(axis).horizontalAdvance(months.at(i)) / 2, 736, months.at(i), axis,
                    faded);
    }
    // Progress bars with rounded ends.
    screen.card(QRect(1230, 280, 642, 520), card, 12);
    screen.text(1254, 300, words.value(6), face(family, 17, true), ink);
    const QFont label = face(family, 14);
    for (int i = 0; i < 5; ++i) {
        const int top = 360 + i * 84;
        screen.text(1254, top, words.value(7 + i), label, ink);
        // The share lies between 20 and 94, so a bar is never empty or full. With seed 7 the first
        // row shows 27%.
        const QString share = QStringLiteral("%1%").arg(20 + (i * 13 + int(variant.seed)) % 75);
        screen.text(1848 - QFontMetrics(label).horizontalAdvance(share), top, share, label, faded);
        screen.card(QRect(1254, top + 30, 594, 10),
                    variant.dark ? QColor(0x33, 0x41, 0x55) : QColor(0xE2, 0xE8, 0xF0), 5);
        // Repeats the formula of the text above, and the two must stay equal for the bar to match
        // its figure. Multiplying before dividing matters in whole numbers: 594 * 27 / 100 is 160,
        // while 27 / 100 first would give 0.
        screen.card(QRect(1254, top + 30, 594 * (20 + (i * 13 + int(variant.seed)) % 75) / 100, 10), accent,
                    5);
    }
    // Status rows with check marks and badges.
    screen.card(QRect(48, 830, 1824, 220), card, 12);
    const QStringList states{"Done", "Running", "Failed"};
    const QColor stateColours[] = {QColor(0x16, 0xA3, 0x4A), QColor(0xD9, 0x77, 0x06),
                                   QColor(0xDC, 0x26, 0x26)};
    for (int i = 0; i < 4; ++i) {
        const int top = 856 + i * 48;
        checkMark(painter, QPointF(76, top + 10), 14, stateColours[i % 3]);
        screen.text(108, top, words.value(12 + i), label, ink);
        const QFont badge = face(family, 12, true);
        // The badge's text and its colour are looked up with the same index, so `states` and
        // `stateColours` must keep the same order and length. With seed 7 the first row takes
        // index 1.
        const QString state = states.at((i + int(variant.seed)) % 3);
        whiteOn(screen, QRect(900, top - 2, QFontMetrics(badge).horizontalAdvance(state) + 20, 22), 11,
                stateColours[(i + int(variant.seed)) % 3], state, badge);
        screen.text(1500, top, QStringLiteral("%1 min ago").arg(3 + i * 11), label, faded);
    }
    return screen.take();
}

} // namespace apps

// The pictures the reader may be tuned on.
inline std::vector<InterfaceScreenshot> appScreenshots() {
    using apps::Variant;
    // The braces fill `Variant` in the order its fields are declared, so moving a field there
    // changes every call here. The empty strings in the phone's words hold the place of a missing
    // value; dropping one would turn later labels into values.
    return {
        apps::phoneSettings({"3x phone settings, light",
                             "Inter",
                             1,
                             false,
                             0,
                             {"9:41",
                              "Settings",
                              "Airplane Mode",
                              "",
                              "Wi-Fi",
                              "Home-5G",
                              "Bluetooth",
                              "On",
                              "Mobile Data",
                              "",
                              "Notifications",
                              "",
                              "Sounds & Haptics",
                              "",
                              "Focus",
                              "",
                              "Screen Time",
                              "",
                              "General",
                              "",
                              "Control Centre",
                              "",
                              "Display",
                              "",
                              "Wallpaper",
                              "",
                              "Battery",
                              "82%",
                              "Privacy",
                              ""}}),
        apps::chat({"chat, photo avatars and bubbles",
                    "Inter",
                    3,
                    false,
                    0,
                    {"Marta Silva", "Jonas Becker", "Design team", "Priya Nair", "Oskar Lind", "Family",
                     "Lea Novak", "Tom Hughes", "Running club"}}),
        apps::mailPane({"mail pane, pills and badges",
                        "Liberation Sans",
                        5,
                        false,
                        0,
                        {"Invoice 2291 for October", "MK", "Mia Keller", "mia.keller@example.com",
                         "Oct 14, 09:12", "Finance", "Work", "Paid"}}),
        apps::dashboard({"dashboard, chart labels and badges",
                         "DejaVu Sans",
                         7,
                         false,
                         0,
                         {"Sales overview", "Revenue", "Orders", "Customers", "Refunds", "Monthly revenue",
                          "Traffic sources", "Search", "Direct", "Social", "Email", "Referral",
                          "Nightly backup", "Invoice export", "Data import", "Report build"}}),
    };
}

// Pictures of the same kinds with other texts, faces, seeds, colours and layouts, which nothing in
// the reader is tuned against.
inline std::vector<InterfaceScreenshot> unseenAppScreenshots() {
    using apps::Variant;
    // All four are dark and have even seeds, so the chat, mail and dashboard take their second
    // accent colour, where the tuned set with its odd seeds takes the first. The shifts are all
    // positive: the chat's side grows from 440 to 500 px and the mail's from 280 to 320.
    return {
        apps::phoneSettings(
            {"3x phone settings, dark", "Noto Sans", 4, true, 12, {"14:27",          "Einstellungen",
                                                                   "Flight mode",    "",
                                                                   "Network",        "Office WLAN",
                                                                   "Hotspot",        "Off",
                                                                   "Cellular",       "",
                                                                   "Alerts",         "",
                                                                   "Ringtones",      "",
                                                                   "Do Not Disturb", "",
                                                                   "Usage",          "",
                                                                   "Keyboard",       "",
                                                                   "Accessibility",  "",
                                                                   "Brightness",     "",
                                                                   "Home Screen",    "",
                                                                   "Storage",        "64 GB",
                                                                   "Location",       ""}}),
        apps::chat({"chat, dark, photo avatars",
                    "Noto Sans",
                    8,
                    true,
                    60,
                    {"Helena Ortiz", "Kai Tanaka", "Book club", "Ravi Patel", "Sofia Rossi", "Climbing",
                     "Nils Berg", "Ada Brooks", "Neighbours"}}),
        apps::mailPane({"mail pane, dark, pills",
                        "Cantarell",
                        6,
                        true,
                        40,
                        {"Your flight to Lisbon is confirmed", "JR", "Jamie Reed", "jamie.reed@example.net",
                         "Mar 3, 17:45", "Travel", "Receipts", "Starred"}}),
        apps::dashboard({"dashboard, dark, badges",
                         "Noto Sans",
                         10,
                         true,
                         30,
                         {"Service health", "Requests", "Errors", "Latency", "Uptime", "Weekly requests",
                          "Top regions", "Europe", "North America", "Asia", "South America", "Africa",
                          "Certificate renewal", "Log rotation", "Cache warmup", "Schema migration"}}),
    };
}

// A second held-out set of the same kinds (other texts, faces, seeds, colours and layouts again),
// made before the reader's rules for these kinds were changed, which nothing is tuned against either.
inline std::vector<InterfaceScreenshot> freshAppScreenshots() {
    using apps::Variant;
    // All light, but with odd and even seeds mixed: the chat takes the second accent, the mail and
    // dashboard the first. The negative shifts narrow the sides to 400 px in the chat and 250 in
    // the mail, and the phone's shift of 20 leaves 20 px under its last card.
    return {
        apps::phoneSettings({"3x phone settings, light, DejaVu",
                             "DejaVu Sans",
                             6,
                             false,
                             20,
                             {"08:05",
                              "Preferences",
                              "Offline Mode",
                              "",
                              "Wireless",
                              "Guest Net",
                              "Tethering",
                              "Off",
                              "Roaming",
                              "",
                              "Reminders",
                              "",
                              "Vibration",
                              "",
                              "Quiet Hours",
                              "",
                              "Parental Controls",
                              "",
                              "About",
                              "",
                              "Languages",
                              "",
                              "Text Size",
                              "",
                              "Themes",
                              "",
                              "Power Saving",
                              "47%",
                              "Permissions",
                              ""}}),
        apps::chat({"chat, light, Liberation",
                    "Liberation Sans",
                    12,
                    false,
                    -40,
                    {"Greta Holm", "Yusuf Demir", "Band practice", "Chloe Martin", "Ivan Petrov", "Garden",
                     "Emma Walsh", "Leo Fischer", "Board games"}}),
        apps::mailPane({"mail pane, light, Noto",
                        "Noto Sans",
                        9,
                        false,
                        -30,
                        {"Quarterly review agenda", "PD", "Paul Dupont", "paul.dupont@example.org",
                         "Jun 21, 11:30", "Meetings", "Team", "Urgent"}}),
        apps::dashboard({"dashboard, light, Cantarell",
                         "Cantarell",
                         13,
                         false,
                         50,
                         {"Store performance", "Visitors", "Signups", "Returns", "Tickets", "Daily visitors",
                          "Devices", "Desktop", "Mobile", "Tablet", "Television", "Watch", "Price update",
                          "Stock sync", "Mail digest", "Image resize"}}),
    };
}
