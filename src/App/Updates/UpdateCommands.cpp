#include "App/Updates/UpdateCommands.h"

#include "App/Updates/UpdateChecker.h"
#include "Capture/ToastHUD.h"
#include "Editor/Widgets/EditorWindow.h"
#include "Platform/Preferences.h"

#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace {

const QString automaticChecksKey = QStringLiteral("vistrola.updates.automaticChecks");
constexpr int dayMs = 24 * 60 * 60 * 1000;

void openDownloadPage(const UpdateFeedEntry& release) {
    // The feed was read strictly: the page is an https address, opened in the browser.
    QDesktopServices::openUrl(release.downloadPage);
}

void showCheckResult(QWidget* parent, const UpdateChecker& checker) {
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("vistrola.updateResult"));
    box.setWindowTitle(QStringLiteral("Software Update"));
    box.setText(checker.resultText());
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
    // Whether the check that ends next was asked for by the user, who then hears its result.
    auto asked = std::make_shared<bool>(false);
    QObject::connect(check, &QAction::triggered, &checker, [&checker, asked] {
        *asked = true;
        checker.checkForUpdates();
    });
    QObject::connect(&checker, &UpdateChecker::checked, &window, [&window, &checker, asked] {
        if (std::exchange(*asked, false)) {
            showCheckResult(&window, checker);
        } else if (const std::optional<UpdateFeedEntry>& release = checker.newerRelease()) {
            ToastHUD::shared().show(
                {checker.resultText(), QStringLiteral("arrow.down.circle"), QStringLiteral("Download")},
                [release = *release] { openDownloadPage(release); });
        }
    });
    auto* daily = new QTimer(&window);
    daily->setInterval(dayMs);
    const auto checkAutomatically = [&checker, &preferences] {
        if (preferences.boolValue(automaticChecksKey, false)) {
            checker.checkForUpdates();
        }
    };
    QObject::connect(daily, &QTimer::timeout, &checker, checkAutomatically);
    daily->start();
    QTimer::singleShot(0, &checker, checkAutomatically);
}
