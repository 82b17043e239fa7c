// How well and how fast the program reads interface text. Accuracy: twenty interface screenshots
// drawn here from known text (menus, dialogs, code, a terminal, settings; light and dark; 11 to
// 16 pixel text; scales 1 and 2), read with `recognizeText` and with the `tesseract` command
// (Debian's tesseract-ocr), give a character error rate (edit distance over the known text, white
// space folded), the same rate with line breaks kept (a line read out of order or split counts),
// and a line error rate (edit distance over whole lines), with the time each reader took over the
// twenty. Speed: one 1920×1080 screenshot read in this process against the command, in turn.
#include "Analysis/Text/RecognizedText.h"
#include "Analysis/Text/TextRecognizer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Scene {
    const char* name;
    QColor background, text;
    const char* family;
    int pixels;
    QStringList lines;
};

const QStringList menuLines{"New Window",    "Open File...",  "Open Recent", "Save As...",
                            "Export as PDF", "Print Preview", "Close Tab",   "Quit"};
const QStringList dialogLines{"Do you want to keep these changes?",
                              "Your document was edited on another computer.",
                              "Keep both versions or replace the older one.",
                              "Cancel",
                              "Replace",
                              "Keep Both"};
const QStringList codeLines{
    "for (int i = 0; i < count; ++i) {", "    total += values[i] * 2;",       "}", "return total / count;",
    "const auto name = user.email();",   "if (name.empty()) throw Error(42);"};
const QStringList terminalLines{"$ git status",
                                "On branch main",
                                "Changes not staged for commit:",
                                "  modified:   src/main.cpp",
                                "$ ping 192.168.1.20",
                                "64 bytes from 192.168.1.20: icmp_seq=1 ttl=64 time=0.41 ms"};
const QStringList settingsLines{"General",
                                "Appearance: Automatic",
                                "Default folder: Pictures",
                                "Account: jane.doe@example.org",
                                "Check for updates every week",
                                "Language and Region"};

const std::vector<Scene>& scenes() {
    static const std::vector<Scene> all = {
        {"menu light", QColor(246, 246, 248), QColor(29, 29, 31), "DejaVu Sans", 13, menuLines},
        {"menu dark", QColor(40, 40, 44), QColor(236, 236, 240), "DejaVu Sans", 13, menuLines},
        {"dialog light", QColor(255, 255, 255), QColor(20, 20, 20), "Inter", 14, dialogLines},
        {"dialog dark", QColor(30, 30, 32), QColor(230, 230, 230), "Inter", 14, dialogLines},
        {"code light", QColor(250, 250, 250), QColor(40, 44, 52), "DejaVu Sans Mono", 12, codeLines},
        {"code dark", QColor(40, 44, 52), QColor(171, 178, 191), "DejaVu Sans Mono", 12, codeLines},
        {"terminal dark", QColor(12, 12, 12), QColor(204, 204, 204), "DejaVu Sans Mono", 11, terminalLines},
        {"terminal light", QColor(255, 255, 255), QColor(0, 0, 0), "DejaVu Sans Mono", 11, terminalLines},
        {"settings light", QColor(242, 242, 247), QColor(0, 0, 0), "DejaVu Sans", 16, settingsLines},
        {"settings dark", QColor(28, 28, 30), QColor(255, 255, 255), "DejaVu Sans", 15, settingsLines},
    };
    return all;
}

QImage draw(const Scene& scene, int scale) {
    QFont font(QString::fromLatin1(scene.family));
    font.setPixelSize(scene.pixels);
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& line : scene.lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    const int lineHeight = int(scene.pixels * 1.7);
    QImage image(QSize(width + 48, lineHeight * int(scene.lines.size()) + 32) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(scene.background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(scene.text);
    for (int i = 0; i < scene.lines.size(); ++i) {
        painter.drawText(24, 16 + lineHeight * i + metrics.ascent(), scene.lines.at(i));
    }
    return image;
}

QString folded(const QString& text) {
    return text.simplified();
}

// Each line's white space folded, empty lines dropped, the line breaks kept.
QStringList foldedLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.simplified().isEmpty()) {
            lines.append(line.simplified());
        }
    }
    return lines;
}

// Edit distance over two sequences of characters or of lines.
template <typename Sequence> int editDistance(const Sequence& a, const Sequence& b) {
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

// A 1920×1080 screenshot: a dark sidebar, a light document, a code panel.
QImage fullScreenshot() {
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(QColor(246, 246, 248));
    QPainter painter(&image);
    painter.fillRect(0, 0, 320, 1080, QColor(38, 42, 54));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(200, 204, 214));
    for (int item = 0; item < 28; ++item) {
        painter.drawText(32, 40 + item * 36, QStringLiteral("Sidebar item %1").arg(item));
    }
    painter.setPen(QColor(40, 44, 52));
    for (int line = 0; line < 44; ++line) {
        painter.drawText(
            380, 40 + line * 23,
            QStringLiteral("Line %1 of a document that somebody wanted to share with a colleague").arg(line));
    }
    painter.fillRect(1300, 60, 580, 960, QColor(40, 44, 52));
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(13);
    painter.setFont(mono);
    painter.setPen(QColor(171, 178, 191));
    for (int line = 0; line < 40; ++line) {
        painter.drawText(1320, 90 + line * 23,
                         QStringLiteral("let value%1 = compute(%1, \"text\");").arg(line));
    }
    return image;
}

