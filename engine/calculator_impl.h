// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The calculator's implementation, private to the engine: the state, the snapshot and journals
// that undo a refused operation, and the caches that keep the common operations cheap.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculator.h"
#include "shared_text.h"

namespace tolmark {

class Calculator::Impl {
  public:
    Impl();

    // ---- Reading the controls
    const std::string& text(CoinBox box) const { return s_.coins[index(box)].text; }
    const std::string& tag(CoinBox box) const { return s_.coins[index(box)].tag; }
    bool boxEnabled(CoinBox box) const { return s_.coins[index(box)].enabled; }
    const std::string& entryLine() const { return entry_; }
    std::string_view tape() const { return s_.tape.view(); }
    std::size_t tapeLines() const { return s_.tape.lines(); }
    std::size_t tapeSelectionStart() const { return s_.tapeSelStart; }
    std::size_t tapeSelectionLength() const { return s_.tapeSelLength; }
    std::string_view savedTape() const { return s_.savedTape.view(); }
    const std::string& panel(Panel panel) const { return s_.panels[index(panel)]; }
    bool showsMemoryIndicator() const { return panelHas(Panel::Memory, 'M'); }
    bool showsParenthesisIndicator() const { return panelHas(Panel::Memory, 'P'); }
    const std::string& savedOperators() const { return savedOps_; }
    bool coinButtonEnabled(CoinBox box) const { return s_.coinButton[index(box)]; }
    bool equalsButtonEnabled() const { return s_.equalsEnabled; }
    std::optional<CoinAmount> shownAmount() const;
    std::optional<std::int32_t> divisionRemainder() const { return s_.remainder; }
    DollarValue dollarValue() const { return s_.dollarValue; }

    double exchangeRate() const { return s_.rate; }
    std::optional<CoinBox> lastCoinBox() const { return s_.lastCoinBox; }
    const std::string& lastValue() const { return s_.lastValue; }
    PendingOperator pendingOperator() const { return s_.pendingOp; }
    std::int32_t accumulator() const { return s_.accumulator; }
    std::int32_t lastOperand() const { return s_.lastOperand; }
    std::int32_t memoryValue() const { return s_.memory; }
    bool ctrlHeld() const { return s_.ctrlHeld; }
    const std::vector<std::int32_t>& parenStack() const { return parenStack_; }
    bool lastOperationRefused() const { return refused_; }
    bool lastOperationDividedByZero() const { return dividedByZero_; }
    TapeDelta takeTapeDelta();

    std::function<void(ChangeSet)> observer;

    // ---- Operations, each one whole operation
    void digit(Digit digit);
    void sign();
    void clear();
    void clearEntry();
    void assign(CoinBox box);
    void op(Operator op);
    void memoryStore();
    void memoryAdd();
    void memoryRecall();
    void memoryClear();
    void openParenthesis();
    bool closeParenthesis();
    void revalueEntryLine();
    void setExchangeRate(double rate);
    void entryLineKeyDown(int modifierMask);
    void writeText(CoinBox box, std::string_view text);
    void writeEntryLine(std::string_view text);

  private:
    struct TextBox {
        std::string text = "0";
        std::string tag;
        bool enabled = true;
    };
    // What a refused operation puts back by copying: everything but the entry line and the
    // parenthesis stack, which are undone from journals instead.
    struct State {
        TextBox coins[3];
        SharedText tape;
        SharedText savedTape;
        std::size_t tapeSelStart = 0;
        std::size_t tapeSelLength = 0;
        std::string panels[4];
        bool coinButton[3] = {true, true, true};
        bool equalsEnabled = true;
        double rate = 7.33;
        std::optional<CoinBox> lastCoinBox;
        std::string lastValue = "0";
        PendingOperator pendingOp = PendingOperator::None;
        std::int32_t accumulator = 0;
        std::int32_t lastOperand = 0;
        std::int32_t memory = 0;
        bool ctrlHeld = false;
        std::optional<std::int32_t> remainder;  // while the message panel tells it
        DollarValue dollarValue;                // behind the dollar panel's text
    };
    struct Overflow {};

    static int index(CoinBox box) { return static_cast<int>(box); }
    static int index(Panel panel) { return static_cast<int>(panel) - 1; }
    bool panelHas(Panel panel, char letter) const {
        return s_.panels[index(panel)].find(letter) != std::string::npos;
    }
    bool pendingIs(PendingOperator op) const { return s_.pendingOp == op; }
    // "*" or "/": the multiplier or divisor is typed into the knuts box.
    bool multiplierPending() const {
        return pendingIs(PendingOperator::Multiply) || pendingIs(PendingOperator::Divide);
    }

