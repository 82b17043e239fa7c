/*
 * Times the scope a timer object lives in; both ends need the GL context current.
 */
#include "Chromafold/GL/GLPassTimer.h"

#include "Chromafold/GL/GLFunctions.h"

#include <QtGlobal>
#include <cstdio>

bool GLPassTimer::enabled() {
    // Read once, so a timer's two ends agree; even an empty value counts as set.
    static const bool on = qEnvironmentVariableIsSet("VISTROLA_GL_PASS_TIMES");
    return on;
}

GLPassTimer::GLPassTimer(std::string_view name, int width, int height)
    : m_name(name), m_width(width), m_height(height) {
    if (enabled()) {
        glFinish();
        m_started = std::chrono::steady_clock::now();
    }
}

GLPassTimer::~GLPassTimer() {
    if (enabled()) {
        glFinish();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_started).count();
        // The length is passed because the view may lack a terminating null; its characters must
        // outlive the timer.
        std::fprintf(stderr, "gl pass %-32.*s %5dx%-5d %8.2f ms\n", int(m_name.size()), m_name.data(),
                     m_width, m_height, ms);
    }
}
