/*
 * Keeps one table of menu and tool commands, looked up by string id, that answers both what a
 * command looks like now and what happens when it is chosen. The rows are built once in the
 * constructor and hold functions, so titles, reasons and check marks are worked out afresh at each
 * query. An empty disabled reason means enabled, and both the displayed state and the run path
 * rely on that same text. Work goes straight to the document, to the shared command set, or to
 * handlers that other code installs later by id. Changes in the document, shortcuts, two
 * preferences and the file object are passed on as one signal, after which callers can ask for
 * states again.
 */
#include "Editor/Commands/EditorActions.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Document/EditorTool.h"
#include "Document/Element/ElementsWithIDs.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/View/InspectorPreference.h"
#include "Platform/Preferences.h"
#include "Settings/OnboardingState.h"
#include "Settings/ShortcutStore.h"

#include <QFileInfo>
#include <algorithm>

namespace {

using Type = CanvasElementKind::Type;

// The same key is read for the check mark, written by the toggle and compared in the constructor's
// preference filter, so the three must stay in step.
const QString safeAreaKey = QStringLiteral("vistrola.view.safeArea");
const QString hasSeenWelcomeKey = QStringLiteral("vistrola.hasSeenWelcome");

const QString nothingSelected = QStringLiteral("Select something on the canvas first.");
const QString emptyCanvas = QStringLiteral("Add a picture to the canvas first.");
const QString selectPicture = QStringLiteral("Select a picture first.");
const QString noCropping = QStringLiteral("Cropping is not in this version yet.");
const QString noRecognition = QStringLiteral("Text recognition is not in this version yet.");

// Turns a blocking condition into a disabled reason. The condition is true when the command must
// not run; otherwise the empty result leaves it enabled. With nothing selected, textIf(true,
// nothingSelected) gives the text, and with a selection it gives an empty string.
QString textIf(bool condition, const QString& text) {
    return condition ? text : QString();
}

} // namespace

// Takes references to its five collaborators, and the rows and connections go on using them after
// construction, so they must outlive any query or run made here.
EditorActions::EditorActions(CanvasDocument& document, EditorCommands& commands, ShortcutStore& shortcuts,
                             Preferences& preferences, CanvasChromeState& chrome, QObject* parent)
    : QObject(parent), m_document(document), m_commands(commands), m_shortcuts(shortcuts),
      m_preferences(preferences), m_chrome(chrome) {
    buildRows();
    // The braced list deduces a single element type, so the signals in it must share one
    // signature. A signal with other arguments needs a connection of its own, as the preferences
    // signal has below.
    for (const auto signal :
         {&CanvasDocument::elementsChanged, &CanvasDocument::selectedIDsChanged, &CanvasDocument::toolChanged,
          &CanvasDocument::arrangementChanged, &CanvasDocument::editingTextIDChanged,
          &CanvasDocument::cropSessionChanged, &CanvasDocument::jobStatusChanged}) {
        connect(&document, signal, this, &EditorActions::changed);
    }
    connect(&shortcuts, &ShortcutStore::changed, this, &EditorActions::changed);
    // Only these two keys feed a row's check mark. Other preference writes, such as the welcome
    // flag set by the welcome row, do not trigger a refresh.
    connect(&preferences, &Preferences::changed, this, [this](const QString& key) {
        if (key == safeAreaKey || key == showInspectorPreferenceKey) {
            Q_EMIT changed();
        }
    });
}

EditorActions::~EditorActions() = default;

// Appends a row and records its position under its id. A repeated id would leave both rows in the
// list but point the lookup at the later one, so ids have to be unique.
void EditorActions::addRow(Row row) {
    // Must come before the append: the current size is the index the new row will get, 0 for the
    // first, and the id has to be read before the row is moved from.
    m_index.insert(row.id, m_rows.size());
    m_rows.append(std::move(row));
}

// Adds a row whose work is done by a handler installed later under the same id. Until then the row
// is disabled with the missing text; afterwards the optional reason decides, and leaving it out
// means enabled whenever a handler exists. The arguments are captured by value because the row
// outlives this call.
void EditorActions::addHandled(const QString& id, const QString& title,
                               std::optional<ShortcutAction> shortcut, const QString& missing,
                               std::function<QString()> reason) {
    addRow({id,
            [title] { return title; },
            shortcut,
            {},
            [this, id, missing, reason] {
                if (!hasHandler(id)) {
                    return missing;
                }
                return reason ? reason() : QString();
            },
            [this, id] { runHandler(id); },
            {}});
}

