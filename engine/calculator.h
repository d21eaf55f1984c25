// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The calculator: the state of the main window as the engine sees it (texts, hidden tags and
// enabled flags of its controls, and the calculation's own values), the change notification between
// them, and every operation. It knows nothing of any toolkit; a window mirrors it through the
// observer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shared_text.h"
#include "soft_assert.h"

namespace tolmark {

enum class CoinBox { Galleons = 0, Sickles = 1, Knuts = 2 };

// A digit key, by the digit it enters.
enum class Digit { Zero = 0, One, Two, Three, Four, Five, Six, Seven, Eight, Nine };

// The digit the cmdNumericKey button with this element index enters: elements 0 to 8 are
// "1" to "9", element 9 is "0".
constexpr Digit numericKeyDigit(int element) {
    return static_cast<Digit>((element + 1) % 10);
}

// The operator keys, by their cmdKeyOP element index.
enum class Operator : std::int32_t { Equals = 0, Subtract = 1, Add = 2, Multiply = 3, Divide = 4 };

// The value of PendingOp: none, or the pending operator's element index plus 1.
enum class PendingOperator : std::int32_t {
    None = 0,
    Equals = 1,
    Subtract = 2,
    Add = 3,
    Multiply = 4,
    Divide = 5,
};

constexpr PendingOperator asPending(Operator op) {
    return static_cast<PendingOperator>(static_cast<std::int32_t>(op) + 1);
}

// An operator key's caption, which the operator panel shows.
inline constexpr std::string_view kOperatorCaptions[] = {"=", "-", "+", "*", "/"};
constexpr std::string_view operatorCaption(Operator op) {
    return kOperatorCaptions[static_cast<int>(op)];
}
// The operator whose caption is this character, if one is.
constexpr std::optional<Operator> operatorOfCaption(char caption) {
    for (int i = 0; i < 5; ++i)
        if (kOperatorCaptions[i][0] == caption) return static_cast<Operator>(i);
    return std::nullopt;
}

// The status bar's panels, numbered from 1 as the status bar numbers them.
enum class Panel { Dollar = 1, Operator = 2, Memory = 3, Message = 4 };

inline constexpr Panel kPanels[] = {Panel::Dollar, Panel::Operator, Panel::Memory, Panel::Message};

// Controls whose visible value can change; the observer receives a set of them.
enum Control : std::uint32_t {
    kTextGalleons = 1u << 0,
    kTextSickles = 1u << 1,
    kTextKnuts = 1u << 2,
    kTextResults = 1u << 3,      // the entry line
    kTextOperands = 1u << 4,     // the tape: its text or its selection
    kCommandGalleons = 1u << 5,  // enabled flags of the coin buttons
    kCommandSickles = 1u << 6,
    kCommandKnuts = 1u << 7,
    kEqualsButton = 1u << 8,  // enabled flag of the "=" key
    kPanelDollar = 1u << 9,
    kPanelOperator = 1u << 10,
    kPanelMemory = 1u << 11,
    kPanelMessage = 1u << 12,
    kAllControls = (1u << 13) - 1,
};
using ChangeSet = std::uint32_t;

constexpr Control coinBoxControl(CoinBox box) {
    return static_cast<Control>(kTextGalleons << static_cast<int>(box));
}
constexpr Control coinButtonControl(CoinBox box) {
    return static_cast<Control>(kCommandGalleons << static_cast<int>(box));
}
constexpr Control panelControl(Panel panel) {
    return static_cast<Control>(kPanelDollar << (static_cast<int>(panel) - 1));
}

// What of the tape changed since the window last looked: the first `line` lines, the first
// `position` characters of the text, are as they were.
struct TapeDelta {
    bool changed = false;
    std::size_t position = 0;
    std::size_t line = 0;
};

// The coin ratios: one Galleon is 17 Sickles, one Sickle is 29 Knuts.
inline constexpr int kSicklesPerGalleon = 17;
inline constexpr int kKnutsPerSickle = 29;
inline constexpr int kKnutsPerGalleon = kSicklesPerGalleon * kKnutsPerSickle;  // 493

// The exchange rate at every start, in dollars per Galleon.
inline constexpr double kStartExchangeRate = 7.33;

// An amount in the three coins, as the entry line shows it ("5 Galleons, 3 Sickles, 0 Knuts").
struct CoinAmount {
    std::int64_t galleons = 0;
    std::int64_t sickles = 0;
    std::int64_t knuts = 0;
    std::int64_t inKnuts() const {
        return galleons * kKnutsPerGalleon + sickles * kKnutsPerSickle + knuts;
    }
    bool operator==(const CoinAmount&) const = default;
};

// What the dollar panel shows, as a value: nothing yet, an amount of dollars (shown rounded
// to cents), or "Overflow" where the value could not be computed.
struct DollarValue {
    enum class Kind { None, Dollars, Overflow };
    Kind kind = Kind::None;
    double dollars = 0;
    bool operator==(const DollarValue&) const = default;
};

inline constexpr const char* kZeroCoinString = "0 Galleons, 0 Sickles, 0 Knuts";
inline constexpr const char* kOverflowMessage = "Overflow";
inline constexpr const char* kDivisionByZeroMessage = "Division by zero";
inline constexpr const char* kDivisionByZeroTapeLine = "**Division by zero**\r\n";

// The operations are defined in the files of their families: entry_line.cpp, digit_entry.cpp,
// coin_assignment.cpp, operators.cpp, memory.cpp and parentheses.cpp; the state, the change
// notification and the coin arithmetic in calculator.cpp.
class Calculator {
  public:
    // Start-up: LastValue "0", ExchngeRate 7.33, ParenStack with one element; the controls
    // hold their start texts and no change handler runs.
    Calculator() = default;
    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    // Told once at the end of every operation which controls changed.
    void setObserver(std::function<void(ChangeSet)> observer) { observer_ = std::move(observer); }

