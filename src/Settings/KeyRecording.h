#pragma once

#include "Settings/KeyShortcut.h"
#include "Settings/ShortcutName.h"

#include <QObject>
#include <QString>
#include <optional>

class QKeyEvent;
class ShortcutRegistry;

// The rule a recorder takes keys by.
enum class KeyRecorderKind {
    bareKey, // one key alone, Shift or Alt optional: the tool keys, crop and the background picker
    chord,   // a key with Ctrl, Alt or Meta: every other command, the capture keys among them
};

// Why a bare-key recorder refuses a key, or none when it takes it.
std::optional<QString> bareKeyRefusal(const KeyShortcut& key);
// Why a chord recorder refuses a key, or none. A system-wide key needs Ctrl, Alt or Meta (alone it
// would stop typing that key in every program); any other command may also take an F key alone.
// No command takes the keys every program keeps: Ctrl+C, V, Z, A, X, W and Ctrl+",".
std::optional<QString> chordRefusal(const KeyShortcut& key, bool systemWide);

// One recorder's session with one binding: idle, recording, or refused after the last key
// offered. While it records, the program's system-wide keys are paused, so a capture key pressed
// to be recorded reaches the recorder instead of starting a capture; the recorder resumes only a
// pause it made itself, so one recorder that goes away never wakes the keys during another's
// recording. The binding lives in the registry; the recorder keeps no copy.
class KeyRecording : public QObject {
    Q_OBJECT

public:
    // What came of a key press offered while recording.
    enum class Outcome {
        ignored,   // not recording, or a modifier key alone: still waiting
        cancelled, // Escape: recording ends, the binding stays
        accepted,  // the binding is now the key
        refused,   // the binding stays; refusal() says why
    };

    KeyRecording(ShortcutRegistry& registry, ShortcutName name, KeyRecorderKind kind,
                 QObject* parent = nullptr);
    ~KeyRecording() override;

    const ShortcutName& name() const { return m_name; }
    KeyRecorderKind kind() const { return m_kind; }
    bool isRecording() const { return m_recording; }
    // Set by a refused key, cleared when the next recording starts.
    bool isRejected() const { return !m_refusal.isEmpty(); }
    QString refusal() const { return m_refusal; }
    bool hasKey() const;

    void toggleRecording();
    void startRecording();
    // Ends a recording; harmless when none is under way.
    void stopRecording();
    // Leaves the command without a key; a recording under way goes on.
    void clearKey();

    Outcome handleKeyPress(const QKeyEvent& event);
    // The same for a key already made from an event; none for an event that gives no key.
    Outcome offer(const std::optional<KeyShortcut>& key);

    // "Press a key" (or "Press keys") while recording, else the key's display text, or "Record".
    QString labelText() const;
    QString toolTip() const;

Q_SIGNALS:
    void changed();
    // A key was refused: the view sounds the alert.
    void refused();

private:
    void refuse(const QString& reason);

    ShortcutRegistry& m_registry;
    ShortcutName m_name;
    KeyRecorderKind m_kind;
    bool m_recording = false;
    bool m_pausedHotKeys = false;
    QString m_refusal;
};
