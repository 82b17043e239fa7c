#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <memory>
#include <mutex>

class QPainter;

// One text note's lines, laid out once and drawn many times: the same font and line breaking as
// the note's measured box (textBoxSize), so the text fills the box it was measured for.
class NoteTextLayout {
public:
    // Lines break at line breaks, and when `wraps` also at word boundaries (or anywhere in a word
    // too long for a line) within `availableWidth`. Without wrapping the lines are aligned within
    // the wider of the available width and the longest line.
    NoteTextLayout(const QString& text, const QFont& font, const QColor& color, Qt::Alignment alignment,
                   double availableWidth, bool wraps);
    NoteTextLayout(const NoteTextLayout&) = delete;
    NoteTextLayout& operator=(const NoteTextLayout&) = delete;

    // Width: the width the lines are aligned in; height: the height of all lines, rounded up.
    QSizeF size() const { return m_size; }
    QColor color() const { return m_color; }

    // The outlines of every visible glyph, with the layout's top-left at the origin, y down.
    // Built on first use and kept. Line breaks, spaces and bitmap glyphs (colour emoji) add nothing.
    const QPainterPath& outline() const;

    // Draws the glyphs in the layout's colour (colour emoji as they are) with the layout's top-left
    // at `origin`.
    void draw(QPainter& painter, const QPointF& origin = {}) const;

private:
    QList<QGlyphRun> m_outlinedRuns;
    // Runs of colour emoji faces, which hold pictures instead of outlines.
    QList<QGlyphRun> m_pictureRuns;
    QSizeF m_size;
    QColor m_color;
    mutable std::once_flag m_outlineBuilt;
    mutable QPainterPath m_outline;
};

// Line breaks of every kind become line separators, which the text layout breaks lines at.
QString noteTextWithLineSeparators(const QString& text);

class QTextLayout;
class QPaintDevice;

// The device notes are laid out for: 96 dpi, on which one pixel is one canvas point.
QPaintDevice* noteLayoutDevice();
// Lays a note's lines out in `layout` (made on noteLayoutDevice from noteTextWithLineSeparators)
// as every drawing of the note does; gives the width the lines are aligned in and their height.
QSizeF layOutNoteLines(QTextLayout& layout, Qt::Alignment alignment, double availableWidth, bool wraps);
