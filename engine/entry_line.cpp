// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The entry line's change handler: a typed number keeps the sign of the coins, a coin string
// is valued in dollars, and anything else is rebuilt into a coin string.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "calculator.h"
#include "conversions.h"

namespace tolmark {
namespace {

// A coin string: the three coin words and exactly three comma-separated parts, returned as
// views of the text. Decided without building the parts, since every coin write asks.
bool isCanonical(std::string_view text, std::string_view (&parts)[3]) {
    if (std::count(text.begin(), text.end(), ',') != 2) return false;
    // The words as the calculator writes them are found by the plain search, which is faster.
    auto contains = [text](std::string_view written, std::string_view word) {
        return text.find(written) != std::string_view::npos || containsIgnoringCase(text, word);
    };
    if (!contains("Galleon", "galleon") || !contains("Sickle", "sickle") ||
        !contains("Knut", "knut"))
        return false;
    const std::size_t first = text.find(',');
    const std::size_t second = text.find(',', first + 1);
    parts[0] = text.substr(0, first);
    parts[1] = text.substr(first + 1, second - first - 1);
    parts[2] = text.substr(second + 1);
    return true;
}

// A whole 32-bit number in decimal, all of the text, as decimalText writes it.
std::optional<std::int32_t> wholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

// A coin string changes only the dollar panel, with a text that depends on the string and
// the rate alone. One operation often writes the same two strings in turn (an amount and the
// zero string), so the latest two valuations are kept.
bool Calculator::showCachedValuation() {
    for (const DollarValuation& v : valuations_) {
        if (v.rate == s_.rate && v.entry == entry_) {
            setPanel(Panel::Dollar, v.panel);
            s_.dollarValue = v.value;
            return true;
        }
    }
    return false;
}

void Calculator::keepValuation() {
    std::swap(valuations_[0], valuations_[1]);
    valuations_[0].entry = entry_;
    valuations_[0].rate = s_.rate;
    valuations_[0].panel = panel(Panel::Dollar);
    valuations_[0].value = s_.dollarValue;
}

// The same as entryLineChanged for a coin string of whole amounts, which it values as they
// are instead of reading them back from the text.
void Calculator::coinStringChanged(const SortedCoins& sorted) {
    if (showCachedValuation()) return;
    showDollarValue(sorted.galleons, sorted.sickles, sorted.knuts, false);
    keepValuation();
}

void Calculator::entryLineChanged() {
    if (entry_.empty()) return;
    if (showCachedValuation()) return;
    std::string_view parts[3];
    if (isCanonical(entry_, parts)) {
        showDollarValue(numericPrefix(parts[0]), numericPrefix(parts[1]), numericPrefix(parts[2]),
                        false);
        keepValuation();
        return;
    }
    const std::string text = entry_;

    if (isNumeric(text)) {
        typedNumberChanged();
        return;
    }

    // Rebuild: only a number standing in front of a coin word counts.
    static const char* const kWords[3][2] = {
        {"galleon", " Galleons"}, {"sickle", " Sickles"}, {"knut", " Knuts"}};
    std::vector<std::string> rebuilt;
    for (const auto& [word, suffix] : kWords) {
        auto cut = piecesIgnoringCase(text, word);
        std::string part = !cut.empty() && isNumeric(cut[0]) ? cut[0] : "0";
        rebuilt.push_back(part + suffix);
    }
    setEntry(joinPieces(rebuilt, ", "));
    showDollarValue(numericPrefix(rebuilt[0]), numericPrefix(rebuilt[1]), numericPrefix(rebuilt[2]),
                    true);
}

// The entry line's coin string as the calculator writes it, "<g> Galleons, <s> Sickles, <k>
// Knuts", each amount a whole 32-bit number.
std::optional<CoinAmount> Calculator::shownAmount() const {
    if (entryTypedNumber_) return std::nullopt;
    static constexpr std::string_view kWords[] = {" Galleons, ", " Sickles, ", " Knuts"};
    std::string_view rest = entry_;
    std::int64_t amounts[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = rest.find(kWords[i]);
        if (end == std::string_view::npos) return std::nullopt;
        const std::optional<std::int32_t> amount = wholeNumber(rest.substr(0, end));
        if (!amount) return std::nullopt;
        amounts[i] = *amount;
        rest.remove_prefix(end + kWords[i].size());
    }
    if (!rest.empty()) return std::nullopt;
    return CoinAmount{amounts[0], amounts[1], amounts[2]};
}

// A typed number takes the sign of the coins.
void Calculator::typedNumberChanged() {
    bool negativeCoins = false;
    for (const auto& box : s_.coins) negativeCoins |= firstCharacter(box.text) == "-";
    if (negativeCoins && firstCharacter(entry_) != "-") setEntry("-" + entry_);
}

// Values three coin parts at the exchange rate. The dollar panel is only a display: a value
// that cannot be computed shows "Overflow" there and refuses nothing; on the rebuild path it
// ends the run silently instead.
void Calculator::showDollarValue(double g, double s, double k, bool guarded) {
    auto knutPart = roundToInt32(s * kKnutsPerSickle + k);
    double dollars = 0;
    if (knutPart) {
        double galleonValue = g * s_.rate;
        dollars = *knutPart / double{kKnutsPerGalleon} * s_.rate + galleonValue;
    }
    if (!knutPart || !std::isfinite(dollars)) {
        if (!guarded) {
            setPanel(Panel::Dollar, kOverflowMessage);
            s_.dollarValue = {DollarValue::Kind::Overflow, 0};
        }
        return;
    }
    setPanel(Panel::Dollar, dollarFormat(dollars));
    s_.dollarValue = {DollarValue::Kind::Dollars, dollars};
}

}  // namespace tolmark
