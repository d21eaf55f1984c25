// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The tape's and the status panels' frames are drawn whole at every scale of the display,
// fractional ones included, where the styles' one-pixel lines can fall between device pixels.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "main_window.h"
#include "status_bar.h"

using namespace tolmark;

class TestFrames : public QObject {
    Q_OBJECT

  private slots:
    void everyEdgeIsDrawn() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const QRgb background = window.palette().color(QPalette::Window).rgb();
        QList<QWidget*> boxes{window.tape()};
        for (Panel panel : kPanels) boxes << window.statusPanels()->panel(panel);
        for (QWidget* box : boxes) {
            const QRectF exact(QPointF(box->mapTo(&window, QPoint(0, 0))) * ratio,
                               QSizeF(box->size()) * ratio);
            const int left = qRound(exact.left()), top = qRound(exact.top());
            const int right = qMin(qRound(exact.right()), shot.width()) - 1;
            const int bottom = qMin(qRound(exact.bottom()), shot.height()) - 1;
            const int midX = (left + right) / 2, midY = (top + bottom) / 2;
            // Each edge within a device pixel of where the box ends.
            const auto edgeAt = [&](std::initializer_list<QPoint> places) {
                for (QPoint p : places)
                    if (shot.rect().contains(p) && (shot.pixel(p) | 0xff000000) != background)
                        return true;
                return false;
            };
            const QByteArray name = box->objectName().toLatin1();
            QVERIFY2(edgeAt({{midX, top}, {midX, top + 1}}), name + " top");
            QVERIFY2(edgeAt({{midX, bottom}, {midX, bottom - 1}}), name + " bottom");
            QVERIFY2(edgeAt({{left, midY}, {left + 1, midY}}), name + " left");
            QVERIFY2(edgeAt({{right, midY}, {right - 1, midY}}), name + " right");
        }
    }
};

QTEST_MAIN(TestFrames)
#include "test_frames.moc"