// Adds three rows for one long-running job: the start command, an explanatory line with the suffix
// ".unavailable", and the cancel command. The edits through m_rows.last() depend on this order,
// since each applies to the row added just before it.
void EditorActions::addJob(const QString& id, const QString& title, const QString& cancelID,
                           const QString& cancelTitle, const QString& missing,
                           std::function<QString()> reason, std::function<bool()> running) {
    addHandled(id, title, std::nullopt, missing, reason);
    // Replaces the plain handler check from addHandled with one that also consults the job's
    // rules. The tests run in order: no handler, no rules (falls back to the general reason), job
    // unavailable, job unable to start. With rules present the general reason is not consulted, so
    // those rules must cover it themselves.
    m_rows.last().disabledReason = [this, id, missing, reason] {
        if (!hasHandler(id)) {
            return missing;
        }
        const auto rules = m_jobRules.constFind(id);
        if (rules == m_jobRules.cend()) {
            return reason ? reason() : QString();
        }
        if (const std::optional<QString> unavailable = rules->unavailableReason()) {
            return *unavailable;
        }
        // The help text doubles as the reason when the job cannot start. It must not be empty for
        // such a job, because an empty reason would read as enabled.
        return rules->canStart() ? QString() : rules->help;
    };
    // Without installed rules the lookup yields a default-constructed set, so the help is whatever
    // that holds rather than an error.
    m_rows.last().help = [this, id] { return m_jobRules.value(id).help; };
    // A line that says why, never chosen; offered only while there is a reason.
    const auto unavailable = [this, id] {
        const auto rules = m_jobRules.constFind(id);
        return rules == m_jobRules.cend() ? QString() : rules->unavailableReason().value_or(QString());
    };
    // The same text serves as title and as disabled reason, so the line is disabled whenever it is
    // visible. It has no run function either, so run() refuses it in any case.
    addRow({id + QStringLiteral(".unavailable"), unavailable, {}, {}, unavailable, {}, {}, {}, [unavailable] {
                return !unavailable().isEmpty();
            }});
    // The cancel row has no reason beyond its handler being installed. Its visibility, not its
    // enabled state, follows whether the job is running, and run() does not look at visibility.
    addHandled(cancelID, cancelTitle, std::nullopt, missing);
    m_rows.last().visible = std::move(running);
}

