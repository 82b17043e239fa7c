/*
 * Paints five invented screens with the tools of `screenshots` and hands each back as a picture
 * plus the text lines on it and their ink boxes. Each function makes a `Screen`, covers it with a
 * background, adds panels and pictures, puts text over them and ends with `take()`. `Screen::text`
 * and `codeLine` note what they draw; the raw painter notes nothing and so serves for pictures,
 * gradients and icons. Order matters: later painting covers earlier painting, and words and
 * numbers come from a seeded `Prose`, so one more draw shifts the sequence for those after it.
 * `freshScreenshots()` collects the results.
 */
#pragma once

// A third set of whole screenshots of the kinds in InterfaceScreenshots.h, drawn otherwise again
// and kept apart from both other sets, to tell whether a change to the reader holds on pictures
// no one looked at while making it: a dark web page with a radial hero, serif headings, cards
// with photos above their text, a caption on a photo and a light cookie bar; a 2x desktop on a
// green photo wallpaper with a bottom dock, a dark translucent top bar, a calendar widget and a
// light mail window; a dark spreadsheet with coloured header cells and 1 px lines; a light code
// editor in Liberation Mono with file-type icons; and a blog page with a full-width photo and
// Quicksand and Comic Neue faces.

#include "InterfaceScreenshots.h"

#include <QRadialGradient>

