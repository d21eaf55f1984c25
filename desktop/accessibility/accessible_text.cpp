// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "accessible_text.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <vector>

#include "accessible_button.h"
#include "accessible_events.h"
#include "accessible_menu_item.h"
#include "panel_accessible.h"
#include "spoken_results.h"
#include "status_bar.h"

namespace tolmark {
namespace {

// Newlines count as blank too, which the sentence search in unitStarts relies on.
bool blank(QChar c) {
    return c.isSpace();
}

bool sentenceEnd(QChar c) {
    return c == u'.' || c == u'!' || c == u'?';
}

// Where the units of `type` start, ascending, 0 first (for a text that is not empty).
std::vector<int> unitStarts(const QString& text, QAccessible::TextBoundaryType type) {
    const int length = static_cast<int>(text.size());
    std::vector<int> starts;
    starts.reserve(static_cast<std::size_t>(length) + 1);
    starts.push_back(0);
    switch (type) {
        case QAccessible::CharBoundary: {
            // Whole characters: a surrogate pair or a letter with its accents is one.
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
            for (int p = 1; p < length; ++p) {
                // Positions that fall inside a character are skipped, so its code units stay in
                // one unit.
                graphemes.setPosition(p);
                if (graphemes.isAtBoundary()) starts.push_back(p);
            }
            break;
        }
        case QAccessible::WordBoundary:
            // A word starts at a non-blank after a blank, so it keeps its punctuation and the
            // blanks that follow it: "ab  cd" gives 0 and 4. Blanks at the head of the text form a
            // unit of their own.
            for (int p = 1; p < length; ++p)
                if (blank(text[p - 1]) && !blank(text[p])) starts.push_back(p);
            break;
        case QAccessible::SentenceBoundary:
            // A sentence starts at a non-blank after blanks, if the last non-blank before them
            // ends a sentence or a newline comes directly before it. In "Due 3.50. Paid" the
            // starts are 0 and 10; the point inside 3.50 has no blank after it and splits nothing.
            for (int p = 1; p < length; ++p) {
                if (!blank(text[p - 1]) || blank(text[p])) continue;
                int q = p - 1;
                while (q > 0 && blank(text[q])) --q;
                if (sentenceEnd(text[q]) || text[p - 1] == u'\n') starts.push_back(p);
            }
            break;
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
            // Lines are split only at newlines, not where text might wrap, so a line and a
            // paragraph are the same. The newline belongs to the line it ends.
            for (int p = 1; p < length; ++p)
                if (text[p - 1] == u'\n') starts.push_back(p);
            break;
        case QAccessible::NoBoundary:
            break;
    }
    return starts;
}

// The unit holding the character at `offset`, 0 <= offset < length.
TextRange holding(const std::vector<int>& starts, int length, int offset) {
    // upper_bound finds the first start beyond the offset, so the unit begins one entry earlier.
    // That entry exists because starts holds 0 and offset is not negative. With starts 0 and 4 and
    // length 6, offset 3 gives 0 to 4 and offset 4 gives 4 to 6.
    const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
    return {*(next - 1), next == starts.end() ? length : *next};
}

}  // namespace

// Ranges are half open, and {-1, -1} marks an offset outside the text. For words in "ab  cd", At 3
// gives 0 to 4, After 3 gives 4 to 6, and Before 4 gives 0 to 4.
TextRange textUnit(const QString& text, int offset, QAccessible::TextBoundaryType type,
                   TextReading reading) {
    const int length = static_cast<int>(text.size());
    if (offset < 0 || offset > length) return {-1, -1};
    if (length == 0) return {0, 0};
    const std::vector<int> starts = unitStarts(text, type);
    // The end of the text holds no character: its own unit is empty.
    const TextRange own =
        offset == length ? TextRange{length, length} : holding(starts, length, offset);
    switch (reading) {
        case TextReading::At:
            // A caret after the last character still reads the last word, sentence or line; only
            // by characters is there nothing at it.
            if (offset == length && type != QAccessible::CharBoundary)
                return holding(starts, length, length - 1);
            return own;
        case TextReading::Before:
            if (own.start == 0) return {0, 0};
            // The character just before the unit belongs to the previous one. At the end of the
            // text own.start is the length, so this gives the last unit.
            return holding(starts, length, own.start - 1);
        case TextReading::After:
            if (own.end >= length) return {length, length};
            // own.end is the first character of the next unit, hence the check above that it lies
            // within the text.
            return holding(starts, length, own.end);
    }
    return {-1, -1};
}

LineEditAccessible::LineEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* LineEditAccessible::edit() const {
    return static_cast<QLineEdit*>(widget());
}

// The reading methods below take their text and offsets from here, so they agree on one string. A
// password box gives what it displays, and a box without echo gives nothing, not even its length.
QString LineEditAccessible::shownText() const {
    switch (edit()->echoMode()) {
        case QLineEdit::Normal:
            return edit()->text();
        case QLineEdit::NoEcho:
            return QString();
        default:
            return edit()->displayText();
    }
}

// Each cast picks the matching base part of the object before the type is lost in the void
// pointer. Other interfaces are left to the base class.
void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString LineEditAccessible::text(QAccessible::Text which) const {
    if (which == QAccessible::Value) return shownText();
    QString value = QAccessibleWidget::text(which);
    // The placeholder describes the box only when it has no description of its own.
    if (value.isEmpty() && which == QAccessible::Description) value = edit()->placeholderText();
    return value;
}

void LineEditAccessible::setText(QAccessible::Text which, const QString& text) {
    if (which != QAccessible::Value) {
        QAccessibleWidget::setText(which, text);
        return;
    }
    if (edit()->isReadOnly()) return;
    QString value = text;
    int position = 0;
    // validate() may rewrite the string it is given, so it works on a copy, and that copy is what
    // gets set. Only Invalid is refused; an Intermediate value is let through, as it would be
    // while typing.
    if (const QValidator* validator = edit()->validator();
        validator && validator->validate(value, position) == QValidator::Invalid)
        return;
    edit()->setText(value);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = edit()->isReadOnly();
    // The two echo modes for passwords and the one without echo all count as a password box.
    state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

// The box has at most one selection, index 0. The end is exclusive: a start of 2 and a length of 3
// give 2 and 5. Without a selection both offsets are 0.
void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
    *startOffset = edit()->selectionStart();
    *endOffset = *startOffset + edit()->selectionLength();
}

int LineEditAccessible::selectionCount() const {
    return edit()->hasSelectedText() ? 1 : 0;
}

// As there is only one selection, adding one replaces what was selected.
void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) edit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    // QLineEdit takes a start and a length, so offsets 2 and 5 become 2 and 3.
    edit()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const {
    return edit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    edit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    const QString shown = shownText();
    const int length = static_cast<int>(shown.size());
    // A negative or too large end means the end of the text. It is settled first because it is the
    // upper bound for the start: with six characters, 4 and -1 read the last two, while 5 and 3
    // read nothing.
    if (endOffset < 0 || endOffset > length) endOffset = length;
    startOffset = std::clamp(startOffset, 0, endOffset);
    return shown.mid(startOffset, endOffset - startOffset);
}

