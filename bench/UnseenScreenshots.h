/*
 * Paints five made-up screens and returns them as a vector of pictures. Each builder creates a
 * Screen, lays down the background, paints cards, photos and text over it, and hands the result
 * out with take(). Order is layering: what is drawn later covers or blends with what came before,
 * so moving a call can hide text or change a translucent colour. The helpers paint through the
 * Screen's own painter, so pen, brush and render hints they set stay in force for whatever is
 * drawn next. Positions and colours are constants, apart from a few offsets and widths measured
 * with font metrics.
 */
#pragma once

// Whole screenshots of the same kinds as InterfaceScreenshots.h but drawn otherwise, kept apart from
// them so that the reader is never tuned against these by accident: they show how it reads pictures
// it was not made on. Another web page (a diagonal hero, cards with the photo beside the text, a
// pale gradient strip with dark text); another 2x desktop on a warm wallpaper, with a dark
// translucent top bar, a clock widget, a notification and a terminal; a dialog with bold headings
// of 24 to 48 pixels; a light code editor whose coloured identifiers hold underscores; and small
// text in two rows on translucent panels over a gradient canvas, as an editor's tip bar shows it.
// Faces the first set hardly uses (Inter, JetBrains Mono) beside DejaVu and Liberation.

#include "InterfaceScreenshots.h"

#include <initializer_list>
#include <utility>

namespace unseen {

using screenshots::codeLine;
using screenshots::face;
using screenshots::photo;
using screenshots::Prose;
using screenshots::Screen;
using screenshots::Token;

// Fills `area` with a gradient from `start` to `end` through `stops` (place, colour).
inline void fillGradient(Screen& screen, const QRect& area, QPointF start, QPointF end,
                         std::initializer_list<std::pair<double, QColor>> stops) {
    // The points are in the screen's coordinates, not relative to `area`, so a caller filling a
    // band at y = 72 starts the gradient at y = 72 too. Pixels beyond either point take the
    // nearest end colour.
    QLinearGradient gradient(start, end);
    for (const auto& [at, colour] : stops) {
        // Places run from 0 to 1; QGradient ignores a stop outside that range, and a second stop
        // at the same place replaces the first.
        gradient.setColorAt(at, colour);
    }
    screen.painter().fillRect(area, gradient);
}

// A photo at `area` with a darker lower part, and its caption in white on that part.
inline void captionedPhoto(Screen& screen, const QRect& area, const QColor& base, unsigned seed,
                           const QString& caption, const QString& credit) {
    // The photo is made at the size of `area` and shaded in its own coordinates, which is why the
    // scrim below starts from 0 and not from the corner of `area`.
    QImage view = photo(area.size(), base, seed, 20, 9, 80);
    {
        // The inner block ends this painter before the image is drawn onto the screen.
        QPainter scrim(&view);
        // The shade starts at 55 % of the height but the filled half starts at 50 %. For a photo
        // 410 px tall that is 225.5 against 205: the rows between take the first, fully
        // transparent stop, so the scrim begins without a visible edge.
        QLinearGradient shade(0, area.height() * 0.55, 0, area.height());
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 180));
        scrim.fillRect(QRect(0, area.height() / 2, area.width(), area.height() / 2), shade);
    }
    screen.painter().drawImage(area.topLeft(), view);
    // Both lines are placed from the bottom edge, so they stay on the dark part whatever the
    // height. QRect::bottom() is top + height - 1: a photo at y = 110 and 410 px tall has its
    // bottom at 519, its caption at 449 and its credit at 479.
    screen.text(area.left() + 24, area.bottom() - 70, caption, face("Inter", 20, true),
                QColor(0xFF, 0xFF, 0xFF));
    screen.text(area.left() + 24, area.bottom() - 40, credit, face("Inter", 13), QColor(0xE5, 0xE7, 0xEB));
}