    // ---- Reading the controls
    const std::string& text(CoinBox box) const { return s_.coins[index(box)].text; }
    const std::string& tag(CoinBox box) const { return s_.coins[index(box)].tag; }
    bool boxEnabled(CoinBox box) const { return s_.coins[index(box)].enabled; }
    const std::string& entryLine() const { return entry_; }
    std::string_view tape() const { return s_.tape.view(); }
    // The tape as a shared text: a copy costs nothing and compares with the tape cheaply.
    const SharedText& sharedTape() const { return s_.tape; }
    std::size_t tapeLines() const { return s_.tape.lines(); }
    std::size_t tapeSelectionStart() const { return s_.tapeSelStart; }
    std::size_t tapeSelectionLength() const { return s_.tapeSelLength; }
    std::string_view savedTape() const { return s_.savedTape.view(); }
    const std::string& panel(Panel panel) const { return s_.panels[index(panel)]; }
    // The memory panel's letters: "M" while the memory holds a value, "P" while a parenthesis
    // is open (Clear and Clear memory remove it although the parenthesis stays open).
    bool showsMemoryIndicator() const { return panelHas(Panel::Memory, 'M'); }
    bool showsParenthesisIndicator() const { return panelHas(Panel::Memory, 'P'); }
    // The memory panel's hidden string: the operators pending outside each open parenthesis.
    const std::string& savedOperators() const { return savedOps_; }
    bool coinButtonEnabled(CoinBox box) const { return s_.coinButton[index(box)]; }
    bool equalsButtonEnabled() const { return s_.equalsEnabled; }

    // ---- The values behind the texts, for front ends
    // The amount the entry line shows while it holds a coin string of whole 32-bit amounts;
    // nothing while it holds a number being typed or any other text.
    std::optional<CoinAmount> shownAmount() const;
    // The knuts left over by the latest division while the message panel tells them;
    // nothing otherwise.
    std::optional<std::int32_t> divisionRemainder() const { return s_.remainder; }
    // The value behind the dollar panel's text.
    DollarValue dollarValue() const { return s_.dollarValue; }

    // ---- The calculation's values (ExchngeRate, LastCoinBox, LastValue, PendingOp,
    // Accumulator, LastOperand, MemoryValue, CtrlHeld, ParenStack)
    double exchangeRate() const { return s_.rate; }
    std::optional<CoinBox> lastCoinBox() const { return s_.lastCoinBox; }
    const std::string& lastValue() const { return s_.lastValue; }
    PendingOperator pendingOperator() const { return s_.pendingOp; }
    std::int32_t accumulator() const { return s_.accumulator; }
    std::int32_t lastOperand() const { return s_.lastOperand; }
    std::int32_t memoryValue() const { return s_.memory; }
    bool ctrlHeld() const { return s_.ctrlHeld; }
    const std::vector<std::int32_t>& parenStack() const { return parenStack_; }
    std::size_t parenDepth() const { return parenStack_.size() - 1; }

