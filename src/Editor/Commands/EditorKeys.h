#pragma once

#include "Settings/ShortcutCatalogue.h"

#include <functional>
#include <optional>

class CanvasChromeState;
class CanvasDocument;
class CanvasReadout;
class EditorCommands;
class EditorViewport;
class Preferences;
class QKeyEvent;
class ShortcutStore;

// What the editor does with a key press that no text field took: the fixed keys (arrows nudge or
// turn the selection, Return edits a text, Tab cycles the selection, Delete, Escape) and then the
// rebindable command shortcuts. Ctrl stands for the Mac's Command key, Alt for Option and Meta for
// Control.
class EditorKeys {
public:
    enum class FixedKeyResult { handled, notHandled, notFixedKey };
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;

    static constexpr qint64 rotationFoldMilliseconds = 700;

    EditorKeys(CanvasDocument& document, EditorViewport& viewport, EditorCommands& commands);
    EditorKeys(CanvasDocument& document, EditorViewport& viewport, EditorCommands& commands,
               ShortcutStore& shortcuts, CanvasChromeState& chrome, CanvasReadout& readout,
               Preferences& preferences);

    void setClock(Clock clock) { m_clock = std::move(clock); }

    // True when the key was used and goes no further.
    bool handleKeyDown(const QKeyEvent& event);
    FixedKeyResult handleFixedKey(const QKeyEvent& event);
    // Runs a command; true for every command.
    bool perform(ShortcutAction action);
    // Selects the next (or previous) visible, unlocked element, wrapping; false when there is none.
    bool cycleSelection(bool forward);
    // Turns the selection; quick runs of turns are one "Rotate" undo step.
    void rotateSelection(double degrees);

private:
    CanvasDocument& m_document;
    EditorViewport& m_viewport;
    EditorCommands& m_commands;
    ShortcutStore& m_shortcuts;
    CanvasChromeState& m_chrome;
    CanvasReadout& m_readout;
    Preferences& m_preferences;
    Clock m_clock;
};

// Whether Ctrl (the Mac's Command) or Meta (its Control) is held.
bool hasCommandOrControl(Qt::KeyboardModifiers modifiers);