QString LineEditAccessible::reading(int offset, QAccessible::TextBoundaryType type,
                                    TextReading which, int* startOffset, int* endOffset) const {
    const QString shown = shownText();
    // Two negative offsets have a meaning: -1 is the end of the text and -2 the caret. Other
    // negative ones come back from textUnit as -1 and -1, with an empty string.
    if (offset == -1) offset = static_cast<int>(shown.size());
    if (offset == -2) offset = cursorPosition();
    const TextRange range = textUnit(shown, offset, type, which);
    *startOffset = range.start;
    *endOffset = range.end;
    if (range.start < 0) return QString();
    return shown.mid(range.start, range.end - range.start);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                             int* startOffset, int* endOffset) const {
    return reading(offset, type, TextReading::Before, startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                            int* startOffset, int* endOffset) const {
    return reading(offset, type, TextReading::After, startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                         int* startOffset, int* endOffset) const {
    return reading(offset, type, TextReading::At, startOffset, endOffset);
}

// Counted in UTF-16 units, as the offsets are, so a surrogate pair counts as two.
int LineEditAccessible::characterCount() const {
    return static_cast<int>(shownText().size());
}

// The box tells where its cursor is drawn, scrolling and alignment included; other places are
// measured from there.
qreal LineEditAccessible::placeX(int offset) const {
    // The result is in the box's own coordinates. With the caret at offset 2 drawn at x 30, and
    // prefixes of 2 and 5 characters 20 and 50 wide, offset 5 lies at 30 + 50 - 20 = 60.
    const QString shown = shownText();
    const QFontMetricsF metrics(edit()->font());
    const QRect cursor = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The caret counts in the real text, which is longer than the shown one when nothing is
    // echoed.
    const int at = std::clamp(edit()->cursorPosition(), 0, static_cast<int>(shown.size()));
    return cursor.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
           metrics.horizontalAdvance(shown.left(at));
}

QRect LineEditAccessible::characterRect(int offset) const {
    const QString shown = shownText();
    if (offset < 0 || offset > shown.size()) return QRect();
    const QFontMetricsF metrics(edit()->font());
    // The offset after the last character is allowed, since the caret can stand there; it has no
    // glyph to measure, so it gets an average width.
    const qreal width = offset < shown.size() ? metrics.horizontalAdvance(shown.mid(offset, 1))
                                              : metrics.averageCharWidth();
    const QRect cursor = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint topLeft(static_cast<int>(std::lround(placeX(offset))), cursor.top());
    // The width is at least one pixel, so a character without an advance of its own still has a
    // rectangle to show.
    return QRect(edit()->mapToGlobal(topLeft),
                 QSize(std::max(1, static_cast<int>(std::lround(width))), cursor.height()));
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = edit()->mapFromGlobal(point);
    if (!edit()->rect().contains(local)) return -1;
    const int length = characterCount();
    // The first character whose right edge lies beyond the point is the candidate; a point left of
    // the text fails the second test. With edges at 10, 20 and 30, x 25 gives offset 1, while 5
    // and 35 give -1.
    for (int offset = 0; offset < length; ++offset)
        if (local.x() < placeX(offset + 1)) return local.x() >= placeX(offset) ? offset : -1;
    return -1;
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The box scrolls to keep its caret in view. Going to the end first and the start last shows
    // both if they fit, and otherwise the start. The caret stays at startIndex.
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One run of the box's font over the whole text.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// Through the box's own insertion, so that its validator and length limit apply.
void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    // Outside normal echo the reader's offsets refer to the shown text, not to the real one, so an
    // edit by offset is refused.
    if (edit()->isReadOnly() || edit()->echoMode() != QLineEdit::Normal) return;
    const int length = static_cast<int>(edit()->text().size());
    startOffset = std::clamp(startOffset, 0, length);
    // An end before the start is raised to it, so such a range removes nothing and only inserts.
    endOffset = std::clamp(endOffset, startOffset, length);
    // insert() replaces the selected text. An empty selection just moves the caret to the start,
    // which is how insertText() works, and an empty text only deletes, which is how deleteText()
    // works.
    edit()->setSelection(startOffset, endOffset - startOffset);
    edit()->insert(text);
}

// Objects are told apart by casts, so the class name in key is not needed. Each helper returns
// nullptr for what it doesn't handle, which passes the object on to the next; nullptr from the
// last leaves it to Qt's own interfaces.
QAccessibleInterface* accessibleTextFactory(const QString& key, QObject* object) {
    Q_UNUSED(key);
    if (auto* edit = qobject_cast<QLineEdit*>(object)) return new LineEditAccessible(edit);
    if (auto* panel = dynamic_cast<StatusPanel*>(object)) return new PanelAccessible(panel);
    if (QAccessibleInterface* menu = menuAccessible(object)) return menu;
    if (auto* notice = dynamic_cast<SpokenNotice*>(object)) return new NoticeAccessible(notice);
    return buttonAccessible(object);
}

void installAccessibleText() {
    // The initialiser of the static runs on the first call only, so later calls do nothing. The
    // event rules are installed along with the factory.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleTextFactory);
        installAccessibleEventRules();
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace tolmark
