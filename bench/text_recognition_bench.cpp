// How well and how fast the program reads whole screenshots, against the `tesseract` command
// (Debian's tesseract-ocr) on the same pictures, each picture read by both back to back.
//
// Accuracy: each reader's lines are put in reading order and joined with line feeds, and the
// character error rate is the edit distance to the drawn text so joined over its length; white
// space is not folded, so a line broken in two or two lines run together count as errors.
// Speed: the first reading in a fresh process (engine start included), a warm reading, and the
// command with one OpenMP thread and with its default; and the editor's Copy as Markdown on a canvas
// holding the picture, the first in a fresh process (chosen by its key: no menu started the engines)
// against a later one, and the same for Copy Text from Image; each first copy is chosen a moment
// after the picture arrived (`arrivalPauseMilliseconds`: the picture shows, a person presses the
// key), at once, and after the window sat idle with the picture long enough to make one engine
// ready (`idlePauseMilliseconds`). Memory: resident size of the fresh process before its first
// reading and after it has settled, and of an editor that never reads text, 30 s after a picture
// arrived. Window: the longest time the GUI thread goes without handling its events while Copy as
// Markdown and Copy Text read a 4000x3000 picture.
//
// CPU: the CPU seconds of every thread of this process for a warm reading of each picture, against
// the command's own with one thread (the one like-with-like ratio: a warm reading spreads over all
// cores), and for hostile pictures (dense dots, noise, stripes, a huge photo-like picture), each
// read or given up.
//
// Run: build/bench/text_recognition_bench [--accuracy-only | --runtime | --stall] [--unseen]
// [--fresh | --apps | --unseen-apps | --fresh-apps] [picture-folder] (pictures are kept there when given;
// --accuracy-only leaves out the fresh processes, the copies and the stalls; --runtime leaves out the
// accuracy and the `tesseract` command, giving the times, memory and stalls only; --unseen reads the held-out
// pictures of UnseenScreenshots.h instead, which nothing in the reader is tuned against, and leaves out the
// hostile pictures; --fresh reads the third set, FreshScreenshots.h, in the same way; --apps reads
// the phone and application screenshots of AppScreenshots.h the reader may be tuned on and
// --unseen-apps and --fresh-apps two sets of the same kinds it is not)
#include "Analysis/Text/RecognizedText.h"
#include "Analysis/Text/TextEnginePool.h"
#include "Analysis/Text/TextRecognizer.h"
#include "App/ProgramServices.h"
#include "AppScreenshots.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Recognition/IdleTextWarmup.h"
#include "Editor/Recognition/TextRecognitionCommands.h"
#include "FreshScreenshots.h"
#include "InterfaceScreenshots.h"
#include "Platform/FakeClipboard.h"
#include "ProcessStatus.h"
#include "UnseenScreenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <map>
#include <sys/resource.h>
#include <vector>

namespace {

const char* const firstReadingArgument = "--first-reading";
const char* const firstAfterMenuArgument = "--first-reading-after-menu";
const char* const markdownCopiesArgument = "--markdown-copies";
const char* const accuracyOnlyArgument = "--accuracy-only";
const char* const copyTextCopiesArgument = "--copy-text-copies";
const char* const neverReadsArgument = "--never-reads";
// About how long a person looks at a picture that arrived before pressing a key.
constexpr unsigned long arrivalPauseMilliseconds = 1000;
// A longer look, past the idle delay after which the window makes one engine ready, with the time
// that engine takes to be made.
constexpr unsigned long idlePauseMilliseconds = IdleTextWarmup::defaultIdleDelay.count() + 1000;
// How long after the last picture arrived the memory of an editor that never reads is taken.
constexpr int settledSeconds = 30;
// About how long a person takes from opening a menu to choosing one of its items.
constexpr unsigned long menuChoiceMilliseconds = 1000;

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("unknown");
    }
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

int editDistance(const QString& a, const QString& b) {
    std::vector<int> previous(size_t(b.size()) + 1), current(size_t(b.size()) + 1);
    for (size_t j = 0; j < previous.size(); ++j) {
        previous[j] = int(j);
    }
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[size_t(j - 1)] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            current[size_t(j)] =
                std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[size_t(b.size())];
}

RecognizedText lineAt(const QString& text, const QRectF& pixels, const QSizeF& size) {
    RecognizedText line;
    line.string = text;
    line.box = QRectF(pixels.x() / size.width(), pixels.y() / size.height(), pixels.width() / size.width(),
                      pixels.height() / size.height());
    return line;
}

QList<RecognizedText> drawnText(const InterfaceScreenshot& shot) {
    QList<RecognizedText> lines;
    for (const DrawnLine& drawn : shot.lines) {
        lines.append(lineAt(drawn.text, drawn.box, shot.picture.size()));
    }
    return lines;
}

