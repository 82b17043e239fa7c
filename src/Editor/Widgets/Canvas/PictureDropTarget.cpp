/*
 * Filters a widget's drag events so that pictures dropped on it reach the intake without the
 * widget handling them itself. Entering with acceptable data sets the targeted flag, and leaving
 * or dropping clears it; each change asks for a repaint, in which the widget has to call
 * paintHighlight().
 */
#include "Editor/Widgets/Canvas/PictureDropTarget.h"

#include "Editor/Files/PictureIntake.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

PictureDropTarget::PictureDropTarget(PictureIntake& intake, QWidget& widget)
    : QObject(&widget), m_intake(intake), m_widget(widget) {
    widget.setAcceptDrops(true);
    widget.installEventFilter(this);
}

void PictureDropTarget::setTargeted(bool targeted) {
    m_targeted = targeted;
    m_widget.update();
}

bool PictureDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_widget) {
        return false;
    }
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (PictureIntake::offers(*drag->mimeData())) {
            drag->acceptProposedAction();
            setTargeted(true);
        } else {
            drag->ignore();
        }
        // Handled events stop here, whether accepted or ignored, so the widget's own drag handlers
        // do not see them.
        return true;
    }
    case QEvent::DragLeave:
        setTargeted(false);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Cleared before the intake runs, as no leave event follows a drop.
        setTargeted(false);
        if (m_intake.take(*drop->mimeData())) {
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

void PictureDropTarget::paintHighlight(QPainter& painter) const {
    if (!m_targeted) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = m_widget.palette().color(QPalette::Highlight);
    QColor fill = accent;
    fill.setAlphaF(0.08f);
    // Stroked inside its edge: the 3-point line's outer side lies on the inset rectangle.
    const QRectF outline = QRectF(m_widget.rect()).adjusted(10.5, 10.5, -10.5, -10.5);
    // With a 3-point pen on a rectangle inset by 10.5, the outer side lies 10.5 - 1.5 = 9 points
    // in.
    QPen pen(accent, 3, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dash lengths count in pen widths, hence the division: 12 points drawn, 8 left open.
    pen.setDashPattern({12.0 / 3, 8.0 / 3});
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(fill);
    painter.drawRoundedRect(outline, 14.5, 14.5);
    painter.restore();
}
