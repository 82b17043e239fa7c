/*
 * Shows or hides a floating banner in step with a CanvasExpansionSuggestion, which holds the
 * state. The two buttons only call expand() and dismiss() on the suggestion; the banner itself
 * changes when shownChanged comes back and follow() reads isShown(). The layout's margins and the
 * panel drawn in paintEvent() share the same shadow allowance, so the two must be changed
 * together.
 */
#include "Editor/Widgets/Workspace/CanvasExpansionBanner.h"

#include "Editor/View/CanvasExpansionSuggestion.h"
#include "Editor/Widgets/Workspace/FloatingPanel.h"
#include "Platform/Widgets/ChromeFade.h"
#include "Platform/Widgets/TextTint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

namespace {

// Transparent room left around the panel inside the widget, since a widget cannot paint its shadow
// outside its own rectangle.
constexpr int bannerShadowMargin = 10;

// Four arrows out of the centre to the corners: content reaching past the canvas.
QPixmap expandSymbol(const QColor& color, qreal ratio) {
    constexpr int side = 14;
    // The pixmap has the screen's real pixels, 28 a side at a ratio of 2, while the drawing below
    // still works in 14 by 14 units.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // One diagonal runs from (2, 2) to (12, 12), and each end gets two strokes of 4.5 that form
    // its arrowhead. The gap of 2 keeps the round caps from being cut off.
    const double a = 2;
    const double b = side - 2;
    painter.drawLine(QPointF(a, a), QPointF(b, b));
    painter.drawLine(QPointF(a, a), QPointF(a + 4.5, a));
    painter.drawLine(QPointF(a, a), QPointF(a, a + 4.5));
    painter.drawLine(QPointF(b, b), QPointF(b - 4.5, b));
    painter.drawLine(QPointF(b, b), QPointF(b, b - 4.5));
    return pixmap;
}

// A small cross for the close button.
QIcon crossIcon(const QColor& color) {
    QPixmap pixmap(QSize(20, 20));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(6.5, 6.5), QPointF(13.5, 13.5));
    painter.drawLine(QPointF(13.5, 6.5), QPointF(6.5, 13.5));
    return QIcon(pixmap);
}

} // namespace

CanvasExpansionBanner::CanvasExpansionBanner(CanvasExpansionSuggestion& suggestion, QWidget* parent)
    : QWidget(parent), m_suggestion(suggestion) {
    setObjectName(QStringLiteral("vistrola.canvasExpansion"));
    setAccessibleName(QStringLiteral("Content extends beyond the canvas"));
    // The margins come to 24 left, 14 top, 16 right and 22 bottom. With the panel inset by 10, 6,
    // 10 and 14 in paintEvent(), the padding left over is 14, 8, 6 and 8.
    auto* row = new QHBoxLayout(this);
    // The panel is padded 14 at the leading side, 6 at the trailing side and 8 above and below;
    // around it is room for its shadow, which falls 4 points down.
    row->setContentsMargins(bannerShadowMargin + 14, bannerShadowMargin - 4 + 8, bannerShadowMargin + 6,
                            bannerShadowMargin + 4 + 8);
    row->setSpacing(10);

    auto* symbol = new QLabel(this);
    // The colour and pixel ratio are read once, at construction; the symbol is not redrawn if the
    // palette or screen changes later.
    symbol->setPixmap(expandSymbol(palette().color(QPalette::Highlight), devicePixelRatioF()));
    row->addWidget(symbol);

    auto* text = new QLabel(QStringLiteral("Content extends beyond the canvas"), this);
    QFont small = text->font();
    small.setPixelSize(12);
    text->setFont(small);
    fadeText(*text, 0.7);
    row->addWidget(text);

    m_expand = new QPushButton(QStringLiteral("Expand canvas"), this);
    m_expand->setObjectName(QStringLiteral("vistrola.canvasExpansion.expand"));
    m_expand->setDefault(true);
    QFont buttonFont = m_expand->font();
    buttonFont.setPixelSize(11);
    m_expand->setFont(buttonFont);
    connect(m_expand, &QPushButton::clicked, &suggestion, &CanvasExpansionSuggestion::expand);
    row->addWidget(m_expand);

    m_dismiss = new QToolButton(this);
    m_dismiss->setObjectName(QStringLiteral("vistrola.canvasExpansion.dismiss"));
    m_dismiss->setAutoRaise(true);
    m_dismiss->setFixedSize(24, 24);
    m_dismiss->setIcon(crossIcon(text->palette().color(QPalette::WindowText)));
    m_dismiss->setToolTip(QStringLiteral("Dismiss"));
    m_dismiss->setAccessibleName(QStringLiteral("Dismiss canvas expansion suggestion"));
    connect(m_dismiss, &QToolButton::clicked, &suggestion, &CanvasExpansionSuggestion::dismiss);
    row->addWidget(m_dismiss);

    // Hidden explicitly so that showing the parent does not bring the banner up with it. follow()
    // then shows it only if the suggestion is already on, and does nothing otherwise because the
    // banner is not visible.
    hide();
    connect(&suggestion, &CanvasExpansionSuggestion::shownChanged, this, &CanvasExpansionBanner::follow);
    follow();
}

void CanvasExpansionBanner::follow() {
    if (m_suggestion.isShown()) {
        // Sized before the fade begins, so the banner does not appear at an old size and then
        // jump.
        adjustSize();
        ChromeFade::show(*this);
        // Siblings in the workspace may have been stacked above it since it was last shown.
        raise();
    } else if (isVisible()) {
        ChromeFade::hide(*this);
    }
}

void CanvasExpansionBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the panel up by 4 within the margins, leaving 6 above and 14 below for the shadow that
    // falls downwards.
    const QRectF panel = QRectF(rect()).adjusted(bannerShadowMargin, bannerShadowMargin - 4,
                                                 -bannerShadowMargin, -bannerShadowMargin - 4);
    paintFloatingPanel(painter, panel, 14, palette(), 0.12);
}
