#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// A short notice of something the program could not do ("Not a picture: notes.txt"): a rounded
// floating panel like the other panels over the canvas, which the canvas area stands in its
// column of panels. It goes away by itself 5 s after the last notice was first drawn.
class NoticePanel : public QWidget {
public:
    explicit NoticePanel(QWidget* parent = nullptr);

    // Shows the message. One that comes while others show goes below them, once, so none goes
    // unread.
    void post(const QString& message);
    QString text() const;

    // The panel's widget keeps this much room around the plate for its shadow.
    static constexpr int shadowRoom = 8;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QTimer* m_timer = nullptr;
    bool m_waitsToBeDrawn = false;
};