// Fills the table; the order of the calls here is the order ids() reports. Row fields are
// positional: id, title, shortcut, fixed key, disabled reason, run, checked, help, visible. A
// misplaced empty brace would therefore shift a function into another role.
void EditorActions::buildRows() {
    // The row functions capture this reference by reference, which binds them to the document
    // itself and not to the local name, so they stay valid after this method returns.
    CanvasDocument& d = m_document;
    const auto fixed = [](const char16_t* text) {
        return [title = QString::fromUtf16(text)] { return title; };
    };
    // The reason function for rows that are never disabled: it gives an empty text. It is needed
    // because state() and run() call the reason without testing that one was set.
    const auto always = [] { return QString(); };
    const auto selection = [&d] { return textIf(!d.hasSelection(), nothingSelected); };
    // A command of the program's command set, carried out by whoever installed its handler.
    const auto command = [this](const QString& id, const char16_t* title, ShortcutAction action,
                                const QString& missing) {
        // The title is converted to a QString once and kept in the function. The handler test is
        // repeated at each query, so a handler installed after construction enables the row
        // without rebuilding it.
        addRow({id,
                [t = QString::fromUtf16(title)] { return t; },
                action,
                {},
                [this, action, missing] { return textIf(!m_commands.hasHandler(action), missing); },
                [this, action] { m_commands.run(action); },
                {}});
    };
    // Disables a row unless the document reports a selected element and that element is a picture.
    // Shared by the job rows and, through recognitionReason, by the text recognition rows.
    const auto selectedPictureReason = [&d] {
        const std::optional<CanvasElement> selected = d.selectedElement();
        return textIf(!selected || !selected->isKind(Type::image), selectPicture);
    };

    // File.
    const QString noFiles = QStringLiteral("Files cannot be opened or saved from here.");
    command(QStringLiteral("file.new"), u"New Canvas", ShortcutAction::newCanvas, noFiles);
    command(QStringLiteral("file.open"), u"Open\u2026", ShortcutAction::openDocument, noFiles);
    // A heading with no run function: it shows as enabled, yet run() returns false for it. The
    // entries below it come from recentTitles() and are carried out by openRecent().
    addRow({QStringLiteral("file.openRecent"), fixed(u"Open Recent"), {}, {}, always, {}, {}});
    command(QStringLiteral("file.import"), u"Import Images\u2026", ShortcutAction::importImages, noFiles);
    addHandled(QStringLiteral("file.close"), QStringLiteral("Close"), std::nullopt, noFiles);
    // Sets the key on the row just added, since addHandled takes no fixed key. Another row added
    // in between would receive the key instead.
    m_rows.last().fixedKey = QKeySequence(Qt::CTRL | Qt::Key_W);
    command(QStringLiteral("file.save"), u"Save", ShortcutAction::saveDocument, noFiles);
    command(QStringLiteral("file.saveAs"), u"Save As\u2026", ShortcutAction::saveDocumentAs, noFiles);
    addRow({QStringLiteral("file.revert"),
            fixed(u"Revert to Saved"),
            {},
            {},
            [this] {
                // This test also protects the run function below, which uses m_files without
                // checking it. run() evaluates the reason first, so a missing file object stops
                // the command there.
                return textIf(
                    !m_files || !m_files->canRevert(),
                    QStringLiteral("Only a saved canvas with unsaved changes can go back to its file."));
            },
            [this] { m_files->revertToSaved(); },
            {}});
    // Whatever format the export preferences choose, the item names no format.
    command(QStringLiteral("file.export"), u"Export\u2026", ShortcutAction::exportPNG,
            QStringLiteral("The export panel is not in this version yet; use Copy Canvas or the "
                           "command line's render."));
    addRow({QStringLiteral("file.copyCanvas"),
            fixed(u"Copy Canvas"),
            ShortcutAction::copyCanvas,
            {},
            always,
            [&d] { d.copyCanvasImage(); },
            {}});
    addRow({QStringLiteral("file.copyMarkdown"),
            fixed(u"Copy as Markdown"),
            ShortcutAction::copyMarkdown,
            {},
            [this, &d] {
                // The missing handler is reported before the empty canvas, because adding elements
                // would not help while nothing can carry the command out.
                if (!m_commands.hasHandler(ShortcutAction::copyMarkdown)) {
                    return noRecognition;
                }
                return textIf(d.elements().isEmpty(), QStringLiteral("The canvas is empty."));
            },
            [this] { m_commands.run(ShortcutAction::copyMarkdown); },
            {}});
    command(QStringLiteral("file.quickExport"), u"Quick Export", ShortcutAction::quickExport,
            QStringLiteral("Quick Export is not in this version yet."));
    addHandled(QStringLiteral("file.settings"), QStringLiteral("Settings\u2026"), std::nullopt,
               QStringLiteral("The settings window is not in this version yet."));
    m_rows.last().fixedKey = QKeySequence(Qt::CTRL | Qt::Key_Comma);
    addHandled(QStringLiteral("file.quit"), QStringLiteral("Quit Vistrola"), std::nullopt, noFiles);
    m_rows.last().fixedKey = QKeySequence(Qt::CTRL | Qt::Key_Q);

    // Edit.
    addRow({QStringLiteral("edit.undo"),
            [&d] { return d.undoMenuTitle(); },
            {},
            QKeySequence(Qt::CTRL | Qt::Key_Z),
            [&d] { return textIf(!d.canUndo(), QStringLiteral("Nothing to undo.")); },
            [&d] { d.undo(); },
            {}});
    addRow({QStringLiteral("edit.redo"),
            [&d] { return d.redoTitle(); },
            {},
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
            [&d] { return textIf(!d.canRedo(), QStringLiteral("Nothing to redo.")); },
            [&d] { d.redo(); },
            {}});
    // Cut, Copy and Delete also serve a focused text field, so its focus enables them.
    const auto selectionOrText = [this, &d] {
        // Either a selection or text focus is enough to enable the row. With text focused and
        // nothing selected on the canvas, Copy is enabled and the text target gets the first
        // chance to take it.
        return textIf(!d.hasSelection() && !textHasFocus(), nothingSelected);
    };
    addRow({QStringLiteral("edit.cut"),
            fixed(u"Cut"),
            {},
            QKeySequence(Qt::CTRL | Qt::Key_X),
            selectionOrText,
            [this, &d] {
                // The text target is asked first and may already have acted when this returns
                // true. Going on to the canvas as well would delete selected elements while the
                // user is cutting words.
                if (!textTakes(TextCommand::cut)) {
                    // Copying has to come before deleting, as the deletion takes away the
                    // selection that is to be copied.
                    d.copySelection();
                    d.deleteSelection();
                }
            },
            {}});
    addRow({QStringLiteral("edit.copy"),
            fixed(u"Copy"),
            {},
            QKeySequence(Qt::CTRL | Qt::Key_C),
            selectionOrText,
            [this, &d] {
                if (!textTakes(TextCommand::copy)) {
                    d.copySelection();
                }
            },
            {}});
    addRow({QStringLiteral("edit.paste"),
            fixed(u"Paste"),
            {},
            QKeySequence(Qt::CTRL | Qt::Key_V),
            always,
            [this, &d] {
                if (textTakes(TextCommand::paste)) {
                    return;
                }
                // Three steps in order of precedence: focused or edited text, then an installed
                // handler, then the document's own paste. This row is not added through
                // addHandled, since it must stay enabled without a handler.
                if (hasHandler(QStringLiteral("edit.paste"))) {
                    runHandler(QStringLiteral("edit.paste"));
                } else {
                    d.paste();
                }
            },
            {}});
    addRow({QStringLiteral("edit.duplicate"),
            fixed(u"Duplicate"),
            ShortcutAction::duplicate,
            {},
            selection,
            [&d] { d.duplicateSelection(24, 24); },
            {}});
    addRow({QStringLiteral("edit.selectAll"),
            fixed(u"Select All"),
            {},
            QKeySequence(Qt::CTRL | Qt::Key_A),
            always,
            [this, &d] {
                if (!textTakes(TextCommand::selectAll)) {
                    d.selectAll();
                }
            },
            {}});
    addRow({QStringLiteral("edit.selectSameKind"),
            fixed(u"Select Same Kind"),
            {},
            {},
            selection,
            [&d] { d.selectSameKind(); },
            {}});
    addRow({QStringLiteral("edit.delete"),
            fixed(u"Delete"),
            {},
            QKeySequence(Qt::Key_Delete),
            selectionOrText,
            [this, &d] {
                if (!textTakes(TextCommand::deleteSelection)) {
                    d.deleteSelection();
                }
            },
            {}});
    // The document decides whether grouping is possible, and both the key and the menu item go
    // through that one test in run().
    addRow({QStringLiteral("edit.group"),
            fixed(u"Group"),
            {},
            QKeySequence(Qt::CTRL | Qt::Key_G),
            [&d] { return textIf(!d.canGroup(), QStringLiteral("Select two or more objects to group.")); },
            [&d] { d.groupSelection(); },
            {}});
    addRow({QStringLiteral("edit.ungroup"),
            fixed(u"Ungroup"),
            {},
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G),
            [&d] { return textIf(!d.canUngroup(), QStringLiteral("Select a group to ungroup.")); },
            [&d] { d.ungroupSelection(); },
            {}});

    // The picture commands.
    addJob(QStringLiteral("image.upscale"), QStringLiteral("Upscale 4\u00D7"),
           QStringLiteral("image.cancelUpscale"), QStringLiteral("Cancel Upscaling"),
           QStringLiteral("Upscaling is not in this version yet."), selectedPictureReason,
           [&d] { return d.upscaleStatus().has_value(); });
    addJob(QStringLiteral("image.removeBackground"), QStringLiteral("Remove Background"),
           QStringLiteral("image.cancelBackgroundRemoval"), QStringLiteral("Cancel Background Removal"),
           QStringLiteral("Background removal is not in this version yet."), selectedPictureReason,
           [&d] { return d.backgroundRemovalStatus().has_value(); });
    addRow({QStringLiteral("image.crop"),
            [&d] { return d.cropSession() ? QStringLiteral("Finish Crop") : QStringLiteral("Crop Image"); },
            {},
            {},
            [this, &d] {
                if (!m_commands.hasHandler(ShortcutAction::cropImage)) {
                    return noCropping;
                }
                // The count is checked first, so cropping cannot start on one member of a larger
                // selection. With two pictures selected this is empty, and the row is disabled
                // unless a crop is already open.
                const std::optional<CanvasElement> selected =
                    d.selectedIDs().size() == 1 ? d.selectedElement() : std::nullopt;
                const bool canCrop = selected && selected->isKind(Type::image) && !selected->isLocked;
                // An open crop session keeps the row enabled whatever is selected, because the
                // same command then finishes the crop and the user needs a way out of it.
                return textIf(!canCrop && !d.cropSession(), QStringLiteral("Select one unlocked picture."));
            },
            [this] { m_commands.run(ShortcutAction::cropImage); },
            {}});
    addHandled(
        QStringLiteral("image.resetCrop"), QStringLiteral("Reset Crop"), std::nullopt, noCropping, [&d] {
            const std::optional<CanvasElement> selected = d.selectedElement();
            return textIf(!selected || !selected->cropRect, QStringLiteral("The selection is not cropped."));
        });
    // The picture test comes first, so an unsuitable selection is named even while text is being
    // read. The busy test only matters once the selection is right, and it keeps a second reading
    // from being started through these rows.
    const auto recognitionReason = [&d, selectedPictureReason] {
        const QString reason = selectedPictureReason();
        return reason.isEmpty() ? textIf(d.isRecognizingText(), QStringLiteral("Text is being read."))
                                : reason;
    };
    addHandled(QStringLiteral("image.copyText"), QStringLiteral("Copy Text from Image"), std::nullopt,
               noRecognition, recognitionReason);
    addHandled(QStringLiteral("image.autoRedact"), QStringLiteral("Auto-redact\u2026"), std::nullopt,
               noRecognition, recognitionReason);

    // Capture: the capture keys' commands start a new canvas; "Add to This Canvas" (and the
    // toolbar) adds to the open one.
    const QString noCapture = QStringLiteral("Screen capture is not available here.");
    command(QStringLiteral("capture.area"), u"Capture Area", ShortcutAction::captureArea, noCapture);
    command(QStringLiteral("capture.window"), u"Capture Window", ShortcutAction::captureWindow, noCapture);
    command(QStringLiteral("capture.screen"), u"Capture Screen", ShortcutAction::captureScreen, noCapture);
    addRow({QStringLiteral("capture.addToCanvas"), fixed(u"Add to This Canvas"), {}, {}, always, {}, {}});
    // These ids are separate from capture.area and its siblings although the titles match. They
    // look for handlers installed by id here, not in the command set, so installing one kind does
    // not enable the other.
    addHandled(QStringLiteral("capture.addArea"), QStringLiteral("Capture Area"), std::nullopt, noCapture);
    addHandled(QStringLiteral("capture.addWindow"), QStringLiteral("Capture Window"), std::nullopt,
               noCapture);
    addHandled(QStringLiteral("capture.addScreen"), QStringLiteral("Capture Screen"), std::nullopt,
               noCapture);

    // Arrange.
    addRow({QStringLiteral("arrange.forward"),
            fixed(u"Bring Forward"),
            ShortcutAction::bringForward,
            {},
            always,
            [&d] { d.moveSelectionOneStep(1); },
            {}});
    addRow({QStringLiteral("arrange.backward"),
            fixed(u"Send Backward"),
            ShortcutAction::sendBackward,
            {},
            always,
            [&d] { d.moveSelectionOneStep(-1); },
            {}});
    addRow({QStringLiteral("arrange.front"),
            fixed(u"Bring to Front"),
            ShortcutAction::bringToFront,
            {},
            always,
            [&d] { d.bringSelectionToFront(); },
            {}});
    addRow({QStringLiteral("arrange.back"),
            fixed(u"Send to Back"),
            ShortcutAction::sendToBack,
            {},
            always,
            [&d] { d.sendSelectionToBack(); },
            {}});
    // Makes one row per alignment, with the id built from its raw value. A new enum case listed by
    // allCases gets a row without a change here, while changing a raw value changes the id that
    // callers use.
    for (const CanvasDocument::Alignment alignment : allCases<CanvasDocument::Alignment>()) {
        addRow({QStringLiteral("arrange.align.") + rawValue(alignment),
                [alignment] { return CanvasDocument::alignmentTitle(alignment); },
                {},
                {},
                always,
                [&d, alignment] { d.align(alignment); },
                {}});
    }
    addRow({QStringLiteral("arrange.tidy"),
            fixed(u"Tidy Up Screenshots"),
            ShortcutAction::tidyUp,
            {},
            always,
            [&d] { d.tidyUp(true, true); },
            {}});
    addRow({QStringLiteral("arrange.rebalance"),
            fixed(u"Rebalance Screenshot"),
            ShortcutAction::rebalance,
            {},
            [&d] { return textIf(!d.contentBounds(), QStringLiteral("Nothing on the canvas is visible.")); },
            [&d] { d.rebalance(false); },
            {}});
    addRow({QStringLiteral("arrange.trim"),
            fixed(u"Trim Canvas to Content"),
            {},
            {},
            always,
            [&d] { d.trimCanvas(true, true); },
            {}});
    addRow({QStringLiteral("arrange.fitToPadding"),
            fixed(u"Fit Content to Padding"),
            {},
            {},
            always,
            [&d] { d.fitToPadding(); },
            {}});
    const auto arranged = [&d] {
        return textIf(!d.hasArrangement(), QStringLiteral("Tidy up two or more screenshots first."));
    };
    addRow({QStringLiteral("arrange.spacing"), fixed(u"Spacing"), {}, {}, arranged, {}, {}});
    // The gap is captured by value, as the loop's tuple is gone by the time a row runs. Choosing
    // Roomy calls setSpacing(72.0), and the three choices share the heading's reason, so they are
    // enabled and disabled together with it.
    for (const auto& [id, title, gap] : {std::tuple{u"arrange.spacing.tight", u"Tight", 8.0},
                                         std::tuple{u"arrange.spacing.normal", u"Normal", 28.0},
                                         std::tuple{u"arrange.spacing.roomy", u"Roomy", 72.0}}) {
        addRow(
            {QString::fromUtf16(id), fixed(title), {}, {}, arranged, [&d, gap] { d.setSpacing(gap); }, {}});
    }
    addRow({QStringLiteral("arrange.lock"),
            fixed(u"Lock / Unlock"),
            ShortcutAction::toggleLock,
            {},
            selection,
            [&d] { d.toggleLockSelection(); },
            {}});

    // The object context menu's own commands.
    addRow({QStringLiteral("object.lock"),
            [&d] {
                // Tells an empty match apart from a fully locked one, since in both cases no
                // unlocked element is found. With two locked elements and one unlocked the title
                // is Lock; with three locked it is Unlock; with no match it stays Lock.
                bool anySelected = false;
                const bool someUnlocked =
                    anyWithIDs(d.elements(), d.selectedIDs(), [&anySelected](const CanvasElement& e) {
                        anySelected = true;
                        return !e.isLocked;
                    });
                const bool allLocked = anySelected && !someUnlocked;
                return allLocked ? QStringLiteral("Unlock") : QStringLiteral("Lock");
            },
            {},
            {},
            selection,
            [&d] { d.toggleLockSelection(); },
            {}});
    addRow({QStringLiteral("object.resetRotation"),
            fixed(u"Reset Rotation"),
            {},
            {},
            [&d] {
                // One rotated element in the selection is enough to enable the row; elements
                // already at 0 do not block it.
                const bool rotated = anyWithIDs(d.elements(), d.selectedIDs(),
                                                [](const CanvasElement& e) { return e.rotation != 0; });
                return textIf(!rotated, QStringLiteral("Nothing selected is rotated."));
            },
            [&d] {
                // The undo step is recorded while the old rotations are still in place, so it has
                // to stay ahead of the reset.
                d.recordUndo(QStringLiteral("Reset Rotation"));
                d.resetSelectedRotation();
            },
            {}});
    addRow({QStringLiteral("object.copyStyle"),
            fixed(u"Copy Style"),
            {},
            {},
            [&d] { return textIf(!d.selectedElement(), nothingSelected); },
            [this, &d] { m_styleClipboard.copy(d); },
            {}});
    addRow({QStringLiteral("object.pasteStyle"),
            fixed(u"Paste Style"),
            {},
            {},
            [this] { return textIf(!m_styleClipboard.hasStyle(), QStringLiteral("Copy a style first.")); },
            [this, &d] { m_styleClipboard.paste(d); },
            {}});

    // View. The background and the canvas size edit a canvas the start screen does not show.
    const auto canvasShown = [&d] { return textIf(d.elements().isEmpty(), emptyCanvas); };
    addRow({QStringLiteral("view.background"),
            fixed(u"Background\u2026"),
            ShortcutAction::showBackground,
            {},
            canvasShown,
            [this] { m_chrome.toggleBackground(); },
            {}});
    addRow({QStringLiteral("view.canvasSize"),
            fixed(u"Aspect Ratio & Canvas Size\u2026"),
            ShortcutAction::canvasSize,
            {},
            canvasShown,
            [this] { m_chrome.requestCanvasSize(); },
            {}});
    // Ctrl+Shift+G is Ungroup's; the guides take Alt instead of Shift.
    addRow({QStringLiteral("view.safeArea"),
            fixed(u"Safe-Area Guides"),
            {},
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G),
            always,
            [this] { m_preferences.setValue(safeAreaKey, !m_preferences.boolValue(safeAreaKey, false)); },
            [this] { return std::optional(m_preferences.boolValue(safeAreaKey, false)); }});
    addRow({QStringLiteral("view.inspector"),
            fixed(u"Toggle inspector"),
            ShortcutAction::toggleInspector,
            {},
            always,
            [this] {
                m_preferences.setValue(showInspectorPreferenceKey,
                                       !m_preferences.boolValue(showInspectorPreferenceKey, false));
            },
            [this] { return std::optional(m_preferences.boolValue(showInspectorPreferenceKey, false)); }});

    // Help.
    command(QStringLiteral("help.shortcuts"), u"Keyboard Shortcuts", ShortcutAction::showShortcuts,
            QStringLiteral("The keyboard shortcuts window is not in this version yet."));
    addRow({QStringLiteral("help.welcome"),
            fixed(u"Show Welcome Card"),
            {},
            {},
            always,
            [this] { m_preferences.setValue(hasSeenWelcomeKey, false); },
            {}});
    // Brings the running version's notes back; there may be none for it.
    addRow({QStringLiteral("help.whatsNew"),
            fixed(u"What's New"),
            {},
            {},
            [] {
                // Looks up the note again at each query, so run() cannot ask for a card when no
                // note exists.
                return textIf(!ReleaseNote::noteForCurrentVersion(),
                              QStringLiteral("There are no release notes for this version."));
            },
            [this] { OnboardingState(m_preferences).showWhatsNewAgain(); },
            {}});

    // The tools.
    for (const EditorTool tool : allCases<EditorTool>()) {
        // A tool whose action name is not recognised gives an empty optional. The row is still
        // added, but state() then falls back to the empty fixed key and shows no shortcut.
        const std::optional<ShortcutAction> action =
            shortcutActionFromRawValue(editorToolShortcutAction(tool));
        addRow({QStringLiteral("tool.") + rawValue(tool),
                [tool] { return editorToolTitle(tool); },
                action,
                {},
                always,
                [&d, tool] { d.setTool(tool); },
                [&d, tool] { return std::optional(d.tool() == tool); }});
    }
}

