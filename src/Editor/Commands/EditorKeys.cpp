/*
 * Turns a key press into an edit of the canvas document, a change of the view, or a call to a
 * handler installed in EditorCommands. handleKeyDown sets the order: a text being edited keeps its
 * keys, plain Escape comes next, an empty canvas admits a few shortcuts, and otherwise fixed keys
 * go before rebindable shortcuts. handleFixedKey works on the document directly or through
 * cycleSelection and rotateSelection, while perform carries out a matched shortcut. The document,
 * viewport and stores are held by reference, so they must outlive the EditorKeys that uses them.
 */
#include "Editor/Commands/EditorKeys.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Document/EditScope.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/View/CanvasReadout.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/View/InspectorPreference.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutStore.h"

#include <QKeyEvent>

namespace {

// The commands a key runs while the canvas is empty.
bool runsOnEmptyCanvas(ShortcutAction action) {
    // The default answers no, so a shortcut missing from this list does nothing on an empty
    // canvas; tool and zoom keys are among those.
    switch (action) {
    case ShortcutAction::captureArea:
    case ShortcutAction::captureWindow:
    case ShortcutAction::captureScreen:
    case ShortcutAction::newCanvas:
    case ShortcutAction::openDocument:
    case ShortcutAction::importImages:
    case ShortcutAction::showShortcuts:
        return true;
    default:
        return false;
    }
}

} // namespace

bool hasCommandOrControl(Qt::KeyboardModifiers modifiers) {
    // Shift and Alt do not count, so Shift+Left and Alt+Left still reach the fixed keys in
    // handleKeyDown.
    return modifiers & (Qt::ControlModifier | Qt::MetaModifier);
}

EditorKeys::EditorKeys(CanvasDocument& document, EditorViewport& viewport, EditorCommands& commands)
    : EditorKeys(document, viewport, commands, ShortcutStore::shared(), CanvasChromeState::shared(),
                 CanvasReadout::shared(), Preferences::shared()) {}

// The default clock captures the document by reference and asks it for the time at each turn;
// setClock swaps in another source.
EditorKeys::EditorKeys(CanvasDocument& document, EditorViewport& viewport, EditorCommands& commands,
                       ShortcutStore& shortcuts, CanvasChromeState& chrome, CanvasReadout& readout,
                       Preferences& preferences)
    : m_document(document), m_viewport(viewport), m_commands(commands), m_shortcuts(shortcuts),
      m_chrome(chrome), m_readout(readout), m_preferences(preferences),
      m_clock([&document] { return document.now(); }) {}

bool EditorKeys::handleKeyDown(const QKeyEvent& event) {
    // Keys pressed while a text is edited are left unused here, so Backspace cannot delete the
    // selected element in the middle of typing.
    if (m_document.editingTextID()) {
        return false;
    }
    const bool commandOrControl = hasCommandOrControl(event.modifiers());
    // Ahead of both the shortcut match and the empty canvas check, so no binding can take plain
    // Escape and it still drops a drawing tool when there is nothing on the canvas.
    if (event.key() == Qt::Key_Escape && !commandOrControl) {
        return handleFixedKey(event) == FixedKeyResult::handled;
    }
    const std::optional<ShortcutAction> action = m_shortcuts.matchingKeyEvent(event);
    if (m_document.elements().isEmpty()) {
        if (action && runsOnEmptyCanvas(*action)) {
            return perform(*action);
        }
        // Fixed keys such as Tab and Delete end here too, since an empty canvas has nothing for
        // them to act on.
        return false;
    }
    // With Ctrl or Meta held the fixed keys are skipped, so Ctrl+Left can only match a shortcut.
    if (!commandOrControl) {
        const FixedKeyResult fixed = handleFixedKey(event);
        // Only notFixedKey lets the shortcut run. A fixed key that found nothing to do, such as
        // Left without a selection, returns false here, and a shortcut bound to the same key is
        // not tried.
        if (fixed != FixedKeyResult::notFixedKey) {
            return fixed == FixedKeyResult::handled;
        }
    }
    return action ? perform(*action) : false;
}

