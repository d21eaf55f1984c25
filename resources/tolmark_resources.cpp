// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "tolmark_resources.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QSysInfo>

// Q_INIT_RESOURCE may only be used outside any namespace.
void initTolmarkResources() {
    Q_INIT_RESOURCE(tolmark);
#ifdef TOLMARK_ICON_PIXELS
    Q_INIT_RESOURCE(tolmark_pixels);
#endif
}

namespace tolmark {

QIcon programIcon() {
    initTolmarkResources();
    QIcon icon;
    for (int size : kProgramIconSizes) {
        // The pixels are stored as they are, uncompressed and in the form the window system
        // takes (32-bit ARGB, not premultiplied): the first window gets every size at its
        // show. Decoding the six PNGs there instead costs about 5 ms of a 64 ms start to the
        // first frame (12 million of its 97 million instructions) with Qt 6.4, whose xcb
        // window converts each size to ARGB32 for _NET_WM_ICON; the PNGs stay the fallback.
        const QResource pixels(QStringLiteral(":/tolmark/icons/%1.bgra").arg(size));
        if (QSysInfo::ByteOrder != QSysInfo::LittleEndian ||
            pixels.size() != qint64(size) * size * 4 ||
            pixels.compressionAlgorithm() != QResource::NoCompression) {
            icon.addFile(QStringLiteral(":/tolmark/icons/%1.png").arg(size), QSize(size, size));
            continue;
        }
        const QImage image(pixels.data(), size, size, size * 4, QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));  // copies the pixels
    }
    return icon;
}

}  // namespace tolmark
