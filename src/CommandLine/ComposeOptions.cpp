/*
 * Turns the words of the canvas, picture, layout and note options into canvas settings and edits
 * on a CanvasDocument. The read functions parse and check an option and throw CLIError without
 * touching a document; the apply and add functions call them and pass the results on. Compose
 * relies on the order canvas, pictures, layout, note: the layout may change the canvas size, and
 * the note is placed by the size it finds in the document. An option that is not given leaves the
 * value already there.
 */
#include "CommandLine/ComposeOptions.h"

#include "Backgrounds/BackgroundPreset.h"
#include "CommandLine/CLIError.h"
#include "CommandLine/ConsoleOutput.h"
#include "CommandLine/OptionReaders.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/HexColor.h"
#include "Platform/InputLimits.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Upper limits for --padding and --gap. A larger number is pulled down to the limit rather than
// refused: --padding 500 gives 200.
constexpr double maxPadding = 200;
constexpr double maxGap = 160;

QString dashed(const QString& name) {
    return QStringLiteral("--") + name;
}

// Words compared without case and without hyphens: "before-after", "BeforeAfter", "Mac-Window".
QString looseWord(const QString& text) {
    // Hyphens alone are dropped; spaces and underscores stay, so "mac window" does not become
    // "macwindow".
    return text.toLower().remove(QLatin1Char('-'));
}

// Only the typed word loses its hyphens, while the raw value is merely lowercased. An enum value
// is therefore reachable here only if its raw value holds no hyphen. The first match in allCases
// order wins.
template <typename E> std::optional<E> enumFromLooseWord(const QString& text) {
    const QString word = looseWord(text);
    for (E value : allCases<E>()) {
        if (rawValue(value).toLower() == word) {
            return value;
        }
    }
    return std::nullopt;
}

// Built from the same allCases list that enumFromLooseWord searches, so a new enum value shows up
// in the error text without a change here.
template <typename E> QString joinedRawValues() {
    QStringList words;
    for (E value : allCases<E>()) {
        words.append(rawValue(value));
    }
    return words.join(QStringLiteral(", "));
}

// An absent option stays absent, which lets the caller keep its own default; a number outside the
// range moves to the nearer bound. `low` must not exceed `high`, as std::clamp requires.
std::optional<double> clampedNumber(const QString& name, const ParsedArguments& arguments, double low,
                                    double high) {
    const std::optional<double> value = doubleOption(name, arguments);
    if (!value) {
        return std::nullopt;
    }
    return std::clamp(*value, low, high);
}

// Ignores case but nothing else: hyphens and spaces in the title count, unlike in looseWord.
QSizeF canvasPresetSize(const QString& title) {
    QStringList titles;
    for (const CanvasPreset& preset : CanvasPreset::all()) {
        if (preset.title.compare(title, Qt::CaseInsensitive) == 0) {
            return preset.size;
        }
        // Titles are gathered during the search, so the list is complete exactly when the loop
        // ends without a match and the error needs it.
        titles.append(preset.title);
    }
    throw CLIError::badValue(QStringLiteral("--canvas"), title, titles.join(QStringLiteral(", ")));
}

// Tries the strictest reading first: the id as typed, then a title without regard to case, then
// the last part of an id. A title therefore wins over an id ending, and among equal titles or
// endings the first in library order wins. Returns nullptr when none fits.
const BackgroundPreset* findPreset(const QString& trimmed, const QString& lowered) {
    if (const BackgroundPreset* exact = BackgroundPreset::presetWithID(trimmed)) {
        return exact;
    }
    const std::vector<BackgroundPreset>& library = BackgroundPreset::all();
    for (const BackgroundPreset& preset : library) {
        if (preset.title.toLower() == lowered) {
            return &preset;
        }
    }
    // The colon makes the whole last part of the id match: "dawn" finds an id ending in ":dawn"
    // but not one ending in ":predawn".
    const QString suffix = QLatin1Char(':') + lowered;
    for (const BackgroundPreset& preset : library) {
        if (preset.id.endsWith(suffix)) {
            return &preset;
        }
    }
    return nullptr;
}

} // namespace

