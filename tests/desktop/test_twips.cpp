// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Twips to pixels: to the nearest pixel on both sides of zero.
#include <QTest>

#include "twips.h"

class TestTwips : public QObject {
    Q_OBJECT

  private slots:
    void roundsToTheNearestPixel_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        const int cases[][2] = {{0, 0},  {7, 0},   {8, 1},    {22, 1},   {23, 2},      {4710, 314},
                                {-7, 0}, {-8, -1}, {-22, -1}, {-23, -2}, {-4710, -314}};
        for (const auto& c : cases) QTest::addRow("%d", c[0]) << c[0] << c[1];
    }
    void roundsToTheNearestPixel() {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(tolmark::twipsToPixels(twips), pixels);
    }
    void rectangles() {
        QCOMPARE(tolmark::twipsRect(120, 360, 4455, 375), QRect(8, 24, 297, 25));
        QCOMPARE(tolmark::twipsRect(-23, -8, 8, 22), QRect(-2, -1, 1, 1));
    }
};

QTEST_APPLESS_MAIN(TestTwips)
#include "test_twips.moc"
