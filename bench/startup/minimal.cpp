// The yardstick for start-up time and memory: the least a Qt Widgets program can show,
// one window holding one label.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Startup Minimal"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("One window holding one label."), &window));
    window.show();
    return app.exec();
}
