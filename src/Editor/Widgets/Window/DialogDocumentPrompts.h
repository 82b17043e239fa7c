#pragma once

#include "Editor/Files/DocumentPrompts.h"

#include <QPointer>
#include <QWidget>
#include <functional>

// The file controller's questions as dialogs over the editor window: message boxes and Qt's own
// file dialogs. Every dialog carries an object name ("vistrola.saveChanges", "vistrola.open",
// "vistrola.saveAs", "vistrola.restoreSession", "vistrola.alert", "vistrola.notice", or the
// confirmation's id), also as its
// X11 window role so that a test driving the program from outside can find it.
class DialogDocumentPrompts : public DocumentPrompts {
public:
    using NoticeHandler = std::function<void(const QString&)>;

    // Notices go to `notice` when given (a message over the window), else to a message box.
    explicit DialogDocumentPrompts(QWidget* window = nullptr, NoticeHandler notice = {})
        : m_window(window), m_notice(std::move(notice)) {}
    // What the quit key does when a question that has no answer for it shows: the question goes
    // without an answer, then `quit` runs.
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

    SaveChangesChoice askToSaveChanges(const QString& message, const QString& informative) override;
    QStringList chooseFilesToOpen(const QString& message) override;
    QStringList choosePicturesToImport() override;
    std::optional<QString> chooseSaveLocation(const QString& suggestedPath) override;
    bool confirm(const QString& id, const QString& message, const QString& informative, const QString& accept,
                 const QString& reject) override;
    RestoreChoice askToRestore(const QString& message, const QString& informative) override;
    void showAlert(const QString& message, const QString& informative) override;
    void showInformation(const QString& message, const QString& informative) override;
    void showNotice(const QString& text) override;

private:
    QPointer<QWidget> m_window;
    NoticeHandler m_notice;
    std::function<void()> m_quit;
};

// Gives a window its object name and the same X11 window role.
void nameWindow(QWidget& window, const QString& name);
