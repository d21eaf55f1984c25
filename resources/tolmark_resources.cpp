#include "tolmark_resources.h"

// Q_INIT_RESOURCE may only be used outside any namespace.
void initTolmarkResources() {
    Q_INIT_RESOURCE(tolmark);
}

namespace tolmark {

QIcon programIcon() {
    initTolmarkResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/tolmark/icons/%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace tolmark
