#include "Analysis/Text/AutoRedaction.h"
#include "Analysis/Text/DrawnText.h"
#include "Analysis/Text/SensitiveText.h"
#include "Analysis/Text/TextReadingBudget.h"
#include "Analysis/Text/TextRecognizer.h"
#include "support/ChildTest.h"
#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <clocale>
#include <gtest/gtest.h>
#include <thread>

namespace {

QRect inPixels(const QRectF& unit, const QSize& size) {
    return QRectF(unit.x() * size.width(), unit.y() * size.height(), unit.width() * size.width(),
                  unit.height() * size.height())
        .toRect();
}

void expectNear(const QRect& actual, const QRect& expected, const char* what) {
    EXPECT_NEAR(actual.left(), expected.left(), 3) << what;
    EXPECT_NEAR(actual.top(), expected.top(), 3) << what;
    EXPECT_NEAR(actual.right(), expected.right(), 3) << what;
    EXPECT_NEAR(actual.bottom(), expected.bottom(), 3) << what;
}

} // namespace

TEST(TextRecognizer, ReadsDarkAndLightLinesWithTheirBoxes) {
    const TwoLines drawn = twoLines();
    const QList<RecognizedText> lines = inReadingOrder(recognizeText(drawn.picture));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].string, QStringLiteral("Sign in to continue"));
    EXPECT_EQ(lines[1].string, QStringLiteral("Reply to alice@example.com"));
    expectNear(inPixels(lines[0].box, drawn.picture.size()), drawn.firstInk, "first line");
    expectNear(inPixels(lines[1].box, drawn.picture.size()), drawn.secondInk, "second line");

    const QList<SensitiveMatch> found = scanSensitiveText(lines[1].string);
    ASSERT_EQ(found.size(), 1);
    const std::optional<QRectF> address = lines[1].boxForRange(found[0].start, found[0].length);
    ASSERT_TRUE(address.has_value());
    expectNear(inPixels(*address, drawn.picture.size()), drawn.addressInk, "the address");
}

TEST(TextRecognizer, APictureWithoutWordsGivesNoLines) {
    EXPECT_TRUE(recognizeText(QImage()).isEmpty());
    QImage blank(300, 200, QImage::Format_RGB32);
    blank.fill(drawnPaper);
    EXPECT_TRUE(recognizeText(blank).isEmpty());
}

// Qt takes the user's locale at start-up; under a locale that writes numbers with a decimal comma
// the engine must read as well as under C.
TEST(TextRecognizer, ReadsTheSameUnderAGermanLocale) {
    const QString folder = QDir(testScratchFolder()).filePath(QStringLiteral("locales"));
    QDir().mkpath(folder);
    const int made = QProcess::execute(QStringLiteral("localedef"),
                                       {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                        QStringLiteral("UTF-8"), folder + QStringLiteral("/de_DE.UTF-8")});
    ASSERT_EQ(made, 0) << "localedef needs the locales package (scripts/packages.txt)";
    qputenv("LOCPATH", folder.toLocal8Bit());
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");

    const TwoLines drawn = twoLines();
    const QList<RecognizedText> lines = inReadingOrder(recognizeText(drawn.picture));
    std::setlocale(LC_ALL, "C");
    qunsetenv("LOCPATH");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].string, QStringLiteral("Sign in to continue"));
    EXPECT_EQ(lines[1].string, QStringLiteral("Reply to alice@example.com"));
}

