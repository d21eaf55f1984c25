#include <QApplication>

#include "main_window.h"
#include "platform/window_system.h"

int main(int argc, char** argv) {
    // Qt reads its platform when the application object is made; the choice is not passed on.
    const bool chosen = tolmark::platform::chooseWindowSystem();
    QApplication app(argc, argv);
    if (chosen) qunsetenv("QT_QPA_PLATFORM");
    QApplication::setApplicationName(QStringLiteral("TolmarkCalculator"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.4"));
    tolmark::Tolmark window;
    window.show();
    return app.exec();
}
