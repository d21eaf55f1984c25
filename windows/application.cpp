/*
 * Gives Qt the program's name, version and default window icon, which windows without their own
 * icon use.
 */
#include "application.h"

#include <QApplication>

#include "tolmark_resources.h"

namespace tolmark {

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("TolmarkCalculator"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.4"));
    QApplication::setWindowIcon(programIcon());
}

}  // namespace tolmark
