/*
 * Shows the document's elements as a list of painted rows. A document signal leads to
 * LayersInspector::follow, which reads all row states afresh and gives each to the row at its
 * index, so a row belongs to a position and not to an element. Input runs the other way: a click,
 * button, menu entry or assistive press calls a function on the document with the element's id,
 * and the row changes its look only when follow hands it a new state. While the list is not
 * visible, follow just marks it stale and showEvent catches up.
 */
#include "Inspector/Widgets/LayersInspector.h"

#include "Document/Document/CanvasDocument.h"
#include "Inspector/Widgets/InspectorStyle.h"
#include "Inspector/Widgets/SymbolGlyphs.h"
#include "Platform/Widgets/AccessibleValue.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int layerRowHeight = 30;
constexpr int layerSymbolWidth = 18;

QToolButton* layerRowButton(const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(20, 20);
    button->setIconSize(QSize(12, 12));
    // Reached with the Tab key only, so a click on the button does not take the keyboard focus
    // from elsewhere.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// What assistive tools see of a row: one selectable item holding its two buttons, read with the
// value "Selected" while its element is selected, whose press selects the element as a click does.
class LayerRowInterface : public QAccessibleWidget {
public:
    explicit LayerRowInterface(LayerRow& row) : QAccessibleWidget(&row, QAccessible::ListItem) {}

    QString text(QAccessible::Text kind) const override {
        const QString value = row().state().isSelected ? QStringLiteral("Selected") : QString();
        if (kind == QAccessible::Value) {
            return value;
        }
        if (kind == QAccessible::Description) {
            return describedWithValue(value, QAccessibleWidget::text(kind));
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = row().state().isSelected;
        return state;
    }
    // Replaces the base class's list, so pressing is the one action offered; doAction ignores
    // other names.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            row().selectFromAssistiveTool();
        }
    }

private:
    LayerRow& row() const { return *static_cast<LayerRow*>(widget()); }
};

// Qt calls this with a class name when an assistive tool asks about an object, and null leaves the
// object to other factories. The match is by the literal name, so renaming LayerRow means changing
// it here too. Qt owns the interface returned.
QAccessibleInterface* layerRowInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("LayerRow") && object && object->isWidgetType()) {
        return new LayerRowInterface(*static_cast<LayerRow*>(object));
    }
    return nullptr;
}

} // namespace

