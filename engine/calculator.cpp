// The calculator state, the change notification, the coin arithmetic and the overflow rule.
#include "calculator.h"

#include <algorithm>
#include <utility>

#include "conversions.h"

namespace tolmark {

Calculator::Calculator() {
    // Start-up values; the controls keep their design-time texts and no handler runs.
    s_.lastValue = "0";
    s_.rate = 7.33;
    parenStack_.assign(1, 0);
}

const std::string& Calculator::panel(int index) const {
    static const std::string none;
    return index >= 1 && index <= 4 ? s_.panels[index - 1] : none;
}

TapeDelta Calculator::takeTapeDelta() {
    TapeDelta delta = tapeDelta_;
    tapeDelta_ = TapeDelta{};
    return delta;
}

// One whole operation. A refused operation puts every value back as it was before and shows
// "Overflow" in the message panel. Operations called from inside another run as part of it.
void Calculator::runTransaction(void (*run)(void*), void* operation) {
    if (depth_ > 0) {
        run(operation);
        return;
    }
    ++depth_;
    refused_ = false;
    // Assigned, not constructed: the snapshot's strings keep their room from the last
    // operation, so taking it allocates nothing. The tape and the saved tape are shared.
    before_ = s_;
    try {
        run(operation);
    } catch (const Overflow&) {
        refused_ = true;
        std::swap(s_, before_);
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
        s_.panels[3] = kOverflowMessage;
        mark(kPanelMessage);
    }
    undo_.clear();
    // The snapshot must not hold on to the tape: a tape held only by the calculator grows in
    // place.
    before_.tape.clear();
    before_.savedTape.clear();
    depth_ = 0;
    ChangeSet changed = changed_;
    changed_ = 0;
    if (observer_ && changed) observer_(changed);
}

std::int32_t Calculator::toKnuts(double value) {
    auto rounded = roundToInt32(value);
    if (!rounded) overflow();
    return *rounded;
}

// ---- Writes with the change notification

void Calculator::setText(CoinBox box, std::string_view text) {
    TextBox& b = s_.coins[index(box)];
    if (b.text == text) return;
    b.text.assign(text);
    mark(coinBoxControl(box));
    coinBoxChanged(box);
}

void Calculator::setEntry(std::string_view text) {
    if (s_.entry == text) return;
    s_.entry.assign(text);
    mark(kTextResults);
    entryLineChanged();
}

void Calculator::setPanel(int index, std::string_view text) {
    std::string& panel = s_.panels[index - 1];
    if (panel == text) return;
    panel.assign(text);
    mark(kPanelDollar << (index - 1));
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
    TextOperands_Change();
}

void Calculator::replaceTapeTail(std::size_t position, std::size_t linesBefore,
                                 std::string_view text) {
    tapeTouched(position, linesBefore);
    s_.tape.replaceTail(position, linesBefore, text);
    TextOperands_Change();
}

void Calculator::setTape(SharedText text) {
    if (s_.tape == text) return;
    tapeTouched(0, 0);
    s_.tape = std::move(text);
    TextOperands_Change();
}

// Every change of the tape selects all of it.
void Calculator::TextOperands_Change() {
    s_.tapeSelStart = 0;
    s_.tapeSelLength = s_.tape.size();
    mark(kTextOperands);
}

// ---- Coin arithmetic

std::int32_t Calculator::knutTotal(const std::string& g, const std::string& s,
                                   const std::string& k) const {
    return toKnuts((numericPrefix(g) * 493 + numericPrefix(s) * 29) + numericPrefix(k));
}

std::int32_t Calculator::knutTotalOfTexts() const {
    return knutTotal(s_.coins[0].text, s_.coins[1].text, s_.coins[2].text);
}

std::int32_t Calculator::knutTotalOfTags() const {
    return knutTotal(s_.coins[0].tag, s_.coins[1].tag, s_.coins[2].tag);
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

Calculator::SortedCoins Calculator::AutoSortCoins() {
    std::int32_t total = knutTotalOfTexts();
    Division g = integerDivision(total, 493);
    Division s = integerDivision(g.remainder, 29);
    assignDecimalText(s_.coins[0].tag, g.quotient);
    assignDecimalText(s_.coins[1].tag, s.quotient);
    assignDecimalText(s_.coins[2].tag, s.remainder);
    return {g.quotient, s.quotient, s.remainder};
}

void Calculator::ShowSortedCoins() {
    for (auto& box : s_.coins) box.enabled = false;
    for (int i = 0; i < 3; ++i) setText(static_cast<CoinBox>(i), s_.coins[i].tag);
    for (auto& box : s_.coins) box.enabled = true;
}

void Calculator::coinBoxChanged(CoinBox box) {
    if (!s_.coins[index(box)].enabled) return;
    const SortedCoins sorted = AutoSortCoins();
    // The coin string is written where the entry line's previous text can take its place, so
    // neither needs new room.
    writeCoinStringOfTags(coinString_);
    if (s_.entry == coinString_) return;
    std::swap(s_.entry, coinString_);
    mark(kTextResults);
    coinStringChanged(sorted);
}

// ---- Operations that are one write or one handler call

void Calculator::TextResults_Change() {
    transaction([&] { entryLineChanged(); });
}

void Calculator::setExchngeRate(double rate) {
    transaction([&] { s_.rate = rate; });
}

void Calculator::entryLineKeyDown(int modifierMask) {
    transaction([&] { s_.ctrlHeld = modifierMask == 2; });
}

void Calculator::writeText(CoinBox box, std::string text) {
    transaction([&] { setText(box, text); });
}

void Calculator::writeEntryLine(std::string text) {
    transaction([&] { setEntry(text); });
}

void Calculator::panelDoubleClicked(int index) {
    if (index == 3) memoryClear();
}

}  // namespace tolmark