// A shop page in horizontal bands: a dark bar down to y = 72, the hero down to 560, three product
// cards from 660 to 860 and a newsletter strip from 900 to the bottom. The band limits recur in
// the coordinates of their contents, so moving a band means moving what lies on it.
inline InterfaceScreenshot outdoorShop() {
    Screen screen("web page, diagonal hero, side-photo cards");
    Prose prose(101);
    QPainter& painter = screen.painter();
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0xFF, 0xFF, 0xFF));
    screen.fill(QRect(0, 0, 1920, 72), QColor(0x11, 0x18, 0x27));
    screen.text(48, 24, QStringLiteral("Fernhill Outdoor"), face("Inter", 21, true),
                QColor(0xFF, 0xFF, 0xFF));
    const QStringList links{"Tents", "Backpacks", "Footwear", "Journal", "Stores"};
    for (int i = 0; i < links.size(); ++i) {
        screen.text(1100 + i * 140, 27, links.at(i), face("Inter", 15), QColor(0xD1, 0xD5, 0xDB));
    }
    // The gradient ends at y = 600 while the band ends at 72 + 488 = 560. The bottom right corner
    // therefore lies at about 0.995 of the way and just misses the pure last colour. The first two
    // stops cover 60 % of the way, so the large heading sits on teal and the orange gathers at the
    // right.
    fillGradient(
        screen, QRect(0, 72, 1920, 488), {0, 72}, {1920, 600},
        {{0, QColor(0x0F, 0x76, 0x6E)}, {0.6, QColor(0x15, 0x5E, 0x75)}, {1, QColor(0xD9, 0x77, 0x06)}});
    screen.text(96, 150, QStringLiteral("Gear for every season"), face("Inter", 58, true),
                QColor(0xFF, 0xFF, 0xFF));
    screen.text(96, 240, QStringLiteral("Tents, packs and boots tested on real trails by our own team."),
                face("Inter", 21), QColor(0xF0, 0xFD, 0xFA));
    // 27 is half the button's height of 54, which turns its ends into half circles; the outlined
    // button beside it uses the same pair.
    screen.card(QRect(96, 310, 210, 54), QColor(0x11, 0x18, 0x27), 27);
    screen.text(134, 327, QStringLiteral("Shop the sale"), face("Inter", 17, true), QColor(0xFF, 0xFF, 0xFF));
    screen.outline(QRect(326, 310, 180, 54), QColor(0xFF, 0xFF, 0xFF), 27, 2);
    screen.text(370, 327, QStringLiteral("Our story"), face("Inter", 17, true), QColor(0xFF, 0xFF, 0xFF));
    screen.text(96, 420, QStringLiteral("Free returns within 60 days. Delivery in 2 to 4 working days."),
                face("Liberation Sans", 15), QColor(0xCC, 0xFB, 0xF1));
    // Drawn after the gradient, which would cover it otherwise. It spans y = 110 to 520, inside
    // the hero band.
    captionedPhoto(screen, QRect(1120, 110, 680, 410), QColor(0x6B, 0x7F, 0x8E), 107,
                   QStringLiteral("Trail above Reine, Lofoten"), QStringLiteral("Photo: Erik Lund"));

    screen.text(96, 600, QStringLiteral("Staff picks"), face("Inter", 30, true), QColor(0x11, 0x18, 0x27));
    const QStringList names{"Ridge 2 tent", "Cirrus 38 pack", "Talus hiking boot"};
    const QStringList badges{"-20%", "Bestseller", "Restocked"};
    const QStringList prices{"$289.00", "$149.50", "$179.00"};
    const QColor tones[] = {QColor(0x7C, 0x8A, 0x4A), QColor(0x8A, 0x4B, 0x3A), QColor(0x5B, 0x6B, 0x80)};
    // Cards start at x = 96, 676 and 1256; at 550 px wide they leave gaps of 30 px. Names, badges,
    // prices and tones are all indexed by `i`, so another card needs an entry in all four.
    for (int i = 0; i < 3; ++i) {
        const int left = 96 + i * 580;
        const int top = 660;
        screen.card(QRect(left, top, 550, 200), QColor(0xF3, 0xF4, 0xF6), 12);
        // The photo goes over the left 190 px of the card, and the text column starts at 214,
        // leaving 24 px between them. Adding `i` gives the three photos the seeds 131, 132 and
        // 133.
        painter.drawImage(QPoint(left, top), photo(QSize(190, 200), tones[i], 131 + unsigned(i), 24, 11, 50));
        const QFont badge = face("Inter", 12, true);
        // The badge is as wide as its text plus 20 px, and the text starts 10 px inside it, so the
        // margins match on both sides for a short "-20%" and a long "Bestseller". The width has to
        // be measured with the font the text is drawn in.
        screen.card(QRect(left + 12, top + 12, 20 + QFontMetrics(badge).horizontalAdvance(badges.at(i)), 24),
                    QColor(0xDC, 0x26, 0x26), 6);
        screen.text(left + 22, top + 17, badges.at(i), badge, QColor(0xFF, 0xFF, 0xFF));
        screen.text(left + 214, top + 22, names.at(i), face("Inter", 19, true), QColor(0x11, 0x18, 0x27));
        const QFont body = face("Inter", 14);
        // The 310 px asked for keep the line inside the card: 214 + 310 = 524 of 550.
        screen.text(left + 214, top + 60, prose.sentence(QFontMetrics(body), 310), body,
                    QColor(0x4B, 0x55, 0x63));
        screen.text(left + 214, top + 82, prose.sentence(QFontMetrics(body), 310), body,
                    QColor(0x4B, 0x55, 0x63));
        screen.text(left + 214, top + 140, prices.at(i), face("Inter", 18, true), QColor(0x0F, 0x76, 0x6E));
        screen.outline(QRect(left + 390, top + 130, 136, 42), QColor(0x0F, 0x76, 0x6E), 21, 2);
        screen.text(left + 418, top + 141, QStringLiteral("Add to cart"), face("Inter", 14, true),
                    QColor(0x0F, 0x76, 0x6E));
    }
    // Runs from corner to corner of the strip, so both pale colours are reached exactly at its
    // ends.
    fillGradient(screen, QRect(0, 900, 1920, 180), {0, 900}, {1920, 1080},
                 {{0, QColor(0xFC, 0xE7, 0xF3)}, {1, QColor(0xDB, 0xEA, 0xFE)}});
    screen.text(96, 936, QStringLiteral("Get 10% off your first order"), face("Inter", 26, true),
                QColor(0x1F, 0x29, 0x37));
    screen.text(96, 980, QStringLiteral("One letter a month with new routes, repairs and member prices."),
                face("Inter", 16), QColor(0x37, 0x41, 0x51));
    // A filled card and then an outline on the same rectangle make one bordered field; in the
    // other order the fill would cover the inner part of the border.
    screen.card(QRect(1100, 950, 420, 52), QColor(0xFF, 0xFF, 0xFF), 8);
    screen.outline(QRect(1100, 950, 420, 52), QColor(0xD1, 0xD5, 0xDB), 8);
    screen.text(1120, 966, QStringLiteral("Email address"), face("Inter", 15), QColor(0x6B, 0x72, 0x80));
    screen.card(QRect(1540, 950, 150, 52), QColor(0x0F, 0x76, 0x6E), 8);
    screen.text(1568, 966, QStringLiteral("Subscribe"), face("Inter", 16, true), QColor(0xFF, 0xFF, 0xFF));
    return screen.take();
}

