#pragma once

#include <QWidget>

class CanvasReadout;

// The capsule near the bottom of the workspace that shows the live size while a size handle is
// dragged ("640 × 480"); hidden while there is no live size.
class SizeBadge : public QWidget {
    Q_OBJECT

public:
    explicit SizeBadge(CanvasReadout& readout, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    QFont textFont() const;

    CanvasReadout& m_readout;
    QString m_text;
};
