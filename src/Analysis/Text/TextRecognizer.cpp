#include "Analysis/Text/TextRecognizer.h"

#include "Analysis/Image/Resampling.h"
#include "Analysis/Text/GlyphGaps.h"
#include "Analysis/Text/PictureStrips.h"
#include "Analysis/Text/TextEngineLibrary.h"
#include "Analysis/Text/TextEnginePool.h"
#include "Analysis/Text/TextReadingBudget.h"
#include "Analysis/Text/TextRecognizerLineFinder.h"

#include <QRect>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <omp.h>
#include <optional>
#include <ranges>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>
#include <vector>

namespace {

// Pictures whose text is at its natural size (a screenshot at scale 1) are read at twice the size:
// the engine finds and reads 11 to 16 pixel interface text far more reliably so.
int enlargementFor(const QImage& picture) {
    return picture.devicePixelRatio() < 1.5 ? 2 : 1;
}

QImage greyOf(const QImage& picture) {
    QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    grey.setDevicePixelRatio(1);
    return grey;
}

// The engine runs its networks on OpenMP threads that spin while they wait. Lines are already read
// in parallel, one engine per core, so those threads would only fight over the cores (a two-line
// picture took over a minute on a busy machine): every thread that calls the engine runs its
// parallel regions on itself alone. The setting belongs to the calling thread.
void keepEngineOnThisThread() {
    omp_set_max_active_levels(0);
}

struct LineReading {
    QString text;
    QList<QRectF> characterBoxes;     // in pixels of the picture; empty for spaces
    QList<float> characterConfidence; // the engine's, of each character's symbol
    // The engine's confidence in the words kept, added up, and their number.
    double confidenceTotal = 0;
    int wordCount = 0;
};

QRectF boxOf(const LineReading& line) {
    QRectF box;
    for (const QRectF& character : line.characterBoxes) {
        box = character.isEmpty() ? box : box.united(character);
    }
    return box;
}

qsizetype letterCount(const LineReading& line) {
    return std::count_if(line.text.begin(), line.text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A capital I in a sans-serif face is a plain upright stroke, which the engine takes for a vertical
// bar; a bar reaches below the baseline and an I stands on it. A bar standing alone as a word is
// read as I when it ends where the line's other letters do.
void readStandingBarsAsI(LineReading& reading) {
    std::vector<double> bottoms;
    for (qsizetype i = 0; i < reading.text.size(); ++i) {
        if (reading.text.at(i).isLetterOrNumber() && !reading.characterBoxes.at(i).isEmpty()) {
            bottoms.push_back(reading.characterBoxes.at(i).bottom());
        }
    }
    if (bottoms.size() < 2) {
        return;
    }
    std::nth_element(bottoms.begin(), bottoms.begin() + std::ptrdiff_t(bottoms.size() / 2), bottoms.end());
    const double baseline = bottoms[bottoms.size() / 2];
    const QString& text = reading.text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool standsAlone = (i == 0 || text.at(i - 1) == QLatin1Char(' ')) &&
                                 (i + 1 == text.size() || text.at(i + 1) == QLatin1Char(' '));
        const QRectF& box = reading.characterBoxes.at(i);
        if (text.at(i) == QLatin1Char('|') && standsAlone && !box.isEmpty() &&
            box.bottom() <= baseline + std::max(1.0, box.height() / 10)) {
            reading.text[i] = QLatin1Char('I');
        }
    }
}

// A chevron beside a row (a list row's disclosure mark, a "next" arrow) reads as a lone > or < at the
// row's end or start: a mark, no text. A line of nothing else reads as nothing.
void withoutChevrons(LineReading& reading) {
    const auto isChevron = [](QStringView word) {
        return word == u">" || word == u"<" || word == u"\u203A" || word == u"\u2039";
    };
    QString& text = reading.text;
    const qsizetype lastSpace = text.lastIndexOf(QLatin1Char(' '));
    if (isChevron(QStringView(text).mid(lastSpace + 1))) {
        const qsizetype from = std::max<qsizetype>(0, lastSpace);
        text.truncate(from);
        reading.characterBoxes.resize(from);
    }
    const qsizetype firstSpace = text.indexOf(QLatin1Char(' '));
    if (firstSpace > 0 && isChevron(QStringView(text).left(firstSpace))) {
        text.remove(0, firstSpace + 1);
        reading.characterBoxes.remove(0, firstSpace + 1);
    }
}

// A line under this many pixels tall with neither letter nor digit is a stray mark (the rounded
// corner of a panel or of a button's outline, a bullet) rather than text.
constexpr int shortestMarkLine = 12;

bool isStrayMark(const QString& text, const QRect& region) {
    return region.height() < shortestMarkLine &&
           std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

QString takeText(char* utf8) {
    const QString text = QString::fromUtf8(utf8);
    TextEngineLibrary::loaded().deleteText(utf8);
    return text;
}

// Words the engine is less sure of than this are noise (the edge of a panel, an icon) rather than
// text.
constexpr float leastWordConfidence = 10;

// The engine is unsure of long strings it knows no words for (access tokens, keys, hashes), yet on a
// line of its own such a string is text, and left out it would be neither copied nor redacted; the
// marks that read as noise give a letter or two.
constexpr qsizetype leastLettersOfAnUnsureWord = 6;

bool isLongWord(const QString& word) {
    return std::count_if(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); }) >=
           leastLettersOfAnUnsureWord;
}

// Asked by the engine as it reads a line, so that a cancelled reading does not finish a long one.
bool engineShouldStop(void* isCancelled, int) {
    return (*static_cast<const CancelCheck*>(isCancelled))();
}

// Reads the words the engine finds in `crop` (the picture's pixels at `area`, enlarged by
// `enlargement`): as one line in the single-line `mode`, else as the lines the engine's own layout
// makes of them. Words the engine is less sure of than `leastConfidence` are left out.
std::vector<LineReading> readWords(tesseract::TessBaseAPI& engine, const QImage& crop, const QRect& area,
                                   double enlargement, tesseract::PageSegMode mode, float leastConfidence,
                                   const CancelCheck* isCancelled) {
    const TextEngineLibrary& library = TextEngineLibrary::loaded();
    library.setPageSegMode(&engine, mode);
    library.setImage(&engine, crop.constBits(), crop.width(), crop.height(), 1, int(crop.bytesPerLine()));
    library.setSourceResolution(&engine, 300);
    std::vector<LineReading> readings;
    const std::unique_ptr<ETEXT_DESC, decltype(library.deleteMonitor)> monitor(
        isCancelled ? library.createMonitor() : nullptr, library.deleteMonitor);
    if (monitor) {
        library.setCancelFunction(monitor.get(), engineShouldStop);
        library.setCancelArgument(monitor.get(), const_cast<CancelCheck*>(isCancelled));
    }
    if (library.recognize(&engine, monitor.get()) != 0) {
        return readings;
    }
    const std::unique_ptr<TessResultIterator, decltype(library.deleteResultIterator)> it(
        library.resultIterator(&engine), library.deleteResultIterator);
    if (!it) {
        return readings;
    }
    TessPageIterator* position = library.pageIteratorOf(it.get());
    const auto inPicture = [&](int left, int top, int right, int bottom) {
        return QRectF(area.x() + double(left) / enlargement, area.y() + double(top) / enlargement,
                      double(right - left) / enlargement, double(bottom - top) / enlargement);
    };
    QRect lineBox;
    do {
        // An empty word has no confidence either.
        const float confidence = library.confidence(it.get(), tesseract::RIL_WORD);
        if (confidence < leastConfidence &&
            (mode != tesseract::PSM_SINGLE_LINE ||
             !isLongWord(takeText(library.text(it.get(), tesseract::RIL_WORD))))) {
            continue;
        }
        QRect wordLine;
        if (mode != tesseract::PSM_SINGLE_LINE) {
            int left = 0, top = 0, right = 0, bottom = 0;
            library.boundingBox(position, tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
            wordLine = QRect(QPoint(left, top), QPoint(right, bottom));
        }
        if (readings.empty() || wordLine != lineBox) {
            readings.emplace_back();
            lineBox = wordLine;
        }
        LineReading& reading = readings.back();
        reading.confidenceTotal += confidence;
        ++reading.wordCount;
        if (!reading.text.isEmpty()) {
            reading.text.append(QLatin1Char(' '));
            reading.characterBoxes.append(QRectF());
            reading.characterConfidence.append(confidence);
        }
        do {
            const QString symbol = takeText(library.text(it.get(), tesseract::RIL_SYMBOL));
            int left = 0, top = 0, right = 0, bottom = 0;
            QRectF box;
            if (library.boundingBox(position, tesseract::RIL_SYMBOL, &left, &top, &right, &bottom)) {
                box = inPicture(left, top, right, bottom);
            }
            const float symbolConfidence = library.confidence(it.get(), tesseract::RIL_SYMBOL);
            reading.text.append(symbol);
            for (qsizetype i = 0; i < symbol.size(); ++i) {
                reading.characterBoxes.append(box);
                reading.characterConfidence.append(symbolConfidence);
            }
        } while (!library.isAtFinalElement(position, tesseract::RIL_WORD, tesseract::RIL_SYMBOL) &&
                 library.nextResult(it.get(), tesseract::RIL_SYMBOL));
    } while (library.nextResult(it.get(), tesseract::RIL_WORD));
    for (LineReading& reading : readings) {
        readStandingBarsAsI(reading);
    }
    return readings;
}

// Reads one line from its own copy of the line's pixels with a margin: turned dark on light when the
// line sits on a dark panel (most of a line's pixels are its background), enlarged when its text is
// small, and thresholded by the engine for the line's own contrast.
LineReading readLine(tesseract::TessBaseAPI& engine, const QImage& grey, const QRect& region,
                     double enlargement, const CancelCheck* isCancelled = nullptr) {
    keepEngineOnThisThread();
    const int margin = std::max(3, region.height() / 4);
    const QRect area = region.adjusted(-margin, -margin, margin, margin).intersected(grey.rect());
    QImage crop = grey.copy(area);
    qint64 sum = 0;
    for (int y = 0; y < crop.height(); ++y) {
        const uchar* line = crop.constScanLine(y);
        for (int x = 0; x < crop.width(); ++x) {
            sum += line[x];
        }
    }
    if (sum < qint64(128) * crop.width() * crop.height()) {
        crop.invertPixels();
    }
    const QImage darkOnLight = crop;
    if (enlargement == 2) {
        crop = greyDoubled(crop);
    } else if (enlargement != 1) {
        crop = resampledGrey(crop, crop.size() * enlargement,
                             enlargement > 1 ? ResamplingFilter::linear : ResamplingFilter::box);
    }
    std::vector<LineReading> words = readWords(engine, crop, area, enlargement, tesseract::PSM_SINGLE_LINE,
                                               leastWordConfidence, isCancelled);
    if (words.empty() || isStrayMark(words.front().text, region)) {
        return {};
    }
    LineReading& line = words.front();
    ReadGlyphs glyphs{std::move(line.text), std::move(line.characterBoxes),
                      std::move(line.characterConfidence)};
    mendGlyphGaps(glyphs, darkOnLight, area.topLeft());
    line.text = std::move(glyphs.text);
    line.characterBoxes = std::move(glyphs.boxes);
    line.characterConfidence.clear();
    withoutChevrons(line);
    return std::move(line);
}

// Words on a photo or a wallpaper are fewer and the grain around them makes up marks the engine is
// unsure of: only words it is fairly sure of count there.
constexpr float leastPictureWordConfidence = 50;

// The engine thresholds piece by piece of a picture while this lives: one threshold for a whole
// photo takes its light patches with the light text on it.
class PieceByPieceThreshold {
public:
    explicit PieceByPieceThreshold(tesseract::TessBaseAPI& engine) : m_engine(engine) {
        TextEngineLibrary::loaded().setVariable(&m_engine, "thresholding_method", "1");
    }
    ~PieceByPieceThreshold() {
        TextEngineLibrary::loaded().setVariable(&m_engine, "thresholding_method", "0");
    }
    PieceByPieceThreshold(const PieceByPieceThreshold&) = delete;
    PieceByPieceThreshold& operator=(const PieceByPieceThreshold&) = delete;

private:
    tesseract::TessBaseAPI& m_engine;
};

// A letter or digit on its own is more likely the grain of a picture than a word on it.
bool hasWords(const LineReading& line) {
    return letterCount(line) >= 2;
}

// The lines of text on a picture (a photo, a wallpaper) as the engine's own page layout analysis
// finds and reads them. It loses letters at their ends to the grain around them: each line is read
// again on its own (`readPictureLineAgain`), a task of its own, so that a picture of many lines
// does not hold one engine for all of them.
std::vector<LineReading> readPictureLayout(tesseract::TessBaseAPI& engine, const PictureArea& picture,
                                           int enlargement, const CancelCheck* isCancelled) {
    keepEngineOnThisThread();
    QImage crop = picture.grey;
    if (enlargement > 1) {
        crop = enlargement == 2 ? greyDoubled(crop) : resampledGrey(crop, crop.size() * enlargement);
    }
    const PieceByPieceThreshold threshold(engine);
    std::vector<LineReading> lines =
        readWords(engine, crop, picture.area, enlargement, tesseract::PSM_SPARSE_TEXT,
                  leastPictureWordConfidence, isCancelled);
    lines.erase(std::remove_if(lines.begin(), lines.end(), std::not_fn(hasWords)), lines.end());
    return lines;
}

// Reads a line the layout analysis found on `picture` again on its own, as lines on panels are,
// with a glyph's room either side for the letters the layout left out; the better reading stays.
void readPictureLineAgain(tesseract::TessBaseAPI& engine, const PictureArea& picture, LineReading& line,
                          int enlargement, const CancelCheck* isCancelled) {
    const QRectF box = boxOf(line);
    const int reach = int(box.height());
    const QRect region = box.toAlignedRect()
                             .adjusted(-reach, 0, reach, 0)
                             .translated(-picture.area.topLeft())
                             .intersected(picture.grey.rect());
    const PieceByPieceThreshold threshold(engine);
    LineReading again = readLine(engine, picture.grey, region, enlargement, isCancelled);
    if (hasWords(again)) {
        for (QRectF& character : again.characterBoxes) {
            character.translate(picture.area.topLeft());
        }
        line = std::move(again);
    }
}

// Each of `count` greys of `to` becomes the smaller (`Lowest`) or the larger of it and the grey at
// the same place of `from`. In blocks of a fixed size, which the compiler turns into vector
// instructions: pixel by pixel, spreading greys took a good part of a reading of a 2x desktop.
template <bool Lowest> void takeExtremes(uchar* to, const uchar* from, int count) {
    constexpr int block = 16;
    const auto extreme = [](uchar a, uchar b) { return Lowest ? std::min(a, b) : std::max(a, b); };
    int i = 0;
    for (; i + block <= count; i += block) {
        std::array<uchar, block> here, there;
        std::memcpy(here.data(), to + i, block);
        std::memcpy(there.data(), from + i, block);
        for (int k = 0; k < block; ++k) {
            here[size_t(k)] = extreme(here[size_t(k)], there[size_t(k)]);
        }
        std::memcpy(to + i, here.data(), block);
    }
    for (; i < count; ++i) {
        to[i] = extreme(to[i], from[i]);
    }
}

// `to` (as large as `from`, or `from` itself) becomes the smallest (`Lowest`) or largest grey of
// `from` within `radius` of each pixel, across and then down, with `across` (as large too) for the
// pass across.
template <bool Lowest> void spreadExtreme(const QImage& from, QImage& across, QImage& to, int radius) {
    const int width = from.width(), height = from.height();
    for (int y = 0; y < height; ++y) {
        const uchar* in = from.constScanLine(y);
        uchar* out = across.scanLine(y);
        std::copy_n(in, width, out);
        for (int step = 1; step < std::min(radius + 1, width); ++step) {
            takeExtremes<Lowest>(out, in + step, width - step);
            takeExtremes<Lowest>(out + step, in, width - step);
        }
    }
    for (int y = 0; y < height; ++y) {
        uchar* out = to.scanLine(y);
        std::copy_n(across.constScanLine(y), width, out);
        for (int other = std::max(0, y - radius); other <= std::min(height - 1, y + radius); ++other) {
            if (other != y) {
                takeExtremes<Lowest>(out, across.constScanLine(other), width);
            }
        }
    }
}

// Light text on a picture stands out of it by at least this much grey.
constexpr int leastStrokeContrast = 48;

// Light strokes of text on a picture (labels and captions on a photo, a wallpaper), drawn dark on
// white with the picture's shading taken away: each pixel's height above the picture around it once
// everything as thin as a stroke (up to twice `radius`) is shaved off. The grain that is left is
// faint beside the strokes, so the engine's layout analysis finds the words instead of the grain.
// A null picture when nothing stands out as far as light text does: there is nothing to read.
QImage lightStrokes(const QImage& grey, int radius) {
    // Two pictures the size of `grey` serve every pass: a strip of a 2x desktop is over a megabyte,
    // and each new one costs as much to have its pages handed over as to fill.
    QImage strokes(grey.size(), QImage::Format_Grayscale8);
    QImage shaved(grey.size(), QImage::Format_Grayscale8);
    spreadExtreme<true>(grey, strokes, shaved, radius);
    spreadExtreme<false>(shaved, strokes, shaved, radius);
    std::array<qint64, 256> counts{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* from = grey.constScanLine(y);
        const uchar* under = shaved.constScanLine(y);
        uchar* to = strokes.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            to[x] = uchar(std::max(0, int(from[x]) - int(under[x])));
            ++counts[to[x]];
        }
    }
    // The strongest strokes, all but the brightest few pixels, are drawn black, and what stands out
    // by less than a quarter of them (grain, soft shading) white: the engine spends long on specks.
    const qint64 brightest = qint64(grey.width()) * grey.height() / 500;
    int strongest = 255;
    for (qint64 above = 0; strongest > leastStrokeContrast && above + counts[size_t(strongest)] <= brightest;
         --strongest) {
        above += counts[size_t(strongest)];
    }
    if (strongest <= leastStrokeContrast) {
        return {};
    }
    std::array<uchar, 256> drawn{};
    for (int height = 0; height < 256; ++height) {
        drawn[size_t(height)] =
            height * 4 < strongest ? 255 : uchar(255 - std::min(255, height * 255 / strongest));
    }
    for (int y = 0; y < strokes.height(); ++y) {
        uchar* row = strokes.scanLine(y);
        for (int x = 0; x < strokes.width(); ++x) {
            row[x] = drawn[row[x]];
        }
    }
    return strokes;
}

// The lines of `extra` that no line of `lines` covers, and those that read more letters and digits
// than the lines they cover, which they replace.
void takeBetterReadings(std::vector<LineReading>& lines, std::vector<LineReading> extra) {
    for (LineReading& candidate : extra) {
        const QRectF box = boxOf(candidate);
        qsizetype covered = 0;
        for (const LineReading& line : lines) {
            covered += boxOf(line).intersects(box) ? letterCount(line) : 0;
        }
        if (covered > 0 && covered >= letterCount(candidate)) {
            continue;
        }
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const LineReading& line) { return boxOf(line).intersects(box); }),
                    lines.end());
        lines.push_back(std::move(candidate));
    }
}

