/*
 * Paints invented screens and keeps with each picture the text in it, line by line, with the box
 * of its ink, so that what a reader finds can be set against what was drawn. `Screen` holds the
 * picture, its painter and the growing list of lines; a scene function creates one, covers the
 * background, draws from back to front and ends with `take()`, which gives the result away.
 * `Prose` supplies repeatable words and numbers, `photo` grainy pictures, and `codeLine` and
 * `gridLines` the parts that several scenes share. `interfaceScreenshots()` runs the scenes and
 * returns their shots.
 */
#pragma once

// Whole screenshots painted with Qt, each with the text it shows line by line. Flat interfaces at
// 1920×1080: a mail client, settings, a dashboard of dark cards on a light page, a code editor with
// a terminal, a chat column beside light content, and two dense columns of a document (DejaVu,
// Liberation and monospace faces at 11 to 16 pixels, light and dark panels side by side). And
// pictures that are not flat: a web page with a gradient hero, photo cards and a cookie bar; a 2x
// desktop (2880×1800) on a grainy photo wallpaper and on a smoother one, with labels and a widget
// drawn straight on it, a translucent menu bar and a window; a spreadsheet with 1 px grid lines; and
// syntax-coloured code with file-type icons beside the file names.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <span>
#include <vector>

// `box` is in device pixels of the picture, with the scale already multiplied in, and it fits the
// ink and not the font's line height, so a word without tall letters has a lower top than its
// neighbours on the same line.
struct DrawnLine {
    QString text;
    QRect box;
};

// `name` is a bare pointer and must outlive the shot; the scenes here pass string literals.
// `lines` stands in the order of drawing, which need not be the order of reading: in `mail` every
// folder of the sidebar comes before the search field at the top.
struct InterfaceScreenshot {
    const char* name;
    QImage picture;
    QList<DrawnLine> lines;
};

namespace screenshots {

// Words for made-up sentences, from a fixed sequence so that every run paints the same pictures.
class Prose {
public:
    // The seed is the whole state, so equal seeds give equal sequences, and separate objects do
    // not disturb each other. `dashboard` has a second one for its amounts, which can change
    // without touching the sentences.
    explicit Prose(unsigned seed) : m_state(seed) {}

    // Adds words until the next one would pass `width`. The word that did not fit is dropped, but
    // its number is used up. How many words fit depends on `metrics`, so another font changes this
    // line and also the words of later ones from the same object. If even the first word is too
    // wide, the result is empty.
    QString sentence(const QFontMetrics& metrics, int width) {
        // Split once, on the first call, and shared by all objects. Adding or removing a word
        // changes the remainder that picks words below, and with it the sentences in every
        // picture.
        static const QStringList words =
            QStringLiteral(
                "the release notes describe which changes reached the branch before we froze it and which "
                "tests still fail on older machines please review the draft budget for next quarter and send "
                "comments by Friday our customers asked for faster exports smaller files and a dark theme "
                "meeting moved to Thursday at 3 pm in room 204 invoice 7731 was paid on 12 March shipping "
                "takes two to five days depending on your region the backup finished without errors 48 files "
                "were copied the server restarted after the update and every service came back within a "
                "minute thanks for the quick fix I will merge it after lunch could you check the numbers in "
                "column C they look off by one the design review is on Monday bring your sketches")
                .split(QLatin1Char(' '));
        QString text;
        while (true) {
            const QString word = words.at(int(next() % unsigned(words.size())));
            // The joined text is measured again for each word, because rounding and kerning can
            // make a line's width differ from the sum of its words.
            const QString longer = text.isEmpty() ? word : text + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(longer) > width) {
                break;
            }
            text = longer;
        }
        if (!text.isEmpty()) {
            // The limit was checked with the small letter. The test for empty text is needed
            // because there is no character 0 to write to then.
            text[0] = text.at(0).toUpper();
        }
        return text;
    }

    // Steps the state and returns its bits 16 to 30, a value from 0 to 32767; the lowest bits of
    // such a generator repeat after short cycles. The product overflows and wraps, which is well
    // defined for unsigned numbers. Callers narrow the value with a remainder, so they can reach
    // at most 32768 different results.
    unsigned next() {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 16) & 0x7fff;
    }

private:
    unsigned m_state;
};

// Paints text and keeps each drawn line with the box of its ink.
class Screen {
public:
    // A screen of `size` logical pixels at `scale` device pixels each.
    explicit Screen(const char* name, QSize size = {1920, 1080}, int scale = 1)
        : m_shot{name, QImage(size * scale, QImage::Format_RGB32), {}}, m_scale(scale) {
        // Set before the painter begins, so that callers draw in logical pixels at any scale: 1440
        // by 900 at scale 2 has 2880 by 1800 pixels behind it. Those pixels are undefined until
        // painted, so a scene's first step has to cover the whole screen.
        m_shot.picture.setDevicePixelRatio(scale);
        m_painter.begin(&m_shot.picture);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
    }

    // For gradients, pictures and shapes that the helpers do not offer. Nothing drawn through it
    // is noted, so text needs a call to `record` as well. Pen, brush and hints are shared with the
    // helpers: set them before each use, and switch antialiasing off again afterwards.
    QPainter& painter() { return m_painter; }

    // `fillRect` with a colour ignores the pen and brush left by earlier calls, so no border
    // appears. A translucent colour is blended with what is already there.
    void fill(const QRect& area, const QColor& colour) { m_painter.fillRect(area, colour); }

    // `NoPen` matters here, because `text` and `outline` leave a pen set that would draw a border.
    // Antialiasing smooths the corners and goes off again, so that shapes painted later keep hard
    // edges.
    void card(const QRect& area, const QColor& colour, int radius = 8) {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(colour);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.drawRoundedRect(area, radius, radius);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setBrush(Qt::NoBrush);
    }

    // Draws `text` with its top-left corner at (x, top), over a soft dark shadow when `shadow` is
    // set (labels on a wallpaper); returns its width.
    int text(int x, int top, const QString& text, const QFont& font, const QColor& colour,
             bool shadow = false) {
        // `top` is the top of the line, but `drawText` wants the baseline, which lies `ascent()`
        // lower: with an ascent of 12, a top of 100 is drawn at y = 112.
        const QFontMetrics metrics(font);
        m_painter.setFont(font);
        if (shadow) {
            // One pixel right and down, and painted first so that the text covers it. It counts
            // neither for the returned width nor for the noted box.
            m_painter.setPen(QColor(0, 0, 0, 110));
            m_painter.drawText(x + 1, top + metrics.ascent() + 1, text);
        }
        m_painter.setPen(colour);
        m_painter.drawText(x, top + metrics.ascent(), text);
        const int width = metrics.horizontalAdvance(text);
        // Readers box the ink of a line, so the reading order of the drawn lines is taken from theirs.
        const QRect ink = metrics.tightBoundingRect(text).translated(x, top + metrics.ascent());
        // Corner and size are scaled, not two corners, because a `QRect`'s right edge is left +
        // width - 1 and would come out short. At scale 2, ink at (12, 8) of 26 by 10 becomes (24,
        // 16) of 52 by 20.
        m_shot.lines.append({text, QRect(ink.topLeft() * m_scale, ink.size() * m_scale)});
        // The advance and not the ink's width, in logical pixels, so a caller can place the next
        // word by adding its gap to it.
        return width;
    }

