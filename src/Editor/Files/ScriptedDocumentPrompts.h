#pragma once

#include "Editor/Files/DocumentPrompts.h"

#include <QList>
#include <deque>
#include <functional>

// Prompts answered from queues filled in advance, recording every question asked. An empty queue
// answers "Cancel", no files, no location, no, and no answer to the restore question.
class ScriptedDocumentPrompts : public DocumentPrompts {
public:
    struct Asked {
        // "save changes", "open", "save as", the id of a confirmation, "vistrola.restoreSession",
        // "alert", "information", "notice"
        QString kind;
        QString message;
        QString informative;
    };

    std::deque<SaveChangesChoice> saveChangesAnswers;
    std::deque<QStringList> openAnswers;
    // An empty path cancels the panel.
    std::deque<QString> saveLocationAnswers;
    std::deque<bool> confirmAnswers;
    std::deque<RestoreChoice> restoreAnswers;
    // Runs while a confirmation or the restore question is asked, as what arrives while a dialog
    // shows.
    std::function<void()> whileConfirming;
    QList<Asked> asked;

    SaveChangesChoice askToSaveChanges(const QString& message, const QString& informative) override {
        asked.append({QStringLiteral("save changes"), message, informative});
        return take(saveChangesAnswers, SaveChangesChoice::cancel);
    }
    QStringList chooseFilesToOpen(const QString& message) override {
        asked.append({QStringLiteral("open"), message, {}});
        return take(openAnswers, QStringList());
    }
    std::optional<QString> chooseSaveLocation(const QString& suggestedPath) override {
        asked.append({QStringLiteral("save as"), suggestedPath, {}});
        const QString chosen = take(saveLocationAnswers, QString());
        return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen);
    }
    bool confirm(const QString& id, const QString& message, const QString& informative, const QString&,
                 const QString&) override {
        asked.append({id, message, informative});
        if (whileConfirming) {
            whileConfirming();
        }
        return take(confirmAnswers, false);
    }
    RestoreChoice askToRestore(const QString& message, const QString& informative) override {
        asked.append({QStringLiteral("vistrola.restoreSession"), message, informative});
        if (whileConfirming) {
            whileConfirming();
        }
        return take(restoreAnswers, RestoreChoice::none);
    }
    void showAlert(const QString& message, const QString& informative) override {
        asked.append({QStringLiteral("alert"), message, informative});
    }
    void showInformation(const QString& message, const QString& informative) override {
        asked.append({QStringLiteral("information"), message, informative});
    }
    void showNotice(const QString& text) override { asked.append({QStringLiteral("notice"), text, {}}); }

    QStringList kinds() const {
        QStringList result;
        for (const Asked& question : asked) {
            result.append(question.kind);
        }
        return result;
    }

private:
    template <typename T> static T take(std::deque<T>& queue, T fallback) {
        if (queue.empty()) {
            return fallback;
        }
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};