LayerRow::LayerRow(CanvasDocument& document, const LayerRowState& state, QWidget* parent)
    : QWidget(parent), m_document(document), m_state(state) {
    // The initialiser of the static runs for the first row only, so the factory is installed once,
    // before any row can be asked for its interface.
    static const bool spoken = [] {
        QAccessible::installFactory(layerRowInterface);
        return true;
    }();
    Q_UNUSED(spoken);
    setFixedHeight(layerRowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    // The symbol and the title are painted; the buttons sit at the trailing end.
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    row->addStretch(1);
    m_visibility = layerRowButton(QStringLiteral("inspector.layer.visibility"));
    m_lock = layerRowButton(QStringLiteral("inspector.layer.lock"));
    row->addWidget(m_visibility);
    row->addWidget(m_lock);
    // The id is read from m_state at the click, not captured here: setState may since have given
    // this row another element, and a captured id would toggle the old one.
    connect(m_visibility, &QToolButton::clicked, this, [this] { toggleLayerHidden(m_document, m_state.id); });
    connect(m_lock, &QToolButton::clicked, this, [this] { toggleLayerLocked(m_document, m_state.id); });
    showState();
}

// Every visible update of the list passes through here for each existing row, so an equal state
// returns before icons, names or painting cost anything.
void LayerRow::setState(const LayerRowState& state) {
    if (state == m_state) {
        return;
    }
    // Compared before m_state is overwritten, as the old value is lost after that.
    const bool selectionChanged = state.isSelected != m_state.isSelected;
    m_state = state;
    ++m_redraws;
    showState();
    update();
    if (selectionChanged && QAccessible::isActive()) {
        // The bits in this event name which states changed, not their new values, so selected is
        // set even when the row has just lost its selection. A listener reads the value back
        // through LayerRowInterface::state, which is why m_state is stored first.
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
        announceSpokenValue(*this, m_state.isSelected ? QStringLiteral("Selected") : QString());
    }
}

void LayerRow::selectFromAssistiveTool() {
    // As the double click's first two steps: the element alone, with the select tool.
    clickLayer(m_document, m_state.id, false);
}

void LayerRow::showState() {
    setObjectName(QStringLiteral("inspector.layer.") + m_state.id.toString(QUuid::WithoutBraces));
    const QPalette colours = palette();
    const auto buttonColour = [&](bool on) {
        // A button that is off gets 0.6 * 0.7 = 0.42 of the text colour, one that is on the full
        // colour.
        return on ? colours.color(QPalette::WindowText) : inspectorTint(colours, 0.6 * 0.7);
    };
    m_visibility->setIcon(symbolGlyphIcon(m_state.visibilitySymbol(), buttonColour(m_state.isHidden)));
    m_visibility->setToolTip(m_state.visibilityTitle());
    // The title is part of the name so that the same button in different rows can be told apart by
    // ear.
    setAccessibleNameQuietly(*m_visibility, m_state.visibilityTitle() + QLatin1Char(' ') + m_state.title);
    m_lock->setIcon(symbolGlyphIcon(m_state.lockSymbol(), buttonColour(m_state.isLocked)));
    m_lock->setToolTip(m_state.lockTitle());
    setAccessibleNameQuietly(*m_lock, m_state.lockTitle() + QLatin1Char(' ') + m_state.title);
    setAccessibleNameQuietly(*this, QStringLiteral("Layer: ") + m_state.title);
    setAccessibleDescriptionQuietly(*this, QStringLiteral("Click to select, double-click to edit."));
    setToolTip(QString());
}

void LayerRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A hidden element's whole row fades to half.
    painter.setOpacity(m_state.isHidden ? 0.5 : 1);
    const QPalette colours = palette();
    QColor accent = colours.color(QPalette::Highlight);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 7, 7);
    if (m_state.isSelected) {
        accent.setAlphaF(0.2);
        painter.fillPath(plate, accent);
        accent.setAlphaF(0.6);
        painter.setPen(QPen(accent, 1));
        // The half-point inset puts the one-point outline fully inside the widget, with the radius
        // reduced from 7 to match.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6.5, 6.5);
    } else {
        painter.fillPath(plate, inspectorTint(colours, 0.04));
    }
    const QRectF symbol(8, (height() - 13) / 2.0, layerSymbolWidth, 13);
    const QColor symbolColour = m_state.acceptsColor ? m_state.color : inspectorSecondaryText(colours);
    paintSymbolGlyph(painter, m_state.symbolName, QRectF(symbol.center().x() - 6.5, symbol.top(), 13, 13),
                     symbolColour);
    const int titleLeft = int(symbol.right()) + 8;
    // The title is painted, so the layout does not keep it clear of the buttons; this does. In a
    // row 250 wide the visibility button starts at 194, so the title runs from 34 to 182 and is
    // elided beyond 148.
    const int titleRight = m_visibility->geometry().left() - 4 - 8;
    painter.setFont(inspectorFont(11, QFont::Medium));
    painter.setPen(colours.color(QPalette::WindowText));
    const QFontMetrics metrics(painter.font());
    // In a very narrow row the right edge can fall left of the start; the width then stops at
    // zero.
    const QString title =
        metrics.elidedText(m_state.title, Qt::ElideRight, std::max(0, titleRight - titleLeft));
    painter.drawText(QRect(titleLeft, 0, std::max(0, titleRight - titleLeft), height()),
                     Qt::AlignVCenter | Qt::AlignLeft, title);
}

void LayerRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Ctrl stands where the Command key is on other desktops.
    const bool extending = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    clickLayer(m_document, m_state.id, extending);
}

// Qt delivers an ordinary press first, so clickLayer has already run. The base class is not called
// because its default repeats the press, which would run clickLayer a second time.
void LayerRow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        doubleClickLayer(m_document, m_state.id);
    }
}

void LayerRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("inspector.layer.menu"));
    // Copied because follow can give this row another element's state while the menu is open; the
    // entry still acts on the element the menu was opened for.
    const QUuid id = m_state.id;
    CanvasDocument& document = m_document;
    for (const LayerMenuEntry entry : {LayerMenuEntry::bringToFront, LayerMenuEntry::sendToBack,
                                       LayerMenuEntry::duplicate, LayerMenuEntry::remove}) {
        if (entry == LayerMenuEntry::duplicate) {
            menu.addSeparator();
        }
        QAction* action = menu.addAction(symbolGlyphIcon(layerMenuSymbol(entry)), layerMenuTitle(entry));
        // The row may go while the menu runs (Delete): the action holds the document, not the row.
        connect(action, &QAction::triggered, &menu,
                [&document, id, entry] { runLayerMenuEntry(document, id, entry); });
    }
    menu.exec(event->globalPos());
}

LayersInspector::LayersInspector(CanvasDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("inspector.layers"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(9);
    auto* header = new QHBoxLayout;
    header->addWidget(new InspectorLabel(QStringLiteral("Layers")));
    header->addStretch(1);
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("inspector.layers.count"));
    m_count->setFont(inspectorFont(10, QFont::Normal, true));
    QPalette tertiary = m_count->palette();
    tertiary.setColor(QPalette::WindowText, inspectorTertiaryText(tertiary));
    m_count->setPalette(tertiary);
    header->addWidget(m_count);
    column->addLayout(header);
    m_empty = new QLabel(layersEmptyText);
    m_empty->setWordWrap(true);
    m_empty->setFont(inspectorFont(11));
    m_empty->setPalette(tertiary);
    column->addWidget(m_empty);
    m_rowColumn = new QVBoxLayout;
    m_rowColumn->setSpacing(9);
    column->addLayout(m_rowColumn);
    column->addStretch(1);
    connect(&document, &CanvasDocument::elementsChanged, this, &LayersInspector::follow);
    connect(&document, &CanvasDocument::selectedIDsChanged, this, &LayersInspector::follow);
    // The widget is not visible yet, so this call only marks the list stale; the first showEvent
    // builds the rows.
    follow();
}

void LayersInspector::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt already counts the widget as visible when this event arrives, so follow gets past its own
    // check.
    if (m_stale) {
        follow();
    }
}

void LayersInspector::follow() {
    // Behind another tab the list waits until it shows: a paste of thousands would otherwise build
    // a row of widgets for each element nobody sees, and every nudge would read them all again.
    m_stale = !isVisible();
    if (m_stale) {
        return;
    }
    const QList<LayerRowState> states = layerRows(m_document);
    m_count->setText(QString::number(states.size()));
    m_empty->setVisible(states.isEmpty());
    // Rows go from the end whichever element was removed. If the first of five goes, the fifth row
    // is dropped and the other four take the shifted states below.
    while (m_rows.size() > states.size()) {
        LayerRow* gone = m_rows.takeLast();
        // Deletion is deferred because this can run inside the row's own handler, such as its
        // context menu; hiding it first takes it out of the list at once.
        gone->hide();
        gone->deleteLater();
    }
    for (qsizetype i = 0; i < states.size(); ++i) {
        if (i < m_rows.size()) {
            m_rows[i]->setState(states[i]);
        } else {
            auto* row = new LayerRow(m_document, states[i], this);
            m_rowColumn->addWidget(row);
            m_rows.append(row);
        }
    }
}
