#include <QApplication>

#include "main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TolmarkCalculator"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.4"));
    tolmark::Tolmark window;
    window.show();
    return app.exec();
}
