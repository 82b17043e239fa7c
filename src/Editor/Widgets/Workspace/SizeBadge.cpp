/*
 * Shows the canvas readout's live size as a glyph and text in a capsule. Each change of the
 * readout runs refresh(), which either fades the badge out or takes over the new text, fades it in
 * and resizes it. sizeHint() and paintEvent() use the same insets and font, so a change to one
 * needs the same change in the other.
 */
#include "Editor/Widgets/Workspace/SizeBadge.h"

#include "Editor/View/CanvasReadout.h"
#include "Editor/Widgets/Window/EditorGlyphs.h"
#include "Editor/Widgets/Workspace/FloatingPanel.h"
#include "Platform/Widgets/AccessibleValue.h"
#include "Platform/Widgets/ChromeFade.h"

#include <QFontDatabase>
#include <QPainter>

namespace {

constexpr int glyphSide = 10;

} // namespace

SizeBadge::SizeBadge(CanvasReadout& readout, QWidget* parent) : QWidget(parent), m_readout(readout) {
    setObjectName(QStringLiteral("vistrola.sizeBadge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&readout, &CanvasReadout::changed, this, &SizeBadge::refresh);
    refresh();
}

// With a fixed-width font the badge does not change width while the digits change, only when their
// number does.
QFont SizeBadge::textFont() const {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize SizeBadge::sizeHint() const {
    const QFontMetrics metrics(textFont());
    // For a text 50 wide: 16 + 11 + 10 + 6 + 50 + 11 = 104.
    return QSize(2 * floatingPanelShadowMargin + 11 + glyphSide + 6 + metrics.horizontalAdvance(m_text) + 11,
                 2 * floatingPanelShadowMargin + 6 + metrics.height() + 6);
}

void SizeBadge::refresh() {
    // An empty text means that there is no size to show.
    const QString text = sizeBadgeText(m_readout.liveSize());
    if (text.isEmpty()) {
        // The last size stays on the badge while it fades out.
        ChromeFade::hide(*this);
        return;
    }
    m_text = text;
    setAccessibleNameQuietly(*this,
                             sizeBadgeAccessibleName(m_readout.liveSize(), m_readout.liveSizeIsCanvas()));
    ChromeFade::show(*this);
    resize(sizeHint());
    // Tells the parent that the size hint has changed.
    updateGeometry();
    update();
}

void SizeBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Insets of 6 above and 10 below lift the capsule 2 points, leaving more room for the shadow
    // that falls beneath it.
    const QRectF capsule =
        QRectF(rect()).adjusted(floatingPanelShadowMargin, floatingPanelShadowMargin - 2,
                                -floatingPanelShadowMargin, -floatingPanelShadowMargin - 2);
    paintFloatingPanel(painter, capsule, capsule.height() / 2, palette(), 0.16);
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.6f);
    const QRectF glyph(capsule.left() + 11, capsule.center().y() - glyphSide / 2.0, glyphSide, glyphSide);
    paintEditorGlyph(painter, EditorGlyph::fitCanvas, glyph, secondary);
    painter.setFont(textFont());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(capsule.adjusted(11 + glyphSide + 6, 0, -11, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     m_text);
}
