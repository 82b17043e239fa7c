#pragma once

#include <QObject>

// Whether the background picker is open, and requests to show the canvas size controls. One
// instance per process: the floating controls, the editor keys, the View menu and the inspector all
// meet on it.
class CanvasChromeState : public QObject {
    Q_OBJECT

public:
    static CanvasChromeState& shared();

    bool showBackground() const { return m_showBackground; }
    void setShowBackground(bool value);
    // Only its changes matter, never its value.
    qint64 canvasSizeRequest() const { return m_canvasSizeRequest; }

    void toggleBackground() { setShowBackground(!m_showBackground); }
    // Closes the picker first, then raises the request: two separate changes.
    void requestCanvasSize();

Q_SIGNALS:
    void showBackgroundChanged();
    void canvasSizeRequestChanged();

private:
    bool m_showBackground = false;
    qint64 m_canvasSizeRequest = 0;
};
