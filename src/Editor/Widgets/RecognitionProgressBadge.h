#pragma once

#include <QWidget>

class QTimer;

// The small "Reading text…" capsule with a turning spinner, shown while text is read off a picture.
class RecognitionProgressBadge : public QWidget {
    Q_OBJECT

public:
    explicit RecognitionProgressBadge(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_spin = nullptr;
    int m_angle = 0;
};
