#include "Rendering/Geometry/NoteTextLayout.h"

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// Lays the lines out at `lineWidth`, one under the other from y = 0; returns the widest line's
// natural width and the total height.
QSizeF layOutLines(QTextLayout& layout, double lineWidth) {
    double widest = 0;
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        widest = std::max(widest, line.naturalTextWidth());
        y += line.height();
    }
    layout.endLayout();
    return {widest, y};
}

// Colour emoji faces hold pictures, not outlines; asking such a face for a glyph path also spoils
// its glyph cache, after which the emoji no longer draws.
bool hasColorGlyphs(const QRawFont& font) {
    for (const char* table : {"CBDT", "sbix", "COLR", "SVG "}) {
        if (!font.fontTable(table).isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace

// Fonts are sized for a 96-dpi device, on which one pixel is one canvas point (as when measuring).
QPaintDevice* noteLayoutDevice() {
    static QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return &device;
}

QSizeF layOutNoteLines(QTextLayout& layout, Qt::Alignment alignment, double availableWidth, bool wraps) {
    QTextOption option;
    // Absolute alignment: leading and trailing mean left and right whatever the writing direction.
    option.setAlignment(alignment | Qt::AlignAbsolute);
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    layout.setTextOption(option);
    double width = std::max(1.0, availableWidth);
    if (!wraps) {
        // Lines break only at line breaks; they align within the box or the longest line.
        const QSizeF natural = layOutLines(layout, 1e7);
        width = std::max({availableWidth, std::ceil(natural.width()), 1.0});
    }
    const QSizeF used = layOutLines(layout, width);
    return {width, std::ceil(used.height())};
}

QString noteTextWithLineSeparators(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2029) {
            c = QChar::LineSeparator;
        }
    }
    return result;
}

NoteTextLayout::NoteTextLayout(const QString& text, const QFont& font, const QColor& color,
                               Qt::Alignment alignment, double availableWidth, bool wraps)
    : m_color(color) {
    QTextLayout layout(noteTextWithLineSeparators(text), font, noteLayoutDevice());
    m_size = layOutNoteLines(layout, alignment, availableWidth, wraps);
    for (const QGlyphRun& run : layout.glyphRuns()) {
        (hasColorGlyphs(run.rawFont()) ? m_pictureRuns : m_outlinedRuns).append(run);
    }
}

const QPainterPath& NoteTextLayout::outline() const {
    std::call_once(m_outlineBuilt, [this] {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (const QGlyphRun& run : m_outlinedRuns) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                if (glyphs[i] == 0) {
                    continue;
                }
                const QPainterPath glyph = font.pathForGlyph(glyphs[i]);
                if (!glyph.isEmpty()) {
                    path.addPath(glyph.translated(positions[i]));
                }
            }
        }
        m_outline = path;
    });
    return m_outline;
}

void NoteTextLayout::draw(QPainter& painter, const QPointF& origin) const {
    painter.save();
    // Outlines, not the font engine's glyph pictures: those depend on what the engine measured
    // before, so the same note could come out a level or two apart from one process to the next.
    painter.fillPath(outline().translated(origin), m_color);
    painter.setPen(m_color);
    for (const QGlyphRun& run : m_pictureRuns) {
        painter.drawGlyphRun(origin, run);
    }
    painter.restore();
}
