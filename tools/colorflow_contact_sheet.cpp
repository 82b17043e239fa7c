// Renders every scene of the ColorFlow library into one contact sheet, to judge the library by eye:
// each scene at 16:10 and at 1:1, and at 16:10 once more behind a stand-in screenshot.
//
//   build/tools/colorflow_contact_sheet [-o sheet.png] [--library file.json] [--only a011,c023]
//                                       [--tile 240] [--columns 2] [--render 1280]
//
// Scenes are rendered at a canvas's size (--render: the width at 16:10; the square is as high) and
// scaled down, since glass offsets, grain and blur radii are in pixels and look different small.
// Without --library the shipped library compiled into the program is used; with it, a file fresh
// from tools/colorflow_presets.py can be looked at without rebuilding.

#include "Backgrounds/BoxBlur.h"
#include "Backgrounds/ColorFlowLibrary.h"
#include "Chromafold/MeshRenderer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

constexpr int gap = 10;
constexpr int labelHeight = 22;

// A window with a title bar and some lines of text, with its shadow, centred in `frame`.
void paintStandInScreenshot(QPainter& painter, const QRectF& frame) {
    // Centred by its margins: 0.18 + 0.64 + 0.18 and 0.2 + 0.6 + 0.2 both make 1. In a 240 x 150
    // frame the window is 153.6 x 90.
    const QRectF window(frame.x() + frame.width() * 0.18, frame.y() + frame.height() * 0.2,
                        frame.width() * 0.64, frame.height() * 0.6);
    const double radius = window.height() * 0.05;

    // The shadow gets a transparent picture of its own, as large as the frame, so the blur has
    // room to spread around the window without touching the background already painted.
    QImage shadow(frame.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        // The block ends this painter before the picture is handed to the blur.
        QPainter p(&shadow);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The shadow picture starts at 0,0, so the frame's position is taken off; the shift of 4%
        // of the window's height lets the shadow fall lower than the window.
        shape.addRoundedRect(window.translated(-frame.topLeft() + QPointF(0, window.height() * 0.04)), radius,
                             radius);
        p.fillPath(shape, QColor(0, 0, 0, 110));
    }
    painter.drawImage(frame.topLeft(), BoxBlur::blurred(shadow, window.height() * 0.06));

    QPainterPath body;
    body.addRoundedRect(window, radius, radius);
    painter.fillPath(body, QColor(250, 250, 252));
    painter.save();
    // The clip cuts the title bar's square corners to the rounded body. save() and restore()
    // around it keep clip, brush and pen from reaching what the caller paints next.
    painter.setClipPath(body);
    const double bar = window.height() * 0.13;
    painter.fillRect(QRectF(window.topLeft(), QSizeF(window.width(), bar)), QColor(226, 228, 234));
    const QColor lights[] = {QColor(255, 95, 87), QColor(254, 188, 46), QColor(40, 200, 64)};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(lights[i]);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(window.x() + bar * (0.6 + 0.55 * i), window.y() + bar / 2), bar * 0.18,
                            bar * 0.18);
    }
    const double line = window.height() * 0.07;
    for (int i = 0; i < 6; ++i) {
        // Every third line is short, like the end of a paragraph. The last one (i = 5) starts at
        // 0.13 + 0.07 * 9 = 0.76 of the window's height and ends just under 0.8, inside the body.
        const double width = window.width() * (i % 3 == 2 ? 0.45 : 0.78);
        painter.fillRect(QRectF(window.x() + window.width() * 0.08, window.y() + bar + line * (1.0 + 1.6 * i),
                                width, line * 0.55),
                         QColor(200, 203, 212));
    }
    painter.restore();
}

QString effectSummary(const BackgroundPreset& preset) {
    QStringList names;
    for (const MeshEffect& effect : preset.document.effects) {
        // Looked up by the effect's index(), so the names must keep the order of the kinds in
        // MeshEffect, and a kind added there needs a name here.
        static const char* kinds[] = {"studio",  "aberration", "grain",       "exposure",
                                      "balance", "glass",      "watercolour", "blur"};
        names.append(QString::fromLatin1(kinds[effect.index()]));
    }
    return names.join(QStringLiteral(" + "));
}

} // namespace

