#include "Settings/Widgets/SettingsWindow.h"

#include "Platform/Widgets/PersonActing.h"
#include "Platform/Widgets/WindowCloseKeys.h"
#include "Settings/UnkeptSettingsNotice.h"

#include <QIcon>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

SettingsWindow::SettingsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_tabs(new QTabWidget(this)), m_unkept(new QLabel(this)) {
    setObjectName(QStringLiteral("vistrola.settings"));
    // The X11 window role names the window for window managers and for tests that drive it.
    setWindowRole(objectName());
    setWindowTitle(tr("Settings"));
    m_tabs->setObjectName(QStringLiteral("vistrola.settings.tabs"));
    m_tabs->setDocumentMode(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->addWidget(m_tabs);
    m_unkept->setObjectName(QStringLiteral("vistrola.settings.unkept"));
    m_unkept->setTextFormat(Qt::PlainText);
    m_unkept->setWordWrap(true);
    m_unkept->setContentsMargins(16, 8, 16, 10);
    m_unkept->hide();
    layout->addWidget(m_unkept);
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

void SettingsWindow::sayWhenSettingsAreNotKept(Preferences& preferences) {
    UnkeptSettingsNotice::of(preferences).addPlace(this, personActsIn(*this), [this](const QString& message) {
        m_unkept->setText(message);
        m_unkept->show();
    });
}

void SettingsWindow::present() {
    show();
    raise();
    activateWindow();
}