QStringList EditorActions::ids() const {
    QStringList ids;
    for (const Row& row : m_rows) {
        ids.append(row.id);
    }
    return ids;
}

bool EditorActions::contains(const QString& id) const {
    return m_index.contains(id);
}

// Returns null for an unknown id. The pointer leads into the row list, so it must not be kept
// across an addRow call, which may move the rows.
const EditorActions::Row* EditorActions::row(const QString& id) const {
    const auto found = m_index.constFind(id);
    return found == m_index.constEnd() ? nullptr : &m_rows[*found];
}

// Builds a snapshot of one command by calling the row's functions. It does not update itself, so
// callers have to ask again after changed().
EditorActionState EditorActions::state(const QString& id) const {
    const Row* r = row(id);
    if (!r) {
        // An unknown id gives a disabled state with an empty title and no reason, so a caller that
        // must tell it from a blocked command should use contains().
        return {{}, {}, false, {}, {}};
    }
    EditorActionState state;
    state.title = r->title();
    // A row with a configurable shortcut takes its key from the store, even if the user's setting
    // there differs from the default; the fixed key is used only for rows without such an action.
    state.key = r->shortcut ? m_shortcuts.menuKey(*r->shortcut) : r->fixedKey;
    state.disabledReason = r->disabledReason();
    state.enabled = state.disabledReason.isEmpty();
    // The last three fields are optional functions. Where a row sets none, the state keeps its own
    // default, and calling an empty function here would throw.
    if (r->checked) {
        state.checked = r->checked();
    }
    if (r->help) {
        state.help = r->help();
    }
    if (r->visible) {
        state.visible = r->visible();
    }
    return state;
}

