/*
 * Builds the whole panel once, as a tab switch over a stack of two pages, and afterwards changes
 * only what is visible. A click on a tab, a request for the canvas size and the panel being shown
 * all end in setTab, which keeps the stored tab, the checked button and the front page in step.
 * Selection changes take their own path to followSelection. A tab's number serves as both button
 * id and page index, so the order in which pages are added has to match the values of
 * InspectorTab.
 */
#include "Inspector/Widgets/InspectorView.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/View/CanvasChromeState.h"
#include "Inspector/Widgets/InspectorStyle.h"
#include "Inspector/Widgets/LayersInspector.h"
#include "Inspector/Widgets/SelectionInspector.h"
#include "Inspector/Widgets/SymbolGlyphs.h"
#include "Platform/Widgets/Hairline.h"
#include "Platform/Widgets/RoundedPlate.h"
#include "Platform/Widgets/WheelScrollsPanel.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A checkable tab that paints itself: the checked one gets a filled, outlined face, the other only
// its icon and title. The style's own hover and focus drawing does not appear.
class TabButton : public QToolButton {
public:
    explicit TabButton(InspectorTab tab) {
        setObjectName(QStringLiteral("inspector.tab.") + inspectorTabTitle(tab).toLower());
        setText(inspectorTabTitle(tab));
        setIcon(symbolGlyphIcon(inspectorTabSymbol(tab)));
        setIconSize(QSize(13, 13));
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setCheckable(true);
        setAutoRaise(true);
        setFont(inspectorFont(11, QFont::Medium));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            QPainterPath face;
            face.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 5, 5);
            painter.fillPath(face, palette().color(QPalette::Base));
            painter.setPen(QPen(inspectorTint(palette(), 0.12), 1));
            painter.drawPath(face);
        }
        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(text());
        const int total = iconSize().width() + 6 + textWidth;
        // Centres icon and title as one block: at a width of 140 with a title 41 wide, the block
        // is 60, the icon starts at 40 and the title at 59.
        int x = (width() - total) / 2;
        icon().paint(&painter, QRect(QPoint(x, (height() - iconSize().height()) / 2), iconSize()));
        x += iconSize().width() + 6;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

} // namespace

InspectorView::InspectorView(CanvasDocument& document, CanvasChromeState& chrome, Preferences& preferences,
                             QWidget* sizePanel, BackgroundSwatchPainter paintSwatch, QWidget* parent)
    : QWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("inspector.view"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* switchRow = new QHBoxLayout;
    switchRow->setContentsMargins(12, 11, 12, 9);
    auto* tabs = new RoundedPlate(7, 0.07);
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    for (const InspectorTab tab : inspectorTabs()) {
        auto* button = new TabButton(tab);
        // The id set here is what idClicked reports and what setTab and tabButton look the button
        // up by.
        m_tabs->addButton(button, int(tab));
        tabRow->addWidget(button);
    }
    switchRow->addWidget(tabs);
    column->addLayout(switchRow);
    column->addWidget(hairline(0.18));

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("inspector.scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wheelScrollsPanel(*scroll);
    m_pages = new QStackedWidget;

    auto* canvasPage = new QWidget;
    auto* canvasColumn = new QVBoxLayout(canvasPage);
    canvasColumn->setContentsMargins(15, 15, 15, 15);
    canvasColumn->setSpacing(18);
    m_selection = new SelectionInspector(document);
    m_selectionDivider = hairline(0.1575);
    m_canvas = new CanvasInspector(document, chrome, preferences, sizePanel, std::move(paintSwatch));
    canvasColumn->addWidget(m_selection);
    canvasColumn->addWidget(m_selectionDivider);
    canvasColumn->addWidget(m_canvas);
    canvasColumn->addStretch(1);
    m_pages->addWidget(canvasPage);

    auto* layersPage = new QWidget;
    auto* layersColumn = new QVBoxLayout(layersPage);
    layersColumn->setContentsMargins(15, 15, 15, 15);
    m_layers = new LayersInspector(document);
    layersColumn->addWidget(m_layers);
    m_pages->addWidget(layersPage);

    scroll->setWidget(m_pages);
    column->addWidget(scroll, 1);

    // idClicked follows clicks only. The setChecked call inside setTab does not raise it, so the
    // two cannot call each other in a loop.
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int id) { setTab(InspectorTab(id)); });
    connect(&chrome, &CanvasChromeState::canvasSizeRequestChanged, this,
            [this] { setTab(InspectorTab::canvas); });
    connect(&document, &CanvasDocument::selectedIDsChanged, this, &InspectorView::followSelection);
    // Both calls need the buttons, pages and sections made above, so they come last;
    // followSelection is called by hand because the signal tells only of later changes.
    setTab(InspectorTab::canvas);
    followSelection();
}

void InspectorView::setTab(InspectorTab tab) {
    m_tab = tab;
    m_tabs->button(int(tab))->setChecked(true);
    m_pages->setCurrentIndex(int(tab));
    // The scroll area measures the shown tab alone.
    for (int i = 0; i < m_pages->count(); ++i) {
        // A stacked widget takes the largest size hint of its pages, and an Ignored policy drops a
        // page from that reckoning. With a canvas page 600 high and a layers page 3000 high, the
        // Canvas tab scrolls over 600 and not 3000.
        m_pages->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                          i == int(tab) ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    m_pages->adjustSize();
}

void InspectorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored, and leaves the user's tab as it was.
    if (!event->spontaneous()) {
        setTab(InspectorTab::canvas);
    }
}

QAbstractButton* InspectorView::tabButton(InspectorTab tab) const {
    return m_tabs->button(int(tab));
}

bool InspectorView::showsSelection() const {
    return m_document.hasSelection();
}

void InspectorView::followSelection() {
    const bool shows = showsSelection();
    // A hidden widget takes neither room nor spacing in the column, so without a selection the
    // canvas section moves up to the top.
    m_selection->setVisible(shows);
    m_selectionDivider->setVisible(shows);
}
