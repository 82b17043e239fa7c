#pragma once

#include "Editor/Widgets/Window/EditorGlyphs.h"

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

// A card that floats over the editor (the welcome card, the what's-new card): a header with a
// symbol in the accent colour, a title with a line beneath it and a close button, then the card's
// own content, all padded 16 points on a translucent rounded panel with a rim and a soft shadow.
// The widget is larger than the panel by the room its shadow takes.
class FloatingCard : public QWidget {
    Q_OBJECT

public:
    // `panelWidth` is the width of the panel itself; `close` runs when the close button is clicked.
    FloatingCard(EditorGlyph glyph, int panelWidth, std::function<void()> close, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QToolButton* closeButton() const { return m_close; }
    // The panel in widget coordinates.
    QRect panelRect() const;

    // The room around the panel that its shadow takes.
    static constexpr int shadowSide = 14;
    static constexpr int shadowTop = 8;
    static constexpr int shadowBottom = 24;

protected:
    // Where the card's content goes, below the header.
    QVBoxLayout* contentLayout() const { return m_content; }
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_close = nullptr;
    QVBoxLayout* m_content = nullptr;
};

// A symbol of our own drawn at the given side in the given colour, for a label.
QPixmap editorGlyphPixmap(EditorGlyph glyph, int side, const QColor& color, qreal devicePixelRatio);
// A flat button showing a small cross, as the cards and bars use to close.
QToolButton* makeCloseButton(int glyphSide, const QColor& color, QWidget* parent);