// Runs a command and reports whether it was started, not whether it succeeded. The reason is
// evaluated again here, so a key press or a stale menu item cannot get past a condition that has
// changed since the state was shown.
bool EditorActions::run(const QString& id) {
    const Row* r = row(id);
    if (!r || !r->run || !r->disabledReason().isEmpty()) {
        return false;
    }
    r->run();
    return true;
}

// Installs or replaces the handler for an id and announces it, since a row may become enabled by
// this. An empty handler counts as none and disables a handled row again.
void EditorActions::setHandler(const QString& id, Handler handler) {
    m_handlers.insert(id, std::move(handler));
    Q_EMIT changed();
}

// Registers work to do ahead of a command. No signal is sent, because a preparation does not
// affect the title, reason or check mark of a row.
void EditorActions::setPreparation(const QString& id, Handler prepare) {
    m_preparations.insert(id, std::move(prepare));
}

void EditorActions::prepare(const QString& id) const {
    const Handler prepare = m_preparations.value(id);
    // Skips the preparation for a command that could not run anyway. An id without a row is
    // reported as disabled, so its preparation is skipped too.
    if (prepare && state(id).enabled) {
        prepare();
    }
}

void EditorActions::setJobHandler(const QString& id, Handler handler, JobCommandRules rules) {
    // The rules go in before the handler because setHandler() emits changed(). Listeners that
    // query the job at that moment would otherwise judge it by the general reason instead of its
    // rules.
    m_jobRules.insert(id, std::move(rules));
    setHandler(id, std::move(handler));
}

