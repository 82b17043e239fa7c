#include "Editor/Widgets/Onboarding/TipBar.h"

#include "Editor/Widgets/Onboarding/FloatingCard.h"
#include "Editor/Widgets/Workspace/FloatingPanel.h"
#include "Platform/Widgets/AccessibleValue.h"
#include "Platform/Widgets/ChromeFade.h"
#include "Platform/Widgets/TextTint.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int tipBarShadowMargin = 8;
// The light bulb's yellow, dark enough to read on a light panel.
const QColor tipBulbYellow(0xE0, 0xA8, 0x00);

} // namespace

// The tip's text: it asks for its one-line width, and in a narrower bar it wraps onto more lines
// instead of running under the buttons beside it.
class TipBarMessage : public QLabel {
public:
    using QLabel::QLabel;

    void setPreferredWidth(int width) {
        m_preferredWidth = width;
        updateGeometry();
    }
    QSize sizeHint() const override { return QSize(m_preferredWidth, heightForWidth(m_preferredWidth)); }
    QSize minimumSizeHint() const override {
        const int narrowest = std::min(m_preferredWidth, 80);
        return QSize(narrowest, heightForWidth(narrowest));
    }

private:
    int m_preferredWidth = 0;
};

TipBar::TipBar(FirstUseTips& tips, QWidget* parent) : QWidget(parent), m_tips(tips) {
    setObjectName(QStringLiteral("vistrola.tipBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(tipBarShadowMargin + 12, tipBarShadowMargin - 2 + 7, tipBarShadowMargin + 12,
                            tipBarShadowMargin + 2 + 7);
    row->setSpacing(9);
    auto* bulb = new QLabel(this);
    bulb->setPixmap(editorGlyphPixmap(EditorGlyph::lightbulb, 14, tipBulbYellow, devicePixelRatioF()));
    row->addWidget(bulb);
    m_message = new TipBarMessage(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    QFont messageFont = m_message->font();
    messageFont.setPixelSize(11);
    m_message->setFont(messageFont);
    row->addWidget(m_message, 1);

    const QColor faded = textTint(palette(), 0.62);
    m_turnOff = new QPushButton(QStringLiteral("Don't show tips"), this);
    m_turnOff->setObjectName(QStringLiteral("vistrola.tipBar.turnOff"));
    m_turnOff->setFlat(true);
    m_turnOff->setFocusPolicy(Qt::TabFocus);
    m_turnOff->setCursor(Qt::PointingHandCursor);
    m_turnOff->setAccessibleDescription(
        QStringLiteral("Turns every first-use tip off. Settings › General turns them back on."));
    QFont buttonFont = m_turnOff->font();
    buttonFont.setPixelSize(10);
    buttonFont.setWeight(QFont::DemiBold);
    m_turnOff->setFont(buttonFont);
    QPalette secondary = m_turnOff->palette();
    secondary.setColor(QPalette::ButtonText, faded);
    m_turnOff->setPalette(secondary);
    // Underlined while it has the focus: the flat button draws no focus frame of its own.
    m_turnOff->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 2px 4px; } "
                                            "QPushButton:focus { text-decoration: underline; }"));
    connect(m_turnOff, &QPushButton::clicked, this, &TipBar::turnOffTips);
    row->addWidget(m_turnOff);

    m_close = makeCloseButton(9, faded, this);
    m_close->setObjectName(QStringLiteral("vistrola.tipBar.close"));
    m_close->setToolTip(QStringLiteral("Got it"));
    m_close->setAccessibleName(QStringLiteral("Dismiss tip"));
    // The keyboard reaches both buttons, as the pointer does.
    m_close->setFocusPolicy(Qt::TabFocus);
    connect(m_close, &QToolButton::clicked, this, &TipBar::dismiss);
    row->addWidget(m_close);

    connect(&tips, &FirstUseTips::tipsDidChange, this, &TipBar::refresh);
    hide();
}

void TipBar::setTool(EditorTool tool) {
    if (tool != m_tool) {
        m_tool = tool;
        refresh();
    }
}

void TipBar::setPresent(bool present) {
    if (present == m_present) {
        return;
    }
    m_present = present;
    // Coming on screen looks the tip up afresh.
    if (present) {
        refresh();
    } else {
        follow();
    }
}

void TipBar::refresh() {
    m_tip = m_tips.pendingTip(m_tool);
    follow();
}

void TipBar::dismiss() {
    const std::optional<ToolTip> shown = m_tip;
    m_tip.reset();
    if (shown) {
        m_tips.markSeen(*shown);
    }
    follow();
}

void TipBar::turnOffTips() {
    // Turning tips off empties the bar through the change it announces; the tip that was shown is
    // still dismissed, as "Got it" would.
    const std::optional<ToolTip> shown = m_tip;
    m_tips.turnOff();
    m_tip = shown;
    dismiss();
}

void TipBar::follow() {
    if (m_tip) {
        m_message->setText(m_tip->message);
        setAccessibleNameQuietly(*this, QStringLiteral("Tip: ") + m_tip->message);
        // The message takes its natural width, up to what a 520-point bar leaves it.
        const int others = 12 + 14 + 9 + m_turnOff->sizeHint().width() + 9 + m_close->width() + 9 + 12;
        const int natural = QFontMetrics(m_message->font()).horizontalAdvance(m_tip->message) + 2;
        m_message->setPreferredWidth(std::min(natural, maximumPanelWidth - others));
    }
    if (m_present && m_tip) {
        adjustSize();
        ChromeFade::show(*this);
    } else if (isVisible()) {
        ChromeFade::hide(*this);
    } else {
        hide();
    }
}

void TipBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF panel = QRectF(rect()).adjusted(tipBarShadowMargin, tipBarShadowMargin - 2,
                                                 -tipBarShadowMargin, -tipBarShadowMargin - 2);
    paintFloatingPanel(painter, panel, 10, palette(), 0.16);
}
