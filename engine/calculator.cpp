// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The calculator state, the change notification, the coin arithmetic and the overflow rule.
#include "calculator.h"

#include <algorithm>
#include <utility>

#include "conversions.h"

namespace tolmark {

TapeDelta Calculator::takeTapeDelta() {
    TapeDelta delta = tapeDelta_;
    tapeDelta_ = TapeDelta{};
    return delta;
}

void Calculator::beginTransaction() {
    if (++depth_ == 1) dividedByZero_ = false;
    refused_ = false;
    deltaBefore_ = tapeDelta_;
    // Copy-assigned, not constructed: the snapshot's strings reuse their capacity from the
    // last operation, so taking it allocates nothing. The tape and the saved tape are shared.
    before_ = s_;
    entryBefore_.size = entry_.size();
    entryBefore_.typedNumber = entryTypedNumber_;
    entryBefore_.saved = false;
}

void Calculator::rollBack() {
    std::swap(s_, before_);
    if (entryBefore_.saved) {
        std::swap(entry_, entryBefore_.text);
    } else {
        entry_.resize(entryBefore_.size);
    }
    entryTypedNumber_ = entryBefore_.typedNumber;
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
        if (it->opened) {
            parenStack_.pop_back();
            savedOps_.resize(it->opsBefore);
        } else {
            savedOps_.push_back(it->outer);
            parenStack_.push_back(it->top);
        }
    }
    // What the refused operation touched is marked still; refreshing it is harmless.
    showRefusal();
}

void Calculator::showRefusal() {
    refused_ = true;
    dividedByZero_ = false;
    s_.panels[index(Panel::Message)] = kOverflowMessage;
    s_.remainder.reset();
    mark(kPanelMessage);
}

void Calculator::endTransaction() {
    undo_.clear();
    // A closing parenthesis clears the tape and puts back the one it saved, which holds every
    // line the tape had: then only the lines after those changed, and a window appends them
    // instead of laying out the whole tape again. Tapes that share their text decide this
    // without reading it.
    if (tapeDelta_.changed && tapeDelta_.position < before_.tape.size() &&
        s_.tape.beginsWith(before_.tape)) {
        tapeDelta_ = deltaBefore_;
        tapeTouched(before_.tape.size(), before_.tape.lines());
    }
    // The snapshot must not hold on to the tape: a tape held only by the calculator grows in
    // place.
    before_.tape.clear();
    before_.savedTape.clear();
    depth_ = 0;
    ChangeSet changed = changed_;
    changed_ = 0;
    if (observer_ && changed) observer_(changed);
}

Calculator::Knuts Calculator::toKnuts(double value) {
    return roundToInt32(value);
}

// ---- Writes with the change notification

Calculator::Step Calculator::setText(CoinBox box, std::string_view text) {
    TextBox& b = s_.coins[index(box)];
    if (b.text == text) return Step::Done;
    b.text.assign(text);
    mark(coinBoxControl(box));
    return coinBoxChanged(box);
}

void Calculator::setEntry(std::string_view text) {
    if (entry_ == text) return;
    const bool typedNumber =
        !text.empty() && text.back() >= '0' && text.back() <= '9' && isNumeric(text);
    saveEntryBeforeReplacing();
    entry_.assign(text);
    entryTypedNumber_ = typedNumber;
    mark(kTextResults);
    entryLineChanged();
}

// A number that ends in a digit is still one number with one more digit, whose handler is the
// typed number's: the line is neither copied nor scanned, so typing costs the same per digit
// at any length. Any other text takes the general write.
void Calculator::appendDigitToEntry(char digit) {
    if (!entryTypedNumber_) {
        std::string text;
        text.reserve(entry_.size() + 1);
        text.append(entry_).push_back(digit);
        setEntry(text);
        return;
    }
    entry_.push_back(digit);
    mark(kTextResults);
    typedNumberChanged();
}

// Appending needs no copy for the undo, since the text before is a prefix of the text after;
// the first write that replaces the text within an operation keeps a copy of it.
void Calculator::saveEntryBeforeReplacing() {
    if (depth_ == 0 || entryBefore_.saved) return;
    entryBefore_.text.assign(entry_, 0, entryBefore_.size);
    entryBefore_.saved = true;
}

void Calculator::setPanel(Panel panel, std::string_view text) {
    if (panel == Panel::Message) s_.remainder.reset();
    std::string& current = s_.panels[index(panel)];
    if (current == text) return;
    current.assign(text);
    mark(panelControl(panel));
}

void Calculator::setCoinButtons(bool enabled) {
    for (int i = 0; i < 3; ++i) {
        if (s_.coinButton[i] != enabled) {
            s_.coinButton[i] = enabled;
            mark(coinButtonControl(static_cast<CoinBox>(i)));
        }
    }
}