// The starting point for compose, whatever settings a new document comes with. Render starts from
// its document's settings instead. The corner radius and guide snapping set here have no option in
// readCanvasOptions, so they reach the document as they are.
CanvasSettings freshCommandSettings() {
    CanvasSettings settings;
    settings.size = QSizeF(1280, 800);
    settings.padding = 56;
    settings.gap = 28;
    settings.cornerRadius = 0;
    settings.background = CanvasBackground::preset;
    settings.showShadow = true;
    settings.snapToGuides = true;
    settings.setPresetID(BackgroundPreset::defaultPreset().id);
    return settings;
}

// Works on its own copy of the settings, so an option that throws halfway leaves the caller's
// settings as they were.
CanvasSettings readCanvasOptions(const ParsedArguments& arguments, CanvasSettings settings) {
    if (const std::optional<QSizeF> size = sizeOption(QStringLiteral("size"), arguments)) {
        // The sides the editor's size fields allow: a canvas the editor could not hold is not made.
        settings.size =
            QSizeF(std::clamp(size->width(), InputLimits::minCanvasSide, InputLimits::maxCanvasSide),
                   std::clamp(size->height(), InputLimits::minCanvasSide, InputLimits::maxCanvasSide));
    } else if (const std::optional<QString> preset = stringOption(QStringLiteral("canvas"), arguments)) {
        // Reached only without --size: when both are given, --size wins and the preset title is
        // not looked up. A preset's size is taken as it stands, without the clamping above.
        settings.size = canvasPresetSize(*preset);
    }
    if (const std::optional<double> padding =
            clampedNumber(QStringLiteral("padding"), arguments, 0, maxPadding)) {
        settings.padding = *padding;
    }
    if (const std::optional<double> gap = clampedNumber(QStringLiteral("gap"), arguments, 0, maxGap)) {
        settings.gap = *gap;
    }
    // Absent, --shadow or its opposite are three different cases. The same flag is read again in
    // applyImageOptions, where it is set on each picture.
    if (const std::optional<bool> shadow = triStateFlag(QStringLiteral("shadow"), arguments)) {
        settings.showShadow = *shadow;
    }
    if (const std::optional<QString> background = stringOption(QStringLiteral("background"), arguments)) {
        applyBackgroundOption(*background, settings);
    }
    return settings;
}

void applyCanvasOptions(const ParsedArguments& arguments, CanvasDocument& document, bool isRender) {
    // The settings are read in full before setSettings is called, so a bad option leaves the
    // document unchanged.
    document.setSettings(
        readCanvasOptions(arguments, isRender ? document.settings() : freshCommandSettings()));
}

// The fixed words are tested before the library, so a preset titled "none" or "random" could not
// be picked by that title. Settings change only once a value is recognised; an unknown one throws
// first.
void applyBackgroundOption(const QString& value, CanvasSettings& settings) {
    const QString trimmed = value.trimmed();
    const QString lowered = trimmed.toLower();
    if (lowered == QLatin1String("none") || lowered == QLatin1String("transparent") ||
        lowered == QLatin1String("clear")) {
        settings.background = CanvasBackground::transparent;
        return;
    }
    if (lowered == QLatin1String("random")) {
        const std::vector<BackgroundPreset>& library = BackgroundPreset::all();
        settings.background = CanvasBackground::preset;
        // The upper bound is exclusive: with 5 presets the index is 0 to 4. An empty library has
        // no index to draw, so the default preset is used.
        settings.setPresetID(
            library.empty() ? BackgroundPreset::defaultPreset().id
                            : library.at(QRandomGenerator::global()->bounded(quint32(library.size()))).id);
        return;
    }
    // Both spellings are needed: the exact id lookup gets the text with its case kept, the title
    // and ending comparisons get it lowercased.
    const BackgroundPreset* preset = findPreset(trimmed, lowered);
    if (!preset) {
        throw CLIError::usage(
            QStringLiteral("Unknown background “") + printableText(trimmed) + QStringLiteral("”.\n") +
            QStringLiteral("Pass a ColorFlow preset id (vistrola backgrounds --ids), none, or random."));
    }
    settings.background = CanvasBackground::preset;
    settings.setPresetID(preset->id);
}