    // A rounded outline, as of a secondary button.
    void outline(const QRect& area, const QColor& colour, int radius, int width = 1) {
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(QPen(colour, width));
        m_painter.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so the half pixel inwards puts a 1 px line on whole
        // pixels. For x = 1660 and a width of 176 the path runs from 1660.5 to 1835.5 and fills
        // columns 1660 and 1835; on the whole numbers it would smear over two columns at half
        // strength.
        m_painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
    }

    // Keeps a line drawn by other means, with the box of its ink in logical pixels.
    void record(const QString& text, const QRect& ink) {
        // Scaled in the same way as in `text`, so the entries of both are in device pixels.
        m_shot.lines.append({text, QRect(ink.topLeft() * m_scale, ink.size() * m_scale)});
    }

    // Call it once, as the last step. The painter has to let go of the picture before that is
    // moved out, and afterwards the screen has a closed painter and an emptied shot, so nothing
    // more can be drawn. The move is spelled out because returning a member would copy it.
    InterfaceScreenshot take() {
        m_painter.end();
        return std::move(m_shot);
    }

private:
    // Has to stay declared before `m_painter`: members are destroyed in reverse order, so a screen
    // dropped without `take()` still closes its painter while the picture exists.
    InterfaceScreenshot m_shot;
    // Used only for the noted boxes. The painter scales by the picture's own ratio, and the two
    // agree because the constructor sets both from one argument.
    int m_scale;
    QPainter m_painter;
};

// A photo-like picture of `size` device pixels: broad patches of colour around `base`, finer detail
// over them (`detail` grey levels either way) and grain on every pixel (`grain` levels either way).
inline QImage photo(QSize size, QColor base, unsigned seed, int detail, int grain, int patch = 160) {
    // One generator feeds both fields, the broad one first, so another `patch` changes the fine
    // detail too. Equal arguments give the same picture. `patch` divides the size and must be at
    // least 1.
    Prose random(seed);
    const auto field = [&](int cell, int spread) {
        // One random pixel for each cell, blown up below into soft patches. For 1920 by 460 with
        // cells of 120 it is 18 by 5. The 2 extra pixels leave something to blend between even
        // when a cell is larger than the picture.
        QImage small(size.width() / cell + 2, size.height() / cell + 2, QImage::Format_RGB32);
        for (int y = 0; y < small.height(); ++y) {
            for (int x = 0; x < small.width(); ++x) {
                // Evenly spread from -spread to spread: for 70 the remainder by 141 is 0 to 140,
                // less 70. The cast to `int` comes before the subtraction, which could not go
                // below zero in unsigned numbers.
                const int light = int(random.next() % unsigned(2 * spread + 1)) - spread;
                // Moves red and blue in opposite directions, so that patches turn warmer or
                // colder, while green follows `light` alone. A base of (100, 100, 100) with light
                // 10 and tint 15 gives (125, 110, 95).
                const int tint = int(random.next() % 41) - 20;
                small.setPixel(x, y,
                               qRgb(std::clamp(base.red() + light + tint, 0, 255),
                                    std::clamp(base.green() + light, 0, 255),
                                    std::clamp(base.blue() + light - tint, 0, 255)));
            }
        }
        // Smooth scaling blends neighbouring cells, where the fast kind would leave hard squares.
        // The proportions are ignored because the small image, with its rounding and extra pixels,
        // does not have those of `size`.
        return small.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage broad = field(patch, 70);
    // A sixteenth of the broad cell, but at least 4 px: 160 gives 10, while 40 would give 2 and is
    // raised to 4.
    const QImage fine = field(std::max(4, patch / 16), detail);
    QImage picture(size, QImage::Format_RGB32);
    // The grain has a state of its own, made from the seed and stepped once for each pixel, so it
    // is independent of how many cells the fields used.
    unsigned state = seed * 2654435761u + 1;
    for (int y = 0; y < size.height(); ++y) {
        // Rows are read and written as whole `QRgb` words, which fits pictures of 32 bits a pixel;
        // another format would need other access.
        const QRgb* b = reinterpret_cast<const QRgb*>(broad.constScanLine(y));
        const QRgb* f = reinterpret_cast<const QRgb*>(fine.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // Takes the top eight bits of the state. For a grain of 12, the remainder by 25 less
            // 12 runs from -12 to 12. The one value goes to all three channels, so the grain
            // changes brightness and not hue, except where a channel is clamped.
            const int noise = grain == 0 ? 0 : int((state >> 24) % unsigned(2 * grain + 1)) - grain;
            const auto mix = [&](int broadLevel, int fineLevel, int baseLevel) {
                // Both fields already contain the base level, so one of them is taken off again.
                // With a base of 95, a broad level of 120 and a fine one of 100, the result is 120
                // + 100 - 95 = 125 plus the noise. Clamping keeps sums outside 0 to 255 from
                // spilling into the next channel.
                return std::clamp(broadLevel + fineLevel - baseLevel + noise, 0, 255);
            };
            out[x] =
                qRgb(mix(qRed(b[x]), qRed(f[x]), base.red()), mix(qGreen(b[x]), qGreen(f[x]), base.green()),
                     mix(qBlue(b[x]), qBlue(f[x]), base.blue()));
        }
    }
    return picture;
}

// Sizes are in pixels, not points, so they do not depend on the screen's resolution setting; on a
// 2x screen they are logical pixels. If the family is not installed, Qt picks another, and with it
// change the widths, the line breaks and the words of `Prose::sentence`.
inline QFont face(const char* family, int pixels, bool bold = false) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A run of text in one colour within a line of code.
struct Token {
    // Not copied, so it has to outlive the token, as a string literal does. `codeLine` decodes it
    // as UTF-8.
    const char* text;
    QColor colour;
};

// Draws a line of code from its coloured tokens at (x, top), its indent included, and keeps it as a
// reader should give it back: its words without the indent.
inline void codeLine(Screen& screen, int x, int top, const std::vector<Token>& tokens, const QFont& code) {
    const QFontMetrics metrics(code);
    QPainter& painter = screen.painter();
    QString whole;
    for (const Token& token : tokens) {
        whole += QString::fromUtf8(token.text);
    }
    // Counts the spaces missing at either end, so it is the indent only if the line does not end
    // in spaces. For eight spaces followed by panic(err), 18 characters less the 10 that remain
    // make 8.
    const qsizetype indent = whole.size() - QString(whole).trimmed().size();
    painter.setFont(code);
    int left = x;
    for (const Token& token : tokens) {
        // The tokens go through the painter and not through `Screen::text`, which would note every
        // token as a line of its own. Each starts where the advance of the one before it ends.
        painter.setPen(token.colour);
        painter.drawText(left, top + metrics.ascent(), QString::fromUtf8(token.text));
        left += metrics.horizontalAdvance(QString::fromUtf8(token.text));
    }
    const QString trimmed = whole.trimmed();
    // The box is worked out for the trimmed text and moved right by the indent, as wide as that
    // many spaces. This matches the drawing only with a monospaced font and an indent made of
    // spaces, not tabs.
    const QRect ink = metrics.tightBoundingRect(trimmed).translated(
        x + int(indent) * metrics.horizontalAdvance(QLatin1Char(' ')), top + metrics.ascent());
    screen.record(trimmed, ink);
}

// Three columns: folders up to x = 260, messages up to the line at 820, then the open message. The
// snippets and the body share one `Prose`, so another message in the list also changes the body's
// words.
inline InterfaceScreenshot mail() {
    Screen screen("mail, light with a dark sidebar");
    Prose prose(7);
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0xFF, 0xFF, 0xFF));
    screen.fill(QRect(0, 0, 260, 1080), QColor(0x2B, 0x2F, 0x3A));
    const QFont folder = face("Liberation Sans", 14);
    const QStringList folders{"Inbox", "Starred", "Snoozed",  "Sent",   "Drafts",   "Archive",
                              "Spam",  "Trash",   "Projects", "Travel", "Receipts", "Family"};
    for (int i = 0; i < folders.size(); ++i) {
        screen.text(24, 80 + i * 36, folders.at(i), folder, QColor(0xE3, 0xE6, 0xEC));
        // Made-up counts without a pattern that shows: the first four folders get 5, 42, 79 and
        // 26. Each count is noted as a line apart from its folder.
        screen.text(210, 80 + i * 36, QString::number((i * 37 + 5) % 90), folder, QColor(0x9A, 0xA3, 0xB5));
    }
    screen.fill(QRect(260, 0, 1660, 56), QColor(0xF1, 0xF3, 0xF4));
    screen.text(290, 18, QStringLiteral("Search mail"), face("Liberation Sans", 15),
                QColor(0x5F, 0x63, 0x68));
    const QStringList senders{"Maria Lopez",   "GitLab",      "Tom Becker", "Billing Team",
                              "Anna Kowalska", "Build Robot", "Priya Shah", "Lena Fischer",
                              "Support",       "Jonas Weber", "Calendar",   "Olga Ivanova"};
    const QFont sender = face("Liberation Sans", 14, true);
    const QFont snippet = face("Liberation Sans", 13);
    for (int i = 0; i < senders.size(); ++i) {
        const int top = 76 + i * 82;
        screen.text(284, top, senders.at(i), sender, QColor(0x20, 0x21, 0x24));
        // The time comes from the row: `i` = 5 gives 8 + 5 = 13 hours and 65 % 60 = 5 minutes,
        // written 13:05 thanks to the padding to two digits. From row 9 on the hour starts again
        // at 8.
        screen.text(740, top,
                    QStringLiteral("%1:%2").arg(8 + i % 9).arg((i * 13) % 60, 2, 10, QLatin1Char('0')),
                    snippet, QColor(0x5F, 0x63, 0x68));
        screen.text(284, top + 22, prose.sentence(QFontMetrics(snippet), 500), snippet,
                    QColor(0x20, 0x21, 0x24));
        screen.text(284, top + 42, prose.sentence(QFontMetrics(snippet), 500), snippet,
                    QColor(0x5F, 0x63, 0x68));
        screen.fill(QRect(270, top + 70, 540, 1), QColor(0xE0, 0xE0, 0xE0));
    }
    screen.fill(QRect(820, 56, 1, 1024), QColor(0xDA, 0xDC, 0xE0));
    screen.text(860, 90, QStringLiteral("Quarterly budget draft"), face("DejaVu Sans", 16, true),
                QColor(0x20, 0x21, 0x24));
    screen.text(860, 124, QStringLiteral("From: maria.lopez@example.org"), face("DejaVu Sans", 13),
                QColor(0x5F, 0x63, 0x68));
    const QFont body = face("DejaVu Sans", 15);
    for (int i = 0; i < 30; ++i) {
        screen.text(860, 170 + i * 28, prose.sentence(QFontMetrics(body), 1000), body,
                    QColor(0x20, 0x21, 0x24));
    }
    return screen.take();
}

