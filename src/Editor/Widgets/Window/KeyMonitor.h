#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

// Offers every key press of one window to a handler before the window's widgets and menus see
// it, and swallows the keys the handler takes. Keys typed into text (line and text edits, spin
// boxes, anything taking input-method text) and keys of other windows (pop-ups, dialogs) are
// never offered. Installed on the application while it lives.
class KeyMonitor : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<bool(const QKeyEvent&)>;

    KeyMonitor(QWidget& window, Handler handler, QObject* parent = nullptr);
    ~KeyMonitor() override;

    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // Whether typing into this widget is typing text.
    static bool takesText(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A key the handler was asked about before the shortcuts, and its answer.
    struct Asked {
        int key = 0;
        quint32 scanCode = 0;
        int modifiers = 0;
        bool taken = false;
    };

    bool offered(QObject* watched) const;

    QPointer<QWidget> m_window;
    Handler m_handler;
    std::optional<Asked> m_asked;
};
