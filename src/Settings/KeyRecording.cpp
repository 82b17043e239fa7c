/*
 * Records one shortcut from a key press. startRecording pauses the hot keys, handleKeyPress turns
 * an event into a key, and offer cancels, refuses or stores it. Those three outcomes all pass
 * through stopRecording, as does destruction, so the pause is always matched by a resume. The
 * shortcut itself lives in the registry; this object holds only the recording state and the last
 * refusal, which stays readable until the next start.
 */
#include "Settings/KeyRecording.h"

#include "Settings/ShortcutCatalogue.h"
#include "Settings/ShortcutRegistry.h"

#include <QKeyEvent>
#include <algorithm>
#include <iterator>

namespace {

constexpr quint32 escapeKeyCode = 9;

// Return, Tab, Backspace, Escape, keypad Enter, Delete and the four arrows: the canvas's own keys.
bool isCanvasKey(quint32 keyCode) {
    static constexpr quint32 reserved[] = {36, 23, 22, escapeKeyCode, 104, 119, 113, 114, 116, 111};
    return std::find(std::begin(reserved), std::end(reserved), keyCode) != std::end(reserved);
}

bool hasCommandModifier(const KeyShortcut& key) {
    // Shift is left out because a key with Shift alone still types a character.
    return key.modifiers.testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool isFunctionKey(const KeyShortcut& key) {
    const QString text = keyText(key.keyCode);
    bool number = false;
    // "F12" leaves "12" and passes; a plain "F" leaves an empty text, which is no number, so the
    // letter is not mistaken for a function key.
    const int n = text.mid(1).toInt(&number);
    return text.startsWith(QLatin1Char('F')) && number && n >= 1 && n <= 20;
}

// What Ctrl with this key does in every program, when it is one of the keys kept for that.
std::optional<QString> keptCtrlKey(const KeyShortcut& key) {
    // An exact match, so Ctrl+Shift+C is not held back.
    if (key.modifiers != Qt::ControlModifier) {
        return std::nullopt;
    }
    static const std::pair<const char*, const char*> kept[] = {
        {"C", "Copy"}, {"V", "Paste"}, {"Z", "Undo"},     {"A", "Select All"},
        {"X", "Cut"},  {"W", "Close"}, {",", "Settings"},
    };
    const QString text = keyText(key.keyCode);
    for (const auto& [character, use] : kept) {
        if (text == QLatin1String(character)) {
            return QString::fromLatin1(use);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> bareKeyRefusal(const KeyShortcut& key) {
    // Only the key code is compared, so adding Shift or Alt does not free a canvas key.
    if (isCanvasKey(key.keyCode)) {
        return QStringLiteral("Escape, Return, Tab, Delete and the arrow keys stay with the canvas.");
    }
    if (key.modifiers.testAnyFlags(Qt::ControlModifier | Qt::MetaModifier)) {
        return QStringLiteral(
            "A tool key works alone: one key, Shift or Alt optional, without Ctrl or Meta.");
    }
    return std::nullopt;
}

std::optional<QString> chordRefusal(const KeyShortcut& key, bool systemWide) {
    if (const std::optional<QString> use = keptCtrlKey(key)) {
        return displayText(key) + QStringLiteral(" stays with ") + *use +
               QStringLiteral(", so text fields and menus keep working. Choose another key.");
    }
    // F5 alone is refused here, yet passes below for a command that is not system-wide.
    if (systemWide && !hasCommandModifier(key)) {
        return QStringLiteral("A capture key works in every program, so it needs Ctrl, Alt or Meta: alone "
                              "it would stop that key typing anywhere.");
    }
    if (!systemWide && !hasCommandModifier(key) && !isFunctionKey(key)) {
        return QStringLiteral("This command needs Ctrl, Alt or Meta with its key, or an F key alone.");
    }
    return std::nullopt;
}

KeyRecording::KeyRecording(ShortcutRegistry& registry, ShortcutName name, KeyRecorderKind kind,
                           QObject* parent)
    : QObject(parent), m_registry(registry), m_name(std::move(name)), m_kind(kind) {}

KeyRecording::~KeyRecording() {
    // Destruction in the middle of a recording must not leave the hot keys paused, so the registry
    // has to outlive this object.
    stopRecording();
}

bool KeyRecording::hasKey() const {
    return m_registry.shortcut(m_name).has_value();
}

void KeyRecording::toggleRecording() {
    if (m_recording) {
        stopRecording();
    } else {
        startRecording();
    }
}

void KeyRecording::startRecording() {
    if (m_recording) {
        return;
    }
    m_refusal.clear();
    m_recording = true;
    if (!m_pausedHotKeys) {
        m_registry.pauseHotKeys();
        m_pausedHotKeys = true;
    }
    Q_EMIT changed();
}

void KeyRecording::stopRecording() {
    // Remembered before the reset so that stopping twice signals only once.
    const bool wasRecording = m_recording;
    m_recording = false;
    if (m_pausedHotKeys) {
        // Cleared before the call, so that a nested stop cannot resume a second time.
        m_pausedHotKeys = false;
        m_registry.resumeHotKeys();
    }
    if (wasRecording) {
        Q_EMIT changed();
    }
}

void KeyRecording::clearKey() {
    // Independent of recording: a recording in progress goes on.
    m_registry.setShortcut(m_name, std::nullopt);
    Q_EMIT changed();
}

KeyRecording::Outcome KeyRecording::handleKeyPress(const QKeyEvent& event) {
    if (!m_recording) {
        return Outcome::ignored;
    }
    if (isModifierOnlyKey(event.key())) {
        return Outcome::ignored; // a modifier alone: the key is still to come
    }
    return offer(keyShortcutFromEvent(event));
}

KeyRecording::Outcome KeyRecording::offer(const std::optional<KeyShortcut>& key) {
    // Checked again because offer can also be called without going through handleKeyPress.
    if (!m_recording) {
        return Outcome::ignored;
    }
    // Must come before the rules, which would refuse Escape as a canvas key instead of cancelling.
    // With a modifier it goes on to them: Ctrl+Escape can be recorded as a chord.
    if (key && key->keyCode == escapeKeyCode && key->modifiers == Qt::NoModifier) {
        stopRecording();
        return Outcome::cancelled;
    }
    if (!key) {
        refuse(QStringLiteral("That key cannot be recorded."));
        return Outcome::refused;
    }
    const bool systemWide = globalShortcutNames().contains(m_name);
    // The system-wide flag matters only for chords; a bare key has the same rules whatever its
    // name.
    const std::optional<QString> refusal =
        m_kind == KeyRecorderKind::bareKey ? bareKeyRefusal(*key) : chordRefusal(*key, systemWide);
    if (refusal) {
        refuse(*refusal);
        return Outcome::refused;
    }
    // Stop first: the new key is then grabbed for real, not parked behind the pause.
    stopRecording();
    m_registry.setShortcut(m_name, *key);
    // Listeners hear `changed` twice on success: at the stop, with the old key still set, and here
    // with the new one.
    Q_EMIT changed();
    return Outcome::accepted;
}

void KeyRecording::refuse(const QString& reason) {
    // The stop signals `changed` before the reason is set, so the second `changed` below is what
    // lets views show it. The reason is in place before `refused` goes out, ready for its
    // listeners to read.
    stopRecording();
    m_refusal = reason;
    Q_EMIT refused();
    Q_EMIT changed();
}

QString KeyRecording::labelText() const {
    if (m_recording) {
        return m_kind == KeyRecorderKind::bareKey ? QStringLiteral("Press a key")
                                                  : QStringLiteral("Press keys");
    }
    // Read from the registry on each call, so the label follows a key that was set elsewhere.
    const std::optional<KeyShortcut> key = m_registry.shortcut(m_name);
    return key ? displayText(*key) : QStringLiteral("Record");
}

QString KeyRecording::toolTip() const {
    if (m_kind == KeyRecorderKind::bareKey) {
        return m_recording ? QStringLiteral("Press the key you want. One key, Shift or Alt optional.")
                           : QStringLiteral("Click, then press a key");
    }
    return m_recording ? QStringLiteral("Press the keys you want, with Ctrl, Alt or Meta. Esc cancels.")
                       : QStringLiteral("Click, then press the keys");
}
