// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The font configuration read ahead at start-up, as the program does it: on a second thread
// before the application object exists, finished before the first font.
#include <QApplication>
#include <QFontDatabase>
#include <QTest>

#include "platform/font_configuration.h"

using tolmark::platform::FontConfigurationReader;

class TestFontConfiguration : public QObject {
    Q_OBJECT

  private slots:
    void finishingTwiceAndLeavingUnfinishedAreSafe() {
        {
            FontConfigurationReader reader;
            reader.finish();
            reader.finish();
        }
        { FontConfigurationReader unfinished; }  // the destructor waits for it
    }
    void fontsWorkAfterIt() {
        QVERIFY(!QFontDatabase::families().isEmpty());
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")));
    }
};

int main(int argc, char** argv) {
    FontConfigurationReader reader;  // first, as in the program's main
    QApplication app(argc, argv);
    reader.finish();
    TestFontConfiguration test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_font_configuration.moc"
