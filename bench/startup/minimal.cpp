// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The yardstick for start-up time, memory and key response: the least a Qt Widgets program
// can show, one window holding one label, whose text changes on every key press.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class Window : public QWidget {
  public:
    Window() {
        setWindowTitle(QStringLiteral("Startup Minimal"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label_);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Narrower than the first text, so the window keeps its size.
        label_->setText(QStringLiteral("Keys pressed: %1").arg(++presses_));
        event->accept();
    }

  private:
    QLabel* label_ = new QLabel(QStringLiteral("One window holding one label."), this);
    int presses_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window;
    window.show();
    return app.exec();
}
