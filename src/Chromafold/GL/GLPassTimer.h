#pragma once

#include <chrono>
#include <string_view>

// Wall time of one step of the GL renderer, printed to stderr when VISTROLA_GL_PASS_TIMES is set:
// the step is finished (glFinish) before the clock starts and before it stops, so each step's
// time is its own. Off, it costs one flag test. For measuring only; it slows the renderer down.
class GLPassTimer {
public:
    explicit GLPassTimer(std::string_view name, int width, int height);
    ~GLPassTimer();
    GLPassTimer(const GLPassTimer&) = delete;
    GLPassTimer& operator=(const GLPassTimer&) = delete;

    static bool enabled();

private:
    std::string_view m_name;
    int m_width;
    int m_height;
    std::chrono::steady_clock::time_point m_started;
};
