#include <QApplication>

#include "application.h"
#include "main_window.h"
#include "platform/window_system.h"

int main(int argc, char** argv) {
    // Qt reads its platform when the application object is made.
    tolmark::platform::WindowSystemChoice windowSystem;
    QApplication app(argc, argv);
    windowSystem.applicationStarted();
    tolmark::setUpApplication();
    tolmark::Tolmark window;
    window.show();
    return app.exec();
}
