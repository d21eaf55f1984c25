// The entry line's change handler: a typed number keeps the sign of the coins, a coin string
// is valued in dollars, and anything else is rebuilt into a coin string.
#include <cmath>

#include "calculator.h"
#include "conversions.h"

namespace tolmark {
namespace {

bool isCanonical(const std::string& text) {
    return containsIgnoringCase(text, "galleon") && containsIgnoringCase(text, "sickle") &&
           containsIgnoringCase(text, "knut") && pieces(text, ",").size() == 3;
}

}  // namespace

void Calculator::entryLineChanged() {
    const std::string text = s_.entry;
    if (text.empty()) return;

    if (isNumeric(text)) {
        bool negativeCoins = false;
        for (const auto& box : s_.coins) negativeCoins |= firstCharacter(box.text) == "-";
        if (negativeCoins && firstCharacter(text) != "-") setEntry("-" + text);
        return;
    }

    if (isCanonical(text)) {
        auto parts = pieces(text, ",");
        showDollarValue(parts[0], parts[1], parts[2], false);
        return;
    }

    // Rebuild: only a number standing in front of a coin word counts.
    static const char* const kWords[3][2] = {
        {"galleon", " Galleons"}, {"sickle", " Sickles"}, {"knut", " Knuts"}};
    std::vector<std::string> parts;
    for (const auto& [word, suffix] : kWords) {
        auto cut = piecesIgnoringCase(text, word);
        std::string part = !cut.empty() && isNumeric(cut[0]) ? cut[0] : "0";
        parts.push_back(part + suffix);
    }
    setEntry(joinPieces(parts, ", "));
    showDollarValue(parts[0], parts[1], parts[2], true);
}

// Values three coin parts at the exchange rate. The dollar panel is only a display: a value
// that cannot be computed shows "Overflow" there and refuses nothing; on the rebuild path it
// ends the run silently instead.
void Calculator::showDollarValue(const std::string& g, const std::string& s, const std::string& k,
                                 bool guarded) {
    auto knutPart = roundToInt32(numericPrefix(s) * 29 + numericPrefix(k));
    double dollars = 0;
    if (knutPart) {
        double galleonValue = numericPrefix(g) * s_.rate;
        dollars = *knutPart / 493.0 * s_.rate + galleonValue;
    }
    if (!knutPart || !std::isfinite(dollars)) {
        if (!guarded) setPanel(1, kOverflowMessage);
        return;
    }
    setPanel(1, dollarFormat(dollars));
}

}  // namespace tolmark
