/*
 * Connects the settings tabs to the running program: shared stores, the system clock and home
 * folder, and two dialogs for the questions a tab may ask. Tabs reach all of this through the
 * struct's pointers and callbacks. The canvas document and the login item keep their null defaults
 * in standard(), so whoever has them sets them afterwards.
 */
#include "Settings/Widgets/SettingsServices.h"

#include "Document/Document/PreferenceDefaults.h"
#include "Platform/Preferences.h"
#include "Platform/UpdateChecker.h"
#include "Settings/ShortcutStore.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>

namespace {

// Blocks until the box closes. Only a click on the reset button returns true; Cancel is both the
// default and the escape button, so Enter on opening, Escape or closing the box leaves the
// settings alone.
bool askBeforeReset(QWidget* parent) {
    QMessageBox box(QMessageBox::Warning, QObject::tr("Reset all settings?"),
                    QObject::tr("Reset all settings?"), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("vistrola.settings.resetConfirmation"));
    box.setInformativeText(QObject::tr(
        "Every setting and every command shortcut goes back to its default, and every tip shows again. "
        "This cannot be undone. Whether Vistrola opens at login stays as it is."));
    QPushButton* reset = box.addButton(QObject::tr("Reset All Settings"), QMessageBox::DestructiveRole);
    // Drawn in the style's warning colour where the style has no destructive look of its own.
    reset->setStyleSheet(QStringLiteral("QPushButton { color: #C62828; font-weight: bold; }"));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == reset;
}

// Returns while the dialog is still open; `done` gets the answer later from the finished signal,
// whether the person accepts or cancels.
void chooseFolderInPanel(QWidget* parent, std::function<void(std::optional<QString>)> done) {
    auto* dialog = new QFileDialog(parent, QObject::tr("Choose the Quick Export folder"));
    dialog->setObjectName(QStringLiteral("vistrola.settings.folderPanel"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, QObject::tr("Use This Folder"));
    // Nobody waits for this dialog, so it has to delete itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The lambda owns `done`, because this function's parameters are gone by the time the signal
    // arrives.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList chosen = dialog->selectedFiles();
        // Accepting without a usable path counts as cancelling.
        if (result == QDialog::Accepted && !chosen.isEmpty() && !chosen.first().isEmpty()) {
            done(chosen.first());
        } else {
            done(std::nullopt);
        }
    });
    // Its own window, not modal: the settings stay usable while it is open.
    dialog->show();
}

} // namespace

SettingsServices SettingsServices::standard() {
    SettingsServices services;
    services.preferences = &Preferences::shared();
    services.shortcuts = &ShortcutStore::shared();
    services.updates = &UpdateChecker::shared();
    // Asked on each call, so a tray that appears later is noticed.
    services.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    services.confirmReset = askBeforeReset;
    services.resetAllSettings = resetAllPreferences;
    services.chooseFolder = chooseFolderInPanel;
    services.now = [] { return QDateTime::currentDateTime(); };
    services.homeFolder = [] { return QDir::homePath(); };
    return services;
}
