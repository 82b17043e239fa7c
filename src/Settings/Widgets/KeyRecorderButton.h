#pragma once

#include "Settings/KeyRecording.h"

#include <QWidget>

class QToolButton;

// The control that records one command's key: a rounded key button and a clear button, 150
// points wide (wide enough for "Ctrl+Alt+Shift+4"). A click on the key button starts recording; while it
// records, every key press of the program goes to it (no menu, shortcut or window sees one) and the program's
// system-wide keys are paused. Recording ends with the key, with Escape, with a refused key (an alert sound
// and an orange outline until the next recording), when a window of the program loses the focus
// and when the control leaves the screen.
class KeyRecorderButton : public QWidget {
    Q_OBJECT

public:
    KeyRecorderButton(ShortcutRegistry& registry, const ShortcutName& name, KeyRecorderKind kind,
                      QWidget* parent = nullptr);
    ~KeyRecorderButton() override;

    KeyRecording& recording() { return m_recording; }
    QWidget& keyButton() const { return *m_keyButton; }
    QToolButton& clearButton() const { return *m_clearButton; }
    // Redraws from the registry after a binding changed elsewhere.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void recordingChanged();

    KeyRecording m_recording;
    QWidget* m_keyButton;
    QToolButton* m_clearButton;
    bool m_filtering = false;
};
