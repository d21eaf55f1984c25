// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The calculator: the state of the main window as the engine sees it (texts, hidden tags and
// enabled flags of its controls, and the module variables), the change notification between
// them, and every operation. It knows nothing of any toolkit; a window mirrors it through the
// observer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
constexpr std::string_view operatorCaption(Operator op) {
    constexpr std::string_view kCaptions[] = {"=", "-", "+", "*", "/"};
    return kCaptions[static_cast<int>(op)];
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

// An amount in the three coins, as the entry line shows it ("5 Galleons, 3 Sickles, 0 Knuts").
struct CoinAmount {
    std::int64_t galleons = 0;
    std::int64_t sickles = 0;
    std::int64_t knuts = 0;
    std::int64_t inKnuts() const { return galleons * 493 + sickles * 29 + knuts; }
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

class Calculator {
  public:
    // Start-up: LastValue "0", ExchngeRate 7.33, ParenStack with one element; the controls
    // hold their design-time values and no change handler runs.
    Calculator();
    ~Calculator();
    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    // Told once at the end of every operation which controls changed.
    void setObserver(std::function<void(ChangeSet)> observer);

    // ---- Reading the controls
    const std::string& text(CoinBox box) const;
    const std::string& tag(CoinBox box) const;
    bool boxEnabled(CoinBox box) const;
    const std::string& entryLine() const;
    std::string_view tape() const;
    std::size_t tapeLines() const;
    std::size_t tapeSelectionStart() const;
    std::size_t tapeSelectionLength() const;
    std::string_view savedTape() const;
    const std::string& panel(Panel panel) const;
    // The memory panel's letters: "M" while the memory holds a value, "P" while a parenthesis
    // is open (Clear and Clear memory remove it although the parenthesis stays open).
    bool showsMemoryIndicator() const;
    bool showsParenthesisIndicator() const;
    // The memory panel's hidden string: the operators pending outside each open parenthesis.
    const std::string& savedOperators() const;
    bool coinButtonEnabled(CoinBox box) const;
    bool equalsButtonEnabled() const;

    // ---- The values behind the texts, for front ends
    // The amount the entry line shows while it holds a coin string of whole 32-bit amounts;
    // nothing while it holds a number being typed or any other text.
    std::optional<CoinAmount> shownAmount() const;
    // The knuts left over by the latest division while the message panel tells them;
    // nothing otherwise.
    std::optional<std::int32_t> divisionRemainder() const;
    // The value behind the dollar panel's text.
    DollarValue dollarValue() const;

    // ---- Module variables
    double exchangeRate() const;
    std::optional<CoinBox> lastCoinBox() const;
    const std::string& lastValue() const;
    PendingOperator pendingOperator() const;
    std::int32_t accumulator() const;
    std::int32_t lastOperand() const;
    std::int32_t memoryValue() const;
    bool ctrlHeld() const;
    const std::vector<std::int32_t>& parenStack() const;
    std::size_t parenDepth() const;

    // Whether the latest whole operation was refused by the overflow rule.
    bool lastOperationRefused() const;
    // Whether the latest whole operation met a division by zero ("Division by zero" on the
    // tape), also inside a parenthesis that it closed.
    bool lastOperationDividedByZero() const;

    // The tape changes since the last call; the window uses it to append instead of
    // replacing the whole tape.
    TapeDelta takeTapeDelta();

    // ---- Operations. Each is one whole operation: refused by the overflow rule, it changes
    // nothing but the message panel, which then shows "Overflow".
    void digit(Digit digit);
    void sign();
    void clear();
    void clearEntry();
    void assign(CoinBox box);  // the Click of CommandGalleons, CommandSickles, CommandKnuts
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
    void writeText(CoinBox box, std::string text);
    void writeEntryLine(std::string text);

    class Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tolmark
