// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The calculator started with a long tape, for the key response on it: "1 K +" is keyed
// until the tape has the given number of lines (default 100,000), before the window shows.
#include <QApplication>
#include <cstdlib>

#include "calculator.h"
#include "main_window.h"
#include "tolmark_identity.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(TOLMARK_APPLICATION_NAME));
    const std::size_t lines = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100'000;
    tolmark::MainWindow window;
    tolmark::Calculator& c = window.calculator();
    while (c.tapeLines() < lines) {
        c.digit(tolmark::Digit::One);
        c.assign(tolmark::CoinBox::Knuts);
        c.op(tolmark::Operator::Add);
    }
    window.show();
    return app.exec();
}
