// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What a screen reader is told beyond what it reads by itself, the same on every front end:
// the new amount after every operation that changes the entry line but a typed digit, results,
// messages, memory changes, a new exchange rate's dollar value, the keep-on-top option in
// words, and the status panels with their meaning.
#pragma once

#include <string>
#include <string_view>

#include "calculator.h"
#include "keyboard_map.h"

namespace tolmark {

// What the operation about to run is, for what is said after it.
enum class SpokenOperation {
    Typing,       // a digit: the reader echoes the key, nothing more is said
    Result,       // "=", a closing parenthesis, a memory recall: the amount even if unchanged
    MemoryAdd,    // M+
    MemoryStore,  // MS
    Cleared,      // C and CE: what is left, even if it is what was there
    Other,
};

// The kind of a key's operation.
SpokenOperation spokenOperation(const KeyCommand& command);

// A status panel's spoken name: its meaning, then its text ("Dollar value $37.94", "Message:
// Overflow"); the meaning alone while the panel is empty.
std::string panelSpokenName(Panel panel, std::string_view text);

// What is said when the keep-on-top option is switched.
std::string keepOnTopPhrase(bool on);

// The phrase after each operation, from what the calculator shows: one phrase at most. It
// remembers what it last told of the memory and the exchange rate.
class Announcer {
  public:
    explicit Announcer(const Calculator& calculator);

    // After an operation of that kind that changed these controls: the phrase to say, empty
    // for none. An operation that had no effect (`performed` false: a key the calculator
    // passed over) and changed nothing says nothing. A change the front end made itself (the
    // exchange-rate dialog closed) is an operation of kind Other.
    std::string after(SpokenOperation kind, ChangeSet changed, bool performed = true);
    // What the calculator shows now counts as told (after a replay, which is not announced).
    void takeAsTold();

  private:
    const Calculator& calc_;
    bool memorySet_ = false;
    double rate_ = 0;  // the exchange rate of the dollar value last told
};

}  // namespace tolmark
