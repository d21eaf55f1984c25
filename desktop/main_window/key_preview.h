// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The key preview: every key press in one window reaches a handler before the focused widget.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace tolmark {

// An application-wide event filter that hands each key press and shortcut override of one
// window to `preview` before the focused widget sees it, even keys a focused widget would
// take for itself (a read-only line edit eats Backspace). A key the focused widget ignores
// is offered to its parents with the same event: only the first delivery is handed on. When
// `preview` returns true the event is consumed.
class KeyPreviewFilter : public QObject {
  public:
    using Preview = std::function<bool(QKeyEvent* event, bool shortcutOverride)>;

    // Installs itself on the application; removed again when destroyed.
    KeyPreviewFilter(QWidget& window, Preview preview);
    ~KeyPreviewFilter() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    Preview preview_;
    // The key event last handed on, to tell its offers to parent widgets from a new key.
    struct {
        const QKeyEvent* event = nullptr;
        int type = 0;
        quint64 timestamp = 0;
        QPointer<QWidget> receiver;
    } lastKey_;
};

}  // namespace tolmark
