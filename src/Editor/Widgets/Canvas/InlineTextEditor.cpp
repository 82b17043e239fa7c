/*
 * Lays a widget over the text note being edited and passes keys, input methods and mouse presses
 * to an InlineTextSession. follow() is the centre: document signals and parent resizes lead to it,
 * and it creates, keeps or retires the session and places the widget. Mouse positions go from
 * widget to canvas to note points before they reach the session, and noteToWidget() takes the
 * session's rectangles the other way for painting. After input the session has handled, changed()
 * repaints and tells the input method.
 */
#include "Editor/Widgets/Canvas/InlineTextEditor.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Pointer/HandleDragMath.h"
#include "Rendering/Painters/CanvasPainter.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

InlineTextEditor::InlineTextEditor(CanvasDocument& document, std::function<QRectF()> canvasRect,
                                   QWidget& parent)
    : QWidget(&parent), m_document(document), m_canvasRect(std::move(canvasRect)) {
    setObjectName(QStringLiteral("vistrola.inlineText"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
    hide();
    const auto refresh = [this] { follow(); };
    connect(&document, &CanvasDocument::editingTextIDChanged, this, refresh);
    connect(&document, &CanvasDocument::elementsChanged, this, refresh);
    connect(&document, &CanvasDocument::zoomChanged, this, refresh);
    connect(&document, &CanvasDocument::panOffsetChanged, this, refresh);
    parent.installEventFilter(this);
    // A note may already be in editing when the widget is made, and no signal would tell of it.
    follow();
}

InlineTextEditor::~InlineTextEditor() = default;

void InlineTextEditor::follow() {
    const std::optional<QUuid>& editing = m_document.editingTextID();
    const std::optional<CanvasElement> note = editing ? m_document.element(*editing) : std::nullopt;
    if (!note || !note->isKind(CanvasElementKind::Type::text) || !note->hasFiniteFrame()) {
        // Read before hide(), which takes the focus away; afterwards there would be no telling
        // whether the parent should get it.
        const bool hadFocus = hasFocus();
        retireSession();
        hide();
        if (hadFocus && parentWidget()) {
            parentWidget()->setFocus();
        }
        return;
    }
    // Only another note gets a new session. For the same note the session lives on through
    // zooming, panning and element changes.
    const bool fresh = !m_session || m_session->id() != note->id;
    if (fresh) {
        retireSession();
        m_session = std::make_unique<InlineTextSession>(m_document, note->id);
    } else {
        m_session->followDocument();
    }
    // Over the note and the reach of its handles, in the parent's points.
    const double zoom = m_document.zoom();
    // The tolerance is in canvas points, so it is multiplied by the zoom to get the parent's
    // points: a tolerance of 5 at zoom 2 gives 5 * 2 + 2 = 12 on each side.
    const double reach = handleTolerance(zoom) * zoom + 2;
    // The order matters: the note's rotation and place first, in canvas points, then the zoom,
    // then the canvas's offset in the parent, which must not be scaled.
    QTransform toParent = localToCanvasTransform(note->position, note->size, note->rotation);
    toParent *= QTransform::fromScale(zoom, zoom);
    toParent *= QTransform::fromTranslate(m_canvasRect().left(), m_canvasRect().top());
    const QRect area = toParent.mapRect(QRectF(QPointF(0, 0), note->size))
                           .adjusted(-reach, -reach, reach, reach)
                           .toAlignedRect();
    setGeometry(area);
    show();
    raise();
    if (fresh) {
        // Once the widget is on screen, with the insertion point after the last character.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) {
                setFocus(Qt::OtherFocusReason);
            }
        });
    }
    // Asked for explicitly, since a change in the note's look may leave the geometry as it was,
    // and setGeometry() then repaints nothing.
    update();
    if (hasFocus()) {
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    }
}

void InlineTextEditor::refocus() {
    QTimer::singleShot(0, this, [this] {
        // Checked when the timer fires, because editing may have ended or the focus come back
        // since the call.
        if (m_session && isVisible() && !hasFocus()) {
            setFocus(Qt::OtherFocusReason);
        }
    });
}

