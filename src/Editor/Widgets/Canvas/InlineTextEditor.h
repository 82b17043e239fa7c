#pragma once

#include "Editor/Text/InlineTextSession.h"

#include <QTransform>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class CanvasDocument;

// Types into the note being edited, in place on the canvas view: it lies over the note, draws the
// note with the canvas's own element painter (the canvas leaves the edited note out) at the zoom
// and the note's rotation, with the insertion point and the selection over it, and takes keys and
// input methods. Presses on the note's handles fall through to the canvas below. It follows its
// parent's zoom and pan and exists on screen only while a note is edited.
class InlineTextEditor : public QWidget {
    Q_OBJECT

public:
    // `canvasRect` gives where the canvas stands in the parent at the document's zoom.
    InlineTextEditor(CanvasDocument& document, std::function<QRectF()> canvasRect, QWidget& parent);
    ~InlineTextEditor() override;

    InlineTextSession* session() const { return m_session.get(); }
    // From the note's own points to this widget's.
    QTransform noteToWidget() const;
    // Takes the keyboard back on the next turn of the event loop, the selection kept (a drag of
    // the note's handles gave it to the canvas).
    void refocus();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void follow();
    // The note point under a widget point, or none over a handle or beside the note.
    std::optional<QPointF> notePoint(QPointF widgetPoint) const;
    QPointF canvasPoint(QPointF widgetPoint) const;
    void changed();
    void retireSession();

    CanvasDocument& m_document;
    std::function<QRectF()> m_canvasRect;
    std::unique_ptr<InlineTextSession> m_session;
    std::vector<std::unique_ptr<InlineTextSession>> m_retired;
    bool m_selecting = false;
};