// Rows of cards, each with a label, an explanation in 11 px type and a value. `labels` and
// `values` are read with one index and must stay equally long.
inline InterfaceScreenshot settings() {
    Screen screen("settings, dark");
    Prose prose(11);
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0x1E, 0x1F, 0x22));
    screen.fill(QRect(0, 0, 300, 1080), QColor(0x2B, 0x2D, 0x31));
    const QFont item = face("DejaVu Sans", 14);
    const QStringList sections{"Wi-Fi",    "Bluetooth", "Network",         "Displays",
                               "Sound",    "Power",     "Keyboard",        "Mouse and Touchpad",
                               "Printers", "Privacy",   "Online Accounts", "Sharing",
                               "Apps",     "Users",     "Date and Time",   "About"};
    for (int i = 0; i < sections.size(); ++i) {
        screen.text(32, 40 + i * 40, sections.at(i), item, QColor(0xDB, 0xDE, 0xE1));
    }
    screen.text(360, 40, QStringLiteral("Displays"), face("DejaVu Sans", 16, true), QColor(0xF2, 0xF3, 0xF5));
    const QFont label = face("DejaVu Sans", 14);
    const QFont value = face("DejaVu Sans", 13);
    const QStringList labels{"Resolution",      "Refresh Rate",    "Scale",      "Orientation",
                             "Night Light",     "Color Profile",   "Brightness", "Fractional Scaling",
                             "Primary Display", "Mirror Displays", "Schedule",   "Color Temperature"};
    const QStringList values{"1920 x 1080 (16:9)", "60.00 Hz", "100 %",    "Landscape",        "Off",
                             "Built-in (sRGB)",    "75 %",     "Disabled", "Built-in Display", "Off",
                             "Sunset to Sunrise",  "4000 K"};
    for (int i = 0; i < labels.size(); ++i) {
        const int top = 100 + i * 62;
        // Cards 52 px high at steps of 62 leave 10 px of the dark page between them.
        screen.card(QRect(360, top, 900, 52), QColor(0x31, 0x33, 0x38));
        // The explanation below ends by 384 + 560 = 944, so it cannot run into the value at x =
        // 1020.
        screen.text(384, top + 10, labels.at(i), label, QColor(0xF2, 0xF3, 0xF5));
        screen.text(384, top + 30, prose.sentence(QFontMetrics(face("DejaVu Sans", 11)), 560),
                    face("DejaVu Sans", 11), QColor(0xA0, 0xA4, 0xAB));
        screen.text(1020, top + 17, values.at(i), value, QColor(0xB5, 0xBA, 0xC1));
    }
    screen.card(QRect(1320, 100, 560, 420), QColor(0x2B, 0x2D, 0x31));
    screen.text(1344, 120, QStringLiteral("About this display"), face("DejaVu Sans", 15, true),
                QColor(0xF2, 0xF3, 0xF5));
    for (int i = 0; i < 14; ++i) {
        screen.text(1344, 156 + i * 24, prose.sentence(QFontMetrics(value), 510), value,
                    QColor(0xC8, 0xCC, 0xD2));
    }
    return screen.take();
}

