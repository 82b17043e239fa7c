/*
 * Builds the editor's toolbar once and afterwards only shows or hides parts of it. The binder
 * keeps titles, states and tooltips in step with the commands, while the toolbar itself decides
 * what to show from whether the document has elements. Capture and import stay on the left in an
 * empty document; the tools, sharing and the inspector button appear with the first element. A map
 * from item ids to actions, together with the list of tools, lets the visible layout be reported
 * as ids.
 */
#include "Editor/Widgets/Window/EditorToolbar.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/EditorMenuLayout.h"
#include "Editor/Commands/EditorToolbarItems.h"
#include "Editor/Widgets/Window/EditorActionBinder.h"
#include "Editor/Widgets/Window/ToolbarIcons.h"

#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

namespace {

// An empty widget that takes up the spare width; the one before the tools and the one after them
// share it, which keeps the tools between the two.
QWidget* stretch(QWidget* parent) {
    auto* space = new QWidget(parent);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return space;
}

} // namespace

EditorToolbar::EditorToolbar(CanvasDocument& document, EditorActionBinder& binder, ShortcutStore& shortcuts,
                             QWidget* parent)
    : QToolBar(QStringLiteral("Editor"), parent), m_document(document) {
    setObjectName(QStringLiteral("Vistrola.NativeEditor"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::PreventContextMenu);

    const auto pullDown = [&](const QString& id, const QString& label, const QList<MenuEntry>& entries) {
        auto* button = new QToolButton(this);
        button->setObjectName(id);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setIcon(toolbarIcon(id));
        button->setToolTip(label);
        button->setAccessibleName(label);
        auto* menu = new QMenu(button);
        binder.fillMenu(menu, entries);
        button->setMenu(menu);
        // The toolbar shows and hides a widget through the action returned here, not through the
        // button, so this action is what gets stored and returned.
        QAction* item = addWidget(button);
        m_items.insert(id, item);
        return item;
    };
    pullDown(QStringLiteral("editor.capture"), QStringLiteral("Add a capture"), toolbarCaptureEntries());

    // Its own action, so that the toolbar says "Import images" while the File menu keeps its title.
    auto* import = new QAction(toolbarIcon(QStringLiteral("editor.import")), QString(), this);
    import->setObjectName(QStringLiteral("editor.import"));
    // Takes no key, as the window's own action for this command may hold it.
    binder.bind(import, QStringLiteral("file.import"), false,
                [](const EditorActionState&) { return QStringLiteral("Import images"); });
    addAction(import);
    m_items.insert(QStringLiteral("editor.import"), import);

    // This stretch must be the first entry in the list, because followContent() shows the first
    // entry again after hiding the rest.
    m_contentOnly.append(addWidget(stretch(this)));
    // The tools and the inspector button are shown through their groups: the actions table may set
    // the actions themselves visible at any refresh, which a hidden group overrides.
    m_contentGroup = new QActionGroup(this);
    // Action groups are exclusive by default, and in such a group a lone checked action cannot be
    // unchecked by clicking it, so the inspector could not be switched off.
    m_contentGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    auto* group = new QActionGroup(this);
    m_toolGroup = group;
    group->setExclusive(true);
    for (const EditorTool tool : EditorToolbarItems::tools()) {
        const QString id = QStringLiteral("tool.") + rawValue(tool);
        // With the group as parent the action joins it at once, so checking one tool unchecks the
        // previous one.
        auto* action = new QAction(toolbarIcon(id), QString(), group);
        action->setObjectName(id);
        // The tools' keys are the editor's own single keys; the tooltip shows the current one.
        binder.bind(action, id, false, [tool, &shortcuts](const EditorActionState&) {
            return EditorToolbarItems::toolToolTip(tool, shortcuts);
        });
        addAction(action);
        m_tools.append(action);
        m_contentOnly.append(action);
    }
    // The first tool stands for the whole set under this id, so the list of tools must not be
    // empty.
    m_items.insert(QStringLiteral("editor.tools"), m_tools.first());
    m_contentOnly.append(addWidget(stretch(this)));
    m_contentOnly.append(
        pullDown(QStringLiteral("editor.share"), QStringLiteral("Share and export"), toolbarShareEntries()));

    auto* inspector = new QAction(toolbarIcon(QStringLiteral("editor.inspector")), QString(), m_contentGroup);
    inspector->setObjectName(QStringLiteral("editor.inspector"));
    binder.bind(inspector, QStringLiteral("view.inspector"), false, [](const EditorActionState& state) {
        return EditorToolbarItems::inspectorToolTip(state.checked.value_or(false));
    });
    addAction(inspector);
    m_items.insert(QStringLiteral("editor.inspector"), inspector);
    m_contentOnly.append(inspector);

    connect(&document, &CanvasDocument::elementsChanged, this, &EditorToolbar::followContent);
    // The signal reports later changes; this call sets up the state for the document as it is now.
    followContent();
}

void EditorToolbar::followContent() {
    const bool hasContent = !m_document.elements().isEmpty();
    for (QAction* action : std::as_const(m_contentOnly)) {
        action->setVisible(hasContent);
    }
    m_toolGroup->setVisible(hasContent);
    m_contentGroup->setVisible(hasContent);
    // Without content the stretch after Import stays, keeping the two on the left.
    m_contentOnly.first()->setVisible(true);
}

QStringList EditorToolbar::shownItemIDs() const {
    QStringList ids;
    // Remembers whether the previous visible action was a tool, so that a run of neighbouring
    // tools is reported as a single "editor.tools".
    bool inTools = false;
    for (QAction* action : actions()) {
        if (!action->isVisible()) {
            continue;
        }
        const bool isTool = m_tools.contains(action);
        if (isTool && !inTools) {
            ids.append(QStringLiteral("editor.tools"));
        }
        inTools = isTool;
        if (isTool) {
            continue;
        }
        // Looks up the id by value; an action missing from the map, such as a stretch, gives an
        // empty id and is reported as "space". An empty document thus gives capture, import and
        // space, provided the commands' states hide neither button.
        const QString id = m_items.key(action);
        ids.append(id.isEmpty() ? QStringLiteral("space") : id);
    }
    return ids;
}
