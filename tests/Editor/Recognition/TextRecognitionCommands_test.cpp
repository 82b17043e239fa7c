#include "Analysis/Text/DrawnText.h"
#include "Analysis/Text/TextRecognizer.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Recognition/TextRecognitionCommands.h"
#include "Platform/FakeClipboard.h"
#include "Rendering/CanvasRenderer.h"
#include "Rendering/Painters/CanvasPainter.h"
#include "support/WaitingAssertions.h"

#include <QPainter>
#include <QThread>
#include <QtMath>
#include <atomic>
#include <gtest/gtest.h>

namespace {

RecognizedText line(const QString& text, QRectF box) {
    RecognizedText read;
    read.string = text;
    read.box = box;
    return read;
}

QImage plainPicture(QSize size = QSize(400, 300)) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

struct Fixture {
    CanvasDocument document;
    ScriptedDocumentPrompts prompts;
    FakeClipboard clipboard;
    TextRecognitionCommands commands;

    explicit Fixture(TextRecognitionCommands::Recognizer recognizer)
        : commands(document, prompts, std::move(recognizer), clipboard) {}

    void waitForAll() {
        // The real engine on a busy machine can take far longer than a fake.
        ASSERT_EVENTUALLY_WITHIN(commands.runningCount() == 0, 60000);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(TextRecognitionCommands, CopyTextPutsOnlyThePlainTextOnTheClipboardOrSaysWhyNot) {
    struct Case {
        const char* what;
        TextRecognitionCommands::Recognizer recognizer;
        QString kind; // of the message shown, none when empty
        QString alert;
        std::optional<QString> copied;
    };
    const Case cases[] = {
        {"words",
         [](const QImage&, const CancelCheck&) {
             return QList{line("second", QRectF(0.1, 0.5, 0.5, 0.1)),
                          line("first", QRectF(0.1, 0.1, 0.5, 0.1))};
         },
         {},
         {},
         QStringLiteral("first\nsecond")},
        {"no words", [](const QImage&, const CancelCheck&) { return QList<RecognizedText>(); },
         QStringLiteral("information"), QStringLiteral("No text found"), std::nullopt},
        {"the engine cannot run",
         [](const QImage&, const CancelCheck&) -> QList<RecognizedText> {
             throw TextRecognitionError("no language data");
         },
         QStringLiteral("alert"), QStringLiteral("Couldn\u2019t read text"), std::nullopt},
    };
    for (const Case& c : cases) {
        Fixture f(c.recognizer);
        f.document.addImage(plainPicture());
        f.commands.copyTextFromSelectedImage();
        EXPECT_TRUE(f.document.isRecognizingText()) << c.what;
        EXPECT_FALSE(f.document.canRecognizeSelectedImage()) << c.what;
        f.waitForAll();
        EXPECT_FALSE(f.document.isRecognizingText()) << c.what;
        EXPECT_EQ(f.clipboard.read().text, c.copied) << c.what;
        EXPECT_TRUE(f.clipboard.read().image.isNull()) << c.what;
        if (c.alert.isEmpty()) {
            EXPECT_TRUE(f.prompts.asked.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(f.prompts.asked.size(), 1) << c.what;
            EXPECT_EQ(f.prompts.asked.first().kind, c.kind) << c.what;
            EXPECT_EQ(f.prompts.asked.first().message, c.alert) << c.what;
        }
    }
}

TEST(TextRecognitionCommands, OnlyASelectedPictureIsRead) {
    int calls = 0;
    Fixture f([&calls](const QImage&, const CancelCheck&) {
        ++calls;
        return QList<RecognizedText>();
    });
    f.document.addText(QStringLiteral("note"), QPointF(100, 100), false);
    f.commands.copyTextFromSelectedImage();
    f.commands.autoRedactSelectedImage();
    f.waitForAll();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(f.prompts.asked.isEmpty());
}

// The real engine reads the drawn address off a turned and a cropped picture; the export then shows
// black exactly over the address, and one undo takes every block away.
TEST(TextRecognitionCommands, AutoRedactBlacksOutTheAddressOnATurnedAndACroppedPicture) {
    const TwoLines drawn = twoLines();
    struct Case {
        const char* what;
        double rotation;
        std::optional<QRectF> crop;
    };
    const Case cases[] = {
        {"turned a quarter", M_PI / 2, std::nullopt},
        {"cropped", 0, QRectF(0.02, 0.3, 0.96, 0.7)},
    };
    CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
    for (const Case& c : cases) {
        Fixture f(recognizeText);
        const QUuid id = f.document.addImage(drawn.picture);
        if (c.crop) {
            f.document.setElementCropFractions(id, c.crop->x(), c.crop->y(), c.crop->width(),
                                               c.crop->height());
        }
        f.document.updateElement(id, [&](CanvasElement& e) { e.rotation = c.rotation; });
        const qsizetype undoBefore = f.document.undoStack().size();
        f.commands.autoRedactSelectedImage();
        f.waitForAll();
        ASSERT_TRUE(f.prompts.asked.isEmpty())
            << c.what << ": " << f.prompts.asked.first().message.toStdString();
        ASSERT_EQ(f.document.selectedIDs().size(), 1) << c.what;
        EXPECT_EQ(f.document.undoStack().size(), undoBefore + 1) << c.what;
        EXPECT_EQ(f.document.undoStack().last().name, QStringLiteral("Auto-redact")) << c.what;

        // Where a pixel of the original picture lands in the export at scale 1.
        const CanvasElement image = *f.document.element(id);
        const QRectF crop = image.cropRect.value_or(QRectF(0, 0, 1, 1));
        const QRectF canvas(QPointF(0, 0), f.document.settings().size);
        const QImage exported = f.document.renderImage(1);
        const auto shownAt = [&](QPointF pixel) {
            const QPointF unit((pixel.x() / drawn.picture.width() - crop.x()) / crop.width(),
                               (pixel.y() / drawn.picture.height() - crop.y()) / crop.height());
            const double lx = unit.x() * image.size.width() - image.size.width() / 2;
            const double ly = unit.y() * image.size.height() - image.size.height() / 2;
            const QPointF point(
                image.position.x() + lx * std::cos(image.rotation) - ly * std::sin(image.rotation),
                image.position.y() + lx * std::sin(image.rotation) + ly * std::cos(image.rotation));
            return exported.pixelColor((point - canvas.topLeft()).toPoint());
        };
        const QRect address = drawn.addressInk;
        for (QPointF corner :
             {QPointF(address.topLeft()), QPointF(address.topRight()), QPointF(address.bottomLeft()),
              QPointF(address.bottomRight()), QPointF(address.center())}) {
            EXPECT_EQ(shownAt(corner), QColor(Qt::black)) << c.what;
        }
        // Beside the address: the label's panel and the line above keep their colours.
        EXPECT_NE(shownAt(QPointF(drawn.secondInk.left() - 10, address.center().y())), QColor(Qt::black))
            << c.what;
        EXPECT_NE(shownAt(QPointF(address.left() - 12, address.center().y())), QColor(Qt::black)) << c.what;
        EXPECT_NE(shownAt(QPointF(address.center().x(), address.top() - 12)), QColor(Qt::black)) << c.what;

        f.document.undo();
        EXPECT_EQ(f.document.elements().size(), 1) << c.what;
    }
}

TEST(TextRecognitionCommands, AutoRedactWithNothingSensitiveSaysSoAndRecordsNothing) {
    Fixture f([](const QImage&, const CancelCheck&) {
        return QList{line("Sign in to continue", QRectF(0.1, 0.1, 0.5, 0.1))};
    });
    f.document.addImage(plainPicture());
    const qsizetype undoBefore = f.document.undoStack().size();
    f.commands.autoRedactSelectedImage();
    f.waitForAll();
    ASSERT_EQ(f.prompts.asked.size(), 1);
    EXPECT_EQ(f.prompts.asked.first().kind, QStringLiteral("information"));
    EXPECT_EQ(f.prompts.asked.first().message, QStringLiteral("Nothing to redact"));
    EXPECT_EQ(f.document.undoStack().size(), undoBefore);
}

// A stand-in for the engine that, like it, reads a word only where its ink is not blacked out.
static QList<RecognizedText> readUncoveredWords(const QImage& picture,
                                                const QList<std::pair<QString, QRectF>>& lines) {
    QList<RecognizedText> read;
    for (const auto& [text, box] : lines) {
        QStringList words = text.split(QLatin1Char(' '));
        const double width = box.width() / words.size();
        QStringList seen;
        QRectF seenBox;
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QRectF slot(box.x() + width * i, box.y(), width, box.height());
            if (picture.pixelColor(int(slot.center().x() * picture.width()),
                                   int(slot.center().y() * picture.height())) != QColor(Qt::black)) {
                seen.append(words.at(i));
                // A word's ink keeps clear of the next word's.
                seenBox = seenBox.united(slot.adjusted(width * 0.1, 0, -width * 0.1, 0));
            }
        }
        // Like the engine, the line's box holds only the words it read.
        if (!seen.isEmpty()) {
            read.append(line(seen.join(QLatin1Char(' ')), seenBox));
        }
    }
    return read;
}

// The block covers the address but not its line's middle: neither the Markdown line nor Copy Text
// may give the address away, on a straight or a turned picture; a hidden picture is not read.
TEST(TextRecognitionCommands, TextUnderARedactionAndHiddenPicturesIsNeverCopied) {
    CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
    const QList<std::pair<QString, QRectF>> shown = {
        {QStringLiteral("Hello there"), QRectF(0.1, 0.1, 0.5, 0.1)},
        {QStringLiteral("Mail: to bob@example.com"), QRectF(0.1, 0.6, 0.6, 0.1)}};
    for (const double rotation : {0.0, M_PI / 2}) {
        Fixture f([&](const QImage& picture, const CancelCheck&) {
            if (picture.width() == 200) {
                return QList{line("hidden picture", QRectF(0.1, 0.1, 0.5, 0.1))};
            }
            return readUncoveredWords(picture, shown);
        });
        const QUuid id = f.document.addImage(plainPicture());
        f.document.updateElement(id, [&](CanvasElement& e) { e.rotation = rotation; });
        const QUuid hiddenID = f.document.addImage(plainPicture(QSize(200, 100)));
        f.document.updateElement(hiddenID, [](CanvasElement& e) { e.isHidden = true; });
        f.document.applyAutoRedaction({QRectF(0.5, 0.6, 0.2, 0.1)}, id);

        f.commands.copyAsMarkdown();
        f.waitForAll();
        EXPECT_FALSE(f.clipboard.read().image.isNull());
        EXPECT_TRUE(f.clipboard.read().text.value_or(QString()).startsWith(
            QStringLiteral("![Hello there Mail: to](")))
            << rotation << ": " << f.clipboard.read().text.value_or(QString()).toStdString();

        f.document.selectOnly(id);
        f.commands.copyTextFromSelectedImage();
        f.waitForAll();
        EXPECT_EQ(f.clipboard.read().text, QStringLiteral("Hello there\nMail: to")) << rotation;
    }
}

// What auto-redact covers never leaves as text: the real engine reads the picture again for Copy
// Text and Copy as Markdown, and the words beside the address are kept.
TEST(TextRecognitionCommands, TextUnderAutoRedactLeavesNeitherCopyTextNorMarkdown) {
    CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
    const SentenceWithAddress drawn = sentenceWithAddress();
    Fixture f(recognizeText);
    const QUuid id = f.document.addImage(drawn.picture);
    // A frame of the picture's own shape shows all of it (the least frame height would cut it).
    f.document.updateElement(id, [&](CanvasElement& e) { e.size = QSizeF(drawn.picture.size()); });
    const auto copiedText = [&] { return f.clipboard.read().text.value_or(QString()).toLower(); };
    f.commands.copyTextFromSelectedImage();
    f.waitForAll();
    ASSERT_TRUE(copiedText().contains(drawn.address))
        << "the engine misreads the fixture: " << copiedText().toStdString();

    f.commands.autoRedactSelectedImage();
    f.waitForAll();
    ASSERT_EQ(f.document.selectedIDs().size(), 1) << "one block over the address";
    f.document.setSelectedIDs({id});
    f.commands.copyTextFromSelectedImage();
    f.waitForAll();
    const QString text = copiedText();
    f.commands.copyAsMarkdown();
    f.waitForAll();
    const QString markdown = copiedText();
    EXPECT_TRUE(f.prompts.asked.isEmpty());
    for (const QString& copied : {text, markdown}) {
        EXPECT_FALSE(copied.contains(QStringLiteral("ann"))) << copied.toStdString();
        EXPECT_FALSE(copied.contains(QStringLiteral("ex.io"))) << copied.toStdString();
        EXPECT_FALSE(copied.contains(QLatin1Char('@'))) << copied.toStdString();
        EXPECT_TRUE(copied.contains(QStringLiteral("billing question to"))) << copied.toStdString();
    }
    EXPECT_TRUE(markdown.startsWith(QStringLiteral("![please send"))) << markdown.toStdString();
}

TEST(TextRecognitionCommands, AMarkdownCopyThatCannotReadAPictureSaysWhyAndCopiesNothing) {
    CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
    Fixture f([](const QImage&, const CancelCheck&) -> QList<RecognizedText> {
        throw TextRecognitionError("no language data");
    });
    f.document.addImage(plainPicture());
    f.commands.copyAsMarkdown();
    f.waitForAll();
    EXPECT_EQ(f.clipboard.writes(), 0);
    ASSERT_EQ(f.prompts.asked.size(), 1);
    EXPECT_EQ(f.prompts.asked.first().kind, QStringLiteral("alert"));
    EXPECT_EQ(f.prompts.asked.first().message, QStringLiteral("Couldn\u2019t read text"));
    EXPECT_EQ(f.prompts.asked.first().informative, QStringLiteral("no language data"));
    EXPECT_FALSE(f.document.isRecognizingText());
}

TEST(TextRecognitionCommands, TheMarkdownCopyStartedLastKeepsTheClipboard) {
    CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
    std::atomic<int> started = 0;
    std::atomic<bool> releaseFirst = false;
    Fixture f([&](const QImage&, const CancelCheck&) {
        const int call = ++started;
        if (call == 1) {
            while (!releaseFirst) {
                QThread::msleep(5);
            }
            return QList{line("older", QRectF(0.1, 0.1, 0.5, 0.1))};
        }
        return QList{line("newer", QRectF(0.1, 0.1, 0.5, 0.1))};
    });
    f.document.addImage(plainPicture());
    f.commands.copyAsMarkdown();
    ASSERT_EVENTUALLY(started == 1);
    f.commands.copyAsMarkdown();
    ASSERT_EVENTUALLY(f.clipboard.writes() == 1);
    EXPECT_TRUE(f.document.isRecognizingText()) << "the older copy still runs";
    releaseFirst = true;
    f.waitForAll();
    EXPECT_EQ(f.clipboard.writes(), 1);
    EXPECT_TRUE(f.clipboard.read().text->startsWith(QStringLiteral("![newer]")));
    EXPECT_FALSE(f.document.isRecognizingText());
}

// Cancel from the badge: the flag and the badge go at once, the reader is told to stop, and its
// late answer copies, redacts and says nothing; a reading started straight after runs in full.
TEST(TextRecognitionCommands, ACancelledReadingStopsItsReaderAndLeavesNoTrace) {
    CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
    const struct {
        const char* what;
        void (TextRecognitionCommands::*command)();
    } cases[] = {
        {"copy text", &TextRecognitionCommands::copyTextFromSelectedImage},
        {"auto-redact", &TextRecognitionCommands::autoRedactSelectedImage},
        {"copy as Markdown", &TextRecognitionCommands::copyAsMarkdown},
    };
    for (const auto& c : cases) {
        std::atomic<int> started = 0;
        std::atomic<bool> stoppedOnCancel = false;
        Fixture f([&](const QImage&, const CancelCheck& isCancelled) {
            if (++started == 1) {
                while (!isCancelled()) {
                    QThread::msleep(1);
                }
                stoppedOnCancel = true;
            }
            // Also the cancelled reader answers, with an address in its text.
            return QList{line("mail bob@example.com", QRectF(0.1, 0.1, 0.5, 0.1))};
        });
        const QUuid picture = f.document.addImage(plainPicture());
        const qsizetype undoBefore = f.document.undoStack().size();
        const auto effects = [&] {
            return f.clipboard.writes() + f.document.undoStack().size() - undoBefore;
        };
        (f.commands.*c.command)();
        ASSERT_EVENTUALLY(started == 1) << c.what;
        f.commands.cancelReading();
        EXPECT_FALSE(f.document.isRecognizingText()) << c.what;
        EXPECT_EQ(f.commands.runningCount(), 0) << c.what;
        EXPECT_TRUE(f.document.canRecognizeSelectedImage()) << c.what;
        ASSERT_EVENTUALLY(stoppedOnCancel) << c.what << ": the reader was not told to stop";

        (f.commands.*c.command)();
        f.waitForAll();
        ASSERT_EVENTUALLY(effects() == 1) << c.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(effects(), 1) << c.what << ": the cancelled reading left a trace";
        EXPECT_TRUE(f.prompts.asked.isEmpty()) << c.what;
        f.document.setSelectedIDs({picture});
    }
}

namespace {

// A flat one-line strip, far wider than any frame of at least 80 points' height lets show: the
// frame shows its middle, aspect-filled, and cuts both ends off. The address lies in the middle;
// a word at each end lies wholly outside the frame.
struct Strip {
    QImage picture;
    QRect addressInk;
    QString address = QStringLiteral("bill.hall@example.com");
};

Strip flatStrip() {
    Strip strip;
    strip.picture = QImage(QSize(1400, 60), QImage::Format_RGB32);
    strip.picture.fill(drawnPaper);
    const QFont font = interfaceFont(22);
    const QFontMetrics metrics(font);
    const QString before = QStringLiteral("send the report to ");
    const QString after = QStringLiteral(" today"); // shows, right of the address
    const int addressWidth = metrics.horizontalAdvance(strip.address);
    const int addressLeft = 700 - addressWidth / 2;
    QPainter painter(&strip.picture);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x21, 0x24));
    painter.drawText(QPoint(30, 40), QStringLiteral("Quarterly"));
    painter.drawText(QPoint(addressLeft - metrics.horizontalAdvance(before), 40),
                     before + strip.address + after);
    painter.drawText(QPoint(1370 - metrics.horizontalAdvance(QStringLiteral("Tuesday")), 40),
                     QStringLiteral("Tuesday"));
    painter.end();
    strip.addressInk = inkBounds(strip.picture, QRect(addressLeft, 0, addressWidth, 60), drawnPaper);
    return strip;
}

} // namespace

// The strip placed as any picture is gets a frame of the least height, not its own shape. Copy Text
// and Copy as Markdown read only what the frame shows, and auto-redact covers the address where it
// shows: on the canvas and in the export, whole.
TEST(TextRecognitionCommands, AFrameThatCutsThePictureIsReadAndRedactedAsItShows) {
    CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
    const Strip strip = flatStrip();
    Fixture f(recognizeText);
    const QUuid id = f.document.addImage(strip.picture);
    const CanvasElement image = *f.document.element(id);
    ASSERT_EQ(image.size.height(), 80);
    ASSERT_LT(image.size.width() / image.size.height(), 1400.0 / 60 / 2)
        << "the frame is not the strip's shape";

    // Aspect fill: the strip's height fills the frame, its middle shows.
    const double scale = image.size.height() / 60;
    const QPointF origin = image.position - QPointF(1400 * scale / 2, image.size.height() / 2);
    const auto onCanvas = [&](QPointF pixel) { return origin + pixel * scale; };
    const double frameLeft = image.position.x() - image.size.width() / 2;
    ASSERT_LT(onCanvas(QPointF(strip.addressInk.left(), 0)).x(), frameLeft + image.size.width() / 2);
    ASSERT_GT(onCanvas(QPointF(strip.addressInk.left(), 0)).x(), frameLeft);
    ASSERT_LT(onCanvas(QPointF(strip.addressInk.right(), 0)).x(), frameLeft + image.size.width());
    ASSERT_LT(onCanvas(QPointF(200, 0)).x(), frameLeft) << "\"Quarterly\" lies outside the frame";

    const auto copied = [&] { return f.clipboard.read().text.value_or(QString()).toLower(); };
    f.commands.copyTextFromSelectedImage();
    f.waitForAll();
    const QString text = copied();
    ASSERT_TRUE(text.contains(strip.address)) << "the engine misreads the fixture: " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("quarterly"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("tuesday"))) << text.toStdString();
    f.commands.copyAsMarkdown();
    f.waitForAll();
    EXPECT_FALSE(copied().contains(QStringLiteral("quarterly"))) << copied().toStdString();
    EXPECT_TRUE(copied().contains(strip.address)) << copied().toStdString();