// The command's lines from its TSV output (one row per word, numbered by block, paragraph, line).
QList<RecognizedText> commandLines(const QByteArray& tsv, const QSizeF& size) {
    std::map<std::tuple<int, int, int>, std::pair<QStringList, QRect>> byLine;
    for (const QByteArray& row : tsv.split('\n')) {
        const QList<QByteArray> fields = row.split('\t');
        if (fields.size() < 12 || fields[0] != "5" || fields[11].trimmed().isEmpty()) {
            continue;
        }
        auto& [words, box] = byLine[{fields[2].toInt(), fields[3].toInt(), fields[4].toInt()}];
        words.append(QString::fromUtf8(fields[11]));
        box = box.united(QRect(fields[6].toInt(), fields[7].toInt(), fields[8].toInt(), fields[9].toInt()));
    }
    QList<RecognizedText> lines;
    for (const auto& [key, line] : byLine) {
        lines.append(lineAt(line.first.join(QLatin1Char(' ')), line.second, size));
    }
    return lines;
}

struct Errors {
    int errors = 0;
    qsizetype characters = 0;
    double rate() const { return characters == 0 ? 0 : 100.0 * errors / double(characters); }
};

Errors errorsOf(const QList<RecognizedText>& read, const QList<RecognizedText>& truth) {
    const QString expected = recognizedPlainText(truth);
    return {editDistance(expected, recognizedPlainText(read)), expected.size()};
}

QRect inPixels(const QRectF& box, const QSize& size) {
    return QRectF(box.x() * size.width(), box.y() * size.height(), box.width() * size.width(),
                  box.height() * size.height())
        .toAlignedRect();
}

// Each drawn line that was not read as drawn, beside the lines read over it (with their boxes in
// pixels), and the lines read where nothing was drawn.
void showMisreadLines(const QList<RecognizedText>& read, const QList<RecognizedText>& truth,
                      const QSize& size) {
    std::vector<bool> matched(size_t(read.size()), false);
    for (const RecognizedText& drawn : truth) {
        const QRect box = inPixels(drawn.box, size);
        QStringList over;
        bool exact = false;
        for (qsizetype i = 0; i < read.size(); ++i) {
            const QRect other = inPixels(read.at(i).box, size);
            if (other.intersects(box.adjusted(-2, -2, 2, 2))) {
                matched[size_t(i)] = true;
                exact = exact || read.at(i).string == drawn.string;
                over.append(QStringLiteral("[%1,%2 %3x%4] \"%5\"")
                                .arg(other.x())
                                .arg(other.y())
                                .arg(other.width())
                                .arg(other.height())
                                .arg(read.at(i).string));
            }
        }
        if (!exact) {
            std::printf("  drawn [%d,%d %dx%d] \"%s\"\n", box.x(), box.y(), box.width(), box.height(),
                        qPrintable(drawn.string));
            for (const QString& line : over) {
                std::printf("      read %s\n", qPrintable(line));
            }
        }
    }
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (!matched[size_t(i)]) {
            const QRect other = inPixels(read.at(i).box, size);
            std::printf("  nothing drawn, read [%d,%d %dx%d] \"%s\"\n", other.x(), other.y(), other.width(),
                        other.height(), qPrintable(read.at(i).string));
        }
    }
}

struct CommandRun {
    double milliseconds = 0, processorMilliseconds = 0;
    QByteArray tsv;
};

// The processor time of this process's children that have ended, in ms.
double childrenProcessorMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// The command with its default threads can spin for minutes on a busy machine: a run that takes
// longer than `limit` is stopped and reported as such (a negative time).
CommandRun runCommand(const QString& picture, bool oneThread, int limit = -1) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (oneThread) {
        environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    } else {
        environment.remove(QStringLiteral("OMP_THREAD_LIMIT"));
    }
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    const double processorBefore = childrenProcessorMilliseconds();
    process.start(QStringLiteral("tesseract"), {picture, QStringLiteral("stdout"), QStringLiteral("tsv")});
    if (!process.waitForFinished(limit)) {
        process.kill();
        process.waitForFinished(-1);
        return {-1, -1, {}};
    }
    return {double(timer.nsecsElapsed()) / 1e6, childrenProcessorMilliseconds() - processorBefore,
            process.readAllStandardOutput()};
}

struct FirstReading {
    double milliseconds = 0, before = 0, after = 0;
};

// The first reading of a fresh process, engine start included, as a person meets it: chosen
// straight away (a shortcut) or from a menu, whose opening starts the engines.
FirstReading readFirstInFreshProcess(const QString& picture, bool fromMenu) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(fromMenu ? firstAfterMenuArgument : firstReadingArgument), picture});
    process.waitForFinished(-1);
    const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 3) {
        return {};
    }
    return {figures[0].toDouble(), figures[1].toDouble(), figures[2].toDouble()};
}

// The first copy of a fresh process and the middle of later ones, in ms; the first chosen
// `pauseMilliseconds` after the picture arrived.
std::pair<double, double> copiesInFreshProcess(const char* command, const QString& picture,
                                               unsigned long pauseMilliseconds) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(command), picture, QString::number(pauseMilliseconds)});
    process.waitForFinished(-1);
    const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 2) {
        return {};
    }
    return {figures[0].toDouble(), figures[1].toDouble()};
}

int firstReading(const QString& path, bool fromMenu) {
    const QImage picture(path);
    const double before = residentMiB();
    if (fromMenu) {
        // A menu opened, or the window sat idle with the picture: one engine is made ready.
        startTextRecognitionAhead();
        QThread::msleep(menuChoiceMilliseconds);
        for (int wait = 0; wait < 100 && TextEnginePool::shared().idleCount() == 0; ++wait) {
            QThread::msleep(50);
        }
    }
    QElapsedTimer timer;
    timer.start();
    const QList<RecognizedText> lines = recognizeText(picture);
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    // Engines left idle are let go after this long.
    QThread::sleep(static_cast<unsigned long>(TextEnginePool::idleLimit.count()) + 1);
    std::printf("%.1f %.1f %.1f\n", milliseconds, before, residentMiB());
    return lines.isEmpty() ? 1 : 0;
}

