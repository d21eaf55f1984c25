// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Keep-on-top where the window system has no such state (offscreen): nothing happens, and in
// particular the window is not recreated, hidden or given other window flags.
#include <QWidget>
#include <QtTest>

#include "platform/keep_on_top.h"

class TestKeepOnTop : public QObject {
    Q_OBJECT

  private slots:
    void leavesTheWindowAsItWas() {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const WId handle = window.winId();
        const Qt::WindowFlags flags = window.windowFlags();
        const QRect geometry = window.geometry();
        for (bool on : {true, false, true}) {
            tolmark::platform::setKeepOnTop(&window, on);
            QCOMPARE(window.winId(), handle);
            QCOMPARE(window.windowFlags(), flags);
            QCOMPARE(window.geometry(), geometry);
            QVERIFY(window.isVisible());
        }
    }

    void acceptsWindowsNotShownAndNone() {
        QWidget hidden;
        tolmark::platform::setKeepOnTop(&hidden, true);
        QVERIFY(!hidden.isVisible());
        QVERIFY(!(hidden.windowFlags() & Qt::WindowStaysOnTopHint));
        tolmark::platform::setKeepOnTop(nullptr, true);
    }
};

QTEST_MAIN(TestKeepOnTop)
#include "test_keep_on_top.moc"