// Returns x, y, width and height as fractions of the picture: "0,0,0.5,1" is its left half. Empty
// pieces are skipped, so "0, 0, 0.5, 1" reads the same.
std::optional<QRectF> readCropOption(const ParsedArguments& arguments) {
    const std::optional<QString> text = stringOption(QStringLiteral("crop"), arguments);
    if (!text) {
        return std::nullopt;
    }
    static const QRegularExpression separators(QStringLiteral("[,x×/ ]"));
    QList<double> numbers;
    for (const QString& piece : text->split(separators, Qt::SkipEmptyParts)) {
        // A piece that is not a number is left out, and the count below then falls short:
        // "0,0,abc,1" yields three numbers and is refused.
        if (const std::optional<double> number = parseFiniteNumber(piece)) {
            numbers.append(*number);
        }
    }
    const auto fraction = [](double value) { return value >= 0 && value <= 1; };
    // The count must be tested first, since the next two tests index the third and fourth number.
    // Width and height must be above 0, while x and y may be 0.
    if (numbers.size() != 4 || !(numbers[2] > 0) || !(numbers[3] > 0) ||
        !std::all_of(numbers.begin(), numbers.end(), fraction)) {
        throw CLIError::badValue(
            QStringLiteral("--crop"), *text,
            QStringLiteral("four fractions of the picture, x,y,width,height — e.g. 0,0,0.5,1"));
    }
    return QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
}

// "none" and an absent option differ: the first returns FramePreset::none, which takes a frame
// away, the second returns nothing and leaves frames alone.
std::optional<FramePreset> readFrameOption(const ParsedArguments& arguments) {
    const std::optional<QString> text = stringOption(QStringLiteral("frame"), arguments);
    if (!text) {
        return std::nullopt;
    }
    static const QList<std::pair<QStringList, FramePreset>> words{
        {{"none", "off"}, FramePreset::none},
        {{"macos", "mac", "macwindow", "window"}, FramePreset::macWindow},
        {{"browser", "safari", "web"}, FramePreset::browser},
        {{"iphone", "phone"}, FramePreset::iPhone},
        {{"macbook", "laptop"}, FramePreset::macBook},
    };
    // The names in the table must be lowercase and without hyphens to be found: "Mac-Window" is
    // looked up as "macwindow".
    const QString word = looseWord(*text);
    for (const auto& [names, preset] : words) {
        if (names.contains(word)) {
            return preset;
        }
    }
    throw CLIError::badValue(QStringLiteral("--frame"), *text,
                             QStringLiteral("none, macos, browser, iphone, macbook"));
}

std::optional<double> readRadiusOption(const ParsedArguments& arguments) {
    return clampedNumber(QStringLiteral("radius"), arguments, 0, InputLimits::maxPictureCornerRadius);
}

// Calls the readers for their errors alone and drops the results, so bad values can be refused
// before there are pictures to apply them to. A new reader that applyImageOptions uses and that
// can throw belongs here too.
void checkImageOptions(const ParsedArguments& arguments) {
    readCropOption(arguments);
    readFrameOption(arguments);
    readRadiusOption(arguments);
}