bool EditorActions::hasHandler(const QString& id) const {
    return bool(m_handlers.value(id));
}

void EditorActions::runHandler(const QString& id) const {
    // Works on a copy, so a handler that replaces itself through setHandler() while running does
    // not destroy the function being executed. With no handler installed the call does nothing.
    if (const Handler handler = m_handlers.value(id)) {
        handler();
    }
}

// Switches to another file object, or to none when given null. Both signals are sent at the end,
// after the pointer has changed, so listeners read the revert state and recent titles of the new
// object.
void EditorActions::setFiles(DocumentFiles* files) {
    if (m_files) {
        // Drops the connections from the old object to this one. Without it the old object would
        // go on triggering refreshes, and setting the same object twice would double each signal.
        disconnect(m_files, nullptr, this, nullptr);
    }
    m_files = files;
    if (files) {
        connect(files, &DocumentFiles::canRevertChanged, this, &EditorActions::changed);
        connect(files, &DocumentFiles::recentPathsChanged, this, &EditorActions::recentTitlesChanged);
    }
    Q_EMIT changed();
    Q_EMIT recentTitlesChanged();
}

void EditorActions::setTextTarget(TextTarget target, std::function<bool()> hasTextFocus) {
    m_textTarget = std::move(target);
    m_hasTextFocus = std::move(hasTextFocus);
}