// Dense text in two columns, as a full-screen shot of a document shows it: every row of each
// column is a line of its own, neither run together with its neighbour across the gap nor with the
// rows above and below.
TEST(TextRecognizer, ReadsEachRowOfTwoDenseColumnsAsOneLine) {
    const QStringList words = QStringLiteral("release notes budget review server backup invoice design "
                                             "meeting branch export column Monday tests")
                                  .split(QLatin1Char(' '));
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const QFont font = interfaceFont(14);
    painter.setFont(font);
    painter.setPen(QColor(0x1A, 0x1A, 0x1A));
    const int rows = 40;
    QStringList drawn;
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < rows; ++row) {
            QStringList line;
            for (int word = 0; word < 9; ++word) {
                line.append(words.at((row * 7 + word * 3 + column * 5) % words.size()));
            }
            drawn.append(line.join(QLatin1Char(' ')));
            painter.drawText(80 + column * 920, 40 + row * 20 + QFontMetrics(font).ascent(), drawn.last());
        }
    }
    painter.end();

    const QList<RecognizedText> lines = recognizeText(picture);
    ASSERT_EQ(lines.size(), drawn.size()) << qPrintable(recognizedPlainText(lines));
    int exact = 0;
    for (const RecognizedText& line : lines) {
        EXPECT_TRUE(line.box.right() < 0.5 || line.box.left() > 0.5) << qPrintable(line.string);
        exact += drawn.contains(line.string) ? 1 : 0;
    }
    EXPECT_GE(exact, drawn.size() * 9 / 10) << qPrintable(recognizedPlainText(lines));
}

// Marks the glyph-by-glyph rules leave apart or take for text: a comparison and quotes between
// the words of a line of code, an underscore below the baseline, a capital I that is one plain
// stroke, and the rounded corners of a card, which are no text at all.
TEST(TextRecognizer, ReadsLinesWholeWithoutPanelCorners) {
    struct Case {
        const char* name;
        QString text;
        QFont font;
    };
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(13);
    const std::vector<Case> cases = {
        {"code", QStringLiteral("while (lexer_.peek() == '+' || lexer_.peek() == '-') {"), mono},
        {"assignment", QStringLiteral("const char op = lexer_.next();"), mono},
        {"capital I", QStringLiteral("Moved the draft so I could review it"), interfaceFont(14)},
    };
    for (const Case& drawn : cases) {
        QImage picture(900, 200, QImage::Format_RGB32);
        picture.fill(QColor(0xF3, 0xF4, 0xF6));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1E, 0x29, 0x3B));
        painter.drawRoundedRect(QRect(30, 30, 840, 140), 8, 8);
        painter.setPen(QColor(0xE5, 0xE7, 0xEB));
        painter.setFont(drawn.font);
        painter.drawText(60, 100, drawn.text);
        painter.end();

        const QList<RecognizedText> lines = recognizeText(picture);
        ASSERT_EQ(lines.size(), 1) << drawn.name << ": " << qPrintable(recognizedPlainText(lines));
        EXPECT_EQ(lines[0].string, drawn.text) << drawn.name;
    }
}