namespace fresh {

using screenshots::codeLine;
using screenshots::face;
using screenshots::gridLines;
using screenshots::photo;
using screenshots::Prose;
using screenshots::Screen;
using screenshots::Token;

// Painted from the back forwards: page, header, hero, cards, then the cookie notice beside them.
// The third card ends at x = 110 + 2 * 440 + 410 = 1400 and the notice starts at 1460, so it
// covers no text. Keep that clearance when moving things, since a line that is painted over would
// still be listed.
inline InterfaceScreenshot darkStore() {
    Screen screen("dark web page, radial hero, photo cards");
    Prose prose(211);
    QPainter& painter = screen.painter();
    // The picture behind a new `Screen` starts with undefined pixels, so a fill of the whole
    // screen has to come first.
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0x0B, 0x0F, 0x19));
    screen.text(56, 26, QStringLiteral("Lumen Audio"), face("DejaVu Serif", 22, true),
                QColor(0xF8, 0xFA, 0xFC));
    const QStringList links{"Speakers", "Headphones", "Turntables", "Support"};
    for (int i = 0; i < links.size(); ++i) {
        screen.text(1240 + i * 160, 30, links.at(i), face("Liberation Sans", 16), QColor(0x94, 0xA3, 0xB8));
    }
    // The last stop is the page colour, so the glow fades out without an edge. A gradient pads
    // with its end stop, so points more than 700 px from (600, 300) take the page colour too;
    // along y = 300 that is from x = 1300 on.
    QRadialGradient glow(QPointF(600, 300), 700);
    glow.setColorAt(0, QColor(0x7C, 0x3A, 0xED));
    glow.setColorAt(0.5, QColor(0x31, 0x2E, 0x81));
    glow.setColorAt(1, QColor(0x0B, 0x0F, 0x19));
    painter.fillRect(QRect(0, 80, 1920, 470), glow);
    screen.text(110, 160, QStringLiteral("Hear every detail"), face("DejaVu Serif", 72, true),
                QColor(0xFF, 0xFF, 0xFF));
    screen.text(112, 270, QStringLiteral("Studio sound at home, tuned by the people who build it."),
                face("Liberation Sans", 24), QColor(0xDD, 0xD6, 0xFE));
    screen.card(QRect(112, 340, 230, 60), QColor(0xFA, 0xCC, 0x15), 30);
    screen.text(150, 358, QStringLiteral("Order now"), face("Liberation Sans", 20, true),
                QColor(0x1A, 0x1A, 0x1A));
    screen.outline(QRect(362, 340, 250, 60), QColor(0xC4, 0xB5, 0xFD), 30, 2);
    screen.text(396, 358, QStringLiteral("Compare models"), face("Liberation Sans", 20),
                QColor(0xC4, 0xB5, 0xFD));
    // After the colour come the seed, the fine detail, the grain and the patch size. A patch of 70
    // gives 560 / 70 + 2 = 10 by 400 / 70 + 2 = 7 cells of broad colour, and 70 / 16 = 4 px cells
    // for the detail.
    QImage studio = photo(QSize(560, 400), QColor(0x8A, 0x6A, 0x50), 223, 26, 13, 70);
    {
        // The inner block ends `scrim` before the photo is used as a source for another painter.
        // The band covers photo rows 300 to 399, which are page rows 410 to 509 once the photo
        // sits at y = 110, and darkens the ground under the white caption.
        QPainter scrim(&studio);
        scrim.fillRect(QRect(0, 300, 560, 100), QColor(0, 0, 0, 140));
    }
    painter.drawImage(QPoint(1250, 110), studio);
    // The tops are written as an offset in the photo, plus the photo's y of 110, less a nudge: 430
    // here and 360 + 110 - 6 = 464 below, both inside the darkened band. If the photo moves, the
    // 110 has to change here as well.
    screen.text(1274, 330 + 110 - 10, QStringLiteral("Recorded live at Hall 9"),
                face("DejaVu Sans", 18, true), QColor(0xFF, 0xFF, 0xFF));
    screen.text(1274, 360 + 110 - 6, QStringLiteral("Photo: Mira Olsen"), face("DejaVu Sans", 13),
                QColor(0xD1, 0xD5, 0xDB));

    screen.text(110, 590, QStringLiteral("New arrivals"), face("DejaVu Serif", 34, true),
                QColor(0xF1, 0xF5, 0xF9));
    // These three lists and `tones` are read with one index, so a fourth card needs an entry in
    // all four as well as a higher loop bound.
    const QStringList names{"Aria bookshelf", "Nova wireless", "Delta turntable"};
    const QStringList badges{"Limited", "-15%", "In stock"};
    const QStringList prices{"EUR 349", "EUR 229", "EUR 599"};
    const QColor tones[] = {QColor(0x6B, 0x4F, 0x3A), QColor(0x3A, 0x55, 0x6B), QColor(0x55, 0x5A, 0x3A)};
    for (int i = 0; i < 3; ++i) {
        const int left = 110 + i * 440;
        screen.card(QRect(left, 650, 410, 330), QColor(0x1E, 0x29, 0x3B), 16);
        // Drawn over the card, the photo's square corners replace the card's rounded top ones, and
        // only the lower corners stay round. The seed grows with `i`, so each card gets patches
        // and grain of its own and not one picture in three tints.
        painter.drawImage(QPoint(left, 650), photo(QSize(410, 160), tones[i], 241 + unsigned(i), 30, 14, 40));
        const QFont badge = face("Liberation Sans", 13, true);
        // The pill is sized from its text: 22 px of padding makes 11 on each side, which is why
        // the text starts at left + 25, 11 past the pill's left + 14. A radius of 13 is half the
        // height of 26 and gives round ends.
        screen.card(QRect(left + 14, 664, 22 + QFontMetrics(badge).horizontalAdvance(badges.at(i)), 26),
                    QColor(0x10, 0xB9, 0x81), 13);
        screen.text(left + 25, 670, badges.at(i), badge, QColor(0x06, 0x2E, 0x22));
        screen.text(left + 22, 830, names.at(i), face("Liberation Sans", 21, true), QColor(0xF8, 0xFA, 0xFC));
        const QFont body = face("Liberation Sans", 15);
        // Each call moves the sequence on, so the two lines differ. At most 360 px from left + 22
        // ends 28 px short of the card's edge at left + 410.
        screen.text(left + 22, 866, prose.sentence(QFontMetrics(body), 360), body, QColor(0x94, 0xA3, 0xB8));
        screen.text(left + 22, 890, prose.sentence(QFontMetrics(body), 360), body, QColor(0x94, 0xA3, 0xB8));
        screen.text(left + 22, 936, prices.at(i), face("Liberation Sans", 18, true),
                    QColor(0xFA, 0xCC, 0x15));
        screen.outline(QRect(left + 260, 926, 130, 40), QColor(0x94, 0xA3, 0xB8), 20);
        screen.text(left + 292, 936, QStringLiteral("Listen"), face("Liberation Sans", 16),
                    QColor(0xE2, 0xE8, 0xF0));
    }
    screen.card(QRect(1460, 660, 400, 300), QColor(0xF8, 0xFA, 0xFC), 12);
    screen.text(1484, 684, QStringLiteral("We value your privacy"), face("Liberation Sans", 19, true),
                QColor(0x0F, 0x17, 0x2A));
    const QFont notice = face("Liberation Sans", 14);
    // Broken into lines by hand, because `Screen::text` draws a single line and does not wrap.
    // Each piece becomes an entry of its own among the noted lines.
    const QStringList words{"Cookies keep your basket and", "settings between visits. Some",
                            "help us count page views."};
    for (int i = 0; i < words.size(); ++i) {
        screen.text(1484, 724 + i * 22, words.at(i), notice, QColor(0x33, 0x41, 0x55));
    }
    screen.card(QRect(1484, 880, 160, 44), QColor(0x0F, 0x17, 0x2A), 8);
    screen.text(1514, 893, QStringLiteral("Allow all"), face("Liberation Sans", 16, true),
                QColor(0xFF, 0xFF, 0xFF));
    screen.outline(QRect(1660, 880, 176, 44), QColor(0x64, 0x74, 0x8B), 8);
    screen.text(1690, 893, QStringLiteral("Only needed"), face("Liberation Sans", 16),
                QColor(0x0F, 0x17, 0x2A));
    return screen.take();
}