// The engine misreads letters of lines much taller than this (the i of 46 pixel text as t).
constexpr int tallestReadLine = 48;

// How much a line `height` pixels tall is scaled for the engine: headlines need no enlarging, and
// large text is read at most `tallestReadLine` tall.
double lineScale(int height, int enlargement) {
    return std::min(height > 48 ? 1.0 : double(enlargement), double(tallestReadLine) / std::max(1, height));
}

// Lines of text on a picture are at most about this tall: strips share as many rows.
constexpr int stripOverlap = 160;
// About a second of the engine's layout analysis: a 2x desktop is read in four strips. Thinner
// strips read some large text on wallpapers worse (the engine's layout sees less around it).
constexpr std::int64_t stripPixels = 1'400'000;

qint64 pictureEngineWork(const TextRegions& regions, int enlargement) {
    qint64 pixels = 0;
    for (const PictureArea& picture : regions.pictures) {
        pixels += qint64(picture.area.width()) * picture.area.height() * enlargement * enlargement;
    }
    return pixels;
}

QRectF unitRect(const QRectF& pixels, const QSizeF& size) {
    return QRectF(pixels.x() / size.width(), pixels.y() / size.height(), pixels.width() / size.width(),
                  pixels.height() / size.height());
}

// A first reading on a new engine, of a short made-up line, so that what the engine sets up on its
// first line is ready before a person's picture comes. Short: it is paid for pictures nobody reads.
void readFirstLine(tesseract::TessBaseAPI& engine, const CancelCheck& isStopped) {
    constexpr int length = 300;
    QImage line(length + 16, 24, QImage::Format_Grayscale8);
    line.fill(0xFF);
    for (int x = 8; x < length; x += 9) {
        for (int y = 6; y < 18; ++y) {
            std::fill_n(line.scanLine(y) + x, 2, uchar(0x20));
        }
    }
    readLine(engine, line, QRect(8, 6, length, 12), 2, &isStopped);
}