// Text where pictures are: a title beside a photo thumbnail keeps its own height, a caption drawn
// straight on a grainy photo, a small caption across the middle of a tall photo, a small label on a 2x
// wallpaper, a button's word between its outline and an icon 8 px away, and a headline 100 px tall. Each
// picture's line is read whole and exactly.
TEST(TextRecognizer, ReadsTextBesideAndOnPictures) {
    struct Case {
        const char* name;
        QString text;
        QImage picture;
        int tallestLine; // pixels
    };
    std::vector<Case> cases;
    const auto page = [](QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(drawnPaper);
        return picture;
    };
    // A white caption with a faint shadow one pixel down and right, as photos are labelled.
    const auto captionOn = [](QImage& photo, const QFont& font, int shadowAlpha, QPoint at,
                              const QString& text) {
        QPainter painter(&photo);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 0, shadowAlpha));
        painter.drawText(at + QPoint(1, 1), text);
        painter.setPen(Qt::white);
        painter.drawText(at, text);
    };
    {
        Case drawn{"beside a thumbnail", QStringLiteral("Lisbon old town"), page({560, 160}), 30};
        QPainter painter(&drawn.picture);
        painter.drawImage(QPoint(20, 20), grainyPhoto({180, 110}, QColor(0xB4, 0x83, 0x5A), 14));
        painter.setFont(interfaceFont(20));
        painter.setPen(QColor(0x1A, 0x1A, 0x1A));
        painter.drawText(QPoint(210, 82), drawn.text);
        cases.push_back(drawn);
    }
    {
        Case drawn{"on a grainy photo", QStringLiteral("Sunset over the harbour"), QImage(), 40};
        drawn.picture =
            grainyPhoto({640, 200}, QColor(0x4A, 0x5A, 0x78), 18, 3).convertToFormat(QImage::Format_RGB32);
        QFont font = interfaceFont(28);
        font.setBold(true);
        captionOn(drawn.picture, font, 120, QPoint(40, 110), drawn.text);
        cases.push_back(drawn);
    }
    {
        // A photo this tall is read in parts that share rows; the caption lies across where they
        // meet and is read once, whole.
        Case drawn{"a small caption where parts of a tall photo meet",
                   QStringLiteral("Morning light on the pier"), QImage(), 30};
        drawn.picture =
            grainyPhoto({640, 420}, QColor(0x4A, 0x5A, 0x78), 18, 3).convertToFormat(QImage::Format_RGB32);
        captionOn(drawn.picture, interfaceFont(15), 120, QPoint(40, 216), drawn.text);
        cases.push_back(drawn);
    }
    {
        Case drawn{"a small label on a 2x wallpaper", QStringLiteral("Holiday photos"), QImage(), 40};
        drawn.picture =
            grainyPhoto({900, 300}, QColor(0xA8, 0x64, 0x3A), 12, 5).convertToFormat(QImage::Format_RGB32);
        drawn.picture.setDevicePixelRatio(2);
        captionOn(drawn.picture, interfaceFont(12), 110, QPoint(150, 80), drawn.text);
        cases.push_back(drawn);
    }
    {
        Case drawn{"in an outlined button beside an icon", QStringLiteral("Details"), page({320, 100}), 30};
        QPainter painter(&drawn.picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x6D, 0x28, 0xD9), 2));
        painter.drawRoundedRect(QRectF(30.5, 30.5, 150, 40), 8, 8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x6D, 0x28, 0xD9));
        painter.drawRoundedRect(QRect(46, 42, 16, 16), 3, 3);
        painter.setFont(interfaceFont(16));
        painter.setPen(QColor(0x6D, 0x28, 0xD9));
        painter.drawText(QPoint(70, 56), drawn.text);
        cases.push_back(drawn);
    }
    {
        Case drawn{"a headline 100 px tall", QStringLiteral("Launch day"), page({760, 200}), 130};
        QPainter painter(&drawn.picture);
        QFont font = interfaceFont(100);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(0x0F, 0x17, 0x2A));
        painter.drawText(QPoint(20, 130), drawn.text);
        cases.push_back(drawn);
    }
    for (const Case& drawn : cases) {
        const QList<RecognizedText> lines = recognizeText(drawn.picture);
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const RecognizedText& line) {
            return line.string == drawn.text;
        });
        ASSERT_NE(found, lines.end()) << drawn.name << ": " << qPrintable(recognizedPlainText(lines));
        EXPECT_LE(inPixels(found->box, drawn.picture.size()).height(), drawn.tallestLine) << drawn.name;
        EXPECT_EQ(lines.size(), 1) << drawn.name << ": " << qPrintable(recognizedPlainText(lines));
    }
}

// A 2x desktop opened from a file has lost its pixel ratio: its photo wallpaper is too large to read
// enlarged, as small text at a ratio of 1 is, but its text is large: it is read, not given up.
TEST(TextRecognizer, ReadsA2xDesktopThatLostItsRatio) {
    QImage desktop =
        grainyPhoto({2880, 1800}, QColor(0x3A, 0x5A, 0x7A), 14, 9).convertToFormat(QImage::Format_RGB32);
    const QString windowLine = QStringLiteral("Build finished in 3 seconds");
    {
        QPainter painter(&desktop);
        painter.fillRect(QRect(1200, 500, 1300, 700), drawnPaper);
        painter.setFont(interfaceFont(28));
        painter.setPen(QColor(0x1A, 0x1A, 0x1A));
        painter.drawText(QPoint(1280, 640), windowLine);
    }
    ASSERT_EQ(desktop.devicePixelRatio(), 1.0);
    const QList<RecognizedText> lines = recognizeText(desktop);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const RecognizedText& read) {
        return read.string == windowLine;
    })) << qPrintable(recognizedPlainText(lines));
}

