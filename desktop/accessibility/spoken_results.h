// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What a screen reader says of the calculator beyond what it reads by itself: the new amount
// after every operation that changes the entry line but a typed digit, results, messages,
// memory changes, a new exchange rate's dollar value and the keep-on-top option in words; the
// symbol buttons by their meaning (the status panels with theirs: panel_accessible.h).
#pragma once

#include <QAccessibleWidget>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstddef>
#include <type_traits>

#include "announcement.h"
#include "calculator.h"

namespace tolmark {

struct MainWindowControls;

// Names the window's buttons whose captions are symbols by what they do ("/" Divide), with
// the keys that press them as their descriptions.
void applySpokenNames(const MainWindowControls& controls);

class SpokenNotices;

inline constexpr std::chrono::milliseconds kNoticeKept{10000};

// Says what the form model's announcer phrases after each operation, through the notices.
class SpokenResults {
  public:
    explicit SpokenResults(const Calculator& calculator);
    // Where the phrases are said.
    void speakThrough(SpokenNotices* notices) { notices_ = notices; }

    // Runs one operation of that kind (a key's or a button's) and says what follows it. An
    // operation that returns false had no effect: nothing is said.
    template <class Operation>
    auto run(SpokenOperation kind, Operation&& operation) {
        operation_ = kind;
        running_ = true;
        changes_ = 0;
        if constexpr (std::is_void_v<std::invoke_result_t<Operation>>) {
            operation();
            finish(true);
        } else {
            const bool performed = operation();
            finish(performed);
            return performed;
        }
    }
    // The window mirrored an operation that changed these controls. Outside run (a change the
    // window made itself, after the exchange-rate dialog), the phrase is said at once.
    void changed(ChangeSet changed);

  private:
    void finish(bool performed);

    Announcer announcer_;
    SpokenNotices* notices_ = nullptr;
    SpokenOperation operation_ = SpokenOperation::Other;
    bool running_ = false;
    ChangeSet changes_ = 0;
};

// A notice: it takes no room, no focus and no mouse, draws nothing and is never shown; its
// accessible name is its phrase, which it keeps for a while.
class SpokenNotice : public QWidget {
  public:
    SpokenNotice(QWidget* parent, std::chrono::milliseconds keep);
    const QString& phrase() const { return phrase_; }
    void setPhrase(const QString& phrase);

  private:
    QString phrase_;
    QTimer emptying_;
};

// The notices a window speaks through. Orca 43 reads a notification when it is shown, wherever
// the focus is. Each phrase is one accessibility event, the notice's showing: the notice's name
// is its phrase without a change event of its own, and the window's writes that the phrase
// tells are not told again (QuietWrite). The notices stay hidden, out of a reader's review of
// the window. A reader reads a notice's name when it comes to the event, which at a fast
// typist's pace is some phrases later; so the notices take turns, each keeping its phrase until
// a reader has had time to read it.
class SpokenNotices : public QObject {
    Q_OBJECT
  public:
    // Each notice keeps its phrase for `keep`, long enough for a reader that is behind.
    explicit SpokenNotices(QWidget* window, std::chrono::milliseconds keep = kNoticeKept);

    // Shows the phrase (none when it is empty); while the window is not the active one (a
    // dialog has just closed), once it is again, after the reader has been told where the focus
    // is, or half a second later.
    void say(const QString& phrase);

  signals:
    void spoken(const QString& phrase);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show(const QString& phrase);
    void sayPending();

    QWidget* window_;
    // More phrases than a reader falls behind by in a burst of fast typing.
    std::array<SpokenNotice*, 32> notices_{};
    std::size_t next_ = 0;
    QString pending_;
    QTimer waiting_;
};

// A notice over AT-SPI: a notification named by its phrase.
class NoticeAccessible : public QAccessibleWidget {
  public:
    explicit NoticeAccessible(SpokenNotice* notice);
    QString text(QAccessible::Text which) const override;
};

}  // namespace tolmark
