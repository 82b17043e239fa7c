#include "Settings/Widgets/SettingsWindow.h"

#include <QIcon>
#include <QShortcut>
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
    // Close (Ctrl+W) closes this window as it does the editor; the editor's own item only reaches
    // the window it sits in. A key recorder at work claims the key first.
    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

int SettingsWindow::addTab(QWidget* page, const QString& title, const QString& iconName) {
    return m_tabs->addTab(page, QIcon::fromTheme(iconName), title);
}

void SettingsWindow::present() {
    show();
    raise();
    activateWindow();
}
