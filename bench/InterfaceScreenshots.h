#pragma once

// Whole 1920×1080 interface screenshots painted with Qt, each with the text it shows line by line:
// a mail client, settings, a dashboard of dark cards on a light page, a code editor with a
// terminal, a chat column beside light content, and two dense columns of a document. DejaVu,
// Liberation and monospace faces at 11 to 16 pixels, light and dark panels side by side.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <vector>

struct DrawnLine {
    QString text;
    QRect box;
};

struct InterfaceScreenshot {
    const char* name;
    QImage picture;
    QList<DrawnLine> lines;
};

namespace screenshots {

// Words for made-up sentences, from a fixed sequence so that every run paints the same pictures.
class Prose {
public:
    explicit Prose(unsigned seed) : m_state(seed) {}

    QString sentence(const QFontMetrics& metrics, int width) {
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
            const QString longer = text.isEmpty() ? word : text + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(longer) > width) {
                break;
            }
            text = longer;
        }
        if (!text.isEmpty()) {
            text[0] = text.at(0).toUpper();
        }
        return text;
    }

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
    explicit Screen(const char* name) : m_shot{name, QImage(1920, 1080, QImage::Format_RGB32), {}} {
        m_painter.begin(&m_shot.picture);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
    }

    void fill(const QRect& area, const QColor& colour) { m_painter.fillRect(area, colour); }

    void card(const QRect& area, const QColor& colour, int radius = 8) {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(colour);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.drawRoundedRect(area, radius, radius);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setBrush(Qt::NoBrush);
    }

    // Draws `text` with its top-left corner at (x, top); returns its width.
    int text(int x, int top, const QString& text, const QFont& font, const QColor& colour) {
        const QFontMetrics metrics(font);
        m_painter.setFont(font);
        m_painter.setPen(colour);
        m_painter.drawText(x, top + metrics.ascent(), text);
        const int width = metrics.horizontalAdvance(text);
        // Readers box the ink of a line, so the reading order of the drawn lines is taken from theirs.
        m_shot.lines.append({text, metrics.tightBoundingRect(text).translated(x, top + metrics.ascent())});
        return width;
    }

    InterfaceScreenshot take() {
        m_painter.end();
        return std::move(m_shot);
    }

private:
    InterfaceScreenshot m_shot;
    QPainter m_painter;
};

inline QFont face(const char* family, int pixels, bool bold = false) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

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
        screen.card(QRect(360, top, 900, 52), QColor(0x31, 0x33, 0x38));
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
        screen.text(columns[1], top, customers.at(r % customers.size()), cell, QColor(0x11, 0x18, 0x27));
        screen.text(columns[2], top, QStringLiteral("2024-0%1-%2").arg(1 + r % 9).arg(10 + r, 2), cell,
                    QColor(0x4B, 0x55, 0x63));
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
        screen.text(300, 720 + i * 26, output.at(i).trimmed(), terminal, QColor(0xCC, 0xCC, 0xCC));
    }
    return screen.take();
}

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

} // namespace screenshots

inline std::vector<InterfaceScreenshot> interfaceScreenshots() {
    std::vector<InterfaceScreenshot> all;
    all.push_back(screenshots::mail());
    all.push_back(screenshots::settings());
    all.push_back(screenshots::dashboard());
    all.push_back(screenshots::codeEditor());
    all.push_back(screenshots::chat());
    all.push_back(screenshots::twoColumns());
    return all;
}