// A 2x desktop on a warm photo wallpaper: a dark translucent top bar, icons with labels and a clock
// straight on the wallpaper, a translucent notification and a terminal window.
inline InterfaceScreenshot warmDesktop() {
    // Sizes here are logical: 1440x900 at a ratio of 2 gives 2880x1800 pixels, and a 13 px font
    // covers 26 real pixels.
    Screen screen("2x desktop, warm wallpaper, terminal", QSize(1440, 900), 2);
    QPainter& painter = screen.painter();
    QImage wallpaper = photo(QSize(2880, 1800), QColor(0xA8, 0x64, 0x3A), 151, 24, 12, 200);
    // Makes the 2880x1800 image count as 1440x900 when drawn. Without it the image would be laid
    // out at twice the screen's size and just its top left quarter would show.
    wallpaper.setDevicePixelRatio(2);
    painter.drawImage(QPoint(0, 0), wallpaper);
    // Black at 120 of 255 is about 47 % opaque, so the wallpaper still varies behind the white
    // text of the bar.
    painter.fillRect(QRect(0, 0, 1440, 30), QColor(0x00, 0x00, 0x00, 120));
    screen.text(16, 8, QStringLiteral("Activities"), face("Inter", 13, true), QColor(0xFF, 0xFF, 0xFF));
    screen.text(650, 8, QStringLiteral("Wed 3 Jul 14:05"), face("Inter", 13, true), QColor(0xFF, 0xFF, 0xFF));
    screen.text(1330, 8, QStringLiteral("EN  87%"), face("Inter", 13), QColor(0xFF, 0xFF, 0xFF));

    const QStringList labels{"Reports", "Holiday photos", "todo.txt", "Budget 2025.ods"};
    for (int i = 0; i < labels.size(); ++i) {
        const int top = 60 + i * 96;
        // Icons alternate between grey and green. They are 44 px wide from x = 46, which puts
        // their centre at 46 + 22 = 68, the x the labels are centred on.
        screen.card(QRect(46, top, 44, 44), i % 2 ? QColor(0x10, 0xB9, 0x81) : QColor(0xE5, 0xE7, 0xEB), 8);
        const QFont font = face("Inter", 12);
        const int width = QFontMetrics(font).horizontalAdvance(labels.at(i));
        // Half the measured width is taken off the centre: a label 80 px wide starts at 68 - 40 =
        // 28. The final `true` is passed for these labels and for the clock and date below, the
        // texts that lie straight on the wallpaper.
        screen.text(68 - width / 2, top + 52, labels.at(i), font, QColor(0xFF, 0xFF, 0xFF), true);
    }
    screen.text(1130, 70, QStringLiteral("14:05"), face("Inter", 80), QColor(0xFF, 0xFF, 0xFF), true);
    screen.text(1136, 170, QStringLiteral("Wednesday, 3 July"), face("Inter", 18), QColor(0xFF, 0xFF, 0xFF),
                true);

    // At 200 of 255 the panel is about 78 % white, so a trace of the wallpaper's colour remains
    // under the dark text.
    screen.card(QRect(1060, 240, 360, 76), QColor(0xFF, 0xFF, 0xFF, 200), 12);
    screen.text(1080, 254, QStringLiteral("Backup complete"), face("Inter", 13, true),
                QColor(0x11, 0x18, 0x27));
    screen.text(1080, 278, QStringLiteral("312 files copied to the external drive"), face("Inter", 12),
                QColor(0x37, 0x41, 0x51));

    // The window goes first, and its title bar and text are painted over it.
    screen.card(QRect(200, 120, 780, 520), QColor(0x1C, 0x1C, 0x1C), 10);
    screen.card(QRect(200, 120, 780, 32), QColor(0x2D, 0x2D, 0x2D), 10);
    // Squares off the title bar's lower corners. The bar ends at y = 152 and has corners of 10 px;
    // this fill covers its last 12 px, so the bar meets the terminal's body in a straight line
    // while the top corners stay round.
    screen.fill(QRect(200, 140, 780, 12), QColor(0x2D, 0x2D, 0x2D));
    screen.text(520, 129, QStringLiteral("anna@orchid: ~/site"), face("Inter", 13, true),
                QColor(0xE5, 0xE5, 0xE5));
    const QStringList output{
        "anna@orchid:~/site$ git status",
        "On branch feature/price-table",
        "Changes not staged for commit:",
        "modified:   templates/price_table.html",
        "modified:   static/css/main.css",
        "anna@orchid:~/site$ make deploy",
        "rsync -az build/ web01:/srv/site",
        "sent 48,120 bytes  received 1,332 bytes",
        "Deployed 27 pages in 3.4 s",
        "anna@orchid:~/site$ uptime",
        "14:05:12 up 12 days, 3 users, load average: 0.42",
    };
    const QFont mono = face("JetBrains Mono", 13);
    // Eleven rows 24 px apart, the last at 170 + 10 * 24 = 410, well inside the window, which ends
    // at 640.
    for (int i = 0; i < output.size(); ++i) {
        // A row counts as a prompt by its beginning alone: the three that start with the shell
        // user's name turn green, the rest grey. Changing the name in the texts means changing it
        // here too.
        screen.text(220, 170 + i * 24, output.at(i), mono,
                    output.at(i).startsWith(QLatin1String("anna")) ? QColor(0x86, 0xEF, 0xAC)
                                                                   : QColor(0xE5, 0xE5, 0xE5));
    }
    // The dock starts at y = 830 and the tooltip ends at 810, so the tooltip floats 20 px above
    // it, on the wallpaper.
    painter.fillRect(QRect(420, 830, 600, 60), QColor(0x00, 0x00, 0x00, 110));
    screen.card(QRect(560, 780, 110, 30), QColor(0x1F, 0x29, 0x37), 6);
    screen.text(576, 787, QStringLiteral("Text Editor"), face("Inter", 12), QColor(0xF9, 0xFA, 0xFB));
    return screen.take();
}