EditorKeys::FixedKeyResult EditorKeys::handleFixedKey(const QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // An open crop session takes Return and Escape before their usual meanings below; other keys
    // carry on into the switch.
    if (m_document.cropSession()) {
        // The crop itself belongs to the crop tool; Return hands it the commit.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_commands.run(ShortcutAction::cropImage);
            return FixedKeyResult::handled;
        }
        if (key == Qt::Key_Escape) {
            // Only the crop session ends; the tool and the selection stay as they are until Escape
            // is pressed again.
            m_document.setCropSession(std::nullopt);
            return FixedKeyResult::handled;
        }
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!m_document.hasSelection()) {
            return FixedKeyResult::notHandled;
        }
        const bool shift = modifiers & Qt::ShiftModifier;
        // Alt turns instead of moving: Alt+Left gives -1 degree and Alt+Shift+Right gives 15. Up
        // and Down have no turn, so they are reported as not handled.
        if (modifiers & Qt::AltModifier) {
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                return FixedKeyResult::notHandled;
            }
            const double step = shift ? 15 : 1;
            rotateSelection(key == Qt::Key_Left ? -step : step);
            return FixedKeyResult::handled;
        }
        const double step = shift ? 10 : 1;
        // Shift+Up, for example, gives step 10, dx 0 and dy -10; up is negative.
        const double dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
        const double dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
        m_document.nudgeSelection(dx, dy);
        return FixedKeyResult::handled;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const std::optional<CanvasElement> selected = m_document.selectedElement();
        if (selected && selected->isKind(CanvasElementKind::Type::text)) {
            // From the next key press on, handleKeyDown returns early until the editing ends.
            m_document.setEditingTextID(selected->id);
            return FixedKeyResult::handled;
        }
        return FixedKeyResult::notHandled;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Qt usually reports Shift+Tab as Key_Backtab, but Tab with the Shift modifier is accepted
        // as backward as well.
        const bool forward = key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
        return cycleSelection(forward) ? FixedKeyResult::handled : FixedKeyResult::notHandled;
    }
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        m_document.deleteSelection();
        return FixedKeyResult::handled;
    case Qt::Key_Escape:
        // Escape undoes one layer per press: the first returns to the select tool and keeps the
        // selection, the next clears the selection.
        if (m_document.tool() != EditorTool::select) {
            m_document.setTool(EditorTool::select);
        } else {
            m_document.setSelectedIDs({});
        }
        return FixedKeyResult::handled;
    default:
        return FixedKeyResult::notFixedKey;
    }
}

bool EditorKeys::cycleSelection(bool forward) {
    // Candidates keep the document's element order. Hidden and locked elements are left out, so
    // the indexes below count candidates and not elements.
    QList<QUuid> candidates;
    for (const CanvasElement& element : m_document.elements()) {
        if (!element.isHidden && !element.isLocked) {
            candidates.append(element.id);
        }
    }
    if (candidates.isEmpty()) {
        return false;
    }
    const qsizetype count = candidates.size();
    // With candidates A, B, C, D and both B and C selected, forward ends with current 2 and goes
    // on to D, while backward stays at current 1 and goes to A.
    std::optional<qsizetype> current;
    for (qsizetype i = 0; i < count; ++i) {
        if (m_document.selectedIDs().contains(candidates[i])) {
            // Forward starts after the last selected one, backward before the first.
            if (forward || !current) {
                current = i;
            }
        }
    }
    qsizetype next = 0;
    if (!current) {
        // With no candidate selected, forward begins at the first and backward at the last.
        next = forward ? 0 : count - 1;
    } else {
        // Adding count before the remainder keeps the index from going negative: backward from 0
        // of 4 is (0 + 4 - 1) % 4 = 3.
        next = forward ? (*current + 1) % count : (*current + count - 1) % count;
    }
    m_document.select(candidates[next], false);
    m_readout.setKeyboardFocus(true);
    return true;
}