void Calculator::tapeTouched(std::size_t position, std::size_t line) {
    if (!tapeDelta_.changed || position < tapeDelta_.position) {
        tapeDelta_.position = position;
        tapeDelta_.line = line;
    }
    tapeDelta_.changed = true;
    mark(kTextOperands);
}

void Calculator::appendTape(std::string_view text) {
    if (text.empty()) return;
    tapeTouched(s_.tape.size(), s_.tape.lines());
    s_.tape.append(text);
    tapeChanged();
}

void Calculator::replaceTapeTail(std::size_t position, std::size_t linesBefore,
                                 std::string_view text) {
    tapeTouched(position, linesBefore);
    s_.tape.replaceTail(position, linesBefore, text);
    tapeChanged();
}

void Calculator::setTape(SharedText text) {
    if (s_.tape == text) return;
    tapeTouched(0, 0);
    s_.tape = std::move(text);
    tapeChanged();
}

// Every change of the tape selects all of it.
void Calculator::tapeChanged() {
    s_.tapeSelStart = 0;
    s_.tapeSelLength = s_.tape.size();
    mark(kTextOperands);
}

// ---- Coin arithmetic

std::optional<std::int32_t> Calculator::knutTotalInRange(const std::string& g, const std::string& s,
                                                         const std::string& k) {
    return roundToInt32((numericPrefix(g) * kKnutsPerGalleon + numericPrefix(s) * kKnutsPerSickle) +
                        numericPrefix(k));
}

Calculator::Knuts Calculator::knutTotalOfTexts() const {
    return knutTotalInRange(s_.coins[0].text, s_.coins[1].text, s_.coins[2].text);
}

Calculator::Knuts Calculator::knutTotalOfTags() const {
    return knutTotalInRange(s_.coins[0].tag, s_.coins[1].tag, s_.coins[2].tag);
}

std::string Calculator::coinStringOfTags() const {
    std::string text;
    writeCoinStringOfTags(text);
    return text;
}

void Calculator::writeCoinStringOfTags(std::string& text) const {
    text.clear();
    text.append(s_.coins[0].tag).append(" Galleons, ");
    text.append(s_.coins[1].tag).append(" Sickles, ");
    text.append(s_.coins[2].tag).append(" Knuts");
}

std::optional<Calculator::SortedCoins> Calculator::sortCoins() {
    const Knuts total = knutTotalOfTexts();
    if (!total) return std::nullopt;
    Division g = integerDivision(*total, kKnutsPerGalleon);
    Division s = integerDivision(g.remainder, kKnutsPerSickle);
    assignDecimalText(s_.coins[0].tag, g.quotient);
    assignDecimalText(s_.coins[1].tag, s.quotient);
    assignDecimalText(s_.coins[2].tag, s.remainder);
    return SortedCoins{g.quotient, s.quotient, s.remainder};
}

void Calculator::showSortedCoins() {
    // The boxes' handlers are held off, so these writes sort nothing and refuse nothing.
    for (auto& box : s_.coins) box.enabled = false;
    for (int i = 0; i < 3; ++i) (void)setText(static_cast<CoinBox>(i), s_.coins[i].tag);
    for (auto& box : s_.coins) box.enabled = true;
}

Calculator::Step Calculator::coinBoxChanged(CoinBox box) {
    if (!s_.coins[index(box)].enabled) return Step::Done;
    const std::optional<SortedCoins> sorted = sortCoins();
    if (!sorted) return Step::Refused;
    // The coin string is built in a member buffer and swapped with the entry line, which hands
    // the old text's buffer to the next build: neither allocates once their capacities suffice.
    writeCoinStringOfTags(coinString_);
    if (entry_ == coinString_) return Step::Done;
    saveEntryBeforeReplacing();
    std::swap(entry_, coinString_);
    entryTypedNumber_ = false;
    mark(kTextResults);
    coinStringChanged(*sorted);
    return Step::Done;
}

// ---- Operations that are one write or one handler call

void Calculator::revalueEntryLine() {
    transaction([&] { entryLineChanged(); });
}

void Calculator::setExchangeRate(double rate) {
    transaction([&] { s_.rate = rate; });
}

bool Calculator::entryLineKeyDown(int modifierMask) {
    transaction([&] { s_.ctrlHeld = modifierMask == 2; });
    return s_.ctrlHeld;
}

void Calculator::writeText(CoinBox box, std::string_view text) {
    transaction([&] { return setText(box, text); });
}

void Calculator::writeEntryLine(std::string_view text) {
    transaction([&] { setEntry(text); });
}

void Calculator::panelDoubleClicked(Panel panel) {
    if (panel == Panel::Memory) memoryClear();
}

}  // namespace tolmark
