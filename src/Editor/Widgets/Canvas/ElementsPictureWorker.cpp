/*
 * Paints a canvas's elements into pictures on a pool of one thread, while orders and results pass
 * through the GUI thread. draw() starts an order at once, or stops the run under way and parks the
 * new order until finished() picks it up. Each run holds its own shared stop flag, which the
 * painting loop reads between parts and finished() reads again before handing anything over. A
 * stopped run therefore never reaches the `done` callback.
 */
#include "Editor/Widgets/Canvas/ElementsPictureWorker.h"

#include "Document/Element/DocumentFonts.h"
#include "Rendering/Painters/CanvasPainter.h"

#include <QPainter>
#include <tbb/parallel_invoke.h>

namespace {

// Elements drawn between two looks at whether the drawing is still wanted.
constexpr qsizetype partSize = 64;

// Paints the order's elements into `picture` a part at a time; false when stopped on the way.
bool paintElements(QImage& picture, const ElementsPictureWorker::Order& order, const std::atomic_bool& stop) {
    // With 150 elements the loop paints 0 to 63, 64 to 127 and 128 to 149, mid() cutting the last
    // part short. A stop set during the last part goes unseen here, but finished() still drops the
    // drawing.
    QPainter painter(&picture);
    painter.translate(-QPointF(order.area.topLeft()));
    for (qsizetype first = 0; first < order.elements.size(); first += partSize) {
        if (stop) {
            return false;
        }
        CanvasContent content =
            CanvasContent::zoomed(order.elements.mid(first, partSize), order.settings, order.zoom);
        content.suppressedTextID = order.suppressedTextID;
        // Parts are painted over one another, so none may bring a background that would cover the
        // earlier ones.
        content.settings.background = CanvasBackground::transparent;
        content.forExport = true;
        paintCanvas(painter, content);
    }
    return true;
}

} // namespace

QImage ElementsPictureWorker::clearPicture(qreal ratio, const QRect& area) {
    // The extra pixel each way covers what rounding loses: 101 x 50 at ratio 1.25 is 126.25 x
    // 62.5, rounded to 126 x 63 and made 127 x 64.
    QImage picture((QSizeF(area.size()) * ratio).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    return picture;
}

ElementsPictureWorker::ElementsPictureWorker(std::function<void(Pictures)> done, QObject* parent)
    : QObject(parent), m_done(std::move(done)) {
    m_pool.setMaxThreadCount(1);
    m_pool.setObjectName(QStringLiteral("vistrola.elements"));
}

ElementsPictureWorker::~ElementsPictureWorker() {
    if (m_stop) {
        *m_stop = true;
    }
    // The drawing under way stops at its next part; what it would hand back goes with this object.
    m_pool.waitForDone();
}

void ElementsPictureWorker::draw(Order order) {
    if (m_running) {
        *m_stop = true;
        // Replaces any order already waiting, which is then never drawn.
        m_waiting = std::move(order);
        return;
    }
    start(std::move(order));
}

void ElementsPictureWorker::start(Order order) {
    // Fonts are registered with the application on the GUI thread.
    registerDocumentFonts();
    m_running = true;
    m_stop = std::make_shared<std::atomic_bool>(false);
    m_pool.start([this, stop = m_stop, order = std::move(order)]() mutable {
        Pictures pictures{std::move(order), {}, {}, {}};
        const Order& o = pictures.order;
        bool whole = true;
        pictures.elementsAlone = clearPicture(o.pixelRatio, o.area);
        const auto alone = [&] { whole = paintElements(pictures.elementsAlone, o, *stop) && whole; };
        if (o.background.isNull()) {
            alone();
        } else {
            pictures.exact = o.background;
            // The two paintings may run on different threads, so each reports into a bool of its
            // own.
            bool exactWhole = true;
            tbb::parallel_invoke(alone, [&] { exactWhole = paintElements(pictures.exact, o, *stop); });
            whole = whole && exactWhole;
        }
        if (o.selection && whole && !*stop) {
            pictures.outlines = clearPicture(o.pixelRatio, o.outlineArea);
            QPainter painter(&pictures.outlines);
            painter.translate(-QPointF(o.outlineArea.topLeft()));
            painter.scale(o.zoom, o.zoom);
            SelectionOverlay::paint(painter, *o.selection);
        }
        if (!whole) {
            pictures = Pictures{};
        }
        QMetaObject::invokeMethod(
            this,
            [this, stop, pictures = std::move(pictures)]() mutable { finished(stop, std::move(pictures)); },
            Qt::QueuedConnection);
    });
}

void ElementsPictureWorker::finished(std::shared_ptr<std::atomic_bool> stop, Pictures pictures) {
    m_running = false;
    const bool stopped = *stop;
    if (m_waiting) {
        Order next = std::move(*m_waiting);
        m_waiting.reset();
        // start() puts a new flag in m_stop, which is why this run's flag came as an argument.
        start(std::move(next));
    }
    if (!stopped) {
        m_done(std::move(pictures));
    }
}