// Mixes dark cards with a white table on one light page, so light text on dark and dark text on
// light lie side by side. The upper cards are 440 px wide at steps of 470, and the fourth ends at
// 32 + 3 * 470 + 440 = 1882.
inline InterfaceScreenshot dashboard() {
    Screen screen("dashboard, dark cards on a light page");
    Prose prose(23);
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0xF4, 0xF5, 0xF7));
    screen.fill(QRect(0, 0, 1920, 60), QColor(0xFF, 0xFF, 0xFF));
    screen.text(32, 18, QStringLiteral("Sales Overview"), face("Liberation Sans", 16, true),
                QColor(0x11, 0x18, 0x27));
    screen.text(1640, 20, QStringLiteral("Last 30 days"), face("Liberation Sans", 14),
                QColor(0x4B, 0x55, 0x63));
    const QStringList titles{"Revenue", "Orders", "Refunds", "New customers"};
    const QStringList figures{"$48,210.55", "1,384", "$2,905.10", "312"};
    const QStringList changes{"+12.4% from last month", "+3.1% from last month", "-0.8% from last month",
                              "+27 since last week"};
    for (int i = 0; i < 4; ++i) {
        const int left = 32 + i * 470;
        screen.card(QRect(left, 90, 440, 150), QColor(0x1F, 0x29, 0x37), 12);
        screen.text(left + 24, 110, titles.at(i), face("Liberation Sans", 13), QColor(0x9C, 0xA3, 0xAF));
        screen.text(left + 24, 140, figures.at(i), face("Liberation Sans", 16, true),
                    QColor(0xFF, 0xFF, 0xFF));
        screen.text(left + 24, 180, changes.at(i), face("Liberation Sans", 12), QColor(0x6E, 0xE7, 0xB7));
    }
    screen.card(QRect(32, 270, 1160, 780), QColor(0xFF, 0xFF, 0xFF), 12);
    screen.text(56, 290, QStringLiteral("Recent orders"), face("Liberation Sans", 15, true),
                QColor(0x11, 0x18, 0x27));
    const QFont cell = face("Liberation Sans", 13);
    const QStringList header{"Order", "Customer", "Date", "Amount", "Status"};
    // Left edges on the page, not widths as in `spreadsheet`. The table has no lines, so these
    // alone keep its columns apart.
    const int columns[] = {56, 200, 500, 700, 900};
    for (int c = 0; c < 5; ++c) {
        screen.text(columns[c], 330, header.at(c), face("Liberation Sans", 13, true),
                    QColor(0x37, 0x41, 0x51));
    }
    const QStringList customers{"Nora Lindqvist", "Ahmed Haddad", "Chen Wei",      "Sofia Rossi",
                                "Lukas Novak",    "Emma Dubois",  "Kofi Mensah",   "Yuki Tanaka",
                                "Ivan Petrov",    "Grace Okafor", "Mateo Alvarez", "Hannah Berg"};
    const QStringList states{"Paid", "Pending", "Shipped", "Refunded"};
    Prose numbers(5);
    for (int r = 0; r < 24; ++r) {
        const int top = 366 + r * 28;
        screen.text(columns[0], top, QStringLiteral("#%1").arg(10452 + r * 7), cell,
                    QColor(0x11, 0x18, 0x27));
        // The remainder lets the 24 rows go through the customers twice; the four states come
        // round every fourth row, so a customer has the same state both times.
        screen.text(columns[1], top, customers.at(r % customers.size()), cell, QColor(0x11, 0x18, 0x27));
        // The 0 in the pattern is fixed, which works because the month, 1 + r % 9, has a single
        // digit.
        screen.text(columns[2], top, QStringLiteral("2024-0%1-%2").arg(1 + r % 9).arg(10 + r, 2), cell,
                    QColor(0x4B, 0x55, 0x63));
        // Whole dollars run from 20 to 919 and take one value a row from `numbers`. The cents
        // follow from the row, padded to two digits: row 2 gives 06.
        screen.text(
            columns[3], top,
            QStringLiteral("$%1.%2").arg(20 + numbers.next() % 900).arg(r * 3 % 100, 2, 10, QLatin1Char('0')),
            cell, QColor(0x11, 0x18, 0x27));
        screen.text(columns[4], top, states.at(r % states.size()), cell, QColor(0x4B, 0x55, 0x63));
    }
    screen.card(QRect(1220, 270, 668, 780), QColor(0x11, 0x18, 0x27), 12);
    screen.text(1244, 290, QStringLiteral("Activity"), face("Liberation Sans", 15, true),
                QColor(0xF9, 0xFA, 0xFB));
    for (int i = 0; i < 22; ++i) {
        screen.text(1244, 330 + i * 32, prose.sentence(QFontMetrics(cell), 610), cell,
                    QColor(0xD1, 0xD5, 0xDB));
    }
    return screen.take();
}

// File tree on the left, code at the upper right, terminal below it. The 29 lines of code end with
// one at 30 + 28 * 22 = 646, so only a couple more fit above the terminal's fill at y = 700. All
// text goes through `Screen::text`, each line in one colour; `codeLine` is for lines of several
// colours.
inline InterfaceScreenshot codeEditor() {
    Screen screen("code editor and terminal, dark");
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0x1E, 0x1E, 0x1E));
    screen.fill(QRect(0, 0, 280, 1080), QColor(0x25, 0x25, 0x26));
    const QFont tree = face("DejaVu Sans", 13);
    const QStringList files{
        "src",   "main.cpp",        "parser.cpp",     "parser.h",  "lexer.cpp", "lexer.h",
        "tests", "parser_test.cpp", "CMakeLists.txt", "README.md", "LICENSE",   ".gitignore",
        "docs",  "design.md",       "changelog.md"};
    for (int i = 0; i < files.size(); ++i) {
        // Entries 0, 6 and 12 are the folders and stand 20 px further left than their files. A
        // name added to the list shifts these positions.
        screen.text(i == 0 || i == 6 || i == 12 ? 20 : 40, 50 + i * 26, files.at(i), tree,
                    QColor(0xCC, 0xCC, 0xCC));
    }
    const QFont code = face("DejaVu Sans Mono", 14);
    const QStringList source{
        "#include \"parser.h\"",
        "#include <stdexcept>",
        "namespace calc {",
        "Parser::Parser(std::string text) : lexer_(std::move(text)) {}",
        "double Parser::expression() {",
        "    double value = term();",
        "    while (lexer_.peek() == '+' || lexer_.peek() == '-') {",
        "        const char op = lexer_.next();",
        "        value = op == '+' ? value + term() : value - term();",
        "    }",
        "    return value;",
        "}",
        "double Parser::term() {",
        "    double value = factor();",
        "    while (lexer_.peek() == '*') {",
        "        lexer_.next();",
        "        value *= factor();",
        "    }",
        "    return value;",
        "}",
        "double Parser::factor() {",
        "    if (lexer_.peek() == '(') {",
        "        lexer_.next();",
        "        const double inner = expression();",
        "        expect(')');",
        "        return inner;",
        "    }",
        "    return lexer_.number();",
        "}",
    };
    const QFont gutter = face("DejaVu Sans Mono", 13);
    for (int i = 0; i < source.size(); ++i) {
        const int top = 30 + i * 22;
        screen.text(300, top + 1, QString::number(i + 1), gutter, QColor(0x85, 0x85, 0x85));
        const QString line = source.at(i);
        const qsizetype indent = line.size() - line.trimmed().size();
        // The indent is turned into a distance and only the trimmed line is drawn, so the noted
        // text has no leading spaces. Eight spaces move the start right by eight times the width
        // of a space, which is exact because the face is monospaced.
        screen.text(360 + int(indent) * QFontMetrics(code).horizontalAdvance(QLatin1Char(' ')), top,
                    line.trimmed(), code, QColor(0xD4, 0xD4, 0xD4));
    }
    screen.fill(QRect(280, 700, 1640, 380), QColor(0x18, 0x18, 0x18));
    const QFont terminal = face("Liberation Mono", 12);
    const QStringList output{
        "$ cmake --build build -j 4",
        "[1/6] Building CXX object CMakeFiles/calc.dir/src/parser.cpp.o",
        "[2/6] Building CXX object CMakeFiles/calc.dir/src/lexer.cpp.o",
        "[3/6] Building CXX object CMakeFiles/calc.dir/src/main.cpp.o",
        "[4/6] Linking CXX executable calc",
        "[5/6] Building CXX object CMakeFiles/parser_test.dir/tests/parser_test.cpp.o",
        "[6/6] Linking CXX executable parser_test",
        "$ ./parser_test",
        "Running 14 tests from 3 test suites.",
        "[ PASSED ] 14 tests.",
        "$ git commit -am \"Parse parentheses\"",
        "[main 4f2c9e1] Parse parentheses",
        " 2 files changed, 31 insertions(+), 4 deletions(-)",
    };
    for (int i = 0; i < output.size(); ++i) {
        // Trimmed because one line of the output starts with a space, which would otherwise be
        // part of the noted text.
        screen.text(300, 720 + i * 26, output.at(i).trimmed(), terminal, QColor(0xCC, 0xCC, 0xCC));
    }
    return screen.take();
}

