// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "tape_view.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "calculator.h"
#include "engine_text.h"
#include "tape_export.h"

namespace tolmark {

TapeView::TapeView(QPlainTextEdit* box) : box_(box) {
    // Windows puts tab stops every 8 average characters: the tape's columns line up.
    box_->setTabStopDistance(8 * QFontMetricsF(box_->font()).horizontalAdvance(u'0'));
#ifdef Q_OS_WIN
    // Beside Windows' wider scroll bar the tape's widest line needs the narrower margin of a
    // Windows edit box.
    box_->document()->setDocumentMargin(2);
#endif
}

void TapeView::applyPalette(const QPalette& window) {
    QPalette palette = window;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Button));
        palette.setColor(group, QPalette::Text, palette.color(group, QPalette::ButtonText));
    }
    box_->setPalette(palette);
}

// Only the lines from the first changed one on are rewritten, so a press on a long tape
// appends at the end instead of laying out the whole tape again.
void TapeView::refresh(Calculator& calculator) {
    const TapeDelta delta = calculator.takeTapeDelta();
    if (delta.changed) {
        const std::string_view text = calculator.tape();
        std::size_t start = std::min(delta.position, text.size());
        while (start > 0 && text[start - 1] != '\n') --start;  // the changed line's start
        QTextDocument* document = box_->document();
        QTextCursor cursor(document);
        const QTextBlock block = document->findBlockByNumber(static_cast<int>(delta.line));
        if (block.isValid())
            cursor.setPosition(block.position());
        else
            cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.insertText(fromEngine(tapeWithLineFeeds(text.substr(start))));
    }
    mirrorSelection(calculator);
}

void TapeView::mirrorSelection(const Calculator& calculator) {
    const std::string_view text = calculator.tape();
    const int end = box_->document()->characterCount() - 1;
    // A place in the calculator's text, where each line ends with CR LF, in the widget; the
    // end is found without reading the tape.
    auto shown = [&](std::size_t position) {
        if (position >= text.size()) return end;
        return static_cast<int>(lineFeedPosition(text, position));
    };
    const std::size_t start = calculator.tapeSelectionStart();
    const int anchor = start == 0 ? 0 : shown(start);
    const int position = shown(start + calculator.tapeSelectionLength());
    QTextCursor cursor = box_->textCursor();
    if (cursor.anchor() != anchor || cursor.position() != position) {
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        box_->setTextCursor(cursor);
    }
    box_->ensureCursorVisible();
}

}  // namespace tolmark