QString screenshotPath() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("screenshot.png"));
        fullScreenshot().save(file);
        return file;
    }();
    return path;
}

void ReadScreenshotInProcess(benchmark::State& state) {
    const QImage picture = fullScreenshot();
    recognizeText(picture); // the engines are loaded once per process, as in the program
    for (auto _ : state) {
        benchmark::DoNotOptimize(recognizeText(picture));
    }
}

void ReadScreenshotWithTesseractCommand(benchmark::State& state) {
    if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty()) {
        state.SkipWithError("the tesseract command is not installed (Debian package tesseract-ocr)");
        return;
    }
    const QString path = screenshotPath();
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("tesseract"), {path, QStringLiteral("stdout")});
        process.waitForFinished(-1);
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
}

// Both readers in turn, so that the machine's load touches both alike.
BENCHMARK(ReadScreenshotInProcess)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ReadScreenshotWithTesseractCommand)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ReadScreenshotInProcess)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ReadScreenshotWithTesseractCommand)->Unit(benchmark::kMillisecond)->Iterations(5);

struct Tally {
    long errors = 0;
    long lineKeptErrors = 0;
    long characters = 0;
    long lineErrors = 0;
    long lines = 0;
    double seconds = 0;

    void add(const QStringList& expected, const QString& read) {
        const QStringList want = foldedLines(expected.join(QLatin1Char('\n')));
        const QStringList got = foldedLines(read);
        const QString flat = folded(expected.join(QLatin1Char('\n')));
        errors += editDistance(flat, folded(read));
        lineKeptErrors += editDistance(want.join(QLatin1Char('\n')), got.join(QLatin1Char('\n')));
        characters += flat.size();
        lineErrors += editDistance(want, got);
        lines += want.size();
    }
    void print(const char* reader, std::size_t pictures) const {
        std::printf("%s over %zu screenshots: character error rate %.2f %% (%ld of %ld), with line breaks "
                    "%.2f %% (%ld), line error rate %.2f %% (%ld of %ld lines), %.0f ms in all\n",
                    reader, pictures, 100.0 * double(errors) / double(characters), errors, characters,
                    100.0 * double(lineKeptErrors) / double(characters), lineKeptErrors,
                    100.0 * double(lineErrors) / double(lines), lineErrors, lines, seconds * 1000);
    }
};

// The `tesseract` command's reading of a picture, or nothing when it cannot run.
std::optional<QString> readWithCommand(const QImage& picture, QTemporaryDir& folder, double& seconds) {
    const QString path = folder.filePath(QStringLiteral("scene.png"));
    picture.save(path);
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(QStringLiteral("tesseract"), {path, QStringLiteral("stdout")});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        return std::nullopt;
    }
    seconds += double(clock.nsecsElapsed()) / 1e9;
    return QString::fromUtf8(process.readAllStandardOutput());
}

void reportAccuracy() {
    Tally inProcess;
    Tally command;
    bool commandRan = !QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty();
    QTemporaryDir folder;
    recognizeText(draw(scenes().front(), 1)); // the engines are loaded once per process, as in the program
    for (const Scene& scene : scenes()) {
        for (int scale : {1, 2}) {
            const QImage picture = draw(scene, scale);
            QElapsedTimer clock;
            clock.start();
            const QString read = recognizedPlainText(recognizeText(picture));
            inProcess.seconds += double(clock.nsecsElapsed()) / 1e9;
            const Tally before = inProcess;
            inProcess.add(scene.lines, read);
            std::printf("%-16s scale %d: %3ld errors in %3ld characters, %ld of %lld lines wrong\n",
                        scene.name, scale, inProcess.errors - before.errors,
                        inProcess.characters - before.characters, inProcess.lineErrors - before.lineErrors,
                        static_cast<long long>(scene.lines.size()));
            if (inProcess.lineErrors > before.lineErrors) {
                std::printf("    read: %s\n", qPrintable(foldedLines(read).join(QStringLiteral(" | "))));
            }
            if (commandRan) {
                const std::optional<QString> commandRead = readWithCommand(picture, folder, command.seconds);
                commandRan = commandRead.has_value();
                if (commandRead) {
                    command.add(scene.lines, *commandRead);
                }
            }
        }
    }
    inProcess.print("in process", scenes().size() * 2);
    if (commandRan) {
        command.print("tesseract command", scenes().size() * 2);
    } else {
        std::printf("the tesseract command did not run (Debian package tesseract-ocr)\n");
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    reportAccuracy();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