// Words the engine is this sure of, on average, make a line that holds text rather than marks.
constexpr double leastTextConfidence = 50;

bool holdsText(const std::vector<LineReading>& readings) {
    return std::any_of(readings.begin(), readings.end(), [](const LineReading& reading) {
        const auto letters = std::count_if(reading.text.begin(), reading.text.end(),
                                           [](QChar c) { return c.isLetterOrNumber(); });
        return letters >= 2 && reading.wordCount > 0 &&
               reading.confidenceTotal / reading.wordCount >= leastTextConfidence;
    });
}

// The lines' indices in an order that spreads over the picture from the start (the middle line,
// then the quarters, and so on), so that the first lines read tell what the whole holds.
std::vector<size_t> spreadOrder(size_t count) {
    std::vector<size_t> order;
    order.reserve(count);
    std::vector<bool> taken(count, false);
    size_t step = 1;
    while (step < count) {
        step *= 2;
    }
    for (; step > 0; step /= 2) {
        for (size_t i = 0; i < count; i += step) {
            if (!taken[i]) {
                taken[i] = true;
                order.push_back(i);
            }
        }
    }
    return order;
}

// A sharp edge between two pixels side by side or one above the other: as far apart in grey as
// text stands from its panel.
constexpr int sharpEdge = 96;