int main(int argc, char* argv[]) {
    // Set before the application object is made, since that is when Qt chooses its platform
    // plugin; with this one the tool needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Contact sheet of the ColorFlow background library"));
    parser.addHelpOption();
    const QCommandLineOption output({"o", "output"}, "Where the sheet goes.", "png",
                                    "colorflow-contact-sheet.png");
    const QCommandLineOption library("library", "A library file instead of the shipped one.", "json");
    const QCommandLineOption only("only", "Scene names to show, separated by commas.", "names");
    const QCommandLineOption tile("tile", "Width of a 16:10 tile in pixels.", "pixels", "240");
    const QCommandLineOption columns("columns", "Scenes per row.", "count", "2");
    const QCommandLineOption render("render", "Width the 16:10 picture is rendered at.", "pixels", "1280");
    parser.addOptions({output, library, only, tile, columns, render});
    parser.process(app);

    std::vector<BackgroundPreset> presets = parser.isSet(library)
                                                ? ColorFlowLibrary::loadPresets(parser.value(library))
                                                : ColorFlowLibrary::loadPresets();
    if (parser.isSet(only)) {
        const QStringList names = parser.value(only).split(',', Qt::SkipEmptyParts);
        // The first ten characters of an id are left out of the comparison, so --only takes just
        // what follows them. The match is exact and case-sensitive, and a name that fits no scene
        // is passed over silently.
        std::erase_if(presets, [&](const BackgroundPreset& p) { return !names.contains(p.id.mid(10)); });
    }
    if (presets.empty()) {
        std::fprintf(stderr, "no scenes to show\n");
        return 1;
    }

    // toInt() gives 0 for text that is not a number, so the lower bounds catch that too: a tile is
    // at least 32 x 20, and a row holds at least one scene, which the divisions by perRow rely on.
    const int wide = std::max(parser.value(tile).toInt(), 32);
    const int high = wide * 10 / 16;
    const int perRow = std::max(parser.value(columns).toInt(), 1);
    // At least as wide as the tile, so pictures are never scaled up. The default 1280 gives 1280 x
    // 800, and 800 x 800 for the square.
    const int renderWide = std::max(parser.value(render).toInt(), wide);
    const int renderHigh = renderWide * 10 / 16;
    // A null picture is handed back as it is, for the loop to count as a failure. The aspect ratio
    // is ignored so that the result fills its tile exactly even where whole-number division
    // rounded a height.
    auto renderScaled = [](const MeshDocument& document, QSize rendered, QSize shown) {
        const QImage image = MeshRenderer::renderImage(document, rendered.width(), rendered.height());
        return image.isNull() ? image : image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    // Two landscape tiles, the square and the gaps between them: 2 * 240 + 150 + 20 = 650 by
    // default, with a height of 150 + 22 = 172.
    const int cellWidth = wide * 2 + high + gap * 2;
    const int cellHeight = high + labelHeight;
    // Rounds up, so a last row that is not full still gets its space: 5 scenes at 2 per row make
    // (5 + 1) / 2 = 3 rows.
    const int rows = (int(presets.size()) + perRow - 1) / perRow;
    QImage sheet(gap + perRow * (cellWidth + gap * 2), gap + rows * (cellHeight + gap), QImage::Format_RGB32);
    sheet.fill(QColor(38, 38, 42));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);

    int failures = 0;
    for (int i = 0; i < int(presets.size()); ++i) {
        const BackgroundPreset& preset = presets[size_t(i)];
        // The remainder gives the column and the quotient the row. By default scene 3 lands in
        // column 1 of row 1, at 10 + 670 = 680 across and 10 + 182 = 192 down.
        const QPoint origin(gap + (i % perRow) * (cellWidth + gap * 2),
                            gap + (i / perRow) * (cellHeight + gap));
        const QImage landscape = renderScaled(preset.document, {renderWide, renderHigh}, {wide, high});
        const QImage square = renderScaled(preset.document, {renderHigh, renderHigh}, {high, high});
        // A scene that fails leaves its cell empty and the rest go on; the count turns the exit
        // code to 1 at the end, after the sheet is saved.
        if (landscape.isNull() || square.isNull()) {
            ++failures;
            std::fprintf(stderr, "%s did not render\n", qPrintable(preset.id));
            continue;
        }
        painter.drawImage(origin, landscape);
        painter.drawImage(origin + QPoint(wide + gap, 0), square);
        const QRect behind(origin + QPoint(wide + high + gap * 2, 0), QSize(wide, high));
        painter.drawImage(behind.topLeft(), landscape);
        paintStandInScreenshot(painter, behind);
        painter.setPen(QColor(225, 225, 230));
        painter.drawText(QRect(origin + QPoint(0, high), QSize(cellWidth, labelHeight)),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         preset.title + QStringLiteral("  ·  ") + preset.styleName() +
                             QStringLiteral("  ·  ") + effectSummary(preset));
    }
    painter.end();
    if (!sheet.save(parser.value(output))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(parser.value(output)));
        return 1;
    }
    // The number counts the scenes chosen, those that did not render included.
    std::printf("%zu scenes on %s\n", presets.size(), qPrintable(parser.value(output)));
    return failures == 0 ? 0 : 1;
}