// Gives every listed picture the same crop, frame, radius and shadow. Each option is read once
// before its loop, so a bad value throws before that loop edits a picture, though edits from
// earlier options remain.
void applyImageOptions(const ParsedArguments& arguments, CanvasDocument& document,
                       const QList<QUuid>& pictures) {
    if (const std::optional<QRectF> crop = readCropOption(arguments)) {
        for (const QUuid& id : pictures) {
            document.setElementCropFractions(id, crop->x(), crop->y(), crop->width(), crop->height());
        }
    }
    if (const std::optional<FramePreset> frame = readFrameOption(arguments)) {
        // The address is read inside the frame branch, so --url has an effect here only together
        // with --frame.
        const std::optional<QString> address = stringOption(QStringLiteral("url"), arguments);
        for (const QUuid& id : pictures) {
            // As the editor's frame picker does: the element grows for the chrome around the same
            // picture, so the bar never covers part of the screenshot.
            const std::optional<CanvasElement> element = document.element(id);
            // A picture that already has this frame keeps its size, but still gets the address
            // below.
            if (element && element->framePreset != *frame) {
                document.setFramePreset(id, *frame);
            }
            if (address) {
                document.setElementFrameURL(id, *address);
            }
        }
    }
    if (const std::optional<double> radius = readRadiusOption(arguments)) {
        for (const QUuid& id : pictures) {
            document.setElementCornerRadius(id, *radius);
        }
    }
    if (const std::optional<bool> shadow = triStateFlag(QStringLiteral("shadow"), arguments)) {
        for (const QUuid& id : pictures) {
            document.setElementShadowEnabled(id, *shadow);
        }
    }
    // Replaces whatever was selected with exactly these pictures.
    document.setSelectedIDs(QSet<QUuid>(pictures.begin(), pictures.end()));
}

std::optional<ImageLayout> readLayoutOption(const ParsedArguments& arguments) {
    const std::optional<QString> text = stringOption(QStringLiteral("layout"), arguments);
    if (!text) {
        return std::nullopt;
    }
    if (const std::optional<ImageLayout> layout = enumFromLooseWord<ImageLayout>(*text)) {
        return layout;
    }
    throw CLIError::badValue(QStringLiteral("--layout"), *text, joinedRawValues<ImageLayout>());
}

// A named layout is applied to any number of pictures, and --labels counts only then. Without one,
// two or more pictures are tidied up and a single picture stays where it was added.
void applyLayoutOption(const ParsedArguments& arguments, CanvasDocument& document, qsizetype pictureCount) {
    if (const std::optional<ImageLayout> layout = readLayoutOption(arguments)) {
        document.arrange(*layout, arguments.flags.contains(QStringLiteral("labels")),
                         shouldFitCanvas(arguments));
    } else if (pictureCount >= 2) {
        document.tidyUp(shouldFitCanvas(arguments), true);
    }
}

// Without text, or with empty text, the other note options are not read, so a wrong --text-style
// alone raises no error.
std::optional<TextNoteOptions> readTextNoteOptions(const ParsedArguments& arguments) {
    const std::optional<QString> text = stringOption(QStringLiteral("text"), arguments);
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    // QString counts UTF-16 units, so an emoji outside the basic plane counts as two. A note of
    // exactly the limit is accepted.
    if (text->size() > InputLimits::maxNoteLength) {
        throw CLIError::usage(
            QStringLiteral("--text: a note may hold at most %1 characters; this one holds %2.")
                .arg(InputLimits::maxNoteLength)
                .arg(text->size()));
    }
    TextNoteOptions note;
    note.text = *text;
    if (const std::optional<QString> style = stringOption(QStringLiteral("text-style"), arguments)) {
        note.style = enumFromLooseWord<TextFontStyle>(*style);
        // Unlike the material, colour and position below, an unknown style stops the command.
        if (!note.style) {
            throw CLIError::badValue(dashed(QStringLiteral("text-style")), *style,
                                     QStringLiteral("sticker, rounded, handwriting, monospace"));
        }
    }
    // An unknown material, colour or position is no error: the note keeps the document's own.
    if (const std::optional<QString> material = stringOption(QStringLiteral("material"), arguments)) {
        const QString word = looseWord(*material);
        if (word == QLatin1String("glass") || word == QLatin1String("liquidglass") ||
            word == QLatin1String("liquid")) {
            note.material = SurfaceMaterial::liquidGlass;
        } else if (word == QLatin1String("solid") || word == QLatin1String("flat")) {
            note.material = SurfaceMaterial::solid;
        }
    }
    note.fontSize = clampedNumber(QStringLiteral("font-size"), arguments, InputLimits::minTextFontSize,
                                  InputLimits::maxTextFontSize);
    if (const std::optional<QString> color = stringOption(QStringLiteral("text-color"), arguments)) {
        note.color = colorFromHex(*color);
    }
    const QString position =
        stringOption(QStringLiteral("text-position"), arguments).value_or(QString()).toLower();
    // Any other word, "top" included, leaves the position at the struct's default. Only case is
    // ignored here; hyphens are kept.
    if (position == QLatin1String("bottom")) {
        note.position = TextNoteOptions::Position::bottom;
    } else if (position == QLatin1String("center") || position == QLatin1String("centre") ||
               position == QLatin1String("middle")) {
        note.position = TextNoteOptions::Position::center;
    }
    return note;
}

