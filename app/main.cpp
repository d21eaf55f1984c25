#include <QApplication>

#include "application.h"
#include "main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tolmark::setUpApplication();
    tolmark::Tolmark window;
    window.show();
    return app.exec();
}
