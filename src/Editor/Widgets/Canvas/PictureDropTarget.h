#pragma once

#include <QObject>

class PictureIntake;
class QPainter;
class QWidget;

// Makes a widget take pictures and picture files dropped on it, through the picture intake, and
// tracks whether an acceptable drag hovers so the widget can paint the highlight.
class PictureDropTarget : public QObject {
    Q_OBJECT

public:
    PictureDropTarget(PictureIntake& intake, QWidget& widget);

    bool isTargeted() const { return m_targeted; }
    // The dashed accent outline 9 points inside the widget's edges, while a drag hovers.
    void paintHighlight(QPainter& painter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTargeted(bool targeted);

    PictureIntake& m_intake;
    QWidget& m_widget;
    bool m_targeted = false;
};
