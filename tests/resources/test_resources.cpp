// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include <QImage>
#include <QResource>
#include <QtTest>

#include "tolmark_resources.h"

// Deliberately never calls initTolmarkResources(): linking the library must be enough.
class TestResources : public QObject {
    Q_OBJECT

  private slots:
    void iconsAreRegisteredAtTheirSizes_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 64, 128, 256}) {
            QTest::addRow("%d px", size) << size;
        }
    }

    void iconsAreRegisteredAtTheirSizes() {
        QFETCH(int, size);
        const QImage image(QStringLiteral(":/tolmark/icons/%1.png").arg(size));
        QVERIFY2(!image.isNull(), "icon missing from the compiled-in resources");
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
#ifdef TOLMARK_ICON_PIXELS
        // The undecoded copy made at build time, which the window's icon is made from, holds
        // the same pixels, as 8-bit B, G, R, A.
        const QResource raw(QStringLiteral(":/tolmark/icons/%1.bgra").arg(size));
        QCOMPARE(raw.compressionAlgorithm(), QResource::NoCompression);
        QCOMPARE(raw.size(), qint64(size) * size * 4);
        const QImage pixels = QImage(raw.data(), size, size, size * 4, QImage::Format_RGBA8888)
                                  .rgbSwapped();  // R, G, B, A read as B, G, R, A
        QCOMPARE(pixels, image.convertToFormat(QImage::Format_RGBA8888));
#endif
    }

    void aboutPictureIs104By90() {
        const QImage image(QString::fromLatin1(tolmark::kAboutPicturePath));
        QVERIFY2(!image.isNull(), "About picture missing from the compiled-in resources");
        QCOMPARE(image.size(), QSize(104, 90));
    }

    void programIconOffersEverySize() {
        const QIcon icon = tolmark::programIcon();
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        for (int size : {16, 32, 48, 64, 128, 256}) {
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        }
        QCOMPARE(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
        // Each size shows its PNG's pixels, whichever way it was made. Compared premultiplied:
        // a pixmap made from the PNG file is premultiplied, which rounds translucent pixels.
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const QImage shown = icon.pixmap(QSize(size, size)).toImage();
            const QImage png(QStringLiteral(":/tolmark/icons/%1.png").arg(size));
            QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     png.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
};

QTEST_MAIN(TestResources)
#include "test_resources.moc"