    // Whether the latest whole operation was refused by the overflow rule.
    bool lastOperationRefused() const { return refused_; }
    // Whether the latest whole operation met a division by zero ("Division by zero" on the
    // tape), also inside a parenthesis that it closed.
    bool lastOperationDividedByZero() const { return dividedByZero_; }

    // The tape changes since the last call; the window uses it to append instead of
    // replacing the whole tape.
    TapeDelta takeTapeDelta();

    // ---- Operations. Each is one whole operation: refused by the overflow rule, it changes
    // nothing but the message panel, which then shows "Overflow".
    void digit(Digit digit);
    void sign();
    void clear();
    void clearEntry();
    void assign(CoinBox box);  // a coin button's click
    void op(Operator op);
    void memoryStore();
    void memoryAdd();
    void memoryRecall();
    void memoryClear();
    void openParenthesis();
    // False, with no effect, when no parenthesis is open.
    bool closeParenthesis();
    // The direct call after the exchange-rate dialog closed: values the entry line again.
    void revalueEntryLine();
    void setExchangeRate(double rate);
    // Key-down in the entry line: keeps whether Ctrl alone is held (mask exactly 2), which
    // lets a typed character through, and returns it.
    bool entryLineKeyDown(int modifierMask);
    // A status-bar panel double-clicked: the memory panel clears memory; the dollar panel
    // opens the window's exchange-rate dialog; the others do nothing.
    void panelDoubleClicked(Panel panel);
    // One text write to a text box as a whole operation (tests and the fuzzer).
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
        double rate = kStartExchangeRate;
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
    // What a step of an operation ends in: done, or refused by the overflow rule, which undoes
    // the whole operation. A step that can meet the rule returns one, and its caller hands a
    // refusal on at once (`if (refused(step)) return Step::Refused;`) up to the transaction.
    enum class [[nodiscard]] Step : bool{Refused, Done};
    static constexpr bool refused(Step step) { return step == Step::Refused; }
    // An amount in the 32-bit range, or the refusal of the operation that computed it.
    using Knuts = std::optional<std::int32_t>;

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

    // Runs one whole operation under the overflow rule: the one place a refusal ends. A
    // refused operation puts every value back as it was before and shows "Overflow" in the
    // message panel. An operation that cannot meet the rule returns nothing.
    template <class F>
    void transaction(F&& operation) {
        TOLMARK_CHECK(depth_ == 0);  // operations never call one another's public form
        beginTransaction();
        if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
            operation();
        } else if (refused(operation())) {
            rollBack();
        }
        endTransaction();
    }
    void beginTransaction();
    void rollBack();
    // The one way a refusal shows, whether the operation is undone or had written nothing:
    // "Overflow" in the message panel, and lastOperationRefused() true.
    void showRefusal();
    void endTransaction();
    void mark(ChangeSet controls) { changed_ |= controls; }
    static Knuts toKnuts(double value);

    // Writes with the change notification. Writes assign into the existing string, so they
    // reuse its capacity.
    Step setText(CoinBox box, std::string_view text);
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
    // The knut total of three coin amounts, or nothing outside the 32-bit range.
    static std::optional<std::int32_t> knutTotalInRange(const std::string& g, const std::string& s,
                                                        const std::string& k);
    Knuts knutTotalOfTexts() const;
    Knuts knutTotalOfTags() const;
    std::string coinStringOfTags() const;
    void writeCoinStringOfTags(std::string& text) const;
    // The amounts the coin tags are given.
    struct SortedCoins {
        std::int32_t galleons;
        std::int32_t sickles;
        std::int32_t knuts;
    };
    std::optional<SortedCoins> sortCoins();
    void showSortedCoins();
    Step coinBoxChanged(CoinBox box);
    void entryLineChanged();
    // The entry line's handler for a number being typed.
    void typedNumberChanged();
    // The entry line's handler for the coin string of the sorted amounts just written to it.
    void coinStringChanged(const SortedCoins& sorted);
    bool showCachedValuation();
    void keepValuation();
    void showDollarValue(double g, double s, double k, bool guarded);

    // The operations without their transaction, for operations that call each other.
    Step doDigit(Digit digit);
    bool multiplierDigitOverflows(Digit digit) const;
    Step doClear();
    Step doAssign(CoinBox box);
    Step doOperator(Operator op);
    void doMemoryClear();
    Step doOpen();
    Step doClose();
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

    std::function<void(ChangeSet)> observer_;
};

}  // namespace tolmark
