#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

class QBrush;
class QPainterPath;
class ThumbnailMotion;

// The picture of the quick-share card. A sideways drag moves the card with the panel's motion and
// lets it go with the pointer's last speed (none when the pointer rested 0.1 s before the release);
// a drag that sets off mostly up or down instead drags the capture's file out to another program.
class ThumbnailDragSurface : public QWidget {
    Q_OBJECT

public:
    // How far the pointer moves before a press becomes a file drag or a sideways one.
    static constexpr int decisionDistance = 6;

    ThumbnailDragSurface(std::function<std::optional<QString>()> fileToDrag, QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    void setMotion(ThumbnailMotion* motion) { m_motion = motion; }
    // Clips the picture to a rounded rectangle of this radius and draws the card's faint rim over it.
    void setRoundedFrame(double radius);

    // The speed a release hands on: none after a 0.1-s rest; two events closer than 1/120 s are
    // timed 1/120 s apart.
    static double releaseVelocity(double velocity, double secondsSinceLastEvent);
    static double velocityBetween(double dx, double seconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void startFileDrag();
    QPainterPath roundedFrame() const;
    QBrush pictureBrush(const QRectF& target);

    std::function<std::optional<QString>()> m_fileToDrag;
    ThumbnailMotion* m_motion = nullptr;
    QImage m_picture;
    // The picture at the size it is shown, when framed.
    QImage m_shownPicture;
    double m_frameRadius = 0;
    enum class Gesture { none, undecided, sideways, fileDrag };
    Gesture m_gesture = Gesture::none;
    QPoint m_pressGlobal;
    double m_startX = 0;
    double m_lastX = 0;
    double m_lastTimestamp = 0;
    double m_velocity = 0;
};
