#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vistrola"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vistrola"));
    window.resize(1120, 720);
    window.show();
    return app.exec();
}
