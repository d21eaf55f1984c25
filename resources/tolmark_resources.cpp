#include "tolmark_resources.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

// Q_INIT_RESOURCE may only be used outside any namespace.
void initTolmarkResources() {
    Q_INIT_RESOURCE(tolmark);
}

namespace tolmark {

QIcon programIcon() {
    initTolmarkResources();
    QIcon icon;
    for (int size : kProgramIconSizes) {
        // The pixels are stored as they are, uncompressed: the window system takes every size
        // at the first show, and decoding six PNGs there costs more than the rest of the icon.
        const QResource pixels(QStringLiteral(":/tolmark/icons/%1.rgba").arg(size));
        if (pixels.size() != qint64(size) * size * 4 ||
            pixels.compressionAlgorithm() != QResource::NoCompression) {
            icon.addFile(QStringLiteral(":/tolmark/icons/%1.png").arg(size), QSize(size, size));
            continue;
        }
        const QImage image(pixels.data(), size, size, size * 4, QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(image));  // copies the pixels
    }
    return icon;
}

}  // namespace tolmark