// Sets the look first, then adds the text, measures it and places it. The selection is cleared at
// the start so the look is not applied to selected elements, and again at the end.
void addTextNote(const TextNoteOptions& note, CanvasDocument& document) {
    // The editor's material switch, with nothing selected: glass turns a sticker style rounded, as
    // the sticker's rim under glass would fill the letters' holes. A style asked for is kept.
    document.setSelectedIDs({});
    if (note.material) {
        document.setMaterial(*note.material);
    }
    if (note.style) {
        document.setTextStyle(*note.style);
    }
    if (note.fontSize) {
        document.setFontSize(*note.fontSize);
    }
    if (note.color) {
        document.setAnnotationColor(*note.color);
    }
    const QPointF middle(0.5, 0.5);
    const QUuid id = document.addText(note.text, document.canvasCenter(), false);
    // No width is given at first, so the size read below shows whether the note needs limiting at
    // all.
    document.resizeText(id, std::nullopt, std::nullopt, middle);
    const QSizeF canvas = document.settings().size;
    const double padding = document.settings().padding;
    // The width between the paddings, but at least a third of the canvas: 1280 wide with padding
    // 56 leaves 1168, while 480 wide with padding 200 would leave 80 and gets 160.
    const double room = std::max(canvas.width() - 2 * padding, canvas.width() / 3);
    if (document.element(id)->size.width() > room) {
        document.resizeText(id, room, std::nullopt, middle);
    }
    // Read after the possible narrowing, which can change the height. `y` is the note's centre: on
    // a canvas 800 high with padding 56, a note 60 high gets 86 at the top, 714 at the bottom and
    // 400 in the middle.
    const double height = document.element(id)->size.height();
    double y = padding + height / 2;
    if (note.position == TextNoteOptions::Position::bottom) {
        y = canvas.height() - padding - height / 2;
    } else if (note.position == TextNoteOptions::Position::center) {
        y = canvas.height() / 2;
    }
    document.setElementCentredPosition(id, canvas, y);
    document.setSelectedIDs({});
}

// The note is read and checked completely before the document is touched.
void addTextNoteOption(const ParsedArguments& arguments, CanvasDocument& document) {
    if (const std::optional<TextNoteOptions> note = readTextNoteOptions(arguments)) {
        addTextNote(*note, document);
    }
}

// --fit wins even beside --size or --canvas; without it, naming either keeps the canvas at that
// size. The layout step and the final trim in compose both ask here, so they agree on whether the
// canvas may change.
bool shouldFitCanvas(const ParsedArguments& arguments) {
    if (arguments.flags.contains(QStringLiteral("fit"))) {
        return true;
    }
    return !arguments.options.contains(QStringLiteral("size")) &&
           !arguments.options.contains(QStringLiteral("canvas"));
}
