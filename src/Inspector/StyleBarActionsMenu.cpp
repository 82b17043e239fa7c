/*
 * Builds the menu and the Delete button as plain data whose closures act on the document when
 * chosen. entries reads the selection to settle titles, enabled states and whether there is a
 * picture section, which imageCommands fills from the actions table. The closures hold raw
 * pointers to the document and the actions table, so both must outlive the entries handed out.
 * Entries already built do not follow later changes; a new call is needed for that.
 */
#include "Inspector/StyleBarActionsMenu.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Document/EditScope.h"
#include "Editor/Commands/EditorActions.h"

StyleBarActionsMenu::StyleBarActionsMenu(CanvasDocument& document, EditorActions* actions)
    : m_document(document), m_actions(actions) {}

bool StyleBarActionsMenu::canResetRotation() const {
    const QList<CanvasElement> selected = m_document.selectedElements();
    // Compared with exactly 0, so the slightest turn counts; an empty selection gives false.
    return std::any_of(selected.begin(), selected.end(),
                       [](const CanvasElement& e) { return e.rotation != 0; });
}

void StyleBarActionsMenu::resetRotation() const {
    // Checked again at run time, since the entry's enabled state dates from when the menu was
    // built; with nothing turned, no edit scope is opened.
    if (!canResetRotation()) {
        return;
    }
    // The scope is a named local so that it lasts until the function returns and covers the reset;
    // an unnamed temporary would end before it.
    const EditScope scope(m_document, QStringLiteral("Reset Rotation"));
    m_document.resetSelectedRotation();
}

QList<StyleMenuEntry> StyleBarActionsMenu::imageCommands() const {
    QList<StyleMenuEntry> commands;
    // Without an actions table, entries still adds the Image section for a picture, only with no
    // children.
    if (!m_actions) {
        return commands;
    }
    // The closures capture this local pointer instead of the object, which may be gone by the time
    // a command runs.
    EditorActions* actions = m_actions;
    // As the Edit menu shows them: a disabled command says why in its tooltip, and a job that
    // cannot run here or on this picture says why on a line of its own under its command.
    const auto add = [&](const QString& id) {
        if (!actions->contains(id)) {
            return;
        }
        const EditorActionState state = actions->state(id);
        if (!state.visible) {
            return;
        }
        // Enabled with help text shows the help, enabled without it falls back to the title, and
        // disabled shows the reason even when help exists.
        const QString toolTip =
            state.enabled ? (state.help.isEmpty() ? state.title : state.help) : state.disabledReason;
        commands.append(StyleMenuEntry{StyleMenuEntry::Role::command,
                                       state.title,
                                       {},
                                       state.enabled,
                                       [actions, id] { actions->run(id); },
                                       {},
                                       toolTip,
                                       [actions, id] { actions->prepare(id); }});
    };
    const auto divider = [&commands] {
        commands.append(StyleMenuEntry{StyleMenuEntry::Role::divider, {}, {}, true, {}, {}});
    };
    // The same runs as the Edit menu's picture commands: the long jobs, cropping, reading text.
    add(QStringLiteral("image.upscale"));
    add(QStringLiteral("image.upscale.unavailable"));
    // Cancel is offered just while there is a status; the same goes for background removal below.
    if (m_document.upscaleStatus()) {
        add(QStringLiteral("image.cancelUpscale"));
    }
    add(QStringLiteral("image.removeBackground"));
    add(QStringLiteral("image.removeBackground.unavailable"));
    if (m_document.backgroundRemovalStatus()) {
        add(QStringLiteral("image.cancelBackgroundRemoval"));
    }
    divider();
    add(QStringLiteral("image.crop"));
    add(QStringLiteral("image.resetCrop"));
    divider();
    add(QStringLiteral("image.copyText"));
    add(QStringLiteral("image.autoRedact"));
    return commands;
}

QList<StyleMenuEntry> StyleBarActionsMenu::entries() const {
    CanvasDocument* doc = &m_document;
    using Role = StyleMenuEntry::Role;
    const auto command = [](const QString& title, const char* symbol, std::function<void()> run,
                            bool enabled = true) {
        return StyleMenuEntry{Role::command, title, QString::fromLatin1(symbol), enabled, std::move(run), {}};
    };
    QList<StyleMenuEntry> entries;

    StyleMenuEntry align{Role::section, QStringLiteral("Align"), {}, true, {}, {}};
    // The index is cast straight to an alignment, so the enumerators must count up from 0 in step
    // with the raw table.
    for (std::size_t i = 0; i < EnumTexts<CanvasDocument::Alignment>::raw.size(); ++i) {
        const auto alignment = static_cast<CanvasDocument::Alignment>(i);
        align.children.append(StyleMenuEntry{Role::command,
                                             CanvasDocument::alignmentTitle(alignment),
                                             CanvasDocument::alignmentSymbolName(alignment),
                                             true,
                                             [doc, alignment] { doc->align(alignment); },
                                             {}});
    }
    entries.append(align);

    StyleMenuEntry arrange{Role::section, QStringLiteral("Arrange"), {}, true, {}, {}};
    arrange.children = {
        command(QStringLiteral("Bring to Front"), "square.3.layers.3d.top.filled",
                [doc] { doc->bringSelectionToFront(); }),
        command(QStringLiteral("Bring Forward"), "chevron.up", [doc] { doc->moveSelectionOneStep(1); }),
        command(QStringLiteral("Send Backward"), "chevron.down", [doc] { doc->moveSelectionOneStep(-1); }),
        command(QStringLiteral("Send to Back"), "square.3.layers.3d.bottom.filled",
                [doc] { doc->sendSelectionToBack(); }),
    };
    entries.append(arrange);
    entries.append(StyleMenuEntry{Role::divider, {}, {}, true, {}, {}});

    const auto first = m_document.selectedElement();
    if (first && first->type() == CanvasElementKind::Type::image) {
        entries.append(
            StyleMenuEntry{Role::imageSection, QStringLiteral("Image"), {}, true, {}, imageCommands()});
    }
    entries.append(command(QStringLiteral("Duplicate"), "plus.square.on.square",
                           [doc] { doc->duplicateSelection(24, 24); }));
    // A copy is captured, so the closure stays usable after this object is gone; the copy still
    // refers to the same document.
    const StyleBarActionsMenu self = *this;
    entries.append(command(
        QStringLiteral("Reset Rotation"), "arrow.counterclockwise", [self] { self.resetRotation(); },
        canResetRotation()));
    // With no selected element the title falls back to Lock; otherwise this one element's state
    // decides the wording.
    const bool locked = first && first->isLocked;
    entries.append(command(locked ? QStringLiteral("Unlock") : QStringLiteral("Lock"),
                           locked ? "lock.open" : "lock", [doc] { doc->toggleLockSelection(); }));
    return entries;
}

StyleButtonSpec StyleBarActionsMenu::deleteButton(const QString& deleteKeyHint) const {
    CanvasDocument* doc = &m_document;
    StyleButtonSpec spec;
    spec.identifier = QStringLiteral("stylebar.delete");
    spec.symbol = QStringLiteral("trash");
    // The hint is joined without a space, so the caller brings its own: " (Del)" gives "Delete
    // (Del)".
    spec.help = QStringLiteral("Delete") + deleteKeyHint;
    spec.label = QStringLiteral("Delete the selection");
    spec.press = [doc] { doc->deleteSelection(); };
    // StyleButtonSpec starts out as a toggle, so a plain command has to turn that off.
    spec.isToggle = false;
    return spec;
}
