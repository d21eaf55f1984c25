// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// How fast the main window stays as the tape grows: one click of the "+" button, with the
// calculator's operation, the refresh of the window's controls and the repaint that follows.
//
// A window is built with a tape of the given number of lines, then batches of clicks are
// timed, each adding one operand line; after every click the pending events (the repaint)
// are processed. The window is built again before the tape has grown by more than a few
// percent. The reported time is per click. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLatin1String>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <chrono>
#include <memory>

#include "calculator.h"
#include "main_window.h"

namespace {

using tolmark::CoinBox;
using tolmark::MainWindow;
using Clock = std::chrono::steady_clock;

constexpr int kClickBatch = 10;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Window {
    std::unique_ptr<MainWindow> window;
    QPushButton* plus = nullptr;
};

// "1", Knuts, "+" until the tape has the given number of lines; each operation refreshes the
// window as a click would.
Window windowWithTape(std::size_t lines) {
    Window w;
    w.window = std::make_unique<MainWindow>();
    w.window->show();
    w.plus = w.window->findChild<QPushButton*>(QStringLiteral("cmdKeyOP_2"));
    tolmark::Calculator& c = w.window->calculator();
    while (c.tapeLines() < lines) {
        c.digit(tolmark::Digit::One);
        c.assign(CoinBox::Knuts);
        c.op(tolmark::Operator::Add);
    }
    QApplication::processEvents();
    return w;
}

void BM_WindowOperatorPress(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const std::size_t slack = std::max<std::size_t>(kClickBatch, lines / 50);
    Window w;
    std::int64_t builds = 0;
    for (auto _ : state) {
        if (!w.window || w.window->calculator().tapeLines() + kClickBatch > lines + slack) {
            w = {};
            w = windowWithTape(lines);
            ++builds;
            if (!w.plus) {
                state.SkipWithError("no \"+\" button");
                break;
            }
        }
        const auto start = Clock::now();
        for (int i = 0; i < kClickBatch; ++i) {
            w.plus->click();
            QApplication::processEvents();
        }
        const auto stop = Clock::now();
        // One iteration stands for one click: the mean of its batch.
        state.SetIterationTime(seconds(stop - start) / kClickBatch);
    }
    if (w.window) {
        // The widget shows the calculator's lines and an empty last line after the final CR LF.
        const auto shown = static_cast<std::size_t>(w.window->tape()->document()->blockCount());
        if (shown != w.window->calculator().tapeLines() + 1)
            state.SkipWithError("the tape widget does not show the tape");
    }
    state.counters["builds"] = static_cast<double>(builds);
}
BENCHMARK(BM_WindowOperatorPress)
    ->Arg(100)
    ->Arg(100'000)
    ->Iterations(1'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says at every window shown that it has no size hints.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.contains(QLatin1String("propagateSizeHints"))) return;
            previous(type, context, message);
        });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
