#pragma once

#include <QWidget>
#include <functional>

class QPushButton;
class QTimer;

// A small floating capsule with a turning spinner and a status text ("Reading text…"), shown
// while work runs in the background; for work that can be stopped, a borderless "Cancel" button
// at its end. Without that button it lets clicks through to what lies beneath.
class ProgressBadge : public QWidget {
    Q_OBJECT

public:
    explicit ProgressBadge(const QString& text, QWidget* parent = nullptr);

    // The room around the capsule that its shadow is painted in.
    static constexpr int shadowRoom = 14;

    QString text() const { return m_text; }
    void setText(const QString& text);
    // Adds the Cancel button, which calls `cancel`.
    void setCancel(std::function<void()> cancel);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString m_text;
    QPushButton* m_cancel = nullptr;
    QTimer* m_spin = nullptr;
    int m_angle = 0;
};