// White content on the left, a dark chat from x = 1240 on. The content's lines end by 280 + 900 =
// 1180, so they stop 60 px before the panel, although both have text at similar heights.
inline InterfaceScreenshot chat() {
    Screen screen("chat column, dark beside light content");
    Prose prose(31);
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0xFF, 0xFF, 0xFF));
    screen.fill(QRect(0, 0, 240, 1080), QColor(0xF2, 0xF3, 0xF5));
    const QFont channel = face("Liberation Sans", 14);
    const QStringList channels{"general", "random",    "design", "releases", "support",
                               "hiring",  "book-club", "infra",  "alerts",   "music"};
    for (int i = 0; i < channels.size(); ++i) {
        screen.text(24, 40 + i * 34, QStringLiteral("# ") + channels.at(i), channel,
                    QColor(0x31, 0x33, 0x38));
    }
    screen.text(280, 30, QStringLiteral("Release checklist"), face("DejaVu Sans", 16, true),
                QColor(0x11, 0x11, 0x11));
    const QFont text = face("DejaVu Sans", 14);
    for (int i = 0; i < 32; ++i) {
        screen.text(280, 72 + i * 30, prose.sentence(QFontMetrics(text), 900), text,
                    QColor(0x22, 0x22, 0x22));
    }
    screen.fill(QRect(1240, 0, 680, 1080), QColor(0x1A, 0x1D, 0x21));
    const QFont name = face("DejaVu Sans Mono", 13, true);
    const QFont message = face("DejaVu Sans Mono", 13);
    const QStringList people{"alice", "bob", "carol", "dave"};
    for (int i = 0; i < 14; ++i) {
        const int top = 30 + i * 74;
        // Names take turns by `i` % 4. Six messages share an hour, and the minutes go up by four:
        // `i` = 7 gives 9 + 1 = 10 hours and 28 minutes, so the times only ever rise.
        screen.text(1264, top,
                    QStringLiteral("<%1> %2:%3")
                        .arg(people.at(i % 4))
                        .arg(9 + i / 6)
                        .arg(i * 4 % 60, 2, 10, QLatin1Char('0')),
                    name, QColor(0x7F, 0xD1, 0xF0));
        screen.text(1264, top + 22, prose.sentence(QFontMetrics(message), 620), message,
                    QColor(0xD1, 0xD2, 0xD3));
        screen.text(1264, top + 42, prose.sentence(QFontMetrics(message), 620), message,
                    QColor(0xD1, 0xD2, 0xD3));
    }
    return screen.take();
}

// The left column is drawn and noted to its end before the right one starts. Lines of at most 840
// px from x = 80 end by 920, and the right column begins at 1000, so a gap of at least 80 px is
// all that separates them. At 20 px a line, the last of the 50 starts at y = 1010.
inline InterfaceScreenshot twoColumns() {
    Screen screen("document, two dense columns");
    Prose prose(43);
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0xFF, 0xFF, 0xFF));
    const QFont text = face("DejaVu Sans", 14);
    for (int column = 0; column < 2; ++column) {
        for (int i = 0; i < 50; ++i) {
            screen.text(80 + column * 920, 30 + i * 20, prose.sentence(QFontMetrics(text), 840), text,
                        QColor(0x1A, 0x1A, 0x1A));
        }
    }
    return screen.take();
}

