#pragma once

#include "Editor/DocumentPrompts.h"

#include <QPointer>
#include <QWidget>

// The file controller's questions as dialogs over the editor window: message boxes and Qt's own
// file dialogs. Every dialog carries an object name ("vistrola.saveChanges", "vistrola.open",
// "vistrola.saveAs", "vistrola.alert", "vistrola.notice", or the confirmation's id), also as its
// X11 window role so that a test driving the program from outside can find it.
class DialogDocumentPrompts : public DocumentPrompts {
public:
    explicit DialogDocumentPrompts(QWidget* window = nullptr) : m_window(window) {}
    void setWindow(QWidget* window) { m_window = window; }

    SaveChangesChoice askToSaveChanges(const QString& message, const QString& informative) override;
    QStringList chooseFilesToOpen(const QString& message) override;
    std::optional<QString> chooseSaveLocation(const QString& suggestedPath) override;
    bool confirm(const QString& id, const QString& message, const QString& informative, const QString& accept,
                 const QString& reject) override;
    void showAlert(const QString& message, const QString& informative) override;
    void showNotice(const QString& text) override;

private:
    QPointer<QWidget> m_window;
};

// Gives a window its object name and the same X11 window role.
void nameWindow(QWidget& window, const QString& name);
