#pragma once

#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The vistrola program started on the test's own X server, driven from outside as a person would:
// its windows are found by object name (the program gives each window the same X11 window role),
// keys go in through xdotool, and it can be killed as a crash would end it.
class ProgramUnderTest {
public:
    ProgramUnderTest() = default;
    ~ProgramUnderTest();
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

    bool start(const QStringList& arguments = {});
    // Before start: a variable of the program's environment, and what runs in the new process just
    // before the program (a resource limit, a change of user).
    void setEnvironmentValue(const QString& name, const QString& value);
    void setChildSetup(const std::function<void()>& setup) { m_process.setChildProcessModifier(setup); }
    // Before start: another copy of the program to run (one that another user can reach).
    void setProgram(const QString& path) { m_program = path; }
    // The X id of the program's visible window with this object name, waiting up to `timeoutMs`;
    // empty when it did not show up. The default bound only ends a test that fails, so it is wide
    // for a busy machine; a test that expects no window passes a short one.
    QString waitForWindow(const QString& objectName, int timeoutMs = 120000);
    // The X ids of the program's visible windows, menus included.
    QStringList visibleWindows();
    // Gives the window the keyboard focus and types the keys ("Return", "ctrl+q", "Tab space").
    void pressKeys(const QString& window, const QString& keys);
    // Types the keys into a dialog and waits until it no longer shows, so that the next keys go to
    // the window beneath rather than arrive as the dialog closes; false when it stays.
    bool answerDialog(const QString& dialog, const QString& keys);
    // Presses the left button at `from` and moves in steps to `to` before letting go, as a person
    // drags with a tool; points are within the window.
    void drag(const QString& window, QPoint from, QPoint to);
    // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
    void closeWindow(const QString& window);
    // The window's size and title.
    QSize windowSize(const QString& window) const;
    QString windowTitle(const QString& window) const;
    // Ends the program at once, with no chance to save anything.
    void killHard();
    // Waits for the program to end; its exit code, or none when it is still running (the default
    // bound is as wide as waitForWindow's).
    std::optional<int> waitForExit(int timeoutMs = 120000);
    // Presses Ctrl+Q in the window until the program ends, as a person presses again when a key
    // went unnoticed (one that arrives just as a dialog closes, before the window underneath is
    // active again, starts no shortcut); the exit code, or none when it never ends.
    std::optional<int> quitWithKeys(const QString& window);

    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QString m_program = QStringLiteral(VISTROLA_BINARY);
};

// Runs xdotool (or another X tool) with the arguments; its trimmed standard output.
QString runXTool(const QString& program, const QStringList& arguments);
// The same while this process keeps handling its events, for a tool that needs an answer from a
// window of this process (xclip asks it for the clipboard). A tool that cannot start, fails or
// never ends fails the test instead of holding it up for good. Its standard output, untrimmed.
QString runXToolAnswering(const QString& program, const QStringList& arguments);
