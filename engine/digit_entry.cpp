// Typing a number, its sign, Clear and Clear entry.
#include <cmath>

#include "calculator.h"
#include "conversions.h"

namespace tolmark {

void Calculator::digit(int index) {
    transaction([&] { doDigit(index); });
}

void Calculator::doDigit(int index) {
    const std::string number = decimalText(index + 1);
    const std::string d = number.substr(number.size() - 1);
    // Fresh start: right after "=", or after an operator that found nothing to operate on;
    // never while a parenthesis is open.
    if (!s_.panels[1].empty() && s_.pendingOp == 0 && s_.panels[2].find('P') == std::string::npos)
        doClear();
    if (s_.entry.find(',') != std::string::npos) setEntry("");
    setEntry(s_.entry + d);
    // The multiplier or divisor collects in the knuts box.
    if (s_.pendingOp == 4 || s_.pendingOp == 5) {
        if (s_.coins[2].text == "0") setText(CoinBox::Knuts, "");
        setText(CoinBox::Knuts, s_.coins[2].text + d);
    }
    setPanel(4, "");
}

void Calculator::sign() {
    transaction([&] {
        const bool negative = s_.entry.find('-') != std::string::npos;
        if (negative) {
            std::string text = s_.entry;
            std::erase(text, '-');
            setEntry(text);
        } else {
            setEntry("-" + s_.entry);
        }
        if (!containsIgnoringCase(s_.entry, "galleon")) return;
        for (int i = 0; i < 3; ++i) {
            double value = numericPrefix(s_.coins[i].text);
            value = negative ? std::fabs(value) : -value;
            if (!std::isfinite(value)) overflow();
            setText(static_cast<CoinBox>(i), numberText(value));
        }
    });
}

void Calculator::clear() {
    transaction([&] { doClear(); });
}

void Calculator::doClear() {
    TextBox& g = s_.coins[0];
    TextBox& s = s_.coins[1];
    g.enabled = false;
    setText(CoinBox::Galleons, "0");
    g.tag = "0";
    s.enabled = false;
    setText(CoinBox::Sickles, "0");
    s.tag = "0";
    s_.coins[2].tag = "0";
    setText(CoinBox::Knuts, "0");
    s_.accumulator = 0;
    s_.pendingOp = 0;
    setCoinButtons(true);
    s_.lastOperand = 0;
    setPanel(2, "");
    std::string memory = s_.panels[2];
    std::erase(memory, 'P');
    setPanel(3, memory);
    g.enabled = true;
    s.enabled = true;
    setEntry(kZeroCoinString);
    setTape(SharedText());
    setPanel(4, "");
}

void Calculator::clearEntry() {
    transaction([&] {
        if (isNumeric(s_.entry)) {
            if (s_.entry.size() < 2) {
                setEntry("0");
            } else {
                setEntry(s_.entry.substr(0, s_.entry.size() - 1));
            }
            return;
        }
        if (s_.pendingOp > 1) {
            // Undo the last coin assignment of the operand being entered; before any
            // assignment there is nothing to undo.
            if (s_.lastCoinBox) setText(*s_.lastCoinBox, s_.lastValue);
        } else {
            // After "=": recall the last operand entered.
            Division g = integerDivision(s_.lastOperand, 493);
            s_.coins[0].tag = decimalText(g.quotient);
            s_.coins[1].tag = decimalText(integerDivision(g.remainder, 29).quotient);
            s_.coins[2].tag = decimalText(integerDivision(s_.lastOperand, 29).remainder);
            ShowSortedCoins();
        }
        setEntry(coinStringOfTags());
    });
}

}  // namespace tolmark