// A sign-up dialog that mixes bold text of seven sizes (24, 26, 28, 32, 36, 44 and 48 px) in three
// typefaces with body text of 13 to 16 px, so that large and small rows stand close together.
inline InterfaceScreenshot headingsDialog() {
    Screen screen("dialog, bold headings 24 to 48 px");
    Prose prose(167);
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0x6B, 0x72, 0x80));
    screen.card(QRect(360, 90, 1200, 900), QColor(0xFF, 0xFF, 0xFF), 16);
    // The sidebar has square corners, so it leaves out the 16 px at the top and bottom where the
    // dialog is rounded: 90 + 16 = 106, and 900 - 2 * 16 = 868. At full height it would paint over
    // the dialog's left corners.
    screen.fill(QRect(360, 106, 300, 868), QColor(0xF3, 0xF4, 0xF6));
    const QStringList steps{"Account", "Plan", "Storage", "Team", "Review"};
    for (int i = 0; i < steps.size(); ++i) {
        // The list counts from 0 and the text from 1. The second step is bold as the current one,
        // which has to agree with the "Step 2 of 5" written further down.
        screen.text(400, 150 + i * 48, QStringLiteral("%1. %2").arg(i + 1).arg(steps.at(i)),
                    face("Inter", 16, i == 1), QColor(0x1F, 0x29, 0x37));
    }
    screen.text(700, 130, QStringLiteral("Welcome to Atlas"), face("Inter", 48, true),
                QColor(0x11, 0x18, 0x27));
    screen.text(700, 210, QStringLiteral("Choose your plan"), face("DejaVu Sans", 32, true),
                QColor(0x1D, 0x4E, 0xD8));
    const QFont body = face("Inter", 15);
    for (int i = 0; i < 2; ++i) {
        screen.text(700, 270 + i * 24, prose.sentence(QFontMetrics(body), 800), body,
                    QColor(0x37, 0x41, 0x51));
    }
    const QStringList plans{"Starter", "Team", "Business"};
    const QStringList costs{"$0", "$9", "$24"};
    // Cards start at x = 700, 980 and 1260, 260 px wide with gaps of 20, so the last ends at 1520,
    // 40 px inside the dialog. The middle one is the chosen plan.
    for (int i = 0; i < 3; ++i) {
        const int left = 700 + i * 280;
        screen.card(QRect(left, 340, 260, 220), i == 1 ? QColor(0x1D, 0x4E, 0xD8) : QColor(0xF9, 0xFA, 0xFB),
                    12);
        // The text colours follow the same test as the card's fill: white and pale blue on the
        // blue card, dark and grey on the light ones. A change of the chosen plan has to reach all
        // of these conditions.
        const QColor ink = i == 1 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x11, 0x18, 0x27);
        screen.text(left + 24, 362, plans.at(i), face("Liberation Sans", 28, true), ink);
        screen.text(left + 24, 410, costs.at(i), face("Inter", 44, true), ink);
        screen.text(left + 24, 480, QStringLiteral("per user a month"), face("Inter", 14),
                    i == 1 ? QColor(0xDB, 0xEA, 0xFE) : QColor(0x6B, 0x72, 0x80));
        // Each plan has four times the storage of the one before: 10 << 0, 10 << 2 and 10 << 4
        // give 10, 40 and 160 GB.
        screen.text(left + 24, 510, QStringLiteral("%1 GB storage").arg(10 << (i * 2)), face("Inter", 14),
                    i == 1 ? QColor(0xDB, 0xEA, 0xFE) : QColor(0x6B, 0x72, 0x80));
    }
    screen.text(700, 600, QStringLiteral("Storage region"), face("Inter", 24, true),
                QColor(0x11, 0x18, 0x27));
    const QStringList regions{"Frankfurt (eu-central)", "Dublin (eu-west)", "Virginia (us-east)"};
    for (int i = 0; i < regions.size(); ++i) {
        // A corner of 9 px on a square of 18 makes a circle: an empty radio button.
        screen.outline(QRect(700, 650 + i * 50, 18, 18), QColor(0x6B, 0x72, 0x80), 9, 2);
        screen.text(732, 650 + i * 50, regions.at(i), face("Inter", 15), QColor(0x1F, 0x29, 0x37));
    }
    // A second column beside the regions, with its own row spacing: its rows lie at 696, 718 and
    // 740 while the regions lie at 650, 700 and 750. Rows at nearly the same height thus belong to
    // different blocks.
    screen.text(1120, 650, QStringLiteral("Why a region?"), face("DejaVu Sans", 26, true),
                QColor(0x11, 0x18, 0x27));
    const QFont small = face("DejaVu Sans", 13);
    for (int i = 0; i < 3; ++i) {
        screen.text(1120, 696 + i * 22, prose.sentence(QFontMetrics(small), 400), small,
                    QColor(0x4B, 0x55, 0x63));
    }
    screen.text(700, 820, QStringLiteral("Step 2 of 5"), face("Inter", 36, true), QColor(0x9C, 0xA3, 0xAF));
    screen.outline(QRect(1180, 900, 150, 48), QColor(0xD1, 0xD5, 0xDB), 8);
    screen.text(1224, 913, QStringLiteral("Back"), face("Inter", 16, true), QColor(0x37, 0x41, 0x51));
    screen.card(QRect(1350, 900, 170, 48), QColor(0x1D, 0x4E, 0xD8), 8);
    screen.text(1384, 913, QStringLiteral("Continue"), face("Inter", 16, true), QColor(0xFF, 0xFF, 0xFF));
    return screen.take();
}

