// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Making and showing the main window as the program does: it loads no image plugin, the menu
// bar's overflow button, whose picture is made only when drawn, still draws the style's, and
// every window carries the program's icon.
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QProxyStyle>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "application.h"
#include "main_window.h"

class TestStartup : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { tolmark::setUpApplication(); }

    void showingTheWindowLoadsNoImagePlugin() {
        tolmark::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly)) QSKIP("no /proc/self/maps here");
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains("/imageformats/"), "an image plugin was loaded");
    }

    void everyWindowCarriesTheIcon() {
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        QCOMPARE(sizes.size(), 6);
        tolmark::MainWindow window;
        window.show();
        QCOMPARE(window.windowHandle()->icon().availableSizes(), sizes);
        QWidget later;
        later.show();
        QCOMPARE(later.windowHandle()->icon().availableSizes(), sizes);
    }

    void overflowButtonDrawsTheStylesPicture() {
        tolmark::MainWindow window;
        auto* button =
            window.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(button);
        const QIcon shown = button->icon();
        QVERIFY(!shown.isNull());
        auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(style);
        const QIcon own =
            style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        for (int size : {16, 32}) {
            QCOMPARE(shown.actualSize(QSize(size, size)), own.actualSize(QSize(size, size)));
            QCOMPARE(shown.pixmap(size).toImage(), own.pixmap(size).toImage());
        }
        QCOMPARE(shown.pixmap(QSize(16, 16), 2.0).toImage(),
                 own.pixmap(QSize(16, 16), 2.0).toImage());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