void EditorKeys::rotateSelection(double degrees) {
    // Looks for at least one selected, unlocked element of a kind that turns. The check stands
    // before the EditScope so that a selection of, say, only arrows and counters opens no "Rotate"
    // edit.
    const bool anyTurns = std::any_of(
        m_document.elements().begin(), m_document.elements().end(), [this](const CanvasElement& e) {
            using Type = CanvasElementKind::Type;
            return m_document.selectedIDs().contains(e.id) && !e.isLocked && !e.isKind(Type::arrow) &&
                   !e.isKind(Type::line) && !e.isKind(Type::highlight) && !e.isKind(Type::counter) &&
                   !e.isKind(Type::magnifier);
        });
    if (!anyTurns) {
        return;
    }
    // The named variable keeps the edit open until the function returns, so the turn below falls
    // inside it. The shared "rotate" key, the time and the 700 millisecond limit let quick presses
    // join one undo step.
    const EditScope edit(
        m_document, QStringLiteral("Rotate"),
        CanvasDocument::UndoMerge{QStringLiteral("rotate"), m_clock(), rotationFoldMilliseconds});
    m_document.rotateSelection(degrees);
}

bool EditorKeys::perform(ShortcutAction action) {
    // Shortcuts that stand for a tool are settled here and skip the switch. Crop is excepted
    // because it runs through its installed handler in the default case.
    if (const std::optional<QString> tool = toolRawValue(action);
        tool && action != ShortcutAction::cropImage) {
        if (const std::optional<EditorTool> editorTool = enumFromRawValue<EditorTool>(*tool)) {
            m_document.setTool(*editorTool);
        }
        return true;
    }
    switch (action) {
    case ShortcutAction::duplicate:
        m_document.duplicateSelection(24, 24);
        break;
    case ShortcutAction::toggleLock:
        m_document.toggleLockSelection();
        break;
    case ShortcutAction::bringForward:
        m_document.moveSelectionOneStep(1);
        break;
    case ShortcutAction::sendBackward:
        m_document.moveSelectionOneStep(-1);
        break;
    case ShortcutAction::bringToFront:
        m_document.bringSelectionToFront();
        break;
    case ShortcutAction::sendToBack:
        m_document.sendSelectionToBack();
        break;
    case ShortcutAction::tidyUp:
        m_document.tidyUp(true, true);
        break;
    case ShortcutAction::rebalance:
        m_document.rebalance(false);
        break;
    case ShortcutAction::copyCanvas:
        m_document.copyCanvasImage();
        break;
    case ShortcutAction::zoomToFit:
        m_viewport.zoomToFit();
        break;
    case ShortcutAction::actualSize:
        m_viewport.setZoomCentered(1);
        break;
    case ShortcutAction::zoomIn:
        // Zoom steps multiply, so 1 becomes 1.2 and then 1.44; zooming out divides by the same
        // factor and asks for the earlier levels again.
        m_viewport.setZoomCentered(m_document.zoom() * 1.2);
        break;
    case ShortcutAction::zoomOut:
        m_viewport.setZoomCentered(m_document.zoom() / 1.2);
        break;
    case ShortcutAction::toggleInspector:
        m_preferences.setValue(showInspectorPreferenceKey,
                               !m_preferences.boolValue(showInspectorPreferenceKey, false));
        break;
    case ShortcutAction::showBackground:
        m_chrome.toggleBackground();
        break;
    case ShortcutAction::canvasSize:
        m_chrome.requestCanvasSize();
        break;
    default:
        // Capture, files, export, crop, the Markdown copy and the shortcut window live elsewhere.
        m_commands.run(action);
        break;
    }
    // True even when no handler is installed for the action, because the result of run is dropped;
    // a matched shortcut goes no further either way.
    return true;
}
