#include "Editor/Widgets/Workspace/WorkspaceView.h"

#include "Capture/DragFolder.h"
#include "Capture/Widgets/ToastPanel.h"
#include "Capture/Widgets/ToolbarDragHandle.h"
#include "Editor/View/CanvasExpansionSuggestion.h"
#include "Editor/View/CanvasReadout.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Editor/Widgets/Workspace/CanvasExpansionBanner.h"
#include "Editor/Widgets/Workspace/FloatingControls.h"
#include "Editor/Widgets/Workspace/ProgressBadge.h"
#include "Editor/Widgets/Workspace/SizeBadge.h"

#include <QDateTime>
#include <QResizeEvent>
#include <algorithm>

namespace {

// The overlays paint their own shadows in a margin of this many points around them.
constexpr int overlayShadowMargin = 8;
// Where the first progress badge's capsule stands below the top edge, and how far below it the next.
constexpr int firstBadgeTop = 58;
constexpr int badgeSpacing = 40;

} // namespace

WorkspaceView::WorkspaceView(CanvasDocument& document, EditorViewport& viewport, PictureIntake& intake,
                             CanvasChromeState& chrome, CanvasReadout& readout, ShortcutStore& shortcuts,
                             QWidget* parent)
    : QWidget(parent), m_viewport(viewport) {
    setObjectName(QStringLiteral("vistrola.workspace"));
    m_canvas = new CanvasView(document, viewport, intake, this);
    m_controls = new FloatingControls(document, viewport, chrome, shortcuts, this);
    m_badge = new SizeBadge(readout, this);
    m_expansion = new CanvasExpansionSuggestion(document, CanvasExpansionSuggestion::defaultTimeout, this);
    m_expansionBanner = new CanvasExpansionBanner(*m_expansion, this);
    connect(m_expansion, &CanvasExpansionSuggestion::shownChanged, this, [this] { placeOverlays(); });
    m_dragHandle = new ToolbarDragHandle(
        [&document] { return canvasDragFile(document, QDateTime::currentDateTime()); }, this);
    const auto place = [this] { placeOverlays(); };
    connect(&viewport, &EditorViewport::viewportSizeChanged, this, place);
    connect(&readout, &CanvasReadout::changed, this, place);
    m_controls->installEventFilter(this);
    // A toast ("Saved to …") never lies over the column under the canvas.
    ToastPanel::keepClearOf(m_badge);
    ToastPanel::keepClearOf(m_expansionBanner);
}

void WorkspaceView::setStyleBar(QWidget* bar) {
    delete m_styleBar;
    m_styleBar = bar;
    if (bar) {
        bar->setParent(this);
    }
    placeOverlays();
}

void WorkspaceView::setNotice(QWidget* notice) {
    if (m_notice == notice) {
        return;
    }
    if (m_notice) {
        m_notice->removeEventFilter(this);
    }
    m_notice = notice;
    if (notice) {
        // A notice moved here from the start screen stays up for the rest of its time.
        const bool shown = !notice->isHidden();
        notice->setParent(this);
        notice->setVisible(shown);
        notice->installEventFilter(this);
        ToastPanel::keepClearOf(notice);
    }
    placeOverlays();
}

void WorkspaceView::addBottomBar(QWidget* bar) {
    bar->setParent(this);
    bar->installEventFilter(this);
    ToastPanel::keepClearOf(bar);
    m_bottomBars.append(bar);
    placeOverlays();
}

void WorkspaceView::addProgressBadge(ProgressBadge* badge) {
    badge->setParent(this);
    badge->hide();
    badge->installEventFilter(this);
    m_progressBadges.append(badge);
    placeOverlays();
}

