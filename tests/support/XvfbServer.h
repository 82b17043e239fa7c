#pragma once

#include <QString>

// A private X server for one test process: Xvfb picks a free display itself (-displayfd), so
// parallel tests never share or collide on a display number.
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server and sets DISPLAY for this process and its children. Returns false with
    // a reason in errorText() when Xvfb cannot start.
    bool start();
    void stop();
    QString display() const { return m_display; }
    QString errorText() const { return m_error; }

private:
    int m_pid = -1;
    QString m_display;
    QString m_error;
};