// Flat header, gradient hero with a photo, four cards and a cookie bar. The bar at y = 1020 lies
// below the cards, which end at 620 + 380 = 1000, so it hides no noted text.
inline InterfaceScreenshot webPage() {
    Screen screen("web page, gradient hero, photo cards");
    Prose prose(53);
    QPainter& painter = screen.painter();
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0xF8, 0xFA, 0xFC));
    screen.fill(QRect(0, 0, 1920, 64), QColor(0xFF, 0xFF, 0xFF));
    screen.text(40, 20, QStringLiteral("Northwind Travel"), face("DejaVu Sans", 18, true),
                QColor(0x0F, 0x17, 0x2A));
    const QStringList links{"Destinations", "Deals", "Guides", "About us"};
    for (int i = 0; i < links.size(); ++i) {
        screen.text(1180 + i * 150, 23, links.at(i), face("DejaVu Sans", 15), QColor(0x33, 0x41, 0x55));
    }
    // The two points are opposite corners of the hero's rectangle, (0, 64) and (1920, 64 + 456 =
    // 520), so the colours run across it at a slant and the ground under the large title changes
    // from letter to letter.
    QLinearGradient hero(0, 64, 1920, 520);
    hero.setColorAt(0, QColor(0x1E, 0x3A, 0x8A));
    hero.setColorAt(0.55, QColor(0x6D, 0x28, 0xD9));
    hero.setColorAt(1, QColor(0xDB, 0x27, 0x77));
    painter.fillRect(QRect(0, 64, 1920, 456), hero);
    screen.text(120, 150, QStringLiteral("Find your next escape"), face("DejaVu Sans", 64, true),
                QColor(0xFF, 0xFF, 0xFF));
    screen.text(120, 250,
                QStringLiteral("Hand-picked stays and flights for every budget, booked in minutes."),
                face("DejaVu Sans", 22), QColor(0xE0, 0xE7, 0xFF));
    screen.card(QRect(120, 320, 200, 56), QColor(0xFF, 0xFF, 0xFF), 10);
    screen.text(160, 337, QStringLiteral("Start planning"), face("DejaVu Sans", 17, true),
                QColor(0x1E, 0x3A, 0x8A));
    screen.outline(QRect(344, 320, 190, 56), QColor(0xFF, 0xFF, 0xFF), 10, 2);
    screen.text(380, 337, QStringLiteral("Watch video"), face("DejaVu Sans", 17, true),
                QColor(0xFF, 0xFF, 0xFF));
    // A photo on the right of the hero, its caption on the photo's darker lower part.
    QImage view = photo(QSize(620, 360), QColor(0x5A, 0x7D, 0x6A), 3, 22, 10, 90);
    {
        // The block ends this painter before the photo is drawn on the page. The shade grows from
        // nothing at photo row 200 to alpha 170 at row 360. With the photo at y = 110, the caption
        // at 420 starts at row 310, where alpha is 170 * 110 / 160, about 117.
        QPainter scrim(&view);
        QLinearGradient shade(0, 200, 0, 360);
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 170));
        scrim.fillRect(QRect(0, 200, 620, 160), shade);
    }
    painter.drawImage(QPoint(1180, 110), view);
    screen.text(1210, 420, QStringLiteral("Lake Bled, Slovenia"), face("DejaVu Sans", 20, true),
                QColor(0xFF, 0xFF, 0xFF));
    screen.text(1210, 448, QStringLiteral("Photo by Ana Kovac"), face("DejaVu Sans", 14),
                QColor(0xE5, 0xE7, 0xEB));

    screen.text(120, 560, QStringLiteral("Popular this week"), face("DejaVu Sans", 28, true),
                QColor(0x0F, 0x17, 0x2A));
    // `places`, `badges`, `prices` and `tones` belong together by index, and the loop's 4 is
    // written out, so all five have to change for another card.
    const QStringList places{"Lisbon old town", "Kyoto in autumn", "Patagonia trails", "Cape Town coast"};
    const QStringList badges{"New", "Sale", "Top rated", "Family"};
    const QStringList prices{"from $420", "from $1,180", "from $1,950", "from $860"};
    const QColor tones[] = {QColor(0xB4, 0x83, 0x5A), QColor(0x9C, 0x3D, 0x2E), QColor(0x4F, 0x6D, 0x8A),
                            QColor(0x3E, 0x7C, 0x5B)};
    for (int i = 0; i < 4; ++i) {
        const int left = 120 + i * 430;
        screen.card(QRect(left, 620, 400, 380), QColor(0xFF, 0xFF, 0xFF), 14);
        // Painted over the card's top half, so the photo's square corners hide the card's rounded
        // ones there. `i` is added to the seed, which makes four different photos.
        painter.drawImage(QPoint(left, 620), photo(QSize(400, 190), tones[i], 11 + unsigned(i), 26, 12, 60));
        // The badge is 24 px wider than its text, so text at left + 28 has 12 px on either side of
        // it. It lies on the photo and so has to come after it.
        screen.card(QRect(left + 16, 636,
                          24 + QFontMetrics(face("DejaVu Sans", 12, true)).horizontalAdvance(badges.at(i)),
                          26),
                    QColor(0xF5, 0x9E, 0x0B), 13);
        screen.text(left + 28, 642, badges.at(i), face("DejaVu Sans", 12, true), QColor(0x1F, 0x29, 0x37));
        screen.text(left + 20, 830, places.at(i), face("DejaVu Sans", 19, true), QColor(0x0F, 0x17, 0x2A));
        screen.text(left + 20, 864, prose.sentence(QFontMetrics(face("DejaVu Sans", 14)), 350),
                    face("DejaVu Sans", 14), QColor(0x47, 0x55, 0x69));
        screen.text(left + 20, 888, prose.sentence(QFontMetrics(face("DejaVu Sans", 14)), 350),
                    face("DejaVu Sans", 14), QColor(0x47, 0x55, 0x69));
        screen.text(left + 20, 944, prices.at(i), face("DejaVu Sans", 16, true), QColor(0x6D, 0x28, 0xD9));
        screen.outline(QRect(left + 250, 934, 130, 40), QColor(0x6D, 0x28, 0xD9), 8, 2);
        screen.text(left + 274, 944, QStringLiteral("Details"), face("DejaVu Sans", 15),
                    QColor(0x6D, 0x28, 0xD9));
    }
    screen.fill(QRect(0, 1020, 1920, 60), QColor(0x11, 0x18, 0x27));
    screen.text(
        40, 1040,
        QStringLiteral("We use cookies to remember your searches and to measure how the site is used."),
        face("DejaVu Sans", 15), QColor(0xE5, 0xE7, 0xEB));
    screen.card(QRect(1560, 1030, 150, 40), QColor(0x63, 0x66, 0xF1), 8);
    screen.text(1590, 1040, QStringLiteral("Accept all"), face("DejaVu Sans", 15, true),
                QColor(0xFF, 0xFF, 0xFF));
    screen.outline(QRect(1730, 1030, 150, 40), QColor(0x9C, 0xA3, 0xAF), 8);
    screen.text(1768, 1040, QStringLiteral("Settings"), face("DejaVu Sans", 15), QColor(0xE5, 0xE7, 0xEB));
    return screen.take();
}

// A desktop at twice the pixels: labels under icons and a weather widget straight on the wallpaper,
// a translucent menu bar, and a window of flat panels. `grain` sets how noisy the wallpaper is.
inline InterfaceScreenshot desktop(const char* name, int detail, int grain, unsigned seed) {
    Screen screen(name, QSize(1440, 900), 2);
    QPainter& painter = screen.painter();
    // The picture has as many pixels as the 2x screen, and the ratio set below makes it cover 1440
    // by 900 logical pixels exactly. Without that ratio it would be drawn at twice the size and
    // cut off. It covers every pixel, so no fill is needed before it.
    QImage wallpaper = photo(QSize(2880, 1800), QColor(0x4A, 0x6A, 0x8C), seed, detail, grain, 220);
    wallpaper.setDevicePixelRatio(2);
    painter.drawImage(QPoint(0, 0), wallpaper);
    // White at alpha 150 lets some of the photo through: a level of 100 becomes 100 + 155 * 150 /
    // 255 = 191. The dark menu text therefore lies on a light but still grainy ground.
    painter.fillRect(QRect(0, 0, 1440, 28), QColor(0xFF, 0xFF, 0xFF, 150));
    const QFont menu = face("DejaVu Sans", 13);
    screen.text(14, 7, QStringLiteral("Files"), face("DejaVu Sans", 13, true), QColor(0x11, 0x11, 0x11));
    const QStringList menus{"Edit", "View", "Go", "Window", "Help"};
    int x = 70;
    for (const QString& item : menus) {
        // Each entry starts 22 px after the end of the last, by the advance that `text` returns.
        x += screen.text(x, 7, item, menu, QColor(0x11, 0x11, 0x11)) + 22;
    }
    screen.text(1250, 7, QStringLiteral("Tue 14 May 09:41"), menu, QColor(0x11, 0x11, 0x11));
    const QStringList labels{"Home", "Projects", "Invoices 2024", "Screenshots", "Trash"};
    for (int i = 0; i < labels.size(); ++i) {
        const int top = 60 + i * 100;
        screen.card(QRect(1340, top, 48, 48), i % 2 ? QColor(0x3B, 0x82, 0xF6) : QColor(0xF5, 0x9E, 0x0B),
                    10);
        const int width = QFontMetrics(face("DejaVu Sans", 12)).horizontalAdvance(labels.at(i));
        // The icon's middle is 1340 + 48 / 2 = 1364, and the label starts half its own width to
        // the left of that. On the photo it needs the shadow.
        screen.text(1364 - width / 2, top + 56, labels.at(i), face("DejaVu Sans", 12),
                    QColor(0xFF, 0xFF, 0xFF), true);
    }
    screen.text(60, 560, QStringLiteral("18°"), face("DejaVu Sans", 64), QColor(0xFF, 0xFF, 0xFF), true);
    screen.text(60, 650, QStringLiteral("Partly cloudy"), face("DejaVu Sans", 20), QColor(0xFF, 0xFF, 0xFF),
                true);
    screen.text(60, 682, QStringLiteral("Lyon, high 21° low 12°"), face("DejaVu Sans", 14),
                QColor(0xF1, 0xF5, 0xF9), true);

    screen.card(QRect(260, 90, 900, 560), QColor(0xFF, 0xFF, 0xFF), 10);
    // This flat strip and the rounded card after it form one title bar: the card gives the round
    // top from y = 90, the strip covers 100 to 134 and keeps the lower edge straight. Both need
    // the same colour, or the seam would show.
    screen.fill(QRect(260, 100, 900, 34), QColor(0xEC, 0xEE, 0xF1));
    screen.card(QRect(260, 90, 900, 20), QColor(0xEC, 0xEE, 0xF1), 10);
    screen.text(640, 99, QStringLiteral("Projects"), face("DejaVu Sans", 13, true), QColor(0x22, 0x22, 0x22));
    screen.fill(QRect(260, 134, 200, 516), QColor(0xF6, 0xF7, 0xF9));
    const QStringList places{"Recent", "Starred", "Home", "Documents", "Downloads", "Music", "Pictures"};
    for (int i = 0; i < places.size(); ++i) {
        screen.text(284, 152 + i * 30, places.at(i), face("DejaVu Sans", 13), QColor(0x33, 0x33, 0x33));
    }
    const QStringList names{"budget-2024.ods", "client-brief.pdf", "logo-final.svg",   "meeting-notes.md",
                            "roadmap.odp",     "photos-trip",      "invoice-7731.pdf", "draft-v3.odt",
                            "backup.tar.gz",   "README.txt"};
    const QStringList sizes{"48 kB",    "1.2 MB", "36 kB",  "4 kB",   "2.8 MB",
                            "14 items", "88 kB",  "120 kB", "640 MB", "2 kB"};
    for (int i = 0; i < names.size(); ++i) {
        const int top = 152 + i * 30;
        // Name, size and date are separate entries in the noted lines, though they share a row.
        // `names` and `sizes` must be equally long.
        screen.text(490, top, names.at(i), face("DejaVu Sans", 13), QColor(0x22, 0x22, 0x22));
        screen.text(800, top, sizes.at(i), face("DejaVu Sans", 13), QColor(0x66, 0x66, 0x66));
        // Dates go up by three days, from 1 to 28 May for the ten files; an eleventh would still
        // be a real date, 31 May, a twelfth not.
        screen.text(940, top, QStringLiteral("%1 May 2024").arg(1 + i * 3), face("DejaVu Sans", 13),
                    QColor(0x66, 0x66, 0x66));
    }
    return screen.take();
}

