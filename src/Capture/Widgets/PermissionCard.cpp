/*
 * Builds a small window on request that explains a refused screenshot and can start the desktop's
 * settings program. One shared object tracks the window through a weak pointer. Closing it by a
 * button, the title bar or dismiss deletes it, so the next show builds a new one and looks for the
 * settings program afresh.
 */
#include "Capture/Widgets/PermissionCard.h"

#include "Capture/Widgets/ToastPanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

// Created on first use and kept until the program ends, so that all callers work with the same
// window.
PermissionCard& PermissionCard::shared() {
    static PermissionCard card;
    return card;
}

QString PermissionCard::settingsProgram() {
    // The first program found wins: where both are installed, gnome-control-center is returned.
    for (const char* program : {"gnome-control-center", "systemsettings"}) {
        if (!QStandardPaths::findExecutable(QLatin1String(program)).isEmpty()) {
            return QLatin1String(program);
        }
    }
    return {};
}

void PermissionCard::show() {
    if (m_panel && m_panel->isVisible()) {
        m_panel->raise();
        m_panel->activateWindow();
        return;
    }
    // Removes a window that is hidden but not yet deleted. After a completed close the pointer is
    // null, and deleting null does nothing.
    delete m_panel;
    // Has no parent to free it; it goes through WA_DeleteOnClose or the delete above.
    auto* panel = new QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    panel->setObjectName(QStringLiteral("vistrola.permissionCard"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowTitle(QStringLiteral("Screenshots"));
    panel->setFixedWidth(400);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(22, 30, 22, 22);
    column->setSpacing(12);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    auto* symbol = new QLabel(panel);
    symbol->setPixmap(ToastPanel::symbolIcon(QStringLiteral("exclamationmark.triangle.fill")).pixmap(26, 26));
    auto* title = new QLabel(QStringLiteral("Vistrola needs permission to take screenshots"), panel);
    QFont titleFont = title->font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    heading->addWidget(symbol);
    heading->addWidget(title, 1);
    // Adding the inner layout hands its ownership to the column; the same holds for the row of
    // buttons below.
    column->addLayout(heading);

    auto* text = new QLabel(panel);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setText(QStringLiteral("Your desktop refused to let Vistrola take a screenshot. It decides which "
                                 "programs may take screenshots: allow Vistrola in its privacy or app "
                                 "permission settings, then press the capture key again."));
    text->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(text);

    auto* buttons = new QHBoxLayout;
    auto* notNow = new QPushButton(QStringLiteral("Not now"), panel);
    notNow->setShortcut(Qt::Key_Escape);
    buttons->addWidget(notNow);
    buttons->addStretch(1);
    // Connected to the panel rather than to this object, so the connection ends with the window.
    QObject::connect(notNow, &QPushButton::clicked, panel, &QWidget::close);
    const QString program = settingsProgram();
    // With no settings program "Not now" is the only button, and Return has no shortcut here.
    if (!program.isEmpty()) {
        auto* open = new QPushButton(QStringLiteral("Open Settings"), panel);
        open->setDefault(true);
        open->setAutoDefault(true);
        open->setShortcut(Qt::Key_Return);
        buttons->addWidget(open);
        // `program` is copied because the local is gone when the button is clicked. The settings
        // run detached, so they stay open if this program quits.
        QObject::connect(open, &QPushButton::clicked, panel, [panel, program] {
            QProcess::startDetached(program, {});
            panel->close();
        });
    }
    column->addLayout(buttons);
    m_panel = panel;
    // The width is fixed, so this settles the height for the wrapped text before the window is
    // first seen.
    panel->adjustSize();
    panel->show();
    panel->raise();
    panel->activateWindow();
}

// Does nothing when no card exists. Closing also deletes the card, which resets m_panel.
void PermissionCard::dismiss() {
    if (m_panel) {
        m_panel->close();
    }
}
