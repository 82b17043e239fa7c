#include "Editor/Widgets/Onboarding/FloatingCard.h"

#include "Editor/Widgets/Workspace/FloatingPanel.h"
#include "Platform/Widgets/TextTint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

QPixmap editorGlyphPixmap(EditorGlyph glyph, int side, const QColor& color, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintEditorGlyph(painter, glyph, QRectF(0, 0, side, side), color);
    return pixmap;
}

QToolButton* makeCloseButton(int glyphSide, const QColor& color, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(glyphSide + 10, glyphSide + 10);
    button->setIconSize(QSize(glyphSide, glyphSide));
    button->setIcon(
        QIcon(editorGlyphPixmap(EditorGlyph::cross, glyphSide, color, button->devicePixelRatioF())));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

FloatingCard::FloatingCard(EditorGlyph glyph, int panelWidth, std::function<void()> close, QWidget* parent)
    : QWidget(parent) {
    setFixedWidth(panelWidth + 2 * shadowSide);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(shadowSide + 16, shadowTop + 16, shadowSide + 16, shadowBottom + 16);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->setAlignment(Qt::AlignTop);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(
        editorGlyphPixmap(glyph, 20, palette().color(QPalette::Highlight), devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignTop);
    header->addWidget(symbol, 0, Qt::AlignTop);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new QLabel(this);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    titles->addWidget(m_title);
    m_subtitle = new QLabel(this);
    m_subtitle->setWordWrap(true);
    QFont subtitleFont = m_subtitle->font();
    subtitleFont.setPixelSize(11);
    m_subtitle->setFont(subtitleFont);
    fadeText(*m_subtitle, 0.62);
    // The title column takes the width the symbol and the close button leave.
    const int titleWidth = panelWidth - 2 * 16 - 20 - 10 - 12 - 20;
    m_title->setFixedWidth(titleWidth);
    m_subtitle->setFixedWidth(titleWidth);
    titles->addWidget(m_subtitle);
    header->addLayout(titles);
    header->addStretch(1);

    m_close = makeCloseButton(10, textTint(palette(), 0.62), this);
    m_close->setToolTip(QStringLiteral("Dismiss"));
    m_close->setAccessibleName(QStringLiteral("Dismiss"));
    connect(m_close, &QToolButton::clicked, this, [close = std::move(close)] {
        if (close) {
            close();
        }
    });
    header->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(header);

    m_content = new QVBoxLayout;
    m_content->setSpacing(0);
    column->addLayout(m_content);
}

QRect FloatingCard::panelRect() const {
    return rect().adjusted(shadowSide, shadowTop, -shadowSide, -shadowBottom);
}

void FloatingCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFloatingPanel(painter, QRectF(panelRect()), 14, palette(), 0.22);
}
