// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The calculator's keys written as text, for the command line: digits; g, s, k or n assign;
// + - * / = operate; ( and ) open and close; sign, c, ce, ms, m+, mr and mc; rate=NUMBER sets
// the exchange rate as the rate dialog would with NUMBER in its box. Letters in either case;
// blanks separate keys only where they would run together, and end the number of a rate.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard_map.h"

namespace tolmark {
class Calculator;
}

namespace tolmark::cli {

struct NotationKey {
    enum class Kind { End, Unknown, Digit, Action, Sign, Rate };
    Kind kind = Kind::End;
    std::size_t position = 0;  // of its first character in the line
    std::size_t length = 0;
    int digit = 0;          // Digit: 0 to 9
    KeyAction action{};     // Action: the keyboard map's action
    std::string_view text;  // Rate: the number for the rate box; Unknown: what was read
    // Unknown: an unknown word or character, text joined to the number of the rate `rate`
    // before it, or what stands where a rate's number belongs ("rate=abc", "rate= 8.5").
    enum class Fault { UnknownKey, JoinedToRate, RateWithoutNumber };
    Fault fault = Fault::UnknownKey;
    std::string_view rate;
};

// The key that starts at or after `from` (blanks skipped); End after the last one. What is
// joined to the number of a rate, up to the next blank, is one unknown key, and the rate
// before it is passed over.
NotationKey nextKey(std::string_view line, std::size_t from);

// The first unknown key of a line, so that a line with one runs none of its keys. An unknown
// key is reported as the whole word of letters it stands in ("xyz"), or as one character.
std::optional<NotationKey> firstUnknownKey(std::string_view line);

// What the message says of an unknown key: unknown key "xyz", or what is wrong with a rate.
std::string unknownKeyMessage(const NotationKey& key);

// What the calculator did not carry out of a key:
// - Overflow: an operation the overflow rule refused whole (the window shows "Overflow");
// - InvalidRate: a rate the rate dialog refuses;
// - DivisionByZero: an operator (or a closing parenthesis) that met a division by zero, which
//   the tape shows as "**Division by zero**"; the entry line it leaves is no answer;
// - CoinButtonOff: Galleons or Sickles while its button is off (after "*" or "/"), which
//   the window's key passes over;
// - NothingToClose: a closing parenthesis with none open;
// - DollarOverflow: a key after which the dollar panel shows "Overflow" where it did not
//   before: the amount is kept, but it has no dollar value.
enum class Refusal {
    None,
    Overflow,
    InvalidRate,
    DivisionByZero,
    CoinButtonOff,
    NothingToClose,
    DollarOverflow,
};

// Runs one key on the calculator through the operations the window's buttons and keys call.
Refusal run(Calculator& calculator, const NotationKey& key);

// The message for a key refused so, with the calculator as the key left it: the window's
// message where it shows one, otherwise what was not available and why.
std::string refusalMessage(Refusal refusal, const NotationKey& key, const Calculator& calculator);

struct RefusedKey {
    std::size_t position = 0;  // of the key's first character in the line
    Refusal refusal = Refusal::None;
    std::string message;
};

// The refused keys of a line kept one by one; of the others only their number is kept, so
// that a line of millions of refused keys costs what its keys cost.
inline constexpr std::size_t kRefusalsKept = 8;

struct LineResult {
    std::size_t keys = 0;             // the keys run
    std::vector<RefusedKey> refused;  // the first kRefusalsKept, in the order of the line
    std::size_t refusedCount = 0;     // all of them
    // Where the line stopped when it was interrupted: the first key that did not run.
    std::optional<std::size_t> interruptedAt;
};

// Runs every key of a line that has no unknown key (check with firstUnknownKey first). When
// `interrupted` turns true while it runs (Ctrl+C), the line stops before the next key.
LineResult runLine(Calculator& calculator, std::string_view line,
                   const std::atomic<bool>* interrupted = nullptr);

}  // namespace tolmark::cli
