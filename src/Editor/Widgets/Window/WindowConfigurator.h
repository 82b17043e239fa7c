#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Settles the editor window's keyboard focus: no control has it when the window first shows, and
// when the window is activated other than by a click into text, a line edit loses it, so the
// editor's keys work at once.
class WindowConfigurator : public QObject {
    Q_OBJECT

public:
    explicit WindowConfigurator(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dropFieldFocus();

    QPointer<QWidget> m_window;
    bool m_shown = false;
};
