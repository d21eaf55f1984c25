// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "notation.h"

#include "calculator.h"
#include "conversions.h"
#include "exchange_rate.h"
#include "rate_session.h"
#include "text.h"

namespace tolmark::cli {
namespace {

// Turns a line of text into calculator keys and runs them. nextKey reads one key at an offset, and
// both firstUnknownKey and runLine walk the line with it, moving on by position plus length until
// End. The keys hold views into the line, so its characters must outlive them. run carries out one
// key through runKey and returns a Refusal, which refusalMessage words from the state the
// calculator is in right after that key. Unknown keys pass through run without effect, so a line
// has to go through firstUnknownKey before runLine.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// ASCII only and independent of the locale: a byte of a multi-byte character is never a letter
// here.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `word` (lower case) stands at `at`, letters in either case.
bool startsWith(std::string_view line, std::size_t at, std::string_view word) {
    // `at` must not be past the end of the line: the subtraction is unsigned and would wrap to a
    // huge value, letting the loop read out of bounds.
    if (line.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(line[at + i]) != word[i]) return false;
    return true;
}

struct Word {
    std::string_view text;
    KeyAction action;
};

// The keys written as words or symbols. Two-letter words before the single letters, so that
// "ce" is not "c" and an unknown "e".
constexpr Word kWords[] = {
    {"ce", KeyAction::ClearEntry},
    {"ms", KeyAction::MemoryStore},
    {"m+", KeyAction::MemoryAdd},
    {"mr", KeyAction::MemoryRecall},
    {"mc", KeyAction::MemoryClear},
    {"g", KeyAction::AssignGalleons},
    {"s", KeyAction::AssignSickles},
    {"k", KeyAction::AssignKnuts},
    {"n", KeyAction::AssignKnuts},
    {"c", KeyAction::Clear},
    {"+", KeyAction::Add},
    {"-", KeyAction::Subtract},
    {"*", KeyAction::Multiply},
    {"/", KeyAction::Divide},
    {"=", KeyAction::Equals},
    {"(", KeyAction::OpenParenthesis},
    {")", KeyAction::CloseParenthesis},
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

NotationKey nextKey(std::string_view line, std::size_t from) {
    std::size_t at = from;
    while (at < line.size() && isBlank(line[at])) ++at;
    NotationKey key;
    key.position = at;
    // End is the default kind, so an empty or blank line gives End at line.size() with length 0.
    if (at == line.size()) return key;
    const char c = line[at];
    if (isDigit(c)) {
        // Each digit is a key of its own: "12" is read as 1, then 2 on the next call.
        key.kind = NotationKey::Kind::Digit;
        key.digit = c - '0';
        key.length = 1;
        return key;
    }
    if (startsWith(line, at, "rate=")) {
        // One number as the rate box reads it; anything joined to it is an unknown key.
        const std::size_t number = at + 5;
        const std::size_t end = number + numberLength(line.substr(number));
        // With "rate=8.5g", number is 5 and end is 8, where "g" stands: the unknown key is "g" at
        // position 8, and rate keeps "rate=8.5" for the message. With "rate=abc", end stays at 5,
        // which tells the missing number from joined text.
        if (end < line.size() && !isBlank(line[end])) {
            std::size_t wordEnd = end;
            while (wordEnd < line.size() && !isBlank(line[wordEnd])) ++wordEnd;
            key.kind = NotationKey::Kind::Unknown;
            key.fault = end == number ? NotationKey::Fault::RateWithoutNumber
                                      : NotationKey::Fault::JoinedToRate;
            key.rate = line.substr(at, end - at);
            key.position = end;
            key.length = wordEnd - end;
            key.text = line.substr(end, key.length);
            return key;
        }
        // A blank after "=" and more after it: a number was meant, and is not the rate's.
        std::size_t next = end;
        while (next < line.size() && isBlank(line[next])) ++next;
        // For "rate= 8.5", end is 5 and next is 6, so the key covers just the blank at 5. A
        // "rate=" with nothing but blanks after it does not enter here: it becomes a Rate key with
        // empty text, left to the rate dialog to judge.
        if (end == number && next > end && next < line.size()) {
            key.kind = NotationKey::Kind::Unknown;
            key.fault = NotationKey::Fault::RateWithoutNumber;
            key.position = number;
            key.length = next - number;
            key.text = line.substr(number, key.length);
            return key;
        }
        key.kind = NotationKey::Kind::Rate;
        key.text = line.substr(number, end - number);
        key.length = end - at;
        return key;
    }
    // Tested before the table, whose "s" would otherwise match and leave "ign" behind.
    if (startsWith(line, at, "sign")) {
        key.kind = NotationKey::Kind::Sign;
        key.length = 4;
        return key;
    }
    // The first match wins and nothing checks what follows it, so "msg" reads as ms and then g.
    for (const Word& word : kWords) {
        if (startsWith(line, at, word.text)) {
            key.kind = NotationKey::Kind::Action;
            key.action = word.action;
            key.length = word.text.size();
            return key;
        }
    }
    key.kind = NotationKey::Kind::Unknown;
    // A multi-byte character is taken whole, so the message never shows part of one. Callers
    // advance by this length, so a zero would keep them on the same spot forever.
    key.length = characterAt(line, at).length;
    key.text = line.substr(at, key.length);
    return key;
}

std::optional<NotationKey> firstUnknownKey(std::string_view line) {
    for (NotationKey key = nextKey(line, 0); key.kind != NotationKey::Kind::End;
         key = nextKey(line, key.position + key.length)) {
        if (key.kind != NotationKey::Kind::Unknown) continue;
        // The word is widened backwards as well, over letters already read as keys: in "sxg" the
        // "s" is a key and "x" is not, and the report is "sxg" at position 0. Rate faults keep the
        // span nextKey gave them, even when it is a single letter.
        if (key.fault == NotationKey::Fault::UnknownKey && key.length == 1 &&
            isLetter(line[key.position])) {
            // The whole word of letters, as the user wrote it.
            std::size_t start = key.position, end = key.position;
            while (start > 0 && isLetter(line[start - 1])) --start;
            while (end < line.size() && isLetter(line[end])) ++end;
            key.position = start;
            key.length = end - start;
            key.text = line.substr(start, end - start);
        }
        return key;
    }
    return std::nullopt;
}

std::string unknownKeyMessage(const NotationKey& key) {
    switch (key.fault) {
        case NotationKey::Fault::JoinedToRate:
            return "the rate needs a blank after its number: " + std::string(key.rate) + " and " +
                   quoted(key.text) + " are joined";
        case NotationKey::Fault::RateWithoutNumber:
            return "the rate has no number: it comes right after \"rate=\", as in rate=8.5";
        case NotationKey::Fault::UnknownKey:
            break;
    }
    return "unknown key " + quoted(key.text);
}

namespace {

bool dollarOverflows(const Calculator& calculator) {
    return calculator.dollarValue().kind == DollarValue::Kind::Overflow;
}

// Empty for the Knuts keys too, so they are never refused as CoinButtonOff.
std::optional<CoinBox> guardedCoin(const NotationKey& key) {
    if (key.kind != NotationKey::Kind::Action) return std::nullopt;
    if (key.action == KeyAction::AssignGalleons) return CoinBox::Galleons;
    if (key.action == KeyAction::AssignSickles) return CoinBox::Sickles;
    return std::nullopt;
}

Refusal runKey(Calculator& calculator, const NotationKey& key) {
    switch (key.kind) {
        case NotationKey::Kind::Digit:
            calculator.digit(static_cast<Digit>(key.digit));
            break;
        case NotationKey::Kind::Action: {
            // The Galleons and Sickles keys do nothing while their button is off.
            const auto coin = guardedCoin(key);
            // Read before the key runs, since the key itself may change whether the button is on.
            const bool buttonOff = coin && !calculator.coinButtonEnabled(*coin);
            // The order decides which refusal is reported: a division by zero comes ahead of a
            // button that is off, and only a key with none of these reaches the overflow test at
            // the end.
            if (!perform(calculator, key.action)) return Refusal::NothingToClose;
            if (calculator.lastOperationDividedByZero()) return Refusal::DivisionByZero;
            if (buttonOff) return Refusal::CoinButtonOff;
            break;
        }
        case NotationKey::Kind::Sign:
            calculator.sign();
            break;
        case NotationKey::Kind::Rate: {
            // The rate dialog opened from the dollar panel, the number typed into its box, "Set"
            // clicked and its question answered Yes; closed, it values the entry line again.
            if (setRateThroughDialog(calculator, key.text) == RateDecision::Invalid)
                return Refusal::InvalidRate;
            break;
        }
        case NotationKey::Kind::End:
        case NotationKey::Kind::Unknown:
            // Returns at once, because no operation ran and lastOperationRefused would speak of an
            // earlier one.
            return Refusal::None;
    }
    return calculator.lastOperationRefused() ? Refusal::Overflow : Refusal::None;
}

// The operator after which the coin buttons are off: the pending one, or the one pending
// outside the parenthesis opened right after it; '\0' when there is none.
char multiplyingOperator(const Calculator& calculator) {
    switch (calculator.pendingOperator()) {
        case PendingOperator::Multiply:
            return '*';
        case PendingOperator::Divide:
            return '/';
        default:
            break;
    }
    const std::string& outer = calculator.savedOperators();
    // Reached with any pending operator other than "*" and "/", not just with none. The last saved
    // character belongs to the innermost open parenthesis, and back() needs the check for empty.
    if (!outer.empty() && (outer.back() == '*' || outer.back() == '/')) return outer.back();
    return '\0';
}

}  // namespace

Refusal run(Calculator& calculator, const NotationKey& key) {
    const bool overflowedBefore = dollarOverflows(calculator);
    const Refusal refusal = runKey(calculator, key);
    // Only the key that brings the overflow about is reported: while it lasts, later keys see
    // overflowedBefore true and return None. A refusal of the key itself takes precedence.
    if (refusal == Refusal::None && !overflowedBefore && dollarOverflows(calculator))
        return Refusal::DollarOverflow;
    return refusal;
}

std::string refusalMessage(Refusal refusal, const NotationKey& key, const Calculator& calculator) {
    switch (refusal) {
        case Refusal::Overflow:
            return kOverflowMessage;
        case Refusal::InvalidRate:
            return kInvalidRateMessage;
        case Refusal::DivisionByZero:
            return kDivisionByZeroMessage;
        case Refusal::CoinButtonOff: {
            // Any key that is not Galleons comes out as "Sickles", so this refusal must come with
            // the coin key that caused it.
            const std::string coin = guardedCoin(key) == CoinBox::Galleons ? "Galleons" : "Sickles";
            const char op = multiplyingOperator(calculator);
            if (op == '\0') return coin + " is not available: its button is off";
            return coin + " is not available after " + op;
        }
        case Refusal::NothingToClose:
            return ") is not available: no parenthesis is open";
        case Refusal::DollarOverflow:
            return "Overflow of the dollar value";
        case Refusal::None:
            break;
    }
    return {};
}

LineResult runLine(Calculator& calculator, std::string_view line,
                   const std::atomic<bool>* interrupted) {
    LineResult result;
    for (NotationKey key = nextKey(line, 0); key.kind != NotationKey::Kind::End;
         key = nextKey(line, key.position + key.length)) {
        // Checked between keys, so a key is never left half run, and the one at interruptedAt is
        // not counted in keys. Relaxed order is enough because no other data is read on the
        // strength of the flag.
        if (interrupted && interrupted->load(std::memory_order_relaxed)) {
            result.interruptedAt = key.position;
            break;
        }
        ++result.keys;
        const Refusal refusal = run(calculator, key);
        if (refusal == Refusal::None) continue;
        // A refused key does not stop the line. Its message is built at once, before the next key
        // changes the calculator. With 10 refused keys, 8 are stored with messages and
        // refusedCount is 10, from which the caller works out the 2 left over.
        if (result.refused.size() < kRefusalsKept)
            result.refused.push_back(
                {key.position, refusal, refusalMessage(refusal, key, calculator)});
        ++result.refusedCount;
    }
    return result;
}

}  // namespace tolmark::cli
