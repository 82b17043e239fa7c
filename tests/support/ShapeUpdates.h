#pragma once

#include <memory>

// Counts the times a window sets its shape, as the X server reports them to a client of its own on
// $DISPLAY. An area picker that draws its outline as a shaped window (slop) sets the shape once on
// every pass of its loop, each pass after taking in the input the server has sent it: a few updates
// after some input tell that the picker has taken it in, even input that shows nothing yet (a
// button pressed and not moved).
class ShapeUpdates {
public:
    ShapeUpdates();
    ~ShapeUpdates();
    ShapeUpdates(const ShapeUpdates&) = delete;
    ShapeUpdates& operator=(const ShapeUpdates&) = delete;

    // Watches the top-level window of that class; false while there is none.
    bool watch(const char* windowClass);
    // Forgets the updates so far: counts those the server makes after everything it has handled
    // up to this call.
    void countFromNow();
    // The updates counted since watching or since countFromNow.
    int count();

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
    int m_count = 0;
};
