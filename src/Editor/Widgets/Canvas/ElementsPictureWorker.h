#pragma once

#include "Document/Document/CanvasSettings.h"
#include "Document/Element/CanvasElement.h"
#include "Editor/Overlays/SelectionOverlay.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QThreadPool>
#include <QUuid>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// Draws the pictures of a canvas holding many elements on a worker thread, so that the window
// answers while they are drawn: the elements on their own (what a run of nudges moves about) and,
// when asked, the elements over a picture of the background (the exact picture of the canvas) and
// the outlines of a large selection.
// One drawing at a time: a new order stops the one under way between its parts, and only the
// newest order is drawn next.
class ElementsPictureWorker : public QObject {
    Q_OBJECT

public:
    struct Order {
        // The document's own elements and what they are drawn for.
        QList<CanvasElement> elements;
        CanvasSettings settings;
        double zoom = 1;
        qreal pixelRatio = 1;
        std::optional<QUuid> suppressedTextID;
        // The part of the canvas drawn, in view pixels from its top-left corner.
        QRect area;
        // The background of that part, when the exact picture is wanted too.
        QImage background;
        // A large selection, whose outlines are drawn over `outlineArea` (view pixels from the
        // canvas's top-left corner; they reach past the canvas).
        std::optional<SelectionOverlay::Input> selection;
        QRect outlineArea;
    };
    struct Pictures {
        Order order;
        QImage elementsAlone;
        // Null unless a background came with the order.
        QImage exact;
        // Null unless a selection came with it.
        QImage outlines;
    };

    // `done` takes each finished drawing on the GUI thread.
    explicit ElementsPictureWorker(std::function<void(Pictures)> done, QObject* parent = nullptr);
    ~ElementsPictureWorker() override;

    void draw(Order order);
    // A clear picture of the part `area` (view pixels from the canvas's top-left corner) at `ratio`
    // device pixels a pixel, which any thread may paint into.
    static QImage clearPicture(qreal ratio, const QRect& area);
    // Drawing or with an order waiting.
    bool isBusy() const { return m_running || m_waiting.has_value(); }

private:
    void start(Order order);
    void finished(std::shared_ptr<std::atomic_bool> stop, Pictures pictures);

    std::function<void(Pictures)> m_done;
    QThreadPool m_pool;
    bool m_running = false;
    std::shared_ptr<std::atomic_bool> m_stop;
    std::optional<Order> m_waiting;
};