// The share of pixels, looked at on every other row, that meet a sharp edge to their right or
// below. Text, even a page of it, leaves most rows and the room between its letters flat (a 4000x
// 3000 page of 12 px text: about 0.05); a picture of fine dots, noise or hatching is edges nearly
// everywhere, and its thousands of marks would keep the line finder alone busy for seconds.
double sharpEdgeShare(const QImage& grey) {
    qint64 edges = 0, looked = 0;
    for (int y = 0; y + 1 < grey.height(); y += 2) {
        const uchar* row = grey.constScanLine(y);
        const uchar* below = grey.constScanLine(y + 1);
        for (int x = 0; x + 1 < grey.width(); ++x) {
            edges += (std::abs(row[x] - row[x + 1]) >= sharpEdge || std::abs(row[x] - below[x]) >= sharpEdge)
                         ? 1
                         : 0;
        }
        looked += std::max(0, grey.width() - 1);
    }
    return looked == 0 ? 0 : double(edges) / double(looked);
}

// Pictures larger than a 2x desktop whose share of sharp edges passes this are too fine-grained to
// hold readable text (a page of dense two-column text at 1x: about 0.2); smaller ones cost the finder
// too little to judge them by it.
constexpr double mostSharpEdgeShare = 0.2;
constexpr qint64 leastGatedPixels = 6'000'000;