// A 2x desktop on a green photo wallpaper with a dock at the bottom, a dark translucent top bar, a
// calendar widget drawn straight on the wallpaper and a light mail window.
inline InterfaceScreenshot greenDesktop() {
    // Coordinates from here on are logical pixels, 1440 by 900, while the noted boxes are in the
    // picture's 2880 by 1800, so a label drawn at x = 12 has a box that starts at about 24.
    Screen screen("2x desktop, green wallpaper, dock, mail", QSize(1440, 900), 2);
    QPainter& painter = screen.painter();
    // Made at the full device size and marked with ratio 2, the wallpaper puts one of its pixels
    // on each device pixel and covers the whole screen. Left at ratio 1 it would be drawn twice as
    // wide and high: only its top-left quarter would show, each grain spread over four device
    // pixels.
    QImage wallpaper = photo(QSize(2880, 1800), QColor(0x4E, 0x7A, 0x48), 307, 30, 14, 180);
    wallpaper.setDevicePixelRatio(2);
    painter.drawImage(QPoint(0, 0), wallpaper);
    painter.fillRect(QRect(0, 0, 1440, 26), QColor(0x10, 0x10, 0x10, 140));
    screen.text(12, 6, QStringLiteral("Mail"), face("Liberation Sans", 13, true), QColor(0xFF, 0xFF, 0xFF));
    int x = 60;
    for (const char* item : {"File", "Edit", "Mailbox", "Message", "Format"}) {
        // `Screen::text` returns the advance of what it drew, so every entry starts 20 px after
        // the end of the one before it, whatever the widths of the font.
        x += screen.text(x, 6, QString::fromLatin1(item), face("Liberation Sans", 13),
                         QColor(0xF5, 0xF5, 0xF5)) +
             20;
    }
    screen.text(1290, 6, QStringLiteral("Fri 9 Feb 16:20"), face("Liberation Sans", 13),
                QColor(0xFF, 0xFF, 0xFF));

    // Text on the bare wallpaper asks for the shadow, as the brightness of the patches under it
    // varies. The text in the mail window lies on flat colour and goes without.
    screen.text(70, 90, QStringLiteral("February"), face("Quicksand", 30, true), QColor(0xFF, 0xFF, 0xFF),
                true);
    screen.text(72, 134, QStringLiteral("Standup at 10:00"), face("Liberation Sans", 16),
                QColor(0xFF, 0xFF, 0xFF), true);
    screen.text(72, 160, QStringLiteral("Dentist at 17:30"), face("Liberation Sans", 16),
                QColor(0xFF, 0xFF, 0xFF), true);
    const QStringList labels{"Photos 2023", "Taxes", "notes.md"};
    for (int i = 0; i < labels.size(); ++i) {
        const int top = 260 + i * 92;
        screen.card(QRect(86, top, 40, 40), i == 1 ? QColor(0xF4, 0x3F, 0x5E) : QColor(0x60, 0xA5, 0xFA), 6);
        const QFont font = face("Liberation Sans", 12);
        const int width = QFontMetrics(font).horizontalAdvance(labels.at(i));
        // Centres the label under its icon. The icon runs from x = 86 to 126, so its middle is
        // 106, and a label 60 px wide starts at 76.
        screen.text(106 - width / 2, top + 48, labels.at(i), font, QColor(0xFF, 0xFF, 0xFF), true);
    }

    screen.card(QRect(300, 80, 1000, 680), QColor(0xFF, 0xFF, 0xFF), 12);
    // Two steps make a title bar that is round above and square below. The card spans y = 80 to
    // 124 with radius 12, so its lower corners would start to curve at 112; the fill from 110 to
    // 124 squares them off.
    screen.card(QRect(300, 80, 1000, 44), QColor(0xF3, 0xF4, 0xF6), 12);
    screen.fill(QRect(300, 110, 1000, 14), QColor(0xF3, 0xF4, 0xF6));
    screen.text(760, 93, QStringLiteral("Inbox (4)"), face("Liberation Sans", 14, true),
                QColor(0x22, 0x22, 0x22));
    const QStringList senders{"Jonas Weber", "Priya Shah", "Travel desk", "Maria Lopez"};
    const QStringList subjects{"Quarterly figures are in", "Lunch on Thursday?", "Your train tickets",
                               "Slides for the review"};
    Prose prose(311);
    for (int i = 0; i < senders.size(); ++i) {
        const int top = 150 + i * 72;
        screen.text(324, top, senders.at(i), face("Liberation Sans", 14, true), QColor(0x11, 0x11, 0x11));
        screen.text(324, top + 22, subjects.at(i), face("Liberation Sans", 13), QColor(0x33, 0x33, 0x33));
        // From x = 324 a preview of at most 260 px ends by 584, short of the divider at 600. The
        // previews take their words before the message body does, so another sender changes the
        // body's text too.
        screen.text(324, top + 42, prose.sentence(QFontMetrics(face("Liberation Sans", 12)), 260),
                    face("Liberation Sans", 12), QColor(0x77, 0x77, 0x77));
    }
    screen.fill(QRect(600, 124, 1, 636), QColor(0xE5, 0xE7, 0xEB));
    screen.text(630, 150, QStringLiteral("Quarterly figures are in"), face("Liberation Sans", 22, true),
                QColor(0x11, 0x11, 0x11));
    const QFont body = face("Liberation Sans", 14);
    for (int i = 0; i < 10; ++i) {
        screen.text(630, 200 + i * 24, prose.sentence(QFontMetrics(body), 620), body,
                    QColor(0x22, 0x22, 0x22));
    }

    // The dock is centred by its numbers: 430 + 580 / 2 = 720, half the logical width of 1440.
    painter.fillRect(QRect(430, 830, 580, 58), QColor(0xFF, 0xFF, 0xFF, 90));
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees take the eight icons once round the colour wheel, from hue 0 to 315.
        // The remainder would bring a ninth back to 0.
        screen.card(QRect(446 + i * 70, 838, 42, 42), QColor::fromHsv((i * 45) % 360, 160, 220), 10);
    }
    return screen.take();
}

