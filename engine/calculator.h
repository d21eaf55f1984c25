// The calculator: the state of the main window as the engine sees it (texts, hidden tags and
// enabled flags of its controls, and the module variables), the change notification between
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

namespace tolmark {

enum class CoinBox { Galleons = 0, Sickles = 1, Knuts = 2 };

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
    kEqualsButton = 1u << 8,  // enabled flag of cmdKeyOP element 0
    kPanelDollar = 1u << 9,   // status panel 1
    kPanelOperator = 1u << 10,
    kPanelMemory = 1u << 11,
    kPanelMessage = 1u << 12,
    kAllControls = (1u << 13) - 1,
};
using ChangeSet = std::uint32_t;

inline Control coinBoxControl(CoinBox box) {
    return static_cast<Control>(kTextGalleons << static_cast<int>(box));
}
inline Control coinButtonControl(CoinBox box) {
    return static_cast<Control>(kCommandGalleons << static_cast<int>(box));
}

// What of the tape changed since the window last looked: the first `line` lines, the first
// `position` characters of the text, are as they were.
struct TapeDelta {
    bool changed = false;
    std::size_t position = 0;
    std::size_t line = 0;
};

inline constexpr const char* kZeroCoinString = "0 Galleons, 0 Sickles, 0 Knuts";
inline constexpr const char* kOverflowMessage = "Overflow";
inline constexpr const char* kOperatorCaptions[5] = {"=", "-", "+", "*", "/"};

class Calculator {
  public:
    // Start-up: LastValue "0", ExchngeRate 7.33, ParenStack with one element; the controls
    // hold their design-time values and no change handler runs.
    Calculator();
    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    // Told once at the end of every operation which controls changed.
    void setObserver(std::function<void(ChangeSet)> observer) { observer_ = std::move(observer); }

    // ---- Reading the controls
    const std::string& text(CoinBox box) const { return s_.coins[index(box)].text; }
    const std::string& tag(CoinBox box) const { return s_.coins[index(box)].tag; }
    bool boxEnabled(CoinBox box) const { return s_.coins[index(box)].enabled; }
    const std::string& entryLine() const { return s_.entry; }
    std::string_view tape() const { return s_.tape.view(); }
    std::size_t tapeLines() const { return s_.tape.lines(); }
    std::size_t tapeSelectionStart() const { return s_.tapeSelStart; }
    std::size_t tapeSelectionLength() const { return s_.tapeSelLength; }
    std::string_view savedTape() const { return s_.savedTape.view(); }
    // Status panels by index, 1 to 4.
    const std::string& panel(int index) const;
    const std::string& savedOperators() const { return savedOps_; }
    bool coinButtonEnabled(CoinBox box) const { return s_.coinButton[index(box)]; }
    bool equalsButtonEnabled() const { return s_.equalsEnabled; }

    // ---- Module variables
    double ExchngeRate() const { return s_.rate; }
    std::optional<CoinBox> LastCoinBox() const { return s_.lastCoinBox; }
    const std::string& LastValue() const { return s_.lastValue; }
    std::int32_t PendingOp() const { return s_.pendingOp; }
    std::int32_t Accumulator() const { return s_.accumulator; }
    std::int32_t LastOperand() const { return s_.lastOperand; }
    std::int32_t MemoryValue() const { return s_.memory; }
    bool CtrlHeld() const { return s_.ctrlHeld; }
    const std::vector<std::int32_t>& ParenStack() const { return parenStack_; }
    std::size_t parenDepth() const { return parenStack_.size() - 1; }

    // Whether the latest whole operation was refused by the overflow rule.
    bool lastOperationRefused() const { return refused_; }

    // The tape changes since the last call; the window uses it to append instead of
    // replacing the whole tape.
    TapeDelta takeTapeDelta();

    // ---- Operations. Each is one whole operation: refused by the overflow rule, it changes
    // nothing but the message panel, which then shows "Overflow".
    void digit(int index);  // cmdNumericKey element index: 0..8 enter "1".."9", 9 enters "0"
    void sign();
    void clear();
    void clearEntry();
    void assign(CoinBox box);  // the Click of CommandGalleons, CommandSickles, CommandKnuts
    void op(int index);        // cmdKeyOP element index: 0 "=", 1 "-", 2 "+", 3 "*", 4 "/"
    void memoryStore();
    void memoryAdd();
    void memoryRecall();
    void memoryClear();
    void OpenParenthesis();
    // False, with no effect, when no parenthesis is open.
    bool CloseParenthesis();
    // The direct call after the exchange-rate dialog closed: values the entry line again.
    void TextResults_Change();
    void setExchngeRate(double rate);
    // Key-down in the entry line: Ctrl alone held (mask exactly 2) or not.
    void entryLineKeyDown(int modifierMask);
    // A status-bar panel double-clicked (1 to 4): 3 clears memory; 1 is the window's
    // exchange-rate dialog; the others do nothing.
    void panelDoubleClicked(int index);
    // One text write to a text box as a whole operation (tests and the fuzzer).
    void writeText(CoinBox box, std::string text);
    void writeEntryLine(std::string text);

  private:
    struct TextBox {
        std::string text = "0";
        std::string tag;
        bool enabled = true;
    };
    // Everything but the parenthesis stack, which an operation changes by at most one level
    // and which is undone from a short journal instead of being copied.
    struct State {
        TextBox coins[3];
        std::string entry = kZeroCoinString;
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
        std::int32_t pendingOp = 0;
        std::int32_t accumulator = 0;
        std::int32_t lastOperand = 0;
        std::int32_t memory = 0;
        bool ctrlHeld = false;
    };
    struct Overflow {};

    static int index(CoinBox box) { return static_cast<int>(box); }

    // Runs one whole operation under the overflow rule.
    template <class F>
    void transaction(F&& operation) {
        runTransaction([](void* f) { (*static_cast<std::remove_reference_t<F>*>(f))(); },
                       &operation);
    }
    void runTransaction(void (*run)(void*), void* operation);
    void mark(ChangeSet controls) { changed_ |= controls; }
    [[noreturn]] static void overflow() { throw Overflow{}; }
    static std::int32_t toKnuts(double value);

    // Writes with the change notification.
    // The writes copy into the room the control's text already has.
    void setText(CoinBox box, std::string_view text);
    void setEntry(std::string_view text);
    void setPanel(int index, std::string_view text);
    void setCoinButtons(bool enabled);
    void appendTape(std::string_view text);
    void replaceTapeTail(std::size_t position, std::size_t linesBefore, std::string_view text);
    void setTape(SharedText text);
    void tapeTouched(std::size_t position, std::size_t line);
    void TextOperands_Change();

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
    SortedCoins AutoSortCoins();
    void ShowSortedCoins();
    void coinBoxChanged(CoinBox box);
    void entryLineChanged();
    // The entry line's handler for the coin string of the sorted amounts just written to it.
    void coinStringChanged(const SortedCoins& sorted);
    bool showCachedValuation();
    void keepValuation();
    void showDollarValue(double g, double s, double k, bool guarded);

    // The operations without their transaction, for operations that call each other.
    void doDigit(int index);
    void doClear();
    void doAssign(CoinBox box);
    void doOperator(int index);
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
    };

    State s_;
    State before_;  // the values before the running operation, to put back when it is refused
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
    ChangeSet changed_ = 0;
    TapeDelta tapeDelta_;
    DollarValuation valuations_[2];
    std::string coinString_;  // room for the coin string of the tags
    std::function<void(ChangeSet)> observer_;
};

}  // namespace tolmark