void InlineTextEditor::retireSession() {
    // The session may be the caller (Escape ends editing from inside it): it goes once that call
    // has returned.
    if (m_session) {
        // Moving it out leaves m_session empty at once, so follow() can put a new session there
        // while the old one is still on the call stack.
        m_retired.push_back(std::move(m_session));
        QTimer::singleShot(0, this, [this] { m_retired.clear(); });
    }
}

QTransform InlineTextEditor::noteToWidget() const {
    const std::optional<CanvasElement> note = m_session ? m_session->note() : std::nullopt;
    if (!note) {
        // An identity transform when no note is being edited.
        return {};
    }
    const double zoom = m_document.zoom();
    QTransform transform = localToCanvasTransform(note->position, note->size, note->rotation);
    transform *= QTransform::fromScale(zoom, zoom);
    // The same mapping as in follow(), less this widget's own position in the parent.
    transform *= QTransform::fromTranslate(m_canvasRect().left() - x(), m_canvasRect().top() - y());
    return transform;
}

QPointF InlineTextEditor::canvasPoint(QPointF widgetPoint) const {
    const double zoom = m_document.zoom() > 0 ? m_document.zoom() : 1;
    // With the widget at (200, 100), the canvas at (20, 30) and zoom 2, widget point (30, 10)
    // becomes (230 - 20, 110 - 30) / 2 = (105, 40).
    return (widgetPoint + pos() - m_canvasRect().topLeft()) / zoom;
}

std::optional<QPointF> InlineTextEditor::notePoint(QPointF widgetPoint) const {
    const std::optional<CanvasElement> note = m_session ? m_session->note() : std::nullopt;
    if (!note) {
        return std::nullopt;
    }
    const QPointF canvas = canvasPoint(widgetPoint);
    // Handles are tested before the note's own area, so where a handle overlaps the text the
    // handle wins.
    if (note->handle(canvas, handleTolerance(m_document.zoom()))) {
        return std::nullopt;
    }
    const QPointF local = note->localPoint(canvas);
    if (!QRectF(QPointF(0, 0), note->size).contains(local)) {
        return std::nullopt;
    }
    return local;
}

bool InlineTextEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // A resize can move the canvas within the parent without any document signal.
        follow();
    }
    return QWidget::eventFilter(watched, event);
}

bool InlineTextEditor::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && m_session &&
        InlineTextSession::takesKey(*static_cast<QKeyEvent*>(event))) {
        // Typing wins over the window's shortcuts (Delete, arrows, paste...).
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void InlineTextEditor::changed() {
    update();
    if (hasFocus()) {
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    }
}

void InlineTextEditor::keyPressEvent(QKeyEvent* event) {
    if (m_session && m_session->handleKey(*event)) {
        event->accept();
        // The key may have ended editing and retired the session by now, so nothing here may rely
        // on m_session.
        changed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InlineTextEditor::inputMethodEvent(QInputMethodEvent* event) {
    if (m_session) {
        m_session->handleInputMethod(*event);
        changed();
    }
    event->accept();
}

QVariant InlineTextEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (!m_session) {
        return QWidget::inputMethodQuery(query);
    }
    const QVariant answer = m_session->inputMethodQuery(query);
    if (query == Qt::ImCursorRectangle) {
        // The session answers in note points, while Qt expects widget points. The added point of
        // width keeps a caret rectangle of zero width from being empty.
        return noteToWidget().mapRect(answer.toRectF().adjusted(0, 0, 1, 0));
    }
    // Queries the session leaves unanswered fall back to the widget's defaults.
    return answer.isValid() ? answer : QWidget::inputMethodQuery(query);
}

void InlineTextEditor::mousePressEvent(QMouseEvent* event) {
    const std::optional<QPointF> local = notePoint(event->position());
    if (!local || event->button() != Qt::LeftButton) {
        // A handle or the canvas beside the note: the canvas below takes it.
        event->ignore();
        return;
    }
    // m_session needs no check here, as notePoint() gives a point only when there is a session
    // with a note.
    m_session->pressAt(*local, event->modifiers() & Qt::ShiftModifier);
    m_selecting = true;
    setFocus(Qt::MouseFocusReason);
    event->accept();
    changed();
}

void InlineTextEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    const std::optional<QPointF> local = notePoint(event->position());
    if (!local || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // m_selecting is left alone: the release after the first press has cleared it, so moving on
    // after a double click does not drag the selection.
    m_session->selectWordAt(*local);
    event->accept();
    changed();
}

void InlineTextEditor::mouseMoveEvent(QMouseEvent* event) {
    if (m_selecting && m_session && (event->buttons() & Qt::LeftButton)) {
        if (const auto note = m_session->note()) {
            // Converted directly and not through notePoint(), which gives nothing over handles or
            // outside the note; a drag must carry on there.
            m_session->dragTo(note->localPoint(canvasPoint(event->position())));
            changed();
        }
        event->accept();
        return;
    }
    // The I-beam over the text; over the handles and the bands kept for them the canvas's own
    // cursor shows.
    const std::optional<QPointF> local = notePoint(event->position());
    if (local && m_session->iBeamArea(handleTolerance(m_document.zoom())).contains(*local)) {
        setCursor(Qt::IBeamCursor);
    } else {
        unsetCursor();
    }
    // Ignored so that the move also reaches the parent, even when the pointer is over the text.
    event->ignore();
}

void InlineTextEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_selecting) {
        event->ignore();
        return;
    }
    m_selecting = false;
    event->accept();
}

