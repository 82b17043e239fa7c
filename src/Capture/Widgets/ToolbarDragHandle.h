#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

// The "Drag me" handle under the canvas: dragging it 3 points or more writes the canvas to a PNG in
// the drag folder and drags that file into another program or the file manager. While the drag
// runs the editor window is hidden, so that whatever lies beneath it can take the drop; a drop puts
// the window behind the other windows, a drag that ends without one brings it back to the front
// (with the keyboard when it had it). No file, or one that does not read back as a picture: a beep
// and no drag.
class ToolbarDragHandle : public QWidget {
    Q_OBJECT

public:
    // The handle's content; the capsule around it adds 12 points left and right, 6 above and below.
    static constexpr QSize contentSize{88, 28};
    static constexpr int dragDistance = 3;

    explicit ToolbarDragHandle(std::function<std::optional<QString>()> exportFile, QWidget* parent = nullptr);

    QSize sizeHint() const override;

Q_SIGNALS:
    // A file was made and its drag is about to start.
    void dragStarted(const QString& file);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void startDrag();

    std::function<std::optional<QString>()> m_exportFile;
    std::optional<QPoint> m_press;
};
