// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Screen readers read every line edit of the program through its own accessible text. Qt's
// own one loops for ever when asked for the word at the end of the text and drops the last
// character of some readings; this one returns whole characters, words, sentences and lines at
// every offset, the end of the text included, and no reading can loop.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

class QLineEdit;

namespace tolmark {

// Which unit a reading asks for, relative to the offset.
enum class TextReading { At, Before, After };

// A range of characters, [start, end).
struct TextRange {
    int start = 0;
    int end = 0;
};

// The unit of `type` at, before or after `offset` in `text`. Words are runs of non-blank
// characters with the blanks that follow them; sentences end after ".", "!" or "?" and the
// blanks that follow; lines after a line break. At the end of the text the unit at the offset is
// the last one (the empty range for characters); before the first or after the last unit the
// range is empty. An offset outside the text gives {-1, -1}.
TextRange textUnit(const QString& text, int offset, QAccessible::TextBoundaryType type,
                   TextReading reading);

// The accessible interface of a line edit.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
  public:
    explicit LineEditAccessible(QLineEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text which) const override;
    void setText(QAccessible::Text which, const QString& text) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface: only a box the user may type into is changed.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

  private:
    QLineEdit* edit() const;
    // The text as the box shows it (a password as its mask characters).
    QString shownText() const;
    QString reading(int offset, QAccessible::TextBoundaryType type, TextReading which,
                    int* startOffset, int* endOffset) const;
    // The x of the place before `offset` in the box's coordinates, as scrolled.
    qreal placeX(int offset) const;
};

// The factory for QAccessible::installFactory: this program's interface for any QLineEdit, and
// the status panels' and the spoken notices' (spoken_results.h), the menus'
// (accessible_menu_item.h) and the main window's push buttons' (accessible_button.h).
QAccessibleInterface* accessibleTextFactory(const QString& key, QObject* object);

// Installs the factory and the rules of which events readers are told (accessible_events.h),
// once per process; call it before the first line edit is made.
void installAccessibleText();

}  // namespace tolmark
