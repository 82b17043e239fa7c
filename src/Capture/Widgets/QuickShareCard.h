#pragma once

#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QPainterPath;
class QToolButton;
class ThumbnailDragSurface;
class ThumbnailMotion;
class QuickSharePanel;

// The quick-share card: the capture scaled to fit 240 × 156 in a rounded card with, while the
// pointer is over the card, a close and a pin button on top and Edit, Delete, Copy and Save along
// the bottom. Its window is 260 × 176 points; the margin around the card is clear where the desktop
// composites (the card's shadow shows there) and cut away where not. It is also the window's host: horizontal
// two-finger scrolls and swipes over it move the card through the panel's motion, like a sideways drag of the
// picture.
class QuickShareCard : public QWidget {
    Q_OBJECT

public:
    static constexpr int padding = 10;
    static constexpr QSize pictureSize{240, 156};
    static constexpr double swipeVelocity = 1200;

    QuickShareCard(QuickSharePanel& panel, std::function<std::optional<QString>()> fileToDrag,
                   QWidget* parent = nullptr);

    // A new card: the picture, its motion, unpinned and unhovered.
    void present(const QImage& picture, ThumbnailMotion* motion);
    void setMotion(ThumbnailMotion* motion);
    bool controlsShown() const;
    bool isPinned() const { return m_isPinned; }
    QToolButton* pinButton() const { return m_pin; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The card within the window, and its rounded outline.
    static QRect cardRect();
    static QPainterPath cardShape();
    void setHovering(bool hovering);
    void togglePin();
    void showPinState();

    QuickSharePanel& m_panel;
    ThumbnailMotion* m_motion = nullptr;
    ThumbnailDragSurface* m_surface = nullptr;
    QList<QWidget*> m_controls;
    QToolButton* m_pin = nullptr;
    bool m_isHovering = false;
    bool m_isPinned = false;
    // Horizontal scrolling in progress.
    double m_horizontalTravel = 0;
    double m_lastTimestamp = 0;
    double m_velocity = 0;
};
