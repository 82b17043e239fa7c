#pragma once

#include "Editor/Commands/StyleClipboard.h"
#include "Settings/ShortcutCatalogue.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class CanvasChromeState;
class CanvasDocument;
class DocumentFiles;
class EditorCommands;
class Preferences;
class ShortcutStore;

// What one command looks like right now, wherever it is offered.
struct EditorActionState {
    QString title;
    // Empty when the command has no key (none, cleared, or one a menu cannot show).
    QKeySequence key;
    bool enabled = true;
    // Why a disabled command cannot be chosen, shown as its tooltip; empty while enabled.
    QString disabledReason;
    // Set for a command that is switched on or off (a tool, a toggle).
    std::optional<bool> checked;
    // What the command does, shown as its tooltip while it is enabled; the title when empty.
    QString help = {};
    // Whether the command is offered at all right now (a Cancel item only while its job runs).
    bool visible = true;
};

// What a background job's start command knows beyond its handler.
struct JobCommandRules {
    std::function<bool()> canStart;
    // Why the job cannot run on this computer or on this picture; none otherwise.
    std::function<std::optional<QString>()> unavailableReason;
    // What the job does: the tooltip, and the reason while it cannot start for no deeper cause.
    QString help = {};
};

// The clipboard commands that a focused text field (or the note being typed) takes instead of the
// canvas.
enum class TextCommand { cut, copy, paste, selectAll, deleteSelection };

// The editor's one table of commands: the menus, the toolbar and the object context menu are all
// made from it, so a command reads, keys and enables the same everywhere. Each row has an id
// ("edit.cut"), a title, a key (fixed, or the current binding of a rebindable command), a rule that
// enables it from the document's state with the reason when it does not, and what it runs.
//
// Commands carried out outside the editor core (files, capture, windows, export) run through
// handlers installed by their owners; a command whose feature has no handler yet is shown disabled
// with the reason. `changed` follows everything a state is read from.
class EditorActions : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void()>;
    // True when a focused text field took the command.
    using TextTarget = std::function<bool(TextCommand)>;

    EditorActions(CanvasDocument& document, EditorCommands& commands, ShortcutStore& shortcuts,
                  Preferences& preferences, CanvasChromeState& chrome, QObject* parent = nullptr);
    ~EditorActions() override;

    // Every id in table order.
    QStringList ids() const;
    bool contains(const QString& id) const;
    // The state of a command; a disabled, untitled state for an unknown id.
    EditorActionState state(const QString& id) const;
    // Runs an enabled command; false when it is unknown or disabled.
    bool run(const QString& id);

    void setHandler(const QString& id, Handler handler);
    bool hasHandler(const QString& id) const;
    // What a command does to get ready while a menu offering it is open, for a command whose
    // start would otherwise keep the person waiting (reading text starts its engines).
    void setPreparation(const QString& id, Handler prepare);
    // Called as a menu offering the command opens: runs its preparation when it can run now.
    void prepare(const QString& id) const;
    // The handler of a job's start command ("image.upscale") with the rules that enable it; the
    // row "<id>.unavailable" then shows the job's unavailable reason, while there is one.
    void setJobHandler(const QString& id, Handler handler, JobCommandRules rules);
    // The file controller behind the File commands; none leaves them to their handlers.
    void setFiles(DocumentFiles* files);
    // Where Cut, Copy, Paste, Select All and Delete go first; `hasTextFocus` says whether a text
    // field has the keyboard, which enables the clipboard commands without a canvas selection.
    void setTextTarget(TextTarget target, std::function<bool()> hasTextFocus);

    // "Open Recent": the recent canvases' names without extension, most recent first.
    QStringList recentTitles() const;
    void openRecent(int index);
    void clearRecents();

    // A state change the table cannot see by itself (the keyboard focus moved).
    void notifyChanged() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
    void recentTitlesChanged();

private:
    struct Row {
        QString id;
        std::function<QString()> title;
        std::optional<ShortcutAction> shortcut;
        QKeySequence fixedKey;
        // Empty text: enabled.
        std::function<QString()> disabledReason;
        std::function<void()> run;
        std::function<std::optional<bool>()> checked;
        std::function<QString()> help = {};
        std::function<bool()> visible = {};
    };

    void buildRows();
    void addRow(Row row);
    // A command of a feature carried out elsewhere: disabled with `missing` until its handler comes.
    void addHandled(const QString& id, const QString& title, std::optional<ShortcutAction> shortcut,
                    const QString& missing, std::function<QString()> reason = {});
    // A job's start command (`addHandled` until `setJobHandler` gives it rules), its unavailable
    // line and its Cancel command, offered while `status` says the job runs.
    void addJob(const QString& id, const QString& title, const QString& cancelID, const QString& cancelTitle,
                const QString& missing, std::function<QString()> reason, std::function<bool()> running);
    const Row* row(const QString& id) const;
    void runHandler(const QString& id) const;
    // Hands a clipboard command to a focused text field; true when it took it or a note is being
    // typed, so the canvas behind stays untouched.
    bool textTakes(TextCommand command) const;
    bool textHasFocus() const;

    CanvasDocument& m_document;
    EditorCommands& m_commands;
    ShortcutStore& m_shortcuts;
    Preferences& m_preferences;
    CanvasChromeState& m_chrome;
    DocumentFiles* m_files = nullptr;
    QList<Row> m_rows;
    QHash<QString, qsizetype> m_index;
    QHash<QString, Handler> m_handlers;
    QHash<QString, Handler> m_preparations;
    QHash<QString, JobCommandRules> m_jobRules;
    TextTarget m_textTarget;
    std::function<bool()> m_hasTextFocus;
    StyleClipboard m_styleClipboard;
};