// Runs `command` as its key does and handles events until it has finished.
double timedCopy(TextRecognitionCommands& commands, void (TextRecognitionCommands::*command)()) {
    QEventLoop loop;
    QObject::connect(&commands, &TextRecognitionCommands::finished, &loop, &QEventLoop::quit);
    // A canvas that cannot be drawn copies nothing and says nothing.
    QTimer::singleShot(std::chrono::minutes(2), &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    (commands.*command)();
    loop.exec();
    return double(timer.nsecsElapsed()) / 1e6;
}

void handleEventsFor(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

// Copy as Markdown or Copy Text as the editor runs it, on a canvas holding the picture and drawn
// once: the first of a fresh process, then the middle of three later ones.
int copies(const QString& path, void (TextRecognitionCommands::*command)(), unsigned long pauseMilliseconds) {
    installServices(RenderingDevice::cpu);
    CanvasDocument document;
    ScriptedDocumentPrompts prompts;
    FakeClipboard clipboard;
    TextRecognitionCommands commands(document, prompts, recognizeText, clipboard);
    IdleTextWarmup warmup(document, startTextRecognitionAhead);
    document.addImage(QImage(path));
    // The editor has drawn the canvas before anyone can copy it.
    document.renderImage();
    warmup.noteShown();
    handleEventsFor(std::chrono::milliseconds(pauseMilliseconds));
    const double first = timedCopy(commands, command);
    std::array<double, 3> later{};
    for (double& run : later) {
        run = timedCopy(commands, command);
    }
    std::sort(later.begin(), later.end());
    std::printf("%.1f %.1f\n", first, later[1]);
    return clipboard.read().text ? 0 : 1;
}

// An editor that never reads text: the picture arrives and nothing is read; resident MiB before
// the picture and `settledSeconds` after it.
// Without `startAhead` nothing makes an engine ready once the picture has shown.
int neverReads(const QString& path, bool startAhead) {
    installServices(RenderingDevice::cpu);
    CanvasDocument document;
    ScriptedDocumentPrompts prompts;
    FakeClipboard clipboard;
    TextRecognitionCommands commands(document, prompts, recognizeText, clipboard);
    IdleTextWarmup warmup(document, startAhead ? std::function<void()>(startTextRecognitionAhead) : nullptr);
    const QImage picture(path);
    document.renderImage();
    handleEventsFor(std::chrono::milliseconds(500));
    const double before = residentMiB();
    document.addImage(picture);
    document.renderImage();
    warmup.noteShown();
    handleEventsFor(std::chrono::seconds(settledSeconds));
    std::printf("%.1f %.1f\n", before, residentMiB());
    return 0;
}

std::pair<double, double> neverReadsInFreshProcess(const QString& picture, bool startAhead) {
    QProcess process;
    process.start(
        QCoreApplication::applicationFilePath(),
        {QString::fromLatin1(neverReadsArgument), picture, startAhead ? QStringLiteral("ahead") : QString()});
    process.waitForFinished(-1);
    const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 2) {
        return {};
    }
    return {figures[0].toDouble(), figures[1].toDouble()};
}

// The longest time, in ms, the GUI thread went without handling its events while `command` ran on
// a canvas holding `picture`, and the time the command took.
std::pair<double, double> longestStall(const QImage& picture, void (TextRecognitionCommands::*command)()) {
    CanvasDocument document;
    ScriptedDocumentPrompts prompts;
    FakeClipboard clipboard;
    TextRecognitionCommands commands(document, prompts, recognizeText, clipboard);
    document.addImage(picture);
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    handleEventsFor(std::chrono::milliseconds(200));
    sinceTick.start();
    tick.start();
    const double took = timedCopy(commands, command);
    longest = std::max(longest, sinceTick.nsecsElapsed());
    if (!prompts.asked.isEmpty()) {
        std::printf("the 4000x3000 picture was not read: %s\n",
                    qPrintable(prompts.asked.first().informative));
    }
    return {double(longest) / 1e6, took};
}

// A 4000x3000 screenshot: the interface pictures side by side and below each other.
QImage largeScreenshot(const std::vector<InterfaceScreenshot>& shots) {
    QImage large(4000, 3000, QImage::Format_RGB32);
    large.fill(Qt::white);
    QPainter painter(&large);
    for (size_t i = 0; i < 4 && i < shots.size(); ++i) {
        painter.drawImage(QPoint(int(i % 2) * 2000, int(i / 2) * 1500), shots[i].picture);
    }
    return large;
}

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall time in ms; `cpu` gets the processor time in ms.
double warmReading(const QImage& picture, QList<RecognizedText>* lines, double* cpu = nullptr) {
    QElapsedTimer timer;
    timer.start();
    const double before = processorSeconds();
    *lines = recognizeText(picture);
    if (cpu != nullptr) {
        *cpu = (processorSeconds() - before) * 1000;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// Pictures made to cost a reader the most, by name.
QImage hostilePicture(const QString& name) {
    const auto dots = [](int height) {
        QImage dots(1000, height, QImage::Format_RGB32);
        dots.fill(Qt::white);
        for (int y = 0; y < dots.height(); y += 4) {
            for (int x = 0; x < dots.width(); x += 4) {
                dots.setPixel(x, y, 0);
                dots.setPixel(x + 1, y, 0);
                dots.setPixel(x, y + 1, 0);
                dots.setPixel(x + 1, y + 1, 0);
            }
        }
        return dots;
    };
    if (name == QLatin1String("dots12000")) {
        return dots(12000);
    }
    if (name == QLatin1String("dots30000")) {
        return dots(30000);
    }
    if (name == QLatin1String("noise")) {
        QImage noise(4000, 3000, QImage::Format_RGB32);
        unsigned state = 7;
        for (int y = 0; y < noise.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                const int grey = int(state >> 24);
                row[x] = qRgb(grey, grey, grey);
            }
        }
        return noise;
    }
    if (name == QLatin1String("glyphs")) {
        // Rows of glyph-sized marks spaced as letters are, each a random pattern of strokes: what
        // the finder takes for lines of text and the engine cannot read.
        QImage glyphs(4000, 3000, QImage::Format_RGB32);
        glyphs.fill(Qt::white);
        unsigned state = 11;
        for (int top = 4; top + 14 < glyphs.height(); top += 20) {
            for (int left = 4; left + 8 < glyphs.width(); left += 10) {
                for (int y = 0; y < 14; y += 2) {
                    state = state * 1664525u + 1013904223u;
                    const unsigned bits = state >> 24;
                    for (int x = 0; x < 8; ++x) {
                        if (bits & (1u << x)) {
                            glyphs.setPixel(left + x, top + y, 0);
                            glyphs.setPixel(left + x, top + y + 1, 0);
                        }
                    }
                }
            }
        }
        return glyphs;
    }
    if (name == QLatin1String("black")) {
        QImage black(4000, 3000, QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    if (name == QLatin1String("stripes")) {
        QImage stripes(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < stripes.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(stripes.scanLine(y));
            for (int x = 0; x < stripes.width(); ++x) {
                row[x] = ((x + y) / 3) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            }
        }
        return stripes;
    }
    return screenshots::photo(QSize(8000, 6000), QColor(0x70, 0x80, 0x60), 5, 30, 12, 200);
}

// In a fresh process: Copy Text from Image on the hostile picture as the editor runs it, from the
// command to its result or its message. Prints the processor time of the whole process (every
// thread, getrusage) for that span, its wall time, and the outcome.
int hostileCopy(const QString& name) {
    installServices(RenderingDevice::cpu);
    CanvasDocument document;
    ScriptedDocumentPrompts prompts;
    FakeClipboard clipboard;
    TextRecognitionCommands commands(document, prompts, recognizeText, clipboard);
    document.addImage(hostilePicture(name));
    document.renderImage();
    handleEventsFor(std::chrono::milliseconds(300));
    const double before = processorSeconds();
    QElapsedTimer timer;
    timer.start();
    timedCopy(commands, &TextRecognitionCommands::copyTextFromSelectedImage);
    const double cpu = processorSeconds() - before;
    const QString outcome = !prompts.asked.isEmpty() ? prompts.asked.first().message
                            : clipboard.read().text  ? QStringLiteral("text copied")
                                                     : QStringLiteral("nothing");
    std::printf("%.2f %lld %s\n", cpu, static_cast<long long>(timer.elapsed()), qPrintable(outcome));
    return 0;
}

void readHostilePictures() {
    std::printf("\nhostile pictures, Copy Text from Image in a fresh process (processor time of the whole "
                "process from the command to the result or the message, getrusage; wall ms; outcome):\n");
    const std::pair<const char*, const char*> pictures[] = {
        {"dots12000", "1000x12000, 2x2 dots every 4 px"},
        {"dots30000", "1000x30000, 2x2 dots every 4 px"},
        {"noise", "4000x3000 white noise"},
        {"glyphs", "4000x3000 grid of glyph-like marks"},
        {"black", "4000x3000 black"},
        {"stripes", "6000x4000 diagonal stripes"},
        {"photo", "8000x6000 photo-like"},
    };
    for (const auto& [name, title] : pictures) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--hostile"), QString::fromLatin1(name)});
        process.waitForFinished(-1);
        std::printf("%-40s %s  (load %s)\n", title, process.readAllStandardOutput().trimmed().constData(),
                    qPrintable(loadAverage()));
    }
}

// What a picture arriving in the real editor costs, read from outside as a person's system sees it:
// `vistrola shot.png` in a fresh process on a private Xvfb, watched by first_picture_probe (time
// from the start until the picture shows, then the process's /proc processor time and resident
// memory 15 s after it showed). A: as built; B: the same build with text recognition unavailable
// (TESSDATA_PREFIX on an empty folder). In turn, A B A B, quiet and beside 4 busy processes.
int arrivalCost(int rounds) {
    QTemporaryDir work;
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("2560x1600x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp")});
    if (!xvfb.waitForReadyRead(10000)) {
        std::printf("arrival cost: Xvfb did not start\n");
        return 1;
    }
    const QString display = QStringLiteral(":") + QString::fromLatin1(xvfb.readLine().trimmed());
    // A 1920x1080 screenshot with a panel in a colour nothing else on screen has.
    QImage shot(1920, 1080, QImage::Format_RGB32);
    shot.fill(QColor(0xf6, 0xf6, 0xf8));
    {
        QPainter painter(&shot);
        painter.fillRect(0, 0, 1920, 56, QColor(0xe2, 0xe4, 0xe8));
        painter.fillRect(0, 56, 320, 1024, QColor(0x26, 0x2a, 0x36));
        painter.fillRect(600, 200, 900, 600, QColor(0x12, 0xab, 0x34));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        painter.setFont(font);
        for (int y = 120; y < 1060; y += 28) {
            painter.setPen(QColor(0xdd, 0xdd, 0xdd));
            painter.drawText(24, y, QStringLiteral("Sidebar entry %1").arg(y));
            painter.setPen(QColor(0x22, 0x22, 0x22));
            painter.drawText(1540, y, QStringLiteral("Build finished in %1 seconds").arg(y % 17));
        }
    }
    const QString shotPath = work.filePath(QStringLiteral("shot.png"));
    shot.save(shotPath);
    QDir().mkpath(work.filePath(QStringLiteral("no-text-data")));
    struct Figures {
        double firstMs = 0, rssMiB = 0, cpuMs = 0;
    };
    int serial = 0;
    const auto runOnce = [&](bool textAvailable) -> std::optional<Figures> {
        const QString home = work.filePath(QStringLiteral("home-%1").arg(++serial));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        for (const char* name : {"config", "data", "cache", "state", "runtime"}) {
            QDir().mkpath(home + QLatin1Char('/') + QLatin1String(name));
        }
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/state"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        if (!textAvailable) {
            environment.insert(QStringLiteral("TESSDATA_PREFIX"),
                               work.filePath(QStringLiteral("no-text-data")));
        }
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(
            QStringLiteral(VISTROLA_FIRST_PICTURE_PROBE),
            {QStringLiteral("12ab34"), QStringLiteral("+15000"), QStringLiteral(VISTROLA_BINARY), shotPath});
        probe.waitForFinished(-1);
        const QList<QByteArray> figures = probe.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3) {
            std::printf("  a run failed: %s\n", probe.readAllStandardError().constData());
            return std::nullopt;
        }
        return Figures{figures[0].toDouble(), figures[1].toDouble(), figures[2].toDouble()};
    };
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    // The middle half of the paired ratios and their extremes: a single pair varies by a third
    // either way on a quiet machine, so only many pairs tell a few per cent.
    const auto spread = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        if (values.empty()) {
            return QString();
        }
        const size_t last = values.size() - 1;
        return QString::asprintf("middle half %.3f-%.3f, all %.3f-%.3f, %zu pairs", values[last / 4],
                                 values[last - last / 4], values.front(), values.back(), values.size());
    };
    std::printf(
        "arrival cost of a 1920x1080 picture, from outside (/proc), %d rounds A B in turn; A = as built, "
        "B = text recognition unavailable:\n",
        rounds);
    for (const bool busy : {false, true}) {
        std::vector<QProcess*> spinners;
        if (busy) {
            for (int i = 0; i < 4; ++i) {
                spinners.push_back(new QProcess);
                spinners.back()->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--busy")});
            }
        }
        std::vector<double> firstA, firstB, cpuA, cpuB, rssA, rssB, firstRatios, cpuDifferences;
        for (int round = 0; round < rounds; ++round) {
            const std::optional<Figures> a = runOnce(true);
            const std::optional<Figures> b = runOnce(false);
            if (!a || !b) {
                continue;
            }
            std::printf(
                "  %s run %d: A %.0f ms, %.2f s CPU, %.1f MiB; B %.0f ms, %.2f s CPU, %.1f MiB; load %s\n",
                busy ? "busy" : "quiet", round + 1, a->firstMs, a->cpuMs / 1000, a->rssMiB, b->firstMs,
                b->cpuMs / 1000, b->rssMiB, qPrintable(loadAverage()));
            firstA.push_back(a->firstMs);
            firstB.push_back(b->firstMs);
            cpuA.push_back(a->cpuMs);
            cpuB.push_back(b->cpuMs);
            rssA.push_back(a->rssMiB);
            rssB.push_back(b->rssMiB);
            firstRatios.push_back(a->firstMs / b->firstMs);
            cpuDifferences.push_back((a->cpuMs - b->cpuMs) / 1000);
        }
        for (QProcess* spinner : spinners) {
            spinner->kill();
            spinner->waitForFinished();
            delete spinner;
        }
        std::printf(
            "%s: start to picture A %.0f ms, B %.0f ms (median of paired A/B %.3f; %s); processor time "
            "until 15 s after the picture A %.2f s, B %.2f s (median of paired A-B %+.2f s); resident 15 s "
            "after A %.1f MiB, B %.1f MiB; load %s\n",
            busy ? "beside 4 busy processes" : "quiet", median(firstA), median(firstB), median(firstRatios),
            qPrintable(spread(firstRatios)), median(cpuA) / 1000, median(cpuB) / 1000, median(cpuDifferences),
            median(rssA), median(rssB), qPrintable(loadAverage()));
    }
    xvfb.terminate();
    xvfb.waitForFinished();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 3 && qstrcmp(argv[1], firstReadingArgument) == 0) {
        return firstReading(QString::fromLocal8Bit(argv[2]), false);
    }
    if (argc == 3 && qstrcmp(argv[1], firstAfterMenuArgument) == 0) {
        return firstReading(QString::fromLocal8Bit(argv[2]), true);
    }
    if (argc == 4 && qstrcmp(argv[1], markdownCopiesArgument) == 0) {
        return copies(QString::fromLocal8Bit(argv[2]), &TextRecognitionCommands::copyAsMarkdown,
                      QByteArray(argv[3]).toULong());
    }
    if (argc == 4 && qstrcmp(argv[1], copyTextCopiesArgument) == 0) {
        return copies(QString::fromLocal8Bit(argv[2]), &TextRecognitionCommands::copyTextFromSelectedImage,
                      QByteArray(argv[3]).toULong());
    }
    if (argc == 4 && qstrcmp(argv[1], neverReadsArgument) == 0) {
        return neverReads(QString::fromLocal8Bit(argv[2]), qstrcmp(argv[3], "ahead") == 0);
    }
    if (argc == 3 && qstrcmp(argv[1], "--hostile") == 0) {
        return hostileCopy(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 2 && qstrcmp(argv[1], "--hostile") == 0) {
        readHostilePictures();
        return 0;
    }
    if (argc == 2 && qstrcmp(argv[1], "--busy") == 0) {
        std::atomic<unsigned long> spin = 0;
        for (;;) {
            spin.fetch_add(1, std::memory_order_relaxed);
        }
    }
    if (argc >= 2 && qstrcmp(argv[1], "--arrival") == 0) {
        return arrivalCost(argc > 2 ? std::atoi(argv[2]) : 15);
    }
    if (argc == 2 && qstrcmp(argv[1], "--stall") == 0) {
        installServices(RenderingDevice::cpu);
        const QImage large = largeScreenshot(interfaceScreenshots());
        for (auto command : {&TextRecognitionCommands::copyAsMarkdown,
                             &TextRecognitionCommands::copyTextFromSelectedImage}) {
            const std::pair<double, double> stall = longestStall(large, command);
            std::printf("longest stall %.0f ms of %.0f ms; load %s\n", stall.first, stall.second,
                        qPrintable(loadAverage()));
        }
        return 0;
    }
    const bool runtimeOnly = argc > 1 && qstrcmp(argv[1], "--runtime") == 0;
    const bool accuracyOnly = argc > 1 && qstrcmp(argv[1], accuracyOnlyArgument) == 0;
    if (runtimeOnly || accuracyOnly) {
        --argc;
        ++argv;
    }
    const bool unseen = argc > 1 && qstrcmp(argv[1], "--unseen") == 0;
    const bool fresh = argc > 1 && qstrcmp(argv[1], "--fresh") == 0;
    const bool apps = argc > 1 && qstrcmp(argv[1], "--apps") == 0;
    const bool unseenApps = argc > 1 && qstrcmp(argv[1], "--unseen-apps") == 0;
    const bool freshApps = argc > 1 && qstrcmp(argv[1], "--fresh-apps") == 0;
    if (unseen || fresh || apps || unseenApps || freshApps) {
        --argc;
        ++argv;
    }
    const bool haveCommand =
        !runtimeOnly && !QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty();
    if (!haveCommand && !runtimeOnly) {
        std::printf("the tesseract command is not installed (Debian package tesseract-ocr): ours only\n");
    }
    QTemporaryDir scratch;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path();
    QDir().mkpath(folder);

    std::printf("load at start: %s on %d cores\n\n", qPrintable(loadAverage()), QThread::idealThreadCount());
    std::printf("%-40s %7s %7s | %7s %7s %7s %7s %7s %7s %7s %7s | %7s %7s %7s %7s | %7s %7s %7s %7s | %7s "
                "%7s | %s\n",
                "picture", "ours%", "cmd%", "first", "menu", "warm", "cpu", "cmd1", "cpu1", "cmd", "cpu/1",
                "md", "md0", "mdI", "mdw", "ct", "ct0", "ctI", "ctw", "MiB<", "MiB>", "load");
    Errors oursTotal, commandTotal;
    std::vector<double> warmRatios, firstRatios, menuRatios, defaultRatios;
    // The picture whose warm reading is slowest beside the command on one thread.
    double slowestRatio = 0;
    const char* slowestPicture = "";
    std::vector<double> markdownRatios, markdownAtOnceRatios, copyTextRatios, copyTextAtOnceRatios;
    std::vector<double> markdownIdleRatios, copyTextIdleRatios;
    int worseThanCommand = 0;
    const std::vector<InterfaceScreenshot> shots = unseen       ? unseenScreenshots()
                                                   : fresh      ? freshScreenshots()
                                                   : apps       ? appScreenshots()
                                                   : unseenApps ? unseenAppScreenshots()
                                                   : freshApps  ? freshAppScreenshots()
                                                                : interfaceScreenshots();
    // VISTROLA_BENCH_ONLY reads only the pictures whose names hold it.
    const QString only = qEnvironmentVariable("VISTROLA_BENCH_ONLY");
    for (size_t index = 0; index < shots.size(); ++index) {
        const InterfaceScreenshot& shot = shots[index];
        if (!QString::fromUtf8(shot.name).contains(only)) {
            continue;
        }
        const QString path = QDir(folder).filePath(QStringLiteral("screenshot-%1.png").arg(index + 1));
        shot.picture.save(path);
        const QList<RecognizedText> truth = drawnText(shot);

        const FirstReading first =
            (runtimeOnly || accuracyOnly) ? FirstReading() : readFirstInFreshProcess(path, false);
        const FirstReading fromMenu =
            (runtimeOnly || accuracyOnly) ? FirstReading() : readFirstInFreshProcess(path, true);
        // Each side in turn: Markdown, Copy Text, Markdown at once, Copy Text at once.
        std::pair<double, double> markdown, copyText, markdownAtOnce, copyTextAtOnce, markdownIdle,
            copyTextIdle;
        if (!accuracyOnly) {
            markdown = copiesInFreshProcess(markdownCopiesArgument, path, arrivalPauseMilliseconds);
            copyText = copiesInFreshProcess(copyTextCopiesArgument, path, arrivalPauseMilliseconds);
            markdownAtOnce = copiesInFreshProcess(markdownCopiesArgument, path, 0);
            copyTextAtOnce = copiesInFreshProcess(copyTextCopiesArgument, path, 0);
            markdownIdle = copiesInFreshProcess(markdownCopiesArgument, path, idlePauseMilliseconds);
            copyTextIdle = copiesInFreshProcess(copyTextCopiesArgument, path, idlePauseMilliseconds);
        }
        QList<RecognizedText> ours;
        warmReading(shot.picture, &ours); // this process's engines are started by now
        // The middle of three, as each fresh-process figure is one run: the quickest would flatter it.
        std::array<double, 3> warmRuns{};
        std::array<double, 3> warmCpu{};
        for (size_t run = 0; run < warmRuns.size(); ++run) {
            warmRuns[run] = warmReading(shot.picture, &ours, &warmCpu[run]);
        }
        // VISTROLA_BENCH_MORE_WARM reads each picture that many times more, for a profiler to look at.
        for (int more = qEnvironmentVariableIntValue("VISTROLA_BENCH_MORE_WARM"); more > 0; --more) {
            warmReading(shot.picture, &ours);
        }
        std::sort(warmRuns.begin(), warmRuns.end());
        std::sort(warmCpu.begin(), warmCpu.end());
        const double warm = warmRuns[1];
        const Errors oursErrors = errorsOf(ours, truth);
        oursTotal.errors += oursErrors.errors;
        oursTotal.characters += oursErrors.characters;

        Errors commandErrors;
        double oneThread = 0, oneThreadProcessor = 0, defaultThreads = 0;
        if (haveCommand) {
            const CommandRun single = runCommand(path, true);
            oneThread = single.milliseconds;
            oneThreadProcessor = single.processorMilliseconds;
            defaultThreads =
                accuracyOnly ? 0 : runCommand(path, false, std::max(30000, int(oneThread) * 4)).milliseconds;
            commandErrors = errorsOf(commandLines(single.tsv, shot.picture.size()), truth);
            commandTotal.errors += commandErrors.errors;
            commandTotal.characters += commandErrors.characters;
            // Like with like: the processor time of every thread of a warm reading against the command's.
            const double ratio = warmCpu[1] / oneThreadProcessor;
            warmRatios.push_back(ratio);
            if (ratio > slowestRatio) {
                slowestRatio = ratio;
                slowestPicture = shot.name;
            }
            if (defaultThreads > 0) {
                defaultRatios.push_back(warm / defaultThreads);
            }
            worseThanCommand += oursErrors.errors > commandErrors.errors ? 1 : 0;
        }
        if (!runtimeOnly && !accuracyOnly) {
            firstRatios.push_back(first.milliseconds / warm);
            menuRatios.push_back(fromMenu.milliseconds / warm);
        }
        const auto addRatio = [](std::vector<double>& ratios, std::pair<double, double> firstAndLater) {
            if (firstAndLater.second > 0) {
                ratios.push_back(firstAndLater.first / firstAndLater.second);
            }
        };
        addRatio(markdownRatios, markdown);
        addRatio(markdownAtOnceRatios, markdownAtOnce);
        addRatio(copyTextRatios, copyText);
        addRatio(copyTextAtOnceRatios, copyTextAtOnce);
        addRatio(markdownIdleRatios, markdownIdle);
        addRatio(copyTextIdleRatios, copyTextIdle);
        std::printf(
            "%-40s %7.2f %7.2f | %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f %7.2f | %7.0f %7.0f %7.0f %7.0f "
            "| %7.0f %7.0f "
            "%7.0f %7.0f | %7.0f %7.0f | %s\n",
            shot.name, oursErrors.rate(), commandErrors.rate(), first.milliseconds, fromMenu.milliseconds,
            warm, warmCpu[1], oneThread, oneThreadProcessor, defaultThreads,
            oneThreadProcessor > 0 ? warmCpu[1] / oneThreadProcessor : 0.0, markdown.first,
            markdownAtOnce.first, markdownIdle.first, (markdown.second + markdownAtOnce.second) / 2,
            copyText.first, copyTextAtOnce.first, copyTextIdle.first,
            (copyText.second + copyTextAtOnce.second) / 2, first.before, first.after,
            qPrintable(loadAverage()));
        if (qEnvironmentVariableIsSet("VISTROLA_BENCH_SHOW_MISREAD")) {
            showMisreadLines(ours, truth, shot.picture.size());
        }
        if (qEnvironmentVariableIsSet("VISTROLA_BENCH_SHOW_TEXT")) {
            std::printf("---- ours\n%s\n----\n", qPrintable(recognizedPlainText(ours)));
            std::printf("---- drawn\n%s\n----\n", qPrintable(recognizedPlainText(truth)));
        }
    }
    const auto median = [](std::vector<double> values) {
        if (values.empty()) {
            return 0.0;
        }
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    if (!runtimeOnly) {
        std::printf("\ncharacter error rate, line breaks counted: ours %.2f %% (%d of %lld), the command "
                    "%.2f %% (%d of %lld); ours worse on %d of %zu pictures\n",
                    oursTotal.rate(), oursTotal.errors, static_cast<long long>(oursTotal.characters),
                    commandTotal.rate(), commandTotal.errors, static_cast<long long>(commandTotal.characters),
                    worseThanCommand, shots.size());
        std::printf(
            "median ratios: warm / command with one thread (processor time) %.2f, warm / command with its "
            "default "
            "%.2f, first / warm %.2f, first with one engine made ready (menu or idle window) / warm %.2f\n",
            median(warmRatios), median(defaultRatios), median(firstRatios), median(menuRatios));
        std::printf("largest warm / command with one thread (processor time): %.2f (%s)\n", slowestRatio,
                    slowestPicture);
    }
    const auto worst = [](const std::vector<double>& values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    };
    std::printf("\nmedian first / later (by key, no menu opened): Copy as Markdown %.2f (at once %.2f), Copy "
                "Text %.2f (at once %.2f); worst: %.2f, %.2f (%.2f, %.2f)\n",
                median(markdownRatios), median(markdownAtOnceRatios), median(copyTextRatios),
                median(copyTextAtOnceRatios), worst(markdownRatios), worst(copyTextRatios),
                worst(markdownAtOnceRatios), worst(copyTextAtOnceRatios));
    std::printf("median first / later after the window sat idle %lu ms with the picture (one engine made "
                "ready): Copy as Markdown %.2f, Copy Text %.2f; worst: %.2f, %.2f\n",
                idlePauseMilliseconds, median(markdownIdleRatios), median(copyTextIdleRatios),
                worst(markdownIdleRatios), worst(copyTextIdleRatios));
    std::printf(
        "times in ms: first = a fresh process's first reading; menu = the same when a menu opened (or the "
        "window sat "
        "idle with the picture) %lu ms before, and the one engine it makes ready is ready; cpu = the "
        "processor time of a warm reading; cmd1 = "
        "OMP_THREAD_LIMIT=1 and cpu1 its processor time; cpu/1 = cpu / cpu1; md, md0, mdI and mdw = the "
        "editor's Copy as "
        "Markdown (canvas render and reading) on a canvas holding the picture, the first of a fresh process "
        "%lu ms after the picture arrived, the same at once, the same after an idle window made one engine "
        "ready (mdI), and a later one; ct, ct0, ctI and ctw the same for "
        "Copy Text; MiB< and MiB> = resident size before that first reading and after it settled; a "
        "negative time is a run stopped after four times the one-thread time\n",
        menuChoiceMilliseconds, arrivalPauseMilliseconds);
    if (!unseen && !fresh && !apps && !unseenApps && !freshApps) {
        readHostilePictures();
    }
    if (accuracyOnly) {
        std::printf("load at end: %s\n", qPrintable(loadAverage()));
        return 0;
    }

    installServices(RenderingDevice::cpu);
    const QImage large = largeScreenshot(shots);
    const std::pair<double, double> markdownStall =
        longestStall(large, &TextRecognitionCommands::copyAsMarkdown);
    const std::pair<double, double> copyTextStall =
        longestStall(large, &TextRecognitionCommands::copyTextFromSelectedImage);
    std::printf("\nlongest GUI-thread stall with a 4000x3000 picture: Copy as Markdown %.0f ms (of %.0f ms), "
                "Copy Text %.0f ms (of %.0f ms); load %s\n",
                markdownStall.first, markdownStall.second, copyTextStall.first, copyTextStall.second,
                qPrintable(loadAverage()));
    // Each side in turn, twice: engines started as the picture arrives, and never started.
    const QString firstPicture = QDir(folder).filePath(QStringLiteral("screenshot-1.png"));
    for (int round = 0; round < 2; ++round) {
        for (const bool ahead : {true, false}) {
            const std::pair<double, double> never = neverReadsInFreshProcess(firstPicture, ahead);
            std::printf("an editor that never reads text, engines %s: %.1f MiB before a picture arrived, "
                        "%.1f MiB %d s after; load %s\n",
                        ahead ? "started as it arrived" : "never started", never.first, never.second,
                        settledSeconds, qPrintable(loadAverage()));
        }
    }
    std::printf("load at end: %s\n", qPrintable(loadAverage()));
    return 0;
}
