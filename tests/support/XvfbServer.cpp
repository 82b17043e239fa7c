/*
 * Runs Xvfb as a child process and learns its display number through a pipe: the child writes the
 * number to the descriptor given with -displayfd, and start() blocks until a line or end of input
 * arrives. Success sets DISPLAY, so start() has to come before anything that connects to X. stop()
 * ends and reaps the child, and the destructor calls it.
 */
#include "support/XvfbServer.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

XvfbServer::~XvfbServer() {
    stop();
}

bool XvfbServer::start() {
    int fds[2];
    if (pipe(fds) != 0) {
        m_error = QStringLiteral("cannot make a pipe for Xvfb");
        return false;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        m_error = QStringLiteral("cannot fork for Xvfb");
        return false;
    }
    if (pid == 0) {
        // A test that crashes takes its server along: left running, it would also hold the test's
        // output open, and ctest would wait for it for good.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Had the parent died before prctl() took effect, its death signal would never come; a
        // changed parent pid shows that case.
        if (getppid() != parent) {
            _exit(1);
        }
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Without this close, a child that exits before writing would leave read() blocked, since the
    // parent itself would still hold a write end.
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    close(fds[0]);
    m_pid = pid;
    if (number.empty()) {
        m_error = QStringLiteral("Xvfb did not start (is the xvfb package installed?)");
        stop();
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromStdString(number);
    setenv("DISPLAY", m_display.toLocal8Bit().constData(), 1);
    return true;
}

void XvfbServer::stop() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}