// A light code editor whose names are snake case, each kind of name in its own colour.
inline InterfaceScreenshot snakeCaseCode() {
    Screen screen("light code editor, coloured snake_case names");
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0xFF, 0xFF, 0xFF));
    screen.fill(QRect(0, 0, 1920, 36), QColor(0xEE, 0xEF, 0xF1));
    // The active tab is white like the page below, and is painted over the grey tab bar so that it
    // seems to join the page.
    screen.fill(QRect(0, 0, 220, 36), QColor(0xFF, 0xFF, 0xFF));
    screen.text(20, 10, QStringLiteral("order_service.rs"), face("Inter", 13), QColor(0x1F, 0x23, 0x28));
    screen.text(250, 10, QStringLiteral("retry_policy.rs"), face("Inter", 13), QColor(0x65, 0x6D, 0x76));
    // One colour for each kind of token. A name does not keep one colour throughout: `customer_id`
    // has the field colour where it is declared, but is part of a plain token where it is passed
    // on.
    const QColor keyword(0xCF, 0x22, 0x2E), function(0x82, 0x50, 0xDF), type(0x95, 0x38, 0x00),
        constant(0x05, 0x50, 0xAE), plain(0x1F, 0x23, 0x28), string(0x0A, 0x30, 0x69),
        comment(0x6E, 0x77, 0x81), field(0x11, 0x63, 0x29);
    // One inner list for each code line, split into tokens wherever the colour changes. Blanks and
    // indentation belong to the token texts, as in "    let", so leaving one out would join two
    // words or shift the line.
    const std::vector<std::vector<Token>> source{
        {{"use", keyword},
         {" crate::store::{", plain},
         {"order_store", function},
         {", ", plain},
         {"OrderRecord", type},
         {"};", plain}},
        {{"const", keyword},
         {" ", plain},
         {"MAX_RETRY_COUNT", constant},
         {": u32 = ", plain},
         {"5", constant},
         {";", plain}},
        {{"const", keyword},
         {" ", plain},
         {"DEFAULT_PAGE_SIZE", constant},
         {": usize = ", plain},
         {"50", constant},
         {";", plain}},
        {{"// Orders older than this are moved to the cold_archive table.", comment}},
        {{"const", keyword},
         {" ", plain},
         {"ARCHIVE_AFTER_DAYS", constant},
         {": i64 = ", plain},
         {"90", constant},
         {";", plain}},
        {{"pub", keyword},
         {" ", plain},
         {"fn", keyword},
         {" ", plain},
         {"load_open_orders", function},
         {"(", plain},
         {"customer_id", field},
         {": u64, ", plain},
         {"page_size", field},
         {": usize)", plain}},
        {{"    let", keyword},
         {" ", plain},
         {"mut", keyword},
         {" ", plain},
         {"retry_count", field},
         {" = ", plain},
         {"0", constant},
         {";", plain}},
        {{"    let", keyword},
         {" ", plain},
         {"open_orders", field},
         {" = ", plain},
         {"order_store", function},
         {"::", plain},
         {"find_by_customer", function},
         {"(customer_id);", plain}},
        {{"    while", keyword}, {" retry_count < ", plain}, {"MAX_RETRY_COUNT", constant}, {" {", plain}},
        {{"        match", keyword},
         {" ", plain},
         {"fetch_next_page", function},
         {"(&open_orders, page_size) {", plain}},
        {{"            Ok", type},
         {"(rows) => ", plain},
         {"return", keyword},
         {" ", plain},
         {"merge_rows", function},
         {"(rows),", plain}},
        {{"            Err", type},
         {"(err) ", plain},
         {"if", keyword},
         {" err.", plain},
         {"is_transient", function},
         {"() => retry_count += ", plain},
         {"1", constant},
         {",", plain}},
        {{"            Err", type},
         {"(err) => ", plain},
         {"return", keyword},
         {" ", plain},
         {"log_and_fail", function},
         {"(", plain},
         {"\"load_open_orders\"", string},
         {", err),", plain}},
        {{"        }", plain}},
        {{"    }", plain}},
        {{"    archive_stale_orders", function},
         {"(&open_orders, ", plain},
         {"ARCHIVE_AFTER_DAYS", constant},
         {");", plain}},
        {{"}", plain}},
        {{"fn", keyword},
         {" ", plain},
         {"archive_stale_orders", function},
         {"(orders: &[", plain},
         {"OrderRecord", type},
         {"], max_age_days: i64) {", plain}},
        {{"    for", keyword},
         {" order ", plain},
         {"in", keyword},
         {" orders.", plain},
         {"iter", function},
         {"().", plain},
         {"filter", function},
         {"(|o| o.age_in_days() > max_age_days) {", plain}},
        {{"        order_store", function},
         {"::", plain},
         {"move_to_archive", function},
         {"(order.order_id,", plain},
         {" \"cold_archive\"", string},
         {");", plain}},
        {{"    }", plain}},
        {{"}", plain}},
    };
    const QFont code = face("JetBrains Mono", 14);
    // Lines are 26 px apart from y = 56; the 22 lines here end with one at 56 + 21 * 26 = 602. The
    // status bar is painted afterwards and would cover lines that reached y = 1052.
    for (size_t i = 0; i < source.size(); ++i) {
        const int top = 56 + int(i) * 26;
        const QFont gutter = face("JetBrains Mono", 13);
        const QString number = QString::number(i + 1);
        // Line numbers are aligned at their right end: the measured width is taken off x = 60, so
        // 9 and 10 both end there. They sit 1 px lower than the code because their font is 1 px
        // smaller.
        screen.text(60 - QFontMetrics(gutter).horizontalAdvance(number), top + 1, number, gutter,
                    QColor(0x8C, 0x95, 0x9F));
        codeLine(screen, 90, top, source[i], code);
    }
    screen.fill(QRect(0, 1052, 1920, 28), QColor(0xF6, 0xF8, 0xFA));
    screen.text(16, 1058, QStringLiteral("Ln 12, Col 38  UTF-8  Rust"), face("Inter", 12),
                QColor(0x57, 0x60, 0x6A));
    return screen.take();
}