// Until the lines read show text, a reading of a picture larger than the gate uses at most this
// many engines: each new one costs a good part of what a hostile picture may take in all.
constexpr int enginesBeforeText = 2;

// A picture within the gate that can hold text has its engines made from the start, side by side
// with the finder, one for about this many pixels (a 1080p screenshot: one for every thread): making
// an engine takes longer than a warm reading of a small screenshot gives it to read, so engines made
// only once the lines show text came too late to share the reading.
constexpr qint64 pixelsPerEngine = 250'000;

// Runs `run` for each of `tasks`, each worker taking the next task in order as it comes free, so
// that the first tasks start first. `fewAtOnce` workers start; once `widen` (asked after each task)
// says so, the tasks not started yet are put in `widenedOrder` and workers join up to `threads`, at
// once rather than when the first workers are done, so that no engine waits for a long task. The
// first exception thrown stops the tasks not yet started and is thrown again.
void inTurn(
    std::vector<size_t> tasks, int fewAtOnce, int threads, const std::function<void(size_t)>& run,
    const std::function<bool()>& widen,
    const std::function<void(std::vector<size_t>::iterator, std::vector<size_t>::iterator)>& widenedOrder) {
    std::mutex lock;
    size_t next = 0;
    bool failed = false;
    bool widened = false;
    std::exception_ptr failure;
    tbb::task_group workers;
    const auto take = [&]() -> std::optional<size_t> {
        const std::lock_guard guard(lock);
        if (failed || next >= tasks.size()) {
            return std::nullopt;
        }
        return tasks[next++];
    };
    std::function<void()> worker = [&] {
        while (const std::optional<size_t> task = take()) {
            try {
                run(*task);
            } catch (...) {
                const std::lock_guard guard(lock);
                if (!failure) {
                    failure = std::current_exception();
                }
                failed = true;
            }
            if (widened || !widen()) {
                continue;
            }
            size_t waiting = 0;
            {
                const std::lock_guard guard(lock);
                if (widened || failed) {
                    continue;
                }
                widened = true;
                const auto rest = tasks.begin() + std::ptrdiff_t(next);
                widenedOrder(rest, tasks.end());
                waiting = size_t(tasks.end() - rest);
            }
            for (size_t more = size_t(fewAtOnce); more < std::min(size_t(threads), waiting + 1); ++more) {
                workers.run(worker);
            }
        }
    };
    for (int i = 0; i < std::max(1, std::min(fewAtOnce, int(tasks.size()))); ++i) {
        workers.run(worker);
    }
    workers.wait();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace

QList<RecognizedText> recognizeText(const QImage& picture, const CancelCheck& isCancelled) {
    if (picture.isNull()) {
        return {};
    }
    TextEnginePool& pool = TextEnginePool::shared();
    const CancelCheck stopped = [&pool, &isCancelled] {
        return pool.isStopped() || (isCancelled && isCancelled());
    };
    checkpoint(stopped);
    // The finder works on several threads, all of which count; the engines made beside it do not,
    // as they are not when a reading finds them ready.
    const auto findingTime = [&pool] { return processProcessorTime() - pool.makingProcessorTime(); };
    const std::chrono::nanoseconds findingStart = findingTime();
    const size_t threads = size_t(tbb::this_task_arena::max_concurrency());
    // The engines are made while the lines are found: making one takes longer than the finder.
    // A picture larger than a 2x desktop waits for the finder's verdict: most such are no text.
    const qint64 pixels = qint64(picture.width()) * picture.height();
    const bool gated = pixels > leastGatedPixels;
    if (!gated) {
        pool.makeReady(1);
    }
    const QImage grey = greyOf(picture);
    const QSizeF size = grey.size();
    const int enlargement = enlargementFor(picture);

    if (gated && sharpEdgeShare(grey) > mostSharpEdgeShare) {
        throw TextRecognitionError("This picture holds too many fine marks to read as text.");
    }
    // The rest only for a picture that can hold text: one of fine marks (dots, grain) may call for no
    // more than the first, and its engines would cost more than all of its reading.
    const int enginesAtStart = int(std::clamp(pixels / pixelsPerEngine, qint64(1), qint64(threads)));
    if (!gated && pool.idleCount() < enginesAtStart && sharpEdgeShare(grey) <= mostSharpEdgeShare) {
        pool.makeReady(enginesAtStart);
    }
    const TextRegions regions =
        findTextRegions(grey, findingBudget, std::clamp(int(std::lround(picture.devicePixelRatio())), 1, 4));
    checkpoint(stopped);
    // Picture areas too large to read enlarged, beside lines of text, are read as they are: a
    // picture that large at a ratio of 1 is mostly a 2x screenshot that lost its ratio (opened from
    // a file), whose text is large anyway. Without lines they are marks, and given up.
    const int pictureEnlargement =
        !regions.lines.empty() && pictureEngineWork(regions, enlargement) > mostPicturePixels ? 1
                                                                                              : enlargement;
    if (regions.gaveUp || pictureEngineWork(regions, pictureEnlargement) > mostPicturePixels) {
        throw TextRecognitionError("This picture holds too many fine marks to read as text.");
    }
    const size_t lineCount = regions.lines.size();
    const size_t pictureCount = regions.pictures.size();
    std::vector<QRect> weighed = regions.lines;
    // Each picture is read strip by strip as it is and, on other engines, for light text on it.
    enum Look { asItIs, forLightText, looks };
    struct StripTask {
        size_t picture;
        size_t strip;
        Look look;
    };
    std::vector<std::vector<QRect>> strips(pictureCount), strokeStrips(pictureCount);
    for (size_t picture = 0; picture < pictureCount; ++picture) {
        const QRect& area = regions.pictures[picture].area;
        strips[picture] = pictureStrips(area, stripOverlap, stripPixels, pictureEnlargement);
        // The strokes of small text need no more of the picture around them than the lines they
        // make: those of a picture of small text are read in strips half as large.
        strokeStrips[picture] = pictureEnlargement > 1 ? pictureStrips(area, stripOverlap / 2,
                                                                       stripPixels / 2, pictureEnlargement)
                                                       : strips[picture];
    }
    const auto stripsOf = [&](size_t picture, Look look) -> const std::vector<QRect>& {
        return look == asItIs ? strips[picture] : strokeStrips[picture];
    };
    std::vector<StripTask> stripTasks;
    for (const Look look : {asItIs, forLightText}) {
        for (size_t picture = 0; picture < pictureCount; ++picture) {
            for (size_t strip = 0; strip < stripsOf(picture, look).size(); ++strip) {
                stripTasks.push_back({picture, strip, look});
                weighed.push_back(stripsOf(picture, look)[strip]);
            }
        }
    }
    TextReadingBudget budget(weighed);
    budget.spendBeforeLines(findingTime() - findingStart);
    // Each reading thread's line start, for the engine's checks within a line.
    thread_local std::chrono::nanoseconds lineStart{};
    const CancelCheck stopReading = [&stopped, &budget] {
        return budget.wouldPass(threadProcessorTime() - lineStart) || stopped();
    };
    std::vector<std::vector<LineReading>> readings(weighed.size());
    // Once the lines show text, engines for every thread are made side by side while the first
    // engines go on reading, rather than each on its own thread before its first line.
    pool.makeReady(int(std::min(readings.size(), size_t(enginesBeforeText))));
    std::atomic<bool> allEnginesAsked = false;
    const auto makeAllEngines = [&] {
        if (!allEnginesAsked.exchange(true)) {
            pool.makeReady(int(std::min(readings.size(), threads)));
        }
    };
    const auto readOne = [&](size_t i) {
        // Thrown, so that the lines not yet under way are never started.
        checkpoint(stopped);
        if (budget.isExceeded()) {
            throw TextRecognitionError(TextReadingBudget::exceededMessage());
        }
        // Making an engine is part of what the line costs.
        const std::chrono::nanoseconds before = threadProcessorTime();
        lineStart = before;
        std::optional<TextEnginePool::Lease> engine(pool.lease());
        std::chrono::nanoseconds spent{};
        if (i < lineCount) {
            readings[i].push_back(readLine(**engine, grey, regions.lines[i],
                                           lineScale(regions.lines[i].height(), enlargement), &stopReading));
            spent = threadProcessorTime() - before;
        } else {
            const StripTask& task = stripTasks[i - lineCount];
            const PictureArea& whole = regions.pictures[task.picture];
            const QRect& strip = stripsOf(task.picture, task.look)[task.strip];
            // The strip's pixels where they lie in the picture's own, which last as long as the reading.
            const QRect inWhole = strip.translated(-whole.area.topLeft());
            PictureArea piece{strip, QImage(whole.grey.constScanLine(inWhole.top()) + inWhole.left(),
                                            inWhole.width(), inWhole.height(), whole.grey.bytesPerLine(),
                                            QImage::Format_Grayscale8)};
            // Strokes of interface text are at most about 4 pixels wide at twice its natural size.
            const int strokeRadius = std::max(1, 4 / pictureEnlargement);
            if (task.look == forLightText) {
                piece.grey = lightStrokes(piece.grey, strokeRadius);
            }
            // The picture as it is is looked at without enlarging: the engine's layout analysis of
            // its grain at twice the size takes far longer, and finds no more (its lines are read
            // again enlarged, and small light text on it is found as strokes).
            if (!piece.grey.isNull()) {
                readings[i] = readPictureLayout(**engine, piece, task.look == asItIs ? 1 : pictureEnlargement,
                                                &stopReading);
            }
            engine.reset();
            spent = threadProcessorTime() - before;
            std::vector<LineReading>& found = readings[i];
            const auto readAgain = [&](size_t k) {
                const std::chrono::nanoseconds start = threadProcessorTime();
                lineStart = start;
                checkpoint(stopped);
                const TextEnginePool::Lease again = pool.lease();
                readPictureLineAgain(*again, piece, found[k], pictureEnlargement, &stopReading);
                budget.spend(threadProcessorTime() - start);
            };
            // Before the lines show text, a reading holds no more engines than it has workers.
            if (budget.showsText()) {
                tbb::parallel_for(size_t(0), found.size(), readAgain);
            } else {
                for (size_t k = 0; k < found.size(); ++k) {
                    readAgain(k);
                }
            }
        }
        // A light-text look finds nothing on most pictures: it tells nothing of what they hold.
        const bool tellsText =
            i < lineCount || stripTasks[i - lineCount].look == asItIs || !readings[i].empty();
        const bool readAsText = tellsText && holdsText(readings[i]);
        budget.account(i, spent, tellsText ? std::optional(readAsText) : std::nullopt);
        if (budget.showsText()) {
            makeAllEngines();
        }
    };
    // The longest tasks first, the strips of pictures by their size, so that no engine is left
    // reading a strip alone at the end; the lines fill in around them.
    const auto longestFirst = [&](std::vector<size_t>::iterator from, std::vector<size_t>::iterator to) {
        std::stable_sort(from, to, [&](size_t a, size_t b) {
            const auto work = [&](size_t i) {
                return i < lineCount ? qint64(0) : qint64(weighed[i].width()) * weighed[i].height();
            };
            return work(a) > work(b);
        });
    };
    // Lines spread over the picture are read first, on few engines, until they show text: a
    // picture of marks is given up before more engines are made for it. With an engine ready for
    // every thread already, nothing is held back: all tasks go in one pass, the longest first.
    std::vector<size_t> order = spreadOrder(readings.size());
    const bool enginesReady = size_t(pool.idleCount()) >= std::min(readings.size(), threads);
    if (enginesReady) {
        longestFirst(order.begin(), order.end());
    }
    inTurn(
        std::move(order), enginesReady ? int(threads) : std::max(enginesBeforeText, pool.idleCount()),
        int(threads), readOne,
        [&] {
            if (!budget.showsText()) {
                return false;
            }
            makeAllEngines();
            return true;
        },
        longestFirst);
    checkpoint(stopped);
    if (budget.isExceeded()) {
        throw TextRecognitionError(TextReadingBudget::exceededMessage());
    }

    std::vector<LineReading> read;
    for (size_t i = 0; i < lineCount; ++i) {
        std::move(readings[i].begin(), readings[i].end(), std::back_inserter(read));
    }
    // Each picture's strips as one reading of it for each look at it.
    std::vector<std::array<std::vector<LineReading>, looks>> pictureReadings(pictureCount);
    std::vector<std::array<std::vector<StripLine>, looks>> stripLines(pictureCount);
    for (size_t task = 0; task < stripTasks.size(); ++task) {
        const StripTask& strip = stripTasks[task];
        for (LineReading& line : readings[lineCount + task]) {
            stripLines[strip.picture][strip.look].push_back(
                {strip.strip, boxOf(line).toAlignedRect(), int(letterCount(line))});
            pictureReadings[strip.picture][strip.look].push_back(std::move(line));
        }
    }
    for (size_t picture = 0; picture < pictureCount; ++picture) {
        for (size_t look = 0; look < looks; ++look) {
            std::vector<LineReading>& lines = pictureReadings[picture][look];
            const std::vector<bool> kept = keptStripLines(
                regions.pictures[picture].area, stripsOf(picture, Look(look)), stripLines[picture][look]);
            std::vector<LineReading> whole;
            for (size_t i = 0; i < lines.size(); ++i) {
                if (kept[i]) {
                    whole.push_back(std::move(lines[i]));
                }
            }
            lines = std::move(whole);
        }
        takeBetterReadings(pictureReadings[picture][asItIs],
                           std::move(pictureReadings[picture][forLightText]));
        std::move(pictureReadings[picture][0].begin(), pictureReadings[picture][0].end(),
                  std::back_inserter(read));
    }

    QList<RecognizedText> lines;
    for (const LineReading& reading : read) {
        if (reading.text.trimmed().isEmpty()) {
            continue;
        }
        RecognizedText line;
        line.string = reading.text;
        QRectF united;
        for (const QRectF& box : reading.characterBoxes) {
            line.characterBoxes.append(box.isEmpty() ? QRectF() : unitRect(box, size));
            if (!box.isEmpty()) {
                united = united.isEmpty() ? box : united.united(box);
            }
        }
        line.box = unitRect(united, size);
        lines.append(line);
    }
    return lines;
}

void startTextRecognitionAhead() {
    TextEnginePool::shared().makeOneReadyAhead(readFirstLine);
}

bool stopTextRecognition(std::chrono::milliseconds limit) {
    return TextEnginePool::shared().stop(limit);
}