    f.document.setSelectedIDs({id});
    f.commands.autoRedactSelectedImage();
    f.waitForAll();
    ASSERT_TRUE(f.prompts.asked.isEmpty()) << f.prompts.asked.first().message.toStdString();
    ASSERT_EQ(f.document.selectedIDs().size(), 1) << "one block over the address";
    // The export at scale 1, and the canvas as the editor paints it at a zoom below 1 (its picture's
    // pixel ratio set to the zoom, so that both are read in canvas points).
    const QImage exported = f.document.renderImage(1);
    const double zoom = 0.77;
    QImage canvas((f.document.settings().size * zoom).toSize(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        paintCanvas(painter, CanvasContent::zoomed(f.document.elements(), f.document.settings(), zoom));
    }
    canvas.setDevicePixelRatio(zoom);
    const QRect ink = strip.addressInk;
    for (const auto& [where, view] : {std::pair{"exported", exported}, std::pair{"on the canvas", canvas}}) {
        const auto shade = [&](QPointF pixel) {
            const QPointF point = onCanvas(pixel) * view.devicePixelRatio();
            return qGray(view.pixel(int(point.x()), int(point.y())));
        };
        for (int y = ink.top(); y <= ink.bottom(); y += 2) {
            for (int x = ink.left(); x <= ink.right(); x += 2) {
                ASSERT_LT(shade(QPointF(x + 0.5, y + 0.5)), 8)
                    << where << ": address pixel " << x << ", " << y;
            }
        }
        // The words beside it stay: the paper shows between their letters.
        int brightest = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            brightest = std::max(brightest, shade(QPointF(ink.left() - 20.5, y + 0.5)));
        }
        EXPECT_GT(brightest, 200) << where;
    }

    // Nor does the covered address leave as text.
    f.document.setSelectedIDs({id});
    f.commands.copyTextFromSelectedImage();
    f.waitForAll();
    EXPECT_FALSE(copied().contains(QLatin1Char('@'))) << copied().toStdString();
    EXPECT_TRUE(copied().contains(QStringLiteral("today"))) << copied().toStdString();
}