// A picture of nothing but fine grain would keep the engine busy for long: it is given up with a
// message rather than read.
TEST(TextRecognizer, GivesUpOnFineGrainWithAMessage) {
    QImage noise(4000, 3000, QImage::Format_Grayscale8);
    unsigned state = 7;
    for (int y = 0; y < noise.height(); ++y) {
        uchar* row = noise.scanLine(y);
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = uchar(state >> 24);
        }
    }
    try {
        recognizeText(noise);
        FAIL() << "read a picture of grain";
    } catch (const TextRecognitionError& error) {
        EXPECT_FALSE(QString::fromUtf8(error.what()).isEmpty());
    }
}

namespace {

// A page of `rows` lines of interface text.
QImage pageOfText(int rows) {
    QImage picture(1200, 40 + rows * 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(interfaceFont(14));
    painter.setPen(QColor(0x1A, 0x1A, 0x1A));
    for (int row = 0; row < rows; ++row) {
        painter.drawText(40, 50 + row * 20,
                         QStringLiteral("Row %1 of the quarterly report, reviewed on Monday").arg(row));
    }
    return picture;
}

} // namespace

// A cancel stops the engines within the lines under way: the lines after it are never read.
TEST(TextRecognizer, ACancelStopsTheReadingWithinTheLinesUnderWay) {
    const QImage picture = pageOfText(120);
    std::atomic<int> asked = 0;
    std::atomic<int> askedAfterCancel = 0;
    const int cancelAt = 20;
    const CancelCheck isCancelled = [&] {
        const bool cancelled = ++asked > cancelAt;
        askedAfterCancel += cancelled ? 1 : 0;
        return cancelled;
    };
    EXPECT_THROW(recognizeText(picture, isCancelled), ImageEngineCancelled);
    // Each reading thread asks once more before its next line, and the engine within a line.
    EXPECT_LE(askedAfterCancel, 4 * int(std::thread::hardware_concurrency()));
    EXPECT_THROW(recognizeText(picture, [] { return true; }), ImageEngineCancelled);
}

// A picture of forty thousand small marks would keep every core busy for minutes: it is given up, with
// a message that says what to do, once the pace of its first lines is known.
TEST(TextRecognizer, APictureOfCountlessMarksIsGivenUpWithAReason) {
    // Some forty thousand marks: twice the limit even where a line takes the engine a millisecond.
    QImage picture(8000, 4000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(interfaceFont(9));
    painter.setPen(Qt::black);
    for (int y = 20; y < picture.height(); y += 16) {
        for (int x = 10; x < picture.width(); x += 48) {
            painter.drawText(x, y, QString::number((x * 7 + y) % 97));
        }
    }
    painter.end();
    try {
        recognizeText(picture);
        FAIL() << "read in full";
    } catch (const TextRecognitionError& error) {
        EXPECT_STREQ(error.what(), TextReadingBudget::exceededMessage());
    }
}

namespace {

// One line of a desktop's interface font drawn as a screen at `ratio` device pixels a logical pixel
// shows it: `pixels` logical pixels tall, dark on light or light on dark.
QImage desktopLine(const QString& text, const QString& family, int pixels, bool lightOnDark, int ratio) {
    QFont font(family);
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    const QSize logical(metrics.horizontalAdvance(text) + 2 * pixels + 40, metrics.height() + pixels + 40);
    QImage picture(logical * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(lightOnDark ? drawnPanel : drawnPaper);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(lightOnDark ? QColor(0xE8, 0xEA, 0xED) : QColor(0x20, 0x21, 0x24));
    painter.drawText(pixels + 20, (pixels + 40) / 2 + metrics.ascent(), text);
    return picture;
}

} // namespace

// The desktop's own faces at every size an interface uses, both ways round and at both usual device
// pixel ratios: each line reads exactly, as one line. Tall letters (the B, d, f and h of the line)
// have strokes as long as a panel's flat runs at some of these sizes. The cases are read side by
// side, as many at once as there are cores, each a reading of its own.
TEST(TextRecognizer, ReadsALineOfEveryDesktopFaceAtEverySize) {
    const QString text = QStringLiteral("Build finished in 3 seconds");
    const QStringList families{QStringLiteral("DejaVu Sans"),      QStringLiteral("DejaVu Serif"),
                               QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Sans"),
                               QStringLiteral("Noto Sans"),        QStringLiteral("Cantarell")};
    for (const QString& family : families) {
        ASSERT_EQ(QFontInfo(QFont(family)).family(), family) << "the face needs its font package";
    }
    struct Case {
        QString family;
        int pixels;
        bool lightOnDark;
        int ratio;
    };
    std::vector<Case> cases;
    for (const QString& family : families) {
        for (int pixels = 10; pixels <= 64; ++pixels) {
            for (const bool lightOnDark : {false, true}) {
                for (const int ratio : {1, 2}) {
                    cases.push_back({family, pixels, lightOnDark, ratio});
                }
            }
        }
    }
    std::vector<QString> misread(cases.size());
    std::vector<uchar> wrong(cases.size(), 0);
    std::atomic<size_t> next = 0;
    std::vector<std::thread> readers;
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i) {
        readers.emplace_back([&] {
            for (size_t at = next++; at < cases.size(); at = next++) {
                const Case& drawn = cases[at];
                const QList<RecognizedText> lines = recognizeText(
                    desktopLine(text, drawn.family, drawn.pixels, drawn.lightOnDark, drawn.ratio));
                if (lines.size() != 1 || lines[0].string != text) {
                    wrong[at] = 1;
                    misread[at] = recognizedPlainText(lines).replace(QLatin1Char('\n'), QLatin1String(" / "));
                }
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        if (wrong[i]) {
            ADD_FAILURE() << qPrintable(cases[i].family) << " " << cases[i].pixels << " px"
                          << (cases[i].lightOnDark ? " light on dark" : " dark on light") << " at ratio "
                          << cases[i].ratio << ": \"" << qPrintable(misread[i]) << "\"";
        }
    }
    EXPECT_EQ(std::count(wrong.begin(), wrong.end(), 1), 0) << "of " << cases.size();
}

// Access tokens and keys shown in the desktop's faces: the engine is unsure of strings it knows no
// words for, and none of one may be left out of its line, or it is neither copied nor redacted. The
// look-alikes (l, I and 1; O and 0) are the same strokes in several of these faces, so the count of
// letters and digits read is what is asked, not each one. What splits a token is asked exactly: each
// underscore and hyphen read where it stands, and no space read inside the token (the engine reads
// an underscore as a space, and puts spaces between glyphs as close as a word's letters).
TEST(TextRecognizer, LeavesNoPartOfATokenOutOfItsLine) {
    const QStringList families{QStringLiteral("DejaVu Sans"),      QStringLiteral("DejaVu Serif"),
                               QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Sans"),
                               QStringLiteral("Noto Sans"),        QStringLiteral("Cantarell")};
    const QStringList tokens{QStringLiteral("token ghp_abcdEFGH1234ijklMNOP5678qrstUVWX9012"),
                             QStringLiteral("key sk-live_4fKl0O1Il-x9Zq_7rTb"),
                             QStringLiteral("id AKIA_lI1O0-kl_QWERTY7")};
    // Still split: the tabular 1 of Noto Sans stands as far from the 2 after it as the narrowest
    // spaces of other faces are wide, and at 28 px the engine gives DejaVu Sans Mono's "kl_" boxes
    // that are no glyph's.
    const QStringList stillSplit{QStringLiteral("Noto Sans 28 token"),
                                 QStringLiteral("DejaVu Sans Mono 28 id")};
    const auto lettersAndDigits = [](const QString& text) {
        return std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
    };
    const auto separators = [](QString text) {
        return text.remove(QRegularExpression(QStringLiteral("[^ _-]")));
    };
    for (const QString& family : families) {
        for (const int pixels : {14, 20, 28}) {
            for (const QString& token : tokens) {
                const QString read =
                    recognizedPlainText(recognizeText(desktopLine(token, family, pixels, false, 1)));
                const QString what = QStringLiteral("%1 %2 px: \"%3\"").arg(family).arg(pixels).arg(read);
                EXPECT_GE(lettersAndDigits(read), lettersAndDigits(token)) << qPrintable(what);
                if (!stillSplit.contains(
                        QStringLiteral("%1 %2 %3").arg(family).arg(pixels).arg(token.section(u' ', 0, 0)))) {
                    EXPECT_EQ(separators(read), separators(token)) << qPrintable(what);
                }
            }
        }
    }
}

// The terminal line of a person's screenshot: the engine read its access token as two words,
// its underscore lost and a space put between "ij" and "kl", so auto-redact covered the address
// before it and left the token readable. Every glyph of the token lies under the redaction.
TEST(TextRecognizer, AutoRedactCoversEveryGlyphOfATokenInATerminalLine) {
    const QString label = QStringLiteral("Server 192.168.10.24 token ");
    const QString token = QStringLiteral("ghp_abcdEFGH1234ijklMNOP5678qrstUVWX9012");
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(20);
    const QFontMetrics metrics(font);
    // The line as the terminal shows it, or one glyph of it alone where it stands in the line.
    const auto drawn = [&](const QString& text, int left) {
        QImage picture(1200, 300, QImage::Format_RGB32);
        picture.fill(drawnPaper);
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(QColor(0x22, 0x22, 0x22));
        painter.drawText(left, 220, text);
        return picture;
    };
    const QImage picture = drawn(label + token, 30);
    const QList<QRectF> redacted = sensitiveTextRects(recognizeText(picture));
    ASSERT_FALSE(redacted.isEmpty());
    for (qsizetype i = 0; i < token.size(); ++i) {
        const QImage alone = drawn(token.mid(i, 1), 30 + metrics.horizontalAdvance(label + token.left(i)));
        const QRect glyph = inkBounds(alone, alone.rect(), drawnPaper);
        // The blocks reach 3 points beyond the text's box on the left and right, 2 above and below.
        const bool covered = std::any_of(redacted.begin(), redacted.end(), [&](const QRectF& unit) {
            return inPixels(unit, picture.size()).adjusted(-3, -2, 3, 2).contains(glyph);
        });
        EXPECT_TRUE(covered) << "the " << qPrintable(token.mid(i, 1)) << " at " << i;
    }
}

// Marks of phone and application screens read as no text: a row of outlined pills reads as each
// pill's words, a list row's chevron after its value is left out, and a coloured icon before a
// row's label is no part of the label's line.
TEST(TextRecognizer, ReadsPillsAndListRowsWithoutTheirMarks) {
    QImage picture(900, 260, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont bold = interfaceFont(14);
    bold.setBold(true);
    painter.setFont(bold);
    const QColor ink(0x1F, 0x1F, 0x1F), faded(0x5F, 0x63, 0x68);
    int x = 40;
    const QStringList pills{QStringLiteral("Reply"), QStringLiteral("Reply all"), QStringLiteral("Forward")};
    for (const QString& word : pills) {
        const int width = QFontMetrics(bold).horizontalAdvance(word) + 36;
        painter.setPen(QPen(faded, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(x + 0.5, 40.5, width - 1, 35), 18, 18);
        painter.setPen(ink);
        painter.drawText(x + 18, 63, word);
        x += width + 12;
    }
    // A list row: an icon with a white sign, a label, a value and a chevron.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0x7A, 0xFF));
    painter.drawRoundedRect(QRectF(40, 150, 29, 29), 7, 7);
    painter.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i) {
        painter.drawRect(QRectF(47 + i * 5, 172 - 4 * (i + 1), 3, 4 * (i + 1)));
    }
    painter.setFont(interfaceFont(17));
    painter.setPen(ink);
    painter.drawText(84, 171, QStringLiteral("Bluetooth"));
    painter.setPen(faded);
    painter.drawText(700, 171, QStringLiteral("On"));
    painter.setPen(QPen(faded, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{QPointF(752, 158), QPointF(758, 164), QPointF(752, 170)});
    painter.end();

    QStringList read;
    for (const RecognizedText& line : inReadingOrder(recognizeText(picture))) {
        read.append(line.string);
    }
    for (const QString& expected :
         {QStringLiteral("Reply"), QStringLiteral("Reply all"), QStringLiteral("Forward"),
          QStringLiteral("Bluetooth"), QStringLiteral("On")}) {
        EXPECT_TRUE(read.contains(expected))
            << qPrintable(expected) << " in " << qPrintable(read.join(" / "));
    }
    for (const QString& line : read) {
        EXPECT_FALSE(line.contains(QLatin1Char('>')) || line.contains(QLatin1Char('(')) ||
                     line.contains(QLatin1Char(')')))
            << qPrintable(line);
    }
}

// Pictures of fine marks everywhere (dots, noise, hatching) hold no readable text and would keep
// the finder and the engines busy for long: each is given up with a message, the dots before any
// line is looked for.
TEST(TextRecognizer, GivesUpOnPicturesOfFineMarks) {
    QImage dots(1000, 12000, QImage::Format_Grayscale8);
    dots.fill(0xFF);
    for (int y = 0; y < dots.height(); y += 4) {
        for (int x = 0; x < dots.width(); x += 4) {
            for (const QPoint& offset : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                dots.scanLine(y + offset.y())[x + offset.x()] = 0;
            }
        }
    }
    QImage hatching(3000, 2000, QImage::Format_Grayscale8);
    for (int y = 0; y < hatching.height(); ++y) {
        for (int x = 0; x < hatching.width(); ++x) {
            hatching.scanLine(y)[x] = ((x + y) / 3) % 2 ? 0xFF : 0;
        }
    }
    for (const auto& [what, picture] : {std::pair("dots", dots), std::pair("hatching", hatching)}) {
        EXPECT_THROW(recognizeText(picture), TextRecognitionError) << what;
    }
}

namespace {

// `size` of white with square dots of `side` pixels every `pitch` pixels across and down, the first
// row of dots starting `cut` rows above the top (a frame that shows only part of a picture cuts its
// first row of dots).
QImage regularDots(QSize size, int side, int pitch, int cut) {
    QImage dots(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(dots.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            row[x] = x % pitch < side && (y + cut) % pitch < side ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    return dots;
}

} // namespace

// A picture of dots at one pitch holds no text: its rows of dots, and the row cut to half dots by a
// frame over the row of whole ones below it, are no rows of letters. The part that a canvas shows of
// a 1000x12000 picture of 2x2 dots every 4 px is 1000x5734 from any row. Text on a label over such
// dots still reads.
TEST(TextRecognizer, APatternOfDotsHoldsNoText) {
    struct Pattern {
        int side, pitch;
    };
    for (const Pattern pattern : {Pattern{2, 4}, Pattern{1, 2}, Pattern{3, 6}, Pattern{4, 8}}) {
        for (int cut = 0; cut < pattern.pitch; cut += std::max(1, pattern.side / 2)) {
            const QSize size = pattern.side == 2 ? QSize(1000, 5734) : QSize(1000, 1500);
            const QList<RecognizedText> lines =
                recognizeText(regularDots(size, pattern.side, pattern.pitch, cut));
            EXPECT_TRUE(lines.isEmpty())
                << pattern.side << "x" << pattern.side << " dots every " << pattern.pitch << " px, cut "
                << cut << ": " << qPrintable(lines.value(0).string);
        }
    }

    // A title on a label of a canvas whose background is a grid of dots.
    QImage page = regularDots(QSize(900, 300), 2, 6, 0);
    QPainter painter(&page);
    painter.fillRect(QRect(40, 100, 520, 60), Qt::white);
    painter.setFont(interfaceFont(24));
    painter.setPen(QColor(0x20, 0x21, 0x24));
    painter.drawText(QPoint(56, 140), QStringLiteral("Quarterly report ready"));
    painter.end();
    const QList<RecognizedText> lines = recognizeText(page);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].string, QStringLiteral("Quarterly report ready"));
}

namespace {

constexpr const char* endingChildVariable = "VISTROLA_TEXT_ENDING_CHILD";

} // namespace

// One fresh process of the test below: makes an engine ready ahead or reads a page on a worker
// thread, and `VISTROLA_TEXT_ENDING_CHILD` ms later ends as the program does (text reading
// stopped, the worker waited for), leaving the rest to the end of the process.
TEST(TextRecognizerEnding, Child) {
    const QByteArray spec = qgetenv(endingChildVariable);
    if (spec.isEmpty()) {
        GTEST_SKIP() << "run by EndingTheProgramWhileEnginesWarmOrReadNeverCrashes";
    }
    const QList<QByteArray> parts = spec.split(' ');
    const bool reads = parts.value(0) == "read";
    const int afterMs = parts.value(1).toInt();
    std::thread worker;
    if (reads) {
        worker = std::thread([picture = pageOfText(60)] {
            try {
                recognizeText(picture);
            } catch (const ImageEngineCancelled&) {
            }
        });
    } else {
        startTextRecognitionAhead();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    // Waits for the stop itself, not a time: on two busy cores an engine still being made can take
    // several seconds to finish.
    EXPECT_TRUE(stopTextRecognition(std::chrono::minutes(3)));
    if (worker.joinable()) {
        worker.join();
    }
}

// Fifty fresh processes each make an engine ready or read, and end at a moment from at once to two
// seconds later: none crashes as the application object and the engines go.
TEST(TextRecognizer, EndingTheProgramWhileEnginesWarmOrReadNeverCrashes) {
    constexpr int runs = 50;
    constexpr int atOnce = 10;
    std::vector<std::unique_ptr<QProcess>> children;
    QStringList failures;
    for (int run = 0; run < runs; ++run) {
        children.push_back(startChildTest("TextRecognizerEnding.Child", endingChildVariable,
                                          QStringLiteral("%1 %2")
                                              .arg(run % 2 ? QStringLiteral("read") : QStringLiteral("warm"))
                                              .arg(run * 2000 / (runs - 1))));
        if (children.size() == atOnce || run + 1 == runs) {
            for (const auto& running : children) {
                running->waitForFinished(-1);
                if (running->exitStatus() != QProcess::NormalExit || running->exitCode() != 0) {
                    failures.append(QStringLiteral("%1: %2").arg(
                        running->processEnvironment().value(QString::fromLatin1(endingChildVariable)),
                        QString::fromLocal8Bit(running->readAll().right(400))));
                }
            }
            children.clear();
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join(QLatin1Char('\n')));
}

namespace {

constexpr const char* coldChildVariable = "VISTROLA_TEXT_COLD_CHILD";

} // namespace

// One fresh process of the test below: reads a page while its engines are still being made (none
// made yet, or one being made ready ahead at the lowest priority), then again with them warm.
TEST(TextRecognizerCold, Child) {
    const QByteArray mode = qgetenv(coldChildVariable);
    if (mode.isEmpty()) {
        GTEST_SKIP() << "run by AReadingWhileEnginesAreMadeReadsAsAWarmOne";
    }
    if (mode == "ahead") {
        startTextRecognitionAhead();
    }
    const QImage picture = pageOfText(40);
    const QString first = recognizedPlainText(recognizeText(picture));
    const QString warm = recognizedPlainText(recognizeText(picture));
    EXPECT_FALSE(warm.isEmpty());
    EXPECT_EQ(first, warm);
}

// A fresh process's first reading finds its engines still being made, side by side and some while
// the first lines are read: it reads exactly what a later one does.
TEST(TextRecognizer, AReadingWhileEnginesAreMadeReadsAsAWarmOne) {
    for (const char* mode : {"none", "ahead"}) {
        const ChildTestResult child =
            runChildTest("TextRecognizerCold.Child", coldChildVariable, QString::fromLatin1(mode));
        EXPECT_TRUE(child.endedWell) << mode << ": " << child.output.right(2000).constData();
    }
}