void WorkspaceView::placeOverlays() {
    m_canvas->setGeometry(rect());
    if (m_styleBar) {
        // The bar's size hint includes the room for its shadow around the capsule.
        const QSize hint = m_styleBar->sizeHint();
        const int room = std::max(0, width() - 24) + 2 * overlayShadowMargin;
        const int barWidth = std::min(hint.width(), room);
        // The capsule's top edge 10 points down, under the bar's 6 points of shadow room.
        m_styleBar->setGeometry((width() - barWidth) / 2, 10 - 6, barWidth, hint.height());
        m_styleBar->raise();
    }
    m_controls->adjustSize();
    const QSize pill = m_controls->size();
    m_controls->move(width() - 16 + overlayShadowMargin - pill.width(),
                     height() - 14 + overlayShadowMargin - pill.height());
    // The progress badges stand at the top centre, under the style bar, one below the other, so
    // that work going on never moves the column under the canvas (and its tip over the picture).
    int progressTop = firstBadgeTop;
    for (ProgressBadge* badge : std::as_const(m_progressBadges)) {
        if (badge->isHidden()) {
            continue;
        }
        const QSize size = badge->sizeHint().boundedTo(QSize(width(), height()));
        badge->setGeometry((width() - size.width()) / 2, progressTop - ProgressBadge::shadowRoom,
                           size.width(), size.height());
        badge->raise();
        progressTop += std::max(badgeSpacing, size.height() - 2 * ProgressBadge::shadowRoom + 8);
    }
    // The stack under the canvas, from the bottom up: the bars, the size badge, the expansion
    // banner. Panels stand 8 points apart, 66 points above the bottom edge, so the stack stays
    // clear of the drag handle and the floating controls below it.
    int shownBottom = height() - 66;
    const auto stack = [&](QWidget* panel, int shadowRoom) {
        if (panel->isHidden()) {
            return;
        }
        const int panelWidth = std::min(panel->sizeHint().width(), width());
        const int panelHeight =
            panel->hasHeightForWidth() ? panel->heightForWidth(panelWidth) : panel->sizeHint().height();
        panel->setGeometry((width() - panelWidth) / 2, shownBottom + shadowRoom - panelHeight, panelWidth,
                           panelHeight);
        panel->raise();
        shownBottom -= panelHeight - 2 * shadowRoom + 8;
    };
    for (auto bar = m_bottomBars.crbegin(); bar != m_bottomBars.crend(); ++bar) {
        stack(*bar, overlayShadowMargin);
    }
    const int stackBottom = shownBottom + overlayShadowMargin;
    m_dragHandle->move((width() - m_dragHandle->width()) / 2, height() - 14 - m_dragHandle->height());
    const QSize badge = m_badge->sizeHint();
    const int badgeTop = stackBottom - badge.height();
    m_badge->setGeometry((width() - badge.width()) / 2, badgeTop, badge.width(), badge.height());
    // The expansion banner above the badge, 16 points from either side at the least.
    const QSize banner = m_expansionBanner->sizeHint().boundedTo(QSize(width() - 2 * 16 + 2 * 10, height()));
    m_expansionBanner->setGeometry((width() - banner.width()) / 2, badgeTop - banner.height(), banner.width(),
                                   banner.height());
    placeNotice(stackBottom);
}

void WorkspaceView::placeNotice(int stackTop) {
    if (!m_notice || m_notice->isHidden()) {
        return;
    }
    // The top row of the column: above the highest panel shown in it, 8 points clear of its plate.
    for (const QWidget* below : {static_cast<QWidget*>(m_badge), static_cast<QWidget*>(m_expansionBanner)}) {
        if (!below->isHidden()) {
            stackTop = std::min(stackTop, below->y());
        }
    }
    const int noticeWidth = std::min(m_notice->sizeHint().width(), width());
    const int noticeHeight = m_notice->heightForWidth(noticeWidth);
    int top = stackTop + 4 - noticeHeight;
    // Never over the style bar: in a short window the notice keeps below it and the column's
    // lower rows give way.
    if (m_styleBar && !m_styleBar->isHidden()) {
        top = std::max(top, m_styleBar->geometry().bottom() + 1);
    }
    m_notice->setGeometry((width() - noticeWidth) / 2, top, noticeWidth, noticeHeight);
    m_notice->raise();
}

bool WorkspaceView::event(QEvent* event) {
    // The style bar asks for a new size when its items change.
    if (event->type() == QEvent::LayoutRequest) {
        placeOverlays();
    }
    return QWidget::event(event);
}

bool WorkspaceView::eventFilter(QObject* watched, QEvent* event) {
    // The pill grows and shrinks with the fit button; it stays in its corner.
    if (watched == m_controls && event->type() == QEvent::Resize) {
        placeOverlays();
    }
    // A bar that comes, goes or changes its text moves the stack above it; a badge, those below it.
    if ((m_bottomBars.contains(static_cast<QWidget*>(watched)) || watched == m_notice ||
         m_progressBadges.contains(static_cast<ProgressBadge*>(watched))) &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
         event->type() == QEvent::LayoutRequest)) {
        placeOverlays();
    }
    return QWidget::eventFilter(watched, event);
}

void WorkspaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOverlays();
    if (isVisible()) {
        m_viewport.setViewportSize(QSizeF(event->size()));
    }
}

void WorkspaceView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeOverlays();
    m_viewport.setViewportSize(QSizeF(size()));
}

void WorkspaceView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Gone for an empty canvas, not for a minimised window.
    if (!event->spontaneous()) {
        m_viewport.setViewportSize(QSizeF(0, 0));
    }
}