// The cells are written first and the grid last, so the lines run unbroken over the header's fill.
// The 38 written rows end at 80 + 38 * 22 = 916, while the grid is ruled for 45, which leaves
// seven blank rows under the data.
inline InterfaceScreenshot darkSpreadsheet() {
    Screen screen("dark spreadsheet, coloured header, 1 px grid");
    Prose numbers(401);
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0x1E, 0x1E, 0x1E));
    screen.fill(QRect(0, 0, 1920, 44), QColor(0x2B, 0x2B, 0x2B));
    screen.text(18, 13, QStringLiteral("Warehouse stock.ods"), face("DejaVu Sans", 15, true),
                QColor(0xE8, 0xE8, 0xE8));
    const int rowHeight = 22, headerWidth = 40, top = 80;
    // Both the cell loop and `gridLines` step through these widths, which keeps text and lines
    // together. They add up to 1020, so the last column ends at 40 + 1020 = 1060. A new column
    // also needs a header, a branch below and a higher loop bound.
    const int widths[] = {180, 110, 110, 120, 200, 150, 150};
    const QStringList header{"SKU", "On hand", "Reserved", "Reorder", "Supplier", "Updated", "Bin"};
    const QStringList suppliers{"Nordic Parts", "Acme GmbH", "Kato & Sons", "Bright Supply"};
    const QFont cell = face("DejaVu Sans", 12);
    screen.fill(QRect(headerWidth, top, 1880, rowHeight), QColor(0x0E, 0x4C, 0x92));
    for (int r = 0; r < 38; ++r) {
        const int y = top + r * rowHeight;
        // One-digit row numbers start 4 px further right, so that they stand roughly above the
        // last digit of the two-digit ones.
        screen.text(r + 1 < 10 ? 16 : 12, y + 4, QString::number(r + 1), cell, QColor(0x9A, 0x9A, 0x9A));
        int left = headerWidth;
        for (int c = 0; c < 7; ++c) {
            QString text;
            if (r == 0) {
                text = header.at(c);
            } else if (c == 0) {
                // A data row takes eight values from `numbers`: one for the SKU, one for each of
                // the three counts, and two each for the date and the bin. One more would shift
                // all later cells. 1000 + n % 9000 stays within 1000 to 9999, so the SKU keeps
                // four digits.
                text = QStringLiteral("KT-%1").arg(1000 + numbers.next() % 9000);
            } else if (c == 4) {
                // Picked by row and not from `numbers`. As 5 % 4 is 1, the suppliers take turns:
                // row 1 gets index 1, row 3 index 3 and row 4 index 0.
                text = suppliers.at((r * 5) % suppliers.size());
            } else if (c == 5) {
                // Days stop at 28, so every month gives a real date, and both parts are padded
                // with a zero: month 3 and day 7 make 2024-03-07. In a chain of calls the first
                // `arg` is evaluated before the second, so the month is drawn first.
                text = QStringLiteral("2024-%1-%2")
                           .arg(1 + numbers.next() % 12, 2, 10, QLatin1Char('0'))
                           .arg(1 + numbers.next() % 28, 2, 10, QLatin1Char('0'));
            } else if (c == 6) {
                // A letter from A to F and a number from 0 to 39 without padding: remainders 2 and
                // 7 make C7.
                text =
                    QStringLiteral("%1%2").arg(QChar('A' + int(numbers.next() % 6))).arg(numbers.next() % 40);
            } else {
                text = QString::number(numbers.next() % 2500);
            }
            // Chosen before the measuring below, since bold text has widths of its own.
            const QFont font = r == 0 ? face("DejaVu Sans", 12, true) : cell;
            const int width = QFontMetrics(font).horizontalAdvance(text);
            const bool number = r > 0 && c >= 1 && c <= 3;
            // Counts end 6 px before the column's right edge and other text starts 6 px after its
            // left one. The first count column spans 220 to 330, so a number 28 px wide starts at
            // 330 - 6 - 28 = 296.
            screen.text(number ? left + widths[c] - 6 - width : left + 6, y + 4, text, font,
                        r == 0 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xD4, 0xD4, 0xD4));
            left += widths[c];
        }
    }
    // The upright lines begin at y = 56, above the header row, and the last line across lies at 80
    // + 45 * 22 = 1070.
    gridLines(screen, QColor(0x3C, 0x3C, 0x3C), headerWidth, widths, 56, top, rowHeight, 45);
    return screen.take();
}