// Without an installed focus function this is false, so only a canvas selection can enable Cut,
// Copy and Delete.
bool EditorActions::textHasFocus() const {
    return m_hasTextFocus && m_hasTextFocus();
}

// Reports whether text claims the command, in which case the caller must leave the canvas alone.
// Asking is not free of effects: the target receives the command itself and may carry it out.
bool EditorActions::textTakes(TextCommand command) const {
    if (m_textTarget && m_textTarget(command)) {
        return true;
    }
    // A note being typed owns the clipboard commands even before its editor has the focus.
    return m_document.editingTextID().has_value();
}

QStringList EditorActions::recentTitles() const {
    QStringList titles;
    if (m_files) {
        for (const QString& path : m_files->recentPaths()) {
            const QString name = QFileInfo(path).fileName();
            // Cuts at the last dot only, and only when something precedes it: "shot.final.png"
            // becomes "shot.final", while ".canvas" (dot at 0) and "notes" (dot at -1) stay whole.
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            titles.append(dot > 0 ? name.left(dot) : name);
        }
    }
    return titles;
}

void EditorActions::openRecent(int index) {
    // The index refers to the current recent paths, which recentTitles() lists in the same order,
    // one title per path. An index outside the list is ignored, as can happen when a menu was
    // filled before the list became shorter.
    if (m_files && index >= 0 && index < m_files->recentPaths().size()) {
        m_files->open({m_files->recentPaths().at(index)});
    }
}

void EditorActions::clearRecents() {
    if (m_files) {
        m_files->clearRecents();
    }
}
