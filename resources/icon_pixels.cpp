// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Build-time tool: writes a PNG's pixels in the form the program's icon is made from, so the
// program needs no PNG decoding for its icon at start-up.
//
// Usage: tolmark_icon_pixels IN.png OUT.bgra
// OUT holds the pixels row after row, 8-bit B, G, R, A each (not premultiplied), with no
// header: QImage::Format_ARGB32 on a little-endian machine, whatever machine runs the tool.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.png OUT.bgra\n", argv[0]);
        return 2;
    }
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    QByteArray pixels;
    pixels.reserve(qsizetype(image.width()) * image.height() * 4);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = row[x];
            pixels.append(char(qBlue(pixel)));
            pixels.append(char(qGreen(pixel)));
            pixels.append(char(qRed(pixel)));
            pixels.append(char(qAlpha(pixel)));
        }
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(pixels) != pixels.size() || !out.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