// The 1 px lines of a spreadsheet's grid on a 1920x1080 screen: down from `gridTop` at the row
// numbers' edge and after each column of `widths`, and across at `rows` + 1 row edges from `top`.
inline void gridLines(Screen& screen, const QColor& line, int headerWidth, std::span<const int> widths,
                      int gridTop, int top, int rowHeight, int rows) {
    // `left` runs along the columns' right edges: a header of 48 and widths of 220 and 140 put
    // lines at 48, 268 and 408. Call this after the cells have been filled, because a fill painted
    // later would cover the lines.
    int left = headerWidth;
    screen.fill(QRect(headerWidth, gridTop, 1, 1080 - gridTop), line);
    for (const int width : widths) {
        left += width;
        screen.fill(QRect(left, gridTop, 1, 1080 - gridTop), line);
    }
    // One more line than rows, to close the last one. An edge past the bottom of the screen is
    // simply clipped: 42 rows of 24 from 72 end at 1080, one pixel below the last visible row.
    for (int r = 0; r <= rows; ++r) {
        screen.fill(QRect(0, top + r * rowHeight, 1920, 1), line);
    }
}

// Draws the toolbar, the column letters, the cells and, at the end, the grid over all of them. The
// sheet has a header row and one row for each of `items`, while the grid goes on to the bottom of
// the screen, so the lower rows are ruled but empty.
inline InterfaceScreenshot spreadsheet() {
    Screen screen("spreadsheet, 1 px grid");
    Prose numbers(61);
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0xFF, 0xFF, 0xFF));
    screen.fill(QRect(0, 0, 1920, 40), QColor(0xF3, 0xF3, 0xF3));
    screen.text(16, 12, QStringLiteral("Q3 expenses.xlsx"), face("Liberation Sans", 14, true),
                QColor(0x20, 0x20, 0x20));
    const int rowHeight = 24, headerWidth = 48;
    // One width for each column, used by the letters, the cells and `gridLines` alike. `columns`
    // and `header` need as many entries, and the loops' 6 is written out.
    const int widths[] = {220, 140, 140, 140, 160, 260};
    const QStringList columns{"A", "B", "C", "D", "E", "F"};
    const QStringList header{"Item", "July", "August", "September", "Total", "Owner"};
    const QStringList items{"Office rent",
                            "Cloud hosting",
                            "Laptops",
                            "Travel",
                            "Software licences",
                            "Training",
                            "Coffee and snacks",
                            "Phone plans",
                            "Insurance",
                            "Marketing",
                            "Legal advice",
                            "Cleaning",
                            "Electricity",
                            "Internet",
                            "Furniture",
                            "Conference tickets",
                            "Postage",
                            "Printing",
                            "Recruiting",
                            "Bank fees",
                            "Consulting",
                            "Design assets",
                            "Hardware repairs",
                            "Subscriptions",
                            "Team lunch",
                            "Taxi",
                            "Hotels",
                            "Flights",
                            "Books",
                            "Misc"};
    const QStringList owners{"Maria Lopez", "Tom Becker", "Priya Shah", "Jonas Weber"};
    const QFont cell = face("Liberation Sans", 13);
    const int top = 72;
    screen.fill(QRect(0, 40, 1920, 32), QColor(0xF8, 0xF9, 0xFA));
    int left = headerWidth;
    for (int c = 0; c < 6; ++c) {
        // Puts the letter about in the middle of its column: 4 px stand for half a letter's width,
        // so nothing is measured.
        screen.text(left + widths[c] / 2 - 4, 48, columns.at(c), cell, QColor(0x55, 0x55, 0x55));
        left += widths[c];
    }
    // The bound is included because row 0 is the header and item `r` - 1 stands in row `r`; with
    // `<` the last item would be missing.
    for (int r = 0; r <= int(items.size()); ++r) {
        const int y = top + r * rowHeight;
        screen.fill(QRect(0, y, headerWidth, rowHeight), QColor(0xF8, 0xF9, 0xFA));
        screen.text(r + 1 < 10 ? 20 : 16, y + 5, QString::number(r + 1), cell, QColor(0x55, 0x55, 0x55));
        left = headerWidth;
        for (int c = 0; c < 6; ++c) {
            QString text;
            if (r == 0) {
                text = header.at(c);
            } else if (c == 0) {
                text = items.at(r - 1);
            } else if (c == 5) {
                // As 3 and 4 have no common factor, the steps still reach every owner: rows 1 to 4
                // take indexes 3, 2, 1 and 0.
                text = owners.at((r * 3) % owners.size());
            } else {
                // The Total column is drawn at random like the months and is not their sum. Two
                // values go into each cell, first the whole part from 100 to 9099, then the cents
                // padded to two digits, so 7 becomes 07.
                text = QStringLiteral("%1.%2")
                           .arg(100 + numbers.next() % 9000)
                           .arg(numbers.next() % 100, 2, 10, QLatin1Char('0'));
            }
            const QFont font = r == 0 ? face("Liberation Sans", 13, true) : cell;
            const int width = QFontMetrics(font).horizontalAdvance(text);
            const bool number = r > 0 && c > 0 && c < 5;
            // Amounts end 8 px before the column's right edge, so their decimal points line up
            // where digits are equally wide. In the July column, 268 to 408, a number 50 px wide
            // starts at 408 - 8 - 50 = 350.
            screen.text(number ? left + widths[c] - 8 - width : left + 6, y + 5, text, font,
                        QColor(0x20, 0x20, 0x20));
            left += widths[c];
        }
    }
    gridLines(screen, QColor(0xE2, 0xE3, 0xE5), headerWidth, widths, 40, top, rowHeight, 42);
    return screen.take();
}