void InlineTextEditor::paintEvent(QPaintEvent*) {
    const std::optional<CanvasElement> note = m_session ? m_session->note() : std::nullopt;
    if (!note) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The note exactly as the canvas draws its elements at this zoom, through a picture of its own
    // as the canvas's layers are.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels and given the ratio, so painting stays in widget points yet is sharp
    // on dense screens.
    QImage layer(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        // Puts the origin at the canvas's top-left corner, which usually lies outside this widget.
        // Positions are then zoomed canvas points, as the scaled note and the backdrop elements
        // need.
        layerPainter.translate(m_canvasRect().topLeft() - QPointF(pos()));
        // A glass note shows what lies beneath it, as the canvas would draw it at this zoom.
        const CanvasContent canvas =
            CanvasContent::zoomed(m_document.elements(), m_document.settings(), m_document.zoom());
        const CanvasElement shown = note->scaled(m_document.zoom());
        paintElement(
            layerPainter, shown, true,
            glassBackdropImage(shown, canvas.elements, canvas.settings, painterPixelScale(layerPainter)));
    }
    painter.drawImage(QPointF(0, 0), layer);

    // From here on painting is in note points, so the session's rectangles and glyphs turn and
    // scale with the note.
    painter.setTransform(noteToWidget());
    QColor selection = palette().color(QPalette::Highlight);
    // The selection goes over the finished text, so it must let the letters show through.
    selection.setAlphaF(0.55);
    for (const QRectF& rect : m_session->selectionRects()) {
        painter.fillRect(rect, selection);
    }
    if (!m_session->preedit().isEmpty()) {
        // Text still being composed, underlined, where it will go.
        const QPointF origin = m_session->textOrigin();
        painter.setPen(note->color);
        for (const QGlyphRun& run : m_session->preeditGlyphs()) {
            painter.drawGlyphRun(origin, run);
            const QRectF box = run.boundingRect().translated(origin);
            painter.drawLine(QPointF(box.left(), box.bottom()), box.bottomRight());
        }
    }
    // The insertion point shows only with the keyboard focus and no selected text.
    if (hasFocus() && m_session->selectionRects().isEmpty()) {
        const QRectF caret = m_session->caretRect();
        QPen pen(note->color, 2, Qt::SolidLine, Qt::FlatCap);
        // A cosmetic pen stays 2 wide whatever the zoom; otherwise the painter's transform would
        // thicken it.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLine(caret.topLeft(), caret.bottomLeft());
    }
}