// A translucent rounded panel at `area` with a soft shadow, as the editor's floating panels are
// painted, holding a small bulb, a message of 11 px text wrapped onto two rows as a label wraps it
// (a line spacing apart), a small bold button and a close cross.
inline void tipPanel(Screen& screen, const QRect& area, bool dark, const QString& first,
                     const QString& second, const char* family) {
    // The message is neither wrapped nor clipped here: the caller splits it into two rows and
    // picks a panel wide enough for the longer one to end before the button. Smoothing is switched
    // on for the shapes and off again before text; pen and brush are left changed on return.
    QPainter& painter = screen.painter();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The soft shadow is six faint rounded rectangles on top of each other, reaching from 9 px to
    // 1.5 px beyond the panel. Just one layer covers the outer rim and all six lie near the panel,
    // so the darkness builds up inwards.
    for (int i = 6; i >= 1; --i) {
        const double grow = i * 1.5;
        // Whole-number division: 255 * 16 / 100 is 40, and 40 / 6 is 6. Six layers of alpha 6 add
        // up to about 13 % black.
        painter.setBrush(QColor(0, 0, 0, 255 * 16 / 100 / 6));
        // Shifted 4 px down, so the largest layer shows 5 px above the panel and 13 px below. The
        // corner radius grows with the layer, which keeps the curves parallel.
        painter.drawRoundedRect(QRectF(area).adjusted(-grow, -grow + 4, grow, grow + 4), 10 + grow,
                                10 + grow);
    }
    // At 235 of 255 about 8 % of what lies beneath shows through, including the shadow just
    // painted.
    painter.setBrush(dark ? QColor(0x2A, 0x2A, 0x2E, 235) : QColor(0xEF, 0xEF, 0xEF, 235));
    painter.drawRoundedRect(QRectF(area), 10, 10);
    // An outlined bulb 14 px tall, as tall as both rows of the message beside it.
    const QPointF bulb(area.left() + 18, area.top() + area.height() / 2.0);
    painter.setPen(QPen(QColor(0xE0, 0xA8, 0x00), 1.3));
    // Without this the circle would be filled with the panel's brush, which is still set.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(bulb.x() - 4.5, bulb.y() - 7, 9, 9));
    painter.drawLine(bulb + QPointF(-2, 4.5), bulb + QPointF(2, 4.5));
    painter.drawLine(bulb + QPointF(-1.5, 6.5), bulb + QPointF(1.5, 6.5));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink = dark ? QColor(0xF2, 0xF2, 0xF4) : QColor(0x1C, 0x1C, 0x1E);
    const QColor faded = dark ? QColor(0xA8, 0xA8, 0xAE) : QColor(0x78, 0x78, 0x7C);
    const QFont message = face(family, 11);
    // Both rows are centred together: with a line spacing of 13 in a panel 40 px tall they start
    // at (40 - 26) / 2 = 7 and at 20. The spacing comes from the font, so it differs between
    // families.
    const int rows = QFontMetrics(message).lineSpacing();
    const int top = area.top() + (area.height() - 2 * rows) / 2;
    screen.text(area.left() + 34, top, first, message, ink);
    screen.text(area.left() + 34, top + rows, second, message, ink);
    QFont button = face(family, 10);
    // Set before the width is measured, since a heavier face can be wider.
    button.setWeight(QFont::DemiBold);
    const int buttonWidth = QFontMetrics(button).horizontalAdvance(QStringLiteral("Don't show tips"));
    // Aligned at the right: the label ends 40 px before the panel's right edge, and the cross is
    // centred 20 px before it. The text measured above and the text drawn here must stay the same.
    screen.text(area.right() - 40 - buttonWidth, area.top() + area.height() / 2 - 6,
                QStringLiteral("Don't show tips"), button, faded);
    painter.setPen(QPen(faded, 1.2));
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF cross(area.right() - 20, area.top() + area.height() / 2.0);
    painter.drawLine(cross + QPointF(-3.5, -3.5), cross + QPointF(3.5, 3.5));
    painter.drawLine(cross + QPointF(-3.5, 3.5), cross + QPointF(3.5, -3.5));
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// An editor's canvas of a gradient background around a picture, with tips and a toast on
// translucent panels above it.
inline InterfaceScreenshot tipsOverGradient() {
    Screen screen("small text in two rows on translucent panels");
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0xEC, 0xEC, 0xEE));
    screen.fill(QRect(0, 0, 1920, 44), QColor(0xF6, 0xF6, 0xF7));
    const QStringList tools{"Select", "Arrow", "Text", "Shape", "Blur", "Crop"};
    for (int i = 0; i < tools.size(); ++i) {
        screen.text(600 + i * 110, 14, tools.at(i), face("DejaVu Sans", 13), QColor(0x3A, 0x3A, 0x3C));
    }
    // The canvas leaves a margin of 160 px at the sides, and its gradient runs exactly from corner
    // to corner.
    fillGradient(
        screen, QRect(160, 80, 1600, 960), {160, 80}, {1760, 1040},
        {{0, QColor(0xFF, 0x9A, 0x8B)}, {0.5, QColor(0xA1, 0x8C, 0xD1)}, {1, QColor(0x1E, 0x3C, 0x72)}});
    // The white picture covers the middle of the canvas and leaves the gradient bare around it,
    // from y = 80 to 260 and from 860 to 1040, where the panels go.
    screen.card(QRect(460, 260, 1000, 600), QColor(0xFF, 0xFF, 0xFF), 12);
    screen.text(500, 300, QStringLiteral("Release notes 4.2"), face("DejaVu Sans", 22, true),
                QColor(0x11, 0x11, 0x11));
    Prose prose(181);
    const QFont body = face("DejaVu Sans", 14);
    for (int i = 0; i < 12; ++i) {
        screen.text(500, 350 + i * 26, prose.sentence(QFontMetrics(body), 900), body,
                    QColor(0x33, 0x33, 0x33));
    }
    // The panels come last so that they blend with the finished canvas. All three lie wholly on
    // the gradient, clear of the white picture, at places where its colour differs, and each uses
    // another font family.
    tipPanel(screen, QRect(560, 110, 640, 40), false,
             QStringLiteral("Drag on the canvas to draw an arrow. Hold Shift to keep it straight,"),
             QStringLiteral("and press Esc to put the tool away."), "DejaVu Sans");
    tipPanel(screen, QRect(760, 950, 620, 40), true,
             QStringLiteral("Copied as Markdown: the text of 3 pictures is on the clipboard."),
             QStringLiteral("Paste it into a note or an issue to keep the words searchable."), "Inter");
    tipPanel(screen, QRect(180, 190, 460, 40), false,
             QStringLiteral("Click a colour to use it for the next shape, or"),
             QStringLiteral("right-click it to save the style as a preset."), "Liberation Sans");
    return screen.take();
}

} // namespace unseen

// Pictures of the kinds above that the reader was not made on.
inline std::vector<InterfaceScreenshot> unseenScreenshots() {
    // Paints all five anew on every call, in this fixed order, so a caller that needs them
    // repeatedly should keep the result. Text and font metrics need a QGuiApplication to exist
    // first.
    std::vector<InterfaceScreenshot> all;
    all.push_back(unseen::outdoorShop());
    all.push_back(unseen::warmDesktop());
    all.push_back(unseen::headingsDialog());
    all.push_back(unseen::snakeCaseCode());
    all.push_back(unseen::tipsOverGradient());
    return all;
}
