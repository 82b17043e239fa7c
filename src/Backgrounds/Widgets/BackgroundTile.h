#pragma once

#include <QAbstractButton>
#include <functional>

// One choice of the background gallery: its content clipped to a rounded rectangle (radius 7)
// under a ring, accent and 2 px wide when the choice is the canvas's, else faint and 1 px.
// Checked means selected, which is also what assistive tools read.
class BackgroundTile : public QAbstractButton {
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;

    BackgroundTile(int height, const QString& label, QWidget* parent = nullptr);

    void setContent(Painter content);
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }
    void setLabel(const QString& label);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Our own stand-ins for the two system symbols the tiles show.
    static void paintNoBackgroundSymbol(QPainter& painter, const QRectF& rect);
    static void paintAddPictureSymbol(QPainter& painter, const QRectF& rect);
    // The faint fill of a tile without a picture.
    static void paintBlankFill(QPainter& painter, const QRectF& rect, const QPalette& palette);

Q_SIGNALS:
    // The tile was drawn for the first time since it was shown: it is in view.
    void appeared();
    void hoverChanged(bool hovered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void nextCheckState() override {}

private:
    int m_height;
    Painter m_content;
    bool m_appeared = false;
};
