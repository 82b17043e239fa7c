#include "Inspector/Widgets/StyleBar.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Widgets/Workspace/FloatingPanel.h"
#include "Inspector/StyleBarContext.h"
#include "Inspector/Widgets/StyleBarItems.h"
#include "Inspector/Widgets/StyleRefresh.h"
#include "Platform/Widgets/ChromeFade.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {

// The bar's row scrolls sideways with any wheel when it is wider than its room.
class StyleBarScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent* event) override {
        const QPoint delta = event->angleDelta();
        const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step / 2);
        event->accept();
    }
};

} // namespace

StyleBar::StyleBar(CanvasDocument& document, EditorActions* actions, ShortcutStore* shortcuts,
                   ScreenshotTool* screenshots, QWidget* parent)
    : QWidget(parent), m_document(document),
      m_services(
          std::make_unique<StyleBarServices>(StyleBarServices{document, actions, shortcuts, screenshots})) {
    setObjectName(QStringLiteral("stylebar"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(shadowMargins);
    m_scroll = new StyleBarScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("stylebar.scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->setFixedHeight(capsuleHeight);
    m_capsule = new QWidget;
    m_capsule->setObjectName(QStringLiteral("stylebar.capsule"));
    auto* row = new QHBoxLayout(m_capsule);
    row->setContentsMargins(9, 0, 9, 0);
    row->setSpacing(6);
    // The row's own size sets the capsule's whenever it lays itself out again; `rebuild` gives it
    // the capsule's height.
    row->setSizeConstraint(QLayout::SetFixedSize);
    m_scroll->setWidget(m_capsule);
    // While the capsule changes its width, the row stays in its middle.
    m_scroll->setAlignment(Qt::AlignCenter);
    // The capsule is painted behind the row, round ends and all; the row itself is clear.
    m_capsule->setAutoFillBackground(false);
    outer->addWidget(m_scroll);
    m_capsule->installEventFilter(this);
    m_widthAnimation = new QVariantAnimation(this);
    m_widthAnimation->setObjectName(QStringLiteral("stylebar.width"));
    connect(m_widthAnimation, &QVariantAnimation::valueChanged, this, [this] { updateGeometry(); });
    connect(m_widthAnimation, &QVariantAnimation::finished, this, [this] { updateGeometry(); });

    const auto changed = [this] { follow(); };
    for (auto signal :
         {&CanvasDocument::elementsChanged, &CanvasDocument::selectedIDsChanged, &CanvasDocument::toolChanged,
          &CanvasDocument::toolStyleChanged, &CanvasDocument::editingFeedbackChanged,
          &CanvasDocument::jobStatusChanged, &CanvasDocument::arrangementChanged}) {
        connect(&document, signal, this, changed);
    }
    hide();
    follow();
}

StyleBar::~StyleBar() {
    // The items' actions refer to the services: the items go first.
    delete m_scroll;
}

void StyleBar::follow() {
    if (!m_inputs || !m_inputs->holdFor(m_document)) {
        m_inputs = StyleBarInputs::from(m_document);
        ++m_evaluations;
        rebuild();
    }
    refreshStyleControls(*m_capsule);
}

void StyleBar::rebuild() {
    const QList<StyleBarItem> items = styleBarItems(m_document);
    const StyleBarContext context = styleBarContext(m_document);
    // Items that come with another context fade in, as the bar itself does; not while the bar fades
    // as a whole: an opacity effect inside another one is painted by two painters at once.
    const bool contextChanges = isVisible() && m_context && *m_context != context;
    const bool fadeNewItems = contextChanges && graphicsEffect() == nullptr;
    m_context = context;
    QStringList keys;
    QHash<QString, int> seen;
    for (StyleBarItem item : items) {
        QString key = styleBarItemKey(item, m_document);
        const int occurrence = ++seen[key];
        if (occurrence > 1) {
            key += QLatin1Char('#') + QString::number(occurrence);
        }
        keys.append(key);
    }
    const int widthBefore = shownWidth();
    auto* row = static_cast<QHBoxLayout*>(m_capsule->layout());
    while (QLayoutItem* old = row->takeAt(0)) {
        delete old;
    }
    // The strut went with the items: without it the row would shrink the capsule to the height of
    // its tallest item the next time it lays itself out, and the items would sit at the top.
    row->addStrut(capsuleHeight);
    // Widgets of items that went: later, since one of them may be sending the click that did it.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (!keys.contains(it.key())) {
            if (it.value()) {
                it.value()->hide();
                it.value()->deleteLater();
            }
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    QStringList shown;
    for (int i = 0; i < items.size(); ++i) {
        const QString& key = keys[i];
        const bool isNew = !m_items.contains(key);
        if (isNew) {
            m_items.insert(key, makeStyleBarItem(items[i], *m_services, m_capsule));
        }
        QWidget* widget = m_items.value(key);
        if (!widget) {
            // An item this build does not show takes the separator before it along.
            if (!shown.isEmpty() && shown.last().startsWith(QStringLiteral("separator"))) {
                QWidget* separator = m_items.value(shown.takeLast());
                separator->hide();
                row->removeWidget(separator);
            }
            continue;
        }
        row->addWidget(widget, 0, Qt::AlignVCenter);
        if (isNew && fadeNewItems) {
            ChromeFade::show(*widget, MotionCues::styleBarAnimation());
        } else {
            widget->show();
        }
        shown.append(key);
    }
    m_keys = shown;
    m_capsule->adjustSize();
    const std::optional<MotionCues::Animation> motion = MotionCues::styleBarAnimation();
    m_widthAnimation->stop();
    if (contextChanges && !items.isEmpty() && motion && widthBefore != naturalWidth()) {
        m_widthAnimation->setStartValue(widthBefore);
        m_widthAnimation->setEndValue(naturalWidth());
        m_widthAnimation->setDuration(motion->milliseconds);
        m_widthAnimation->setEasingCurve(motion->curve);
        m_widthAnimation->start();
    }
    updateGeometry();
    const bool hidden = items.isEmpty();
    const bool barFades = (hidden && isVisible()) || (!hidden && !isVisible() && parentWidget());
    if (barFades) {
        // The items' own fades end first, for the same reason.
        for (QWidget* item : std::as_const(m_items)) {
            if (item && !item->isHidden() && item->graphicsEffect()) {
                ChromeFade::show(*item, std::nullopt);
            }
        }
    }
    if (hidden && isVisible()) {
        ChromeFade::hide(*this, MotionCues::styleBarAnimation());
    } else if (!hidden && !isVisible() && parentWidget()) {
        ChromeFade::show(*this, MotionCues::styleBarAnimation());
    }
    update();
}

int StyleBar::naturalWidth() const {
    return m_capsule->sizeHint().width();
}

int StyleBar::shownWidth() const {
    if (m_widthAnimation->state() == QAbstractAnimation::Running) {
        return m_widthAnimation->currentValue().toInt();
    }
    return naturalWidth();
}

bool StyleBar::isScrolling() const {
    return m_scroll->viewport()->width() < naturalWidth();
}

QSize StyleBar::sizeHint() const {
    return QSize(shownWidth() + shadowMargins.left() + shadowMargins.right(),
                 capsuleHeight + shadowMargins.top() + shadowMargins.bottom());
}

bool StyleBar::eventFilter(QObject* watched, QEvent* event) {
    // The row sizes the capsule itself when one of its items changes its width: whoever places the
    // bar hears of its new size, as after a rebuild (a running width animation tells it already).
    if (watched == m_capsule && event->type() == QEvent::Resize &&
        m_widthAnimation->state() != QAbstractAnimation::Running) {
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

void StyleBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_widthAnimation->state() == QAbstractAnimation::Running) {
        // A capsule on its way to a greater width shows the middle of its new row.
        QScrollBar* sideways = m_scroll->horizontalScrollBar();
        sideways->setValue(sideways->maximum() / 2);
    }
    update();
}

void StyleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(m_scroll->geometry());
    paintFloatingPanel(painter, capsule, capsule.height() / 2, palette(), 0.18);
}
