/*
 * Ties the update checker to the editor's Help menu, its result messages and a timer for unasked
 * checks. The menu item starts a check, and the checker's finished signal then splits by who
 * asked: a person gets a message box whatever the outcome, while a background check shows a toast
 * only for a newer release. Background checks all pass through one due test, run shortly after
 * start, on every timer tick and when the preference changes.
 */
#include "App/Updates/UpdateCommands.h"

#include "Capture/ToastHUD.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Platform/Preferences.h"
#include "Platform/UpdateChecker.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// How often a due check nobody asked for is looked for while the program runs.
constexpr int dueCheckIntervalMs = 60 * 60 * 1000;

void openDownloadPage(const UpdateFeedEntry& release) {
    // The feed was read strictly: the page is an https address, opened in the browser.
    QDesktopServices::openUrl(release.downloadPage);
}

// Blocks in a modal box until it is answered. The download button exists only when there is a
// newer release.
void showCheckResult(QWidget* parent, const UpdateChecker& checker) {
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("vistrola.updateResult"));
    box.setWindowTitle(QStringLiteral("Software Update"));
    box.setText(checker.resultText());
    // Stays null when there is no newer release, so the test after the box closes cannot match and
    // the empty release is never read.
    QPushButton* download = nullptr;
    if (const std::optional<UpdateFeedEntry>& release = checker.newerRelease()) {
        box.setIcon(QMessageBox::Information);
        box.setInformativeText(
            QStringLiteral("You have version %1.").arg(checker.currentVersion()) +
            (release->notes.isEmpty() ? QString() : QStringLiteral("\n\n") + release->notes));
        download = box.addButton(QStringLiteral("Open Download Page"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    } else {
        box.setIcon(checker.result() == UpdateChecker::Result::failed ? QMessageBox::Warning
                                                                      : QMessageBox::Information);
        box.addButton(QMessageBox::Ok);
    }
    box.exec();
    if (download && box.clickedButton() == download) {
        openDownloadPage(*checker.newerRelease());
    }
}

} // namespace

void installUpdateCommands(EditorWindow& window, UpdateChecker& checker, Preferences& preferences) {
    QMenu* help = window.menu(QStringLiteral("Help"));
    help->addSeparator();
    QAction* check = help->addAction(QStringLiteral("Check for Updates\u2026"));
    check->setObjectName(QStringLiteral("help.checkForUpdates"));
    // Brings the menu item in line with the checker: run once now for the first state, then again
    // on each change.
    const auto follow = [check, &checker] {
        check->setEnabled(checker.canCheckForUpdates());
        check->setToolTip(
            checker.availability() == UpdateChecker::Availability::running
                ? QString()
                : QStringLiteral("This build has no update feed \u2014 updates are checked in the "
                                 "release app only."));
    };
    follow();
    QObject::connect(&checker, &UpdateChecker::changed, check, follow);
    QObject::connect(check, &QAction::triggered, &checker, [&checker] { checker.checkForUpdates(); });
    QObject::connect(&checker, &UpdateChecker::checked, &window, [&window, &checker](bool askedByUser) {
        if (askedByUser) {
            // Over the window the person asked from: the settings window when "Check Now" was it.
            QWidget* active = QApplication::activeWindow();
            showCheckResult(active ? active : &window, checker);
        } else if (const std::optional<UpdateFeedEntry>& release = checker.newerRelease()) {
            // The toast's action holds its own copy of the release, so a later press does not
            // depend on what the checker holds by then.
            ToastHUD::shared().show(
                {checker.resultText(), QStringLiteral("arrow.down.circle"), QStringLiteral("Download")},
                [release = *release] { openDownloadPage(release); });
        }
    });
    const QString automaticChecksKey = QLatin1String(UpdateChecker::automaticChecksKey);
    // A preference that was never stored counts as off. The timer only sets how often this test
    // runs; the last check's date decides whether the feed is read.
    const auto checkIfDue = [&checker, &preferences, automaticChecksKey] {
        if (preferences.boolValue(automaticChecksKey, false) &&
            UpdateChecker::isBackgroundCheckDue(checker.lastCheckDate(), QDateTime::currentDateTime())) {
            checker.checkInBackground();
        }
    };
    auto* due = new QTimer(&window);
    due->setInterval(dueCheckIntervalMs);
    QObject::connect(due, &QTimer::timeout, &checker, checkIfDue);
    due->start();
    // The timer's first tick comes an hour after start, so one look is queued for as soon as the
    // event loop runs, once this setup has returned.
    QTimer::singleShot(0, &checker, checkIfDue);
    // Turning automatic checks on checks at once when one is due.
    QObject::connect(&preferences, &Preferences::changed, &checker,
                     [checkIfDue, automaticChecksKey](const QString& key) {
                         if (key == automaticChecksKey) {
                             checkIfDue();
                         }
                     });
}
