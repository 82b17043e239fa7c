#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The answer to "Do you want to save the changes…?".
enum class SaveChangesChoice { save, discard, cancel };

// The answer to "Restore your last session?": one of its two buttons, or none when it went without
// one (Escape, its window closed, the program quit or told to end while it showed).
enum class RestoreChoice { restore, startFresh, none };

// The questions the file controller asks the user: file panels, the save-changes question, yes-or-no
// confirmations and alerts. The desktop answers them with dialogs; tests answer from a script.
class DocumentPrompts {
public:
    virtual ~DocumentPrompts() = default;

    // "Save", "Don’t Save" or "Cancel".
    virtual SaveChangesChoice askToSaveChanges(const QString& message, const QString& informative) = 0;
    // Files to open, in the order chosen; empty when cancelled.
    virtual QStringList chooseFilesToOpen(const QString& message) = 0;
    // Pictures to add to the canvas, in the order chosen; empty when cancelled.
    virtual QStringList choosePicturesToImport() {
        return chooseFilesToOpen(QStringLiteral("Import Images"));
    }
    // Where to save, starting from `suggestedPath`; none when cancelled. The answer already carries
    // the canvas extension when the user typed a name without one.
    virtual std::optional<QString> chooseSaveLocation(const QString& suggestedPath) = 0;
    // A question with two buttons; true for `accept`. `id` names the question (also the dialog's
    // object name on the desktop).
    virtual bool confirm(const QString& id, const QString& message, const QString& informative,
                         const QString& accept, const QString& reject) = 0;
    // "Restore your last session?" with the buttons "Restore" and "Start Fresh".
    virtual RestoreChoice askToRestore(const QString& message, const QString& informative) = 0;
    // A warning with a single OK button: something went wrong.
    virtual void showAlert(const QString& message, const QString& informative) = 0;
    // An informational message with a single OK button: nothing went wrong, there was just nothing
    // to do.
    virtual void showInformation(const QString& message, const QString& informative) = 0;
    // A passing message that asks nothing.
    virtual void showNotice(const QString& text) = 0;
};