// A light editor in Liberation Mono with a file tree whose names follow square and round icons.
inline InterfaceScreenshot lightCodeWithIcons() {
    Screen screen("light code, Liberation Mono, file icons");
    QPainter& painter = screen.painter();
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0xFA, 0xFA, 0xFA));
    screen.fill(QRect(0, 0, 280, 1080), QColor(0xF0, 0xF0, 0xF0));
    const QStringList files{"cmd",      "main.go",   "handler.go",  "router.go", "db.sql",    "go.mod",
                            "Makefile", "README.md", "config.yaml", "LICENSE",   "deploy.sh", "ci.yml"};
    const QColor icons[] = {QColor(0x00, 0xAD, 0xD8), QColor(0xE1, 0x1D, 0x48), QColor(0x6D, 0x28, 0xD9),
                            QColor(0xF9, 0x73, 0x16), QColor(0x16, 0xA3, 0x4A)};
    const QFont tree = face("Liberation Sans", 14);
    for (int i = 0; i < files.size(); ++i) {
        const int top = 30 + i * 28;
        // Set afresh for each icon: the `text` call at the end of the loop leaves its own pen
        // behind, which would outline the next shape, and antialiasing has been switched off by
        // then.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Colours repeat after five names and shapes after two, so a pairing comes back only after
        // ten: files 0 and 10 look alike.
        painter.setBrush(icons[i % 5]);
        if (i % 2 == 0) {
            painter.drawRoundedRect(QRect(20, top + 1, 14, 14), 3, 3);
        } else {
            painter.drawEllipse(QRect(20, top + 1, 14, 14));
            // A 6 px disc in the sidebar's colour turns the round icon into a ring, centred by 20
            // + (14 - 6) / 2 = 24. If the sidebar's fill changes, this colour has to follow.
            painter.setBrush(QColor(0xF0, 0xF0, 0xF0));
            painter.drawEllipse(QRect(24, top + 5, 6, 6));
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        screen.text(42, top, files.at(i), tree, QColor(0x24, 0x29, 0x2F));
    }
    const QColor keyword(0xD7, 0x3A, 0x49), name(0x6F, 0x42, 0xC1), string(0x03, 0x2F, 0x62),
        plain(0x24, 0x29, 0x2F), comment(0x6A, 0x73, 0x7D), number(0x00, 0x5C, 0xC5);
    // Each inner list is one line, cut where the colour changes. Spaces belong to the tokens:
    // those in front are the indent, and no line may end in one, because `codeLine` would count it
    // as indent too.
    const std::vector<std::vector<Token>> source{
        {{"package", keyword}, {" main", plain}},
        {{"import", keyword}, {" (", plain}},
        {{"    \"net/http\"", string}},
        {{"    \"time\"", string}},
        {{")", plain}},
        {{"// Requests slower than this are logged.", comment}},
        {{"const", keyword}, {" slowRequest = ", plain}, {"750", number}, {" * time.Millisecond", plain}},
        {{"func", keyword}, {" ", plain}, {"main", name}, {"() {", plain}},
        {{"    mux := http.", plain}, {"NewServeMux", name}, {"()", plain}},
        {{"    mux.", plain},
         {"HandleFunc", name},
         {"(", plain},
         {"\"/health\"", string},
         {", health)", plain}},
        {{"    server := &http.Server{Addr: ", plain}, {"\":8443\"", string}, {", Handler: mux}", plain}},
        {{"    if", keyword},
         {" err := server.", plain},
         {"ListenAndServe", name},
         {"(); err != ", plain},
         {"nil", keyword},
         {" {", plain}},
        {{"        panic", name}, {"(err)", plain}},
        {{"    }", plain}},
        {{"}", plain}},
        {{"func", keyword},
         {" ", plain},
         {"health", name},
         {"(w http.ResponseWriter, r *http.Request) {", plain}},
        {{"    w.", plain}, {"WriteHeader", name}, {"(", plain}, {"204", number}, {")", plain}},
        {{"}", plain}},
    };
    const QFont code = face("Liberation Mono", 15);
    for (size_t i = 0; i < source.size(); ++i) {
        const int top = 30 + int(i) * 25;
        const QString number = QString::number(i + 1);
        const QFont gutter = face("Liberation Mono", 13);
        // Right-aligned at x = 340, so that 9 and 10 end together. The number is noted as a line
        // of its own, apart from the code beside it.
        screen.text(340 - QFontMetrics(gutter).horizontalAdvance(number), top + 2, number, gutter,
                    QColor(0xA0, 0xA0, 0xA0));
        codeLine(screen, 370, top, source[i], code);
    }
    screen.fill(QRect(0, 1050, 1920, 30), QColor(0x00, 0x7A, 0xCC));
    screen.text(14, 1057, QStringLiteral("main  Go 1.22  Spaces: 4"), face("Liberation Sans", 13),
                QColor(0xFF, 0xFF, 0xFF));
    return screen.take();
}

