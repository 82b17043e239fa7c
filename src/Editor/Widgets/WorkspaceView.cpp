/*
 * Lays out the canvas and the panels floating over it, and keeps the viewport informed of the
 * visible size. The constructor creates the children and ties their changes to placeOverlays(),
 * which works out every position afresh from the current size and size hints. Show and resize
 * events pass the size on to the viewport, and hiding the view sets it to zero.
 */
#include "Editor/Widgets/WorkspaceView.h"

#include "Editor/View/CanvasExpansionSuggestion.h"
#include "Editor/View/CanvasReadout.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/CanvasExpansionBanner.h"
#include "Editor/Widgets/CanvasView.h"
#include "Editor/Widgets/FloatingControls.h"
#include "Editor/Widgets/SizeBadge.h"

#include <QResizeEvent>

namespace {

// The overlays paint their own shadows in a margin of this many points around them.
constexpr int overlayShadowMargin = 8;

} // namespace

WorkspaceView::WorkspaceView(CanvasDocument& document, EditorViewport& viewport, PictureIntake& intake,
                             CanvasChromeState& chrome, CanvasReadout& readout, ShortcutStore& shortcuts,
                             QWidget* parent)
    : QWidget(parent), m_viewport(viewport) {
    setObjectName(QStringLiteral("vistrola.workspace"));
    // Created first, so it lies beneath its later siblings, which Qt stacks on top.
    m_canvas = new CanvasView(document, viewport, intake, this);
    m_controls = new FloatingControls(document, viewport, chrome, shortcuts, this);
    m_badge = new SizeBadge(readout, this);
    m_expansion = new CanvasExpansionSuggestion(document, CanvasExpansionSuggestion::defaultTimeout, this);
    m_expansionBanner = new CanvasExpansionBanner(*m_expansion, this);
    connect(m_expansion, &CanvasExpansionSuggestion::shownChanged, this, [this] { placeOverlays(); });
    const auto place = [this] { placeOverlays(); };
    connect(&viewport, &EditorViewport::viewportSizeChanged, this, place);
    // The size badge connected to this signal in its own constructor, and Qt calls slots in the
    // order of connection, so its text is new before its size hint is read here.
    connect(&readout, &CanvasReadout::changed, this, place);
    m_controls->installEventFilter(this);
}

void WorkspaceView::placeOverlays() {
    m_canvas->setGeometry(rect());
    // On a visible pill a change of size comes back through eventFilter() and runs this method
    // again; that inner run finds the size already right, so it goes no deeper.
    m_controls->adjustSize();
    const QSize pill = m_controls->size();
    // The shadow margin is added back so that the plate, not the widget, stands 16 points from the
    // edge: width 1000 and pill 120 give x = 872, with the plate ending at 984.
    m_controls->move(width() - 16 + overlayShadowMargin - pill.width(),
                     height() - 14 + overlayShadowMargin - pill.height());
    const QSize badge = m_badge->sizeHint();
    // The badge's row is reserved even while it is hidden, so the banner does not drop when the
    // badge goes.
    const int badgeTop = height() - 66 + overlayShadowMargin - badge.height();
    m_badge->setGeometry((width() - badge.width()) / 2, badgeTop, badge.width(), badge.height());
    // The expansion banner above the badge, 16 points from either side at the least.
    const QSize banner = m_expansionBanner->sizeHint().boundedTo(QSize(width() - 2 * 16 + 2 * 10, height()));
    m_expansionBanner->setGeometry((width() - banner.width()) / 2, badgeTop - banner.height(), banner.width(),
                                   banner.height());
}

bool WorkspaceView::eventFilter(QObject* watched, QEvent* event) {
    // The pill grows and shrinks with the fit button; it stays in its corner.
    if (watched == m_controls && event->type() == QEvent::Resize) {
        placeOverlays();
    }
    return QWidget::eventFilter(watched, event);
}

void WorkspaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOverlays();
    // A resize while hidden must not replace the zero size set by hideEvent(); showEvent() reports
    // the size later.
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
