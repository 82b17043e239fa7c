#include "App/DesktopApplication.h"

#include <QApplication>
#include <QMainWindow>

std::unique_ptr<QMainWindow> makeEditorWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->setObjectName(QStringLiteral("vistrola.editor"));
    window->setWindowTitle(QStringLiteral("Vistrola"));
    window->setMinimumSize(1120, 720);
    window->resize(window->minimumSize());
    return window;
}

int runDesktopApplication(int& argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vistrola"));
    const std::unique_ptr<QMainWindow> window = makeEditorWindow();
    window->show();
    return QApplication::exec();
}
