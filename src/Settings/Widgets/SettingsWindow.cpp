#include "Settings/Widgets/SettingsWindow.h"

#include "Platform/Widgets/WindowCloseKeys.h"

#include <QIcon>
#include <QTabWidget>
#include <QVBoxLayout>

SettingsWindow::SettingsWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_tabs(new QTabWidget(this)) {
    setObjectName(QStringLiteral("vistrola.settings"));
    setWindowTitle(tr("Settings"));
    m_tabs->setObjectName(QStringLiteral("vistrola.settings.tabs"));
    m_tabs->setDocumentMode(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->addWidget(m_tabs);
    // Wider and taller than a fixed 520 × 480: the desktop's fonts run larger, and a person may
    // make it bigger still; below this the captions wrap into a scroll area.
    setMinimumSize(520, 420);
    resize(640, 600);
    // The editor's own Close item only reaches the window it sits in.
    closeWithCloseKeys(*this);
}

int SettingsWindow::addTab(QWidget* page, const QString& title, const QString& iconName) {
    return m_tabs->addTab(page, QIcon::fromTheme(iconName), title);
}

void SettingsWindow::present() {
    show();
    raise();
    activateWindow();
}
