#include "Editor/Widgets/Popovers/BackgroundPopover.h"

#include "Editor/View/CanvasChromeState.h"
#include "Platform/Widgets/ChromeFade.h"
#include "Platform/Widgets/WheelScrollsPanel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int contentWidth = 300;
constexpr int tallest = 520;
// Never shorter than this, even in a window with less room.
constexpr int shortest = 120;
// Between the button and the popover.
constexpr int gap = 6;
constexpr int padding = 15;

} // namespace

BackgroundPopover::BackgroundPopover(CanvasChromeState& chrome, QWidget* parent)
    : AnchoredPopup(parent), m_chrome(chrome) {
    setObjectName(QStringLiteral("vistrola.backgroundPopover"));
    setAccessibleName(QStringLiteral("Background"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Scrolling down the gallery never moves an adjustment slider passing under the pointer.
    wheelScrollsPanel(*m_scroll);
    layout->addWidget(m_scroll);
    auto* placeholder = new QLabel(QStringLiteral("Backgrounds"));
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setMinimumHeight(120);
    setContent(placeholder);
    connect(&chrome, &CanvasChromeState::showBackgroundChanged, this, &BackgroundPopover::follow);
}

void BackgroundPopover::setContent(QWidget* content) {
    m_makeContent = {};
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(content, 0, Qt::AlignTop | Qt::AlignLeft);
    content->setFixedWidth(contentWidth - 2 * padding);
    holder->setFixedWidth(contentWidth);
    delete m_scroll->takeWidget();
    m_scroll->setWidget(holder);
    m_scroll->setFixedWidth(contentWidth + m_scroll->verticalScrollBar()->sizeHint().width());
    if (isVisible()) {
        place();
    }
}

void BackgroundPopover::setContentMaker(std::function<QWidget*()> make) {
    m_makeContent = std::move(make);
}

void BackgroundPopover::makeContent() {
    if (m_makeContent) {
        setContent(std::exchange(m_makeContent, {})());
    }
}

QWidget* BackgroundPopover::content() {
    makeContent();
    QWidget* holder = m_scroll->widget();
    if (!holder || !holder->layout() || holder->layout()->count() == 0) {
        return nullptr;
    }
    return holder->layout()->itemAt(0)->widget();
}

void BackgroundPopover::follow() {
    if (m_chrome.showBackground() && !isVisible()) {
        makeContent();
        aboutToOpen();
        place();
        ChromeFade::show(*this);
        if (QWidget* inner = content()) {
            inner->setFocus();
        }
    } else if (!m_chrome.showBackground() && isVisible()) {
        hide();
    }
}

void BackgroundPopover::place() {
    const int contentHeight = m_scroll->widget() ? m_scroll->widget()->sizeHint().height() : 0;
    int height = std::min(tallest, contentHeight) + 2;
    const int width = m_scroll->width() + 2;
    if (!anchor()) {
        resize(width, height);
        return;
    }
    // Within the editor window and the screen: below the button when it fits there, else on the
    // side with more room, as tall as that room allows (the content scrolls); its right edge on
    // the button's.
    const QRect button = anchorOnScreen();
    const QRect available = anchorScreenArea() & anchor()->window()->geometry();
    const int below = available.bottom() - (button.bottom() + gap);
    const int above = button.top() - gap - available.top();
    const bool downwards = height <= below || below >= above;
    // Never shorter than its layout lets it be (its frame and the scroll area's least height).
    height = std::max({std::min(height, downwards ? below : above), std::min(height, shortest),
                       minimumSizeHint().height()});
    resize(width, height);
    QPoint topLeft(button.right() + 1 - width,
                   downwards ? button.bottom() + gap : button.top() - gap - height);
    topLeft.setX(
        std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() + 1 - width)));
    move(topLeft);
}

void BackgroundPopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (m_chrome.showBackground()) {
        m_chrome.setShowBackground(false);
    }
}
