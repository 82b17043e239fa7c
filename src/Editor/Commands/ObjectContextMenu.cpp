/*
 * Finds the element under a right click, makes sure it is selected, and lists the commands that
 * apply to it. The titles, keys and enabled states come from EditorActions, so the entries read
 * the same as in the other menus. There is no menu while a text is being edited or when the point
 * hits no visible element.
 */
#include "Editor/Commands/ObjectContextMenu.h"

#include "Document/Document/CanvasDocument.h"

ObjectContextMenu::ObjectContextMenu(CanvasDocument& document, EditorActions& actions)
    : m_document(document), m_actions(actions) {}

std::optional<QList<ContextMenuItem>> ObjectContextMenu::menuAt(QPointF canvasPoint) {
    if (m_document.editingTextID()) {
        return std::nullopt;
    }
    // Six screen points, however far the view is zoomed out.
    const double tolerance = 6 / std::max(m_document.zoom(), 0.2);
    const QList<CanvasElement>& elements = m_document.elements();
    // Runs from the last element to the first, so where elements overlap the later one gets the
    // click.
    for (qsizetype i = elements.size() - 1; i >= 0; --i) {
        const CanvasElement& element = elements[i];
        if (element.isHidden || !element.hitTest(canvasPoint, tolerance)) {
            continue;
        }
        // A click inside the selection keeps it whole; elsewhere it selects as a plain click does.
        if (!m_document.selectedIDs().contains(element.id)) {
            m_document.select(element.id, false);
        }
        // Has to follow the selection change, because build reads the selected element and the
        // command states depend on the selection.
        return build();
    }
    return std::nullopt;
}

void ObjectContextMenu::add(QList<ContextMenuItem>& items, const QString& id) const {
    // The state is copied as it is now, so an open menu does not follow later changes.
    items.append({id, m_actions.state(id), false});
}

QList<ContextMenuItem> ObjectContextMenu::build() const {
    QList<ContextMenuItem> items;
    const auto separator = [&items] { items.append({{}, {}, true}); };
    const std::optional<CanvasElement> representative = m_document.selectedElement();
    if (representative && representative->isKind(CanvasElementKind::Type::image)) {
        // Adds one background job: its start command, a line with the reason if it cannot run, and
        // Cancel while the document reports a status for it.
        const auto job = [&](const QString& start, const std::optional<QString>& status,
                             const QString& cancel) {
            add(items, start);
            // Taken straight after add, while the last item is still the start command.
            const QString reason = items.last().state.disabledReason;
            // A feature that cannot run here, or not on this picture, says why right under its command.
            const EditorActionState unavailable = m_actions.state(start + QStringLiteral(".unavailable"));
            // Without a handler the start command's own reason is repeated beneath it; otherwise
            // the "unavailable" row supplies the text while it is visible. Both lines are disabled
            // and have an empty id, so they name no command to run.
            if (!m_actions.hasHandler(start) && !reason.isEmpty()) {
                items.append({{}, {reason, {}, false, reason, {}}, false});
            } else if (unavailable.visible) {
                items.append({{}, {unavailable.title, {}, false, unavailable.title, {}}, false});
            }
            if (status) {
                add(items, cancel);
            }
        };
        job(QStringLiteral("image.removeBackground"), m_document.backgroundRemovalStatus(),
            QStringLiteral("image.cancelBackgroundRemoval"));
        job(QStringLiteral("image.upscale"), m_document.upscaleStatus(),
            QStringLiteral("image.cancelUpscale"));
        // Inside the image branch, so the menu of other elements does not open with a divider.
        separator();
    }
    for (const char* id : {"arrange.forward", "arrange.backward", "arrange.front", "arrange.back"}) {
        add(items, QString::fromLatin1(id));
    }
    separator();
    for (const char* id : {"edit.duplicate", "object.lock", "object.resetRotation"}) {
        add(items, QString::fromLatin1(id));
    }
    separator();
    add(items, QStringLiteral("object.copyStyle"));
    add(items, QStringLiteral("object.pasteStyle"));
    separator();
    add(items, QStringLiteral("edit.group"));
    add(items, QStringLiteral("edit.ungroup"));
    separator();
    // Locked elements too: the lock stops clicks and drags, not a deliberate Delete.
    add(items, QStringLiteral("edit.delete"));
    return items;
}