    // Runs one whole operation under the overflow rule. A refused operation puts every value
    // back as it was before and shows "Overflow" in the message panel. Operations called from
    // inside another run as part of it.
    template <class F>
    void transaction(F&& operation) {
        if (depth_ > 0) {
            operation();
            return;
        }
        beginTransaction();
        try {
            operation();
        } catch (const Overflow&) {
            rollBack();
        }
        endTransaction();
    }
    void beginTransaction();
    void rollBack();
    void endTransaction();
    void mark(ChangeSet controls) { changed_ |= controls; }
    [[noreturn]] static void overflow() { throw Overflow{}; }
    static std::int32_t toKnuts(double value);

    // Writes with the change notification. Writes assign into the existing string, so they
    // reuse its capacity.
    void setText(CoinBox box, std::string_view text);
    void setEntry(std::string_view text);
    void appendDigitToEntry(char digit);
    void saveEntryBeforeReplacing();
    void setPanel(Panel panel, std::string_view text);
    void setCoinButtons(bool enabled);
    void appendTape(std::string_view text);
    void replaceTapeTail(std::size_t position, std::size_t linesBefore, std::string_view text);
    void setTape(SharedText text);
    void tapeTouched(std::size_t position, std::size_t line);
    void tapeChanged();

    // Coin arithmetic and the change handlers.
    std::int32_t knutTotal(const std::string& g, const std::string& s, const std::string& k) const;
    std::int32_t knutTotalOfTexts() const;
    std::int32_t knutTotalOfTags() const;
    std::string coinStringOfTags() const;
    void writeCoinStringOfTags(std::string& text) const;
    // The amounts the coin tags are given.
    struct SortedCoins {
        std::int32_t galleons;
        std::int32_t sickles;
        std::int32_t knuts;
    };
    SortedCoins sortCoins();
    void showSortedCoins();
    void coinBoxChanged(CoinBox box);
    void entryLineChanged();
    // The entry line's handler for a number being typed.
    void typedNumberChanged();
    // The entry line's handler for the coin string of the sorted amounts just written to it.
    void coinStringChanged(const SortedCoins& sorted);
    bool showCachedValuation();
    void keepValuation();
    void showDollarValue(double g, double s, double k, bool guarded);

    // The operations without their transaction, for operations that call each other.
    void doDigit(Digit digit);
    bool multiplierDigitOverflows(Digit digit) const;
    void doClear();
    void doAssign(CoinBox box);
    void doOperator(Operator op);
    void doMemoryClear();
    void doOpen();
    bool doClose();
    void updateMemoryIndicator();

    // The dollar panel's text for a coin string in the entry line at a rate; an empty entry
    // matches nothing, since an empty entry line is never valued.
    struct DollarValuation {
        std::string entry;
        double rate = 0;
        std::string panel;
        DollarValue value;
    };

    State s_;
    State before_;  // the values before the running operation, to put back when it is refused

    // The entry line. Typing appends to it, so it is not copied into the snapshot: a refused
    // operation truncates it to its length before, or, when the operation replaced the text,
    // swaps back the copy saved at the first replacement.
    std::string entry_ = kZeroCoinString;
    // Whether entry_ is one number that ends in a digit; another digit keeps it one, so
    // typing needs no scan of the line.
    bool entryTypedNumber_ = false;
    struct EntryJournal {
        std::size_t size = 0;
        bool typedNumber = false;
        bool saved = false;
        std::string text;
    };
    EntryJournal entryBefore_;

    std::vector<std::int32_t> parenStack_{0};
    std::string savedOps_;  // the memory panel's hidden saved-operator string
    // One change of the parenthesis stack and the saved operators, to undo when the operation
    // is refused: a level opened (the operators had `opsBefore` characters) or closed (its
    // operator `outer` and stack value `top` were removed).
    struct StackChange {
        bool opened = false;
        char outer = 0;
        std::int32_t top = 0;
        std::size_t opsBefore = 0;
    };
    std::vector<StackChange> undo_;  // journal of the parenthesis stack
    int depth_ = 0;
    bool refused_ = false;
    bool dividedByZero_ = false;  // the running operation met a division by zero
    ChangeSet changed_ = 0;
    TapeDelta tapeDelta_;
    TapeDelta deltaBefore_;  // the tape delta when the running operation began
    DollarValuation valuations_[2];
    std::string coinString_;  // reused buffer for the coin string of the tags
};

}  // namespace tolmark