// A blog page: a full-width photo with the title on it, a byline, body text and a tag row.
inline InterfaceScreenshot blogPage() {
    Screen screen("blog page, title on a wide photo");
    Prose prose(419);
    QPainter& painter = screen.painter();
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0xFF, 0xFB, 0xF5));
    screen.text(60, 22, QStringLiteral("field notes"), face("Comic Neue", 26, true),
                QColor(0x7C, 0x2D, 0x12));
    for (int i = 0; i < 3; ++i) {
        screen.text(1500 + i * 130, 28, QStringList{"Archive", "About", "RSS"}.at(i), face("Quicksand", 17),
                    QColor(0x78, 0x35, 0x0F));
    }
    QImage wide = photo(QSize(1920, 460), QColor(0x5F, 0x8C, 0xA8), 433, 22, 12, 120);
    {
        QPainter scrim(&wide);
        // Clear at photo row 160, alpha 150 at row 460. With the photo at y = 80, the title's top
        // at 380 is row 300, where the black has alpha 150 * 140 / 300 = 70; the subtitle's at 470
        // is row 390, alpha 115.
        QLinearGradient shade(0, 160, 0, 460);
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 150));
        scrim.fillRect(QRect(0, 160, 1920, 300), shade);
    }
    painter.drawImage(QPoint(0, 80), wide);
    screen.text(160, 380, QStringLiteral("A week on the Faroe Islands"), face("Quicksand", 56, true),
                QColor(0xFF, 0xFF, 0xFF));
    screen.text(164, 470, QStringLiteral("Wind, sheep and very steep roads"), face("Quicksand", 24),
                QColor(0xF1, 0xF5, 0xF9));
    screen.text(360, 580, QStringLiteral("By Hanna Berg, 12 min read"), face("Liberation Serif", 17),
                QColor(0x78, 0x71, 0x6C));
    const QFont body = face("Liberation Serif", 19);
    for (int i = 0; i < 12; ++i) {
        // The last line starts at 626 + 11 * 30 = 956, above the tags at 996, and lines of at most
        // 1100 px end by x = 1460, left of the side column at 1560.
        screen.text(360, 626 + i * 30, prose.sentence(QFontMetrics(body), 1100), body,
                    QColor(0x29, 0x25, 0x24));
    }
    const QStringList tags{"travel", "islands", "hiking"};
    int x = 360;
    for (const QString& tag : tags) {
        const QFont font = face("Quicksand", 15, true);
        const int width = QFontMetrics(font).horizontalAdvance(tag);
        screen.card(QRect(x, 996, width + 28, 32), QColor(0xFE, 0xD7, 0xAA), 16);
        screen.text(x + 14, 1003, tag, font, QColor(0x7C, 0x2D, 0x12));
        // The pill is 28 px wider than its text, 14 on each side, so a step of width + 44 leaves
        // 16 px between tags.
        x += width + 44;
    }
    screen.fill(QRect(1560, 580, 300, 1), QColor(0xE7, 0xE5, 0xE4));
    screen.text(1560, 600, QStringLiteral("Subscribe"), face("Comic Neue", 22, true),
                QColor(0x7C, 0x2D, 0x12));
    screen.text(1560, 636, QStringLiteral("New posts by email,"), face("Liberation Serif", 16),
                QColor(0x57, 0x53, 0x4E));
    screen.text(1560, 658, QStringLiteral("about twice a month."), face("Liberation Serif", 16),
                QColor(0x57, 0x53, 0x4E));
    return screen.take();
}

} // namespace fresh

// Pictures of the same kinds that neither the reader nor its other held-out set were looked at
// against.
inline std::vector<InterfaceScreenshot> freshScreenshots() {
    // The elements of a braced list are copied into the vector, which stays cheap because `QImage`
    // and `QList` share their data until one side changes. Each call paints all the pictures again
    // and, as Qt's fonts do, needs a `QGuiApplication` to exist.
    return {fresh::darkStore(), fresh::greenDesktop(), fresh::darkSpreadsheet(), fresh::lightCodeWithIcons(),
            fresh::blogPage()};
}
