#pragma once

#include "Platform/ViewTimer.h"

#include <QObject>
#include <QSet>
#include <chrono>
#include <functional>
#include <memory>

class CanvasDocument;

// Gets the text reader ready for a picture that arrived, at no cost a person meets: nothing is
// done as the picture arrives or while the window is in use. Once the window has shown the picture
// and had no input for `idleDelay`, `warm` is called, once a picture (the reader makes one engine
// ready at the lowest priority, and lets it go again when nobody reads).
class IdleTextWarmup : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultIdleDelay{2000};

    // `timers` defaults to Qt's, on this thread's event loop.
    IdleTextWarmup(CanvasDocument& document, std::function<void()> warm,
                   std::chrono::milliseconds idleDelay = defaultIdleDelay, QObject* parent = nullptr,
                   const ViewTimerFactory& timers = {});

    // The window drew the canvas.
    void noteShown();
    // A person pressed a key, moved the mouse or turned its wheel.
    void noteInput();

private:
    void noticeArrivals();
    void warmNow();

    CanvasDocument& m_document;
    std::function<void()> m_warm;
    std::unique_ptr<ViewTimer> m_idle;
    std::chrono::milliseconds m_idleDelay;
    // The pictures on the canvas, by their data.
    QSet<qint64> m_pictures;
    // A picture arrived that the reader was not made ready for; and the window has drawn it.
    bool m_pending = false;
    bool m_shown = false;
};