// A file tree whose names each follow a small coloured file-type icon, beside syntax-coloured code.
inline InterfaceScreenshot colouredCode() {
    Screen screen("syntax-coloured code, file icons");
    QPainter& painter = screen.painter();
    screen.fill(QRect(0, 0, 1920, 1080), QColor(0x28, 0x2C, 0x34));
    screen.fill(QRect(0, 0, 300, 1080), QColor(0x21, 0x25, 0x2B));
    const QStringList files{"app.py",           "models.py",  "views.py",  "settings.json",
                            "requirements.txt", "index.html", "style.css", "main.js",
                            "logo.png",         "Dockerfile", "notes.md",  "test_models.py",
                            "package.json",     "server.go"};
    const QColor icons[] = {QColor(0x3B, 0x82, 0xF6), QColor(0xEA, 0xB3, 0x08), QColor(0xE3, 0x4C, 0x26),
                            QColor(0x22, 0xC5, 0x5E), QColor(0xA8, 0x55, 0xF7), QColor(0x06, 0xB6, 0xD4)};
    const QFont tree = face("DejaVu Sans", 13);
    for (int i = 0; i < files.size(); ++i) {
        const int top = 40 + i * 26;
        const QColor colour = icons[i % 6];
        // Repeated for every file, because the `text` call at the end of the loop follows the
        // switching off of antialiasing and leaves a pen that would outline the next icon.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // Every third icon is a disc and the others are pages. Colours repeat after six, a
        // multiple of three, so the first and fourth colour appear only on discs.
        if (i % 3 == 0) {
            painter.drawEllipse(QRect(24, top, 15, 15));
        } else {
            // A page whose top right corner is cut off, from (34, top) to (38, top + 4). The two
            // bars on it are painted in the sidebar's colour, so they look like gaps and have to
            // follow that colour if it changes.
            QPolygon page({QPoint(24, top), QPoint(34, top), QPoint(38, top + 4), QPoint(38, top + 16),
                           QPoint(24, top + 16)});
            painter.drawPolygon(page);
            painter.setBrush(QColor(0x21, 0x25, 0x2B));
            painter.drawRect(QRect(27, top + 7, 8, 2));
            painter.drawRect(QRect(27, top + 11, 8, 2));
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        screen.text(46, top, files.at(i), tree, QColor(0xAB, 0xB2, 0xBF));
    }
    const QColor keyword(0xC6, 0x78, 0xDD), name(0x61, 0xAF, 0xEF), string(0x98, 0xC3, 0x79),
        plain(0xAB, 0xB2, 0xBF), comment(0x7F, 0x84, 0x8E), number(0xD1, 0x9A, 0x66);
    // Every inner list is one line, split where the colour changes; joined together, its tokens
    // must give the line exactly, with the indent in the first one and no spaces at the end.
    const std::vector<std::vector<Token>> source{
        {{"from", keyword}, {" flask ", plain}, {"import", keyword}, {" Flask, jsonify", plain}},
        {{"import", keyword}, {" models", plain}},
        {{"# One application for the whole service.", comment}},
        {{"app = ", plain}, {"Flask", name}, {"(__name__)", plain}},
        {{"PAGE_SIZE = ", plain}, {"50", number}},
        {{"@app.route(", plain}, {"\"/orders/<int:order_id>\"", string}, {")", plain}},
        {{"def", keyword}, {" ", plain}, {"order", name}, {"(order_id):", plain}},
        {{"    found = models.", plain}, {"find_order", name}, {"(order_id)", plain}},
        {{"    if", keyword}, {" found ", plain}, {"is", keyword}, {" None:", plain}},
        {{"        return", keyword},
         {" jsonify(error=", plain},
         {"\"no such order\"", string},
         {"), ", plain},
         {"404", number}},
        {{"    return", keyword}, {" jsonify(found.as_dict())", plain}},
        {{"@app.route(", plain}, {"\"/orders\"", string}, {")", plain}},
        {{"def", keyword}, {" ", plain}, {"orders", name}, {"():", plain}},
        {{"    page = models.", plain}, {"recent_orders", name}, {"(limit=PAGE_SIZE)", plain}},
        {{"    # Newest first, as the dashboard lists them.", comment}},
        {{"    return", keyword},
         {" jsonify([o.as_dict() ", plain},
         {"for", keyword},
         {" o ", plain},
         {"in", keyword},
         {" page])", plain}},
        {{"if", keyword}, {" __name__ == ", plain}, {"\"__main__\"", string}, {":", plain}},
        {{"    app.run(port=", plain},
         {"8080", number},
         {", debug=", plain},
         {"False", keyword},
         {")", plain}},
    };
    const QFont code = face("DejaVu Sans Mono", 14);
    for (size_t i = 0; i < source.size(); ++i) {
        const int top = 40 + int(i) * 24;
        // The number is noted as a line of its own, and the code follows as another through
        // `codeLine`. One pixel down makes up for the smaller type of the gutter.
        screen.text(330, top + 1, QString::number(i + 1), face("DejaVu Sans Mono", 13),
                    QColor(0x63, 0x6D, 0x83));
        codeLine(screen, 390, top, source[i], code);
    }
    return screen.take();
}

} // namespace screenshots

// Each call paints every scene again, at full size, so callers should keep the result and not ask
// twice. Text needs Qt's font system, so a `QGuiApplication` must exist first. The order is fixed.
inline std::vector<InterfaceScreenshot> interfaceScreenshots() {
    std::vector<InterfaceScreenshot> all;
    all.push_back(screenshots::mail());
    all.push_back(screenshots::settings());
    all.push_back(screenshots::dashboard());
    all.push_back(screenshots::codeEditor());
    all.push_back(screenshots::chat());
    all.push_back(screenshots::twoColumns());
    all.push_back(screenshots::webPage());
    // The same scene twice, with different seeds and wallpapers: fine detail of 30 levels and
    // grain of 18 either way here, 10 and 3 below. The windows and labels are the same, so the two
    // shots differ only in the ground behind the text.
    all.push_back(screenshots::desktop("2x desktop, grainy photo wallpaper", 30, 18, 71));
    all.push_back(screenshots::desktop("2x desktop, smoother wallpaper", 10, 3, 73));
    all.push_back(screenshots::spreadsheet());
    all.push_back(screenshots::colouredCode());
    return all;
}
