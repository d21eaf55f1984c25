// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Drives a fresh calculator with a sequence of operations read from the input and checks,
// after every one of them, what must hold between operations. The first break aborts.
//
// The input is read in tolmark-calc's notation (digits; g s k n; + - * / =; ( ); c, ce, sign;
// ms, m+, mr, mc; rate=NUMBER, answered Yes), with these bytes, which that notation does not
// know, for what only a window does:
//   # <vk> <mask>  a key-down of the main window: any key code with any modifier mask
//   x <mask>       a key-down in the entry line
//   @ <n>          a double-click on status panel 1 + n % 4 (panel 1 opens the rate dialog)
//   $ <text> ; <answer>
//                  the rate dialog: opened from the dollar panel, <text> typed into the rate
//                  box and "Set" clicked; a question is answered Yes by 'y' and No by
//                  anything else; then the dialog is closed and the entry line is valued again
//   T              the entry line's change handler called directly
//   bytes 0x80 and up: the chords of the keyboard map, in table order
// Any other byte the notation does not know does nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculator.h"
#include "conversions.h"
#include "exchange_rate.h"
#include "keyboard_map.h"
#include "notation.h"

namespace {

using tolmark::Calculator;
using tolmark::CoinBox;
using tolmark::Operator;
using tolmark::Panel;

// PendingOp as the number the checks below compute with: the operator's index plus 1.
std::int32_t pendingNumber(const Calculator& c) {
    // No pending operator is 0, "-" is 2, "+" 3, "*" 4 and "/" 5; checkOperator switches on these
    // numbers.
    return static_cast<std::int32_t>(c.pendingOperator());
}

// The position here is also the index into the arrays of Snapshot, and checkAssign uses the enum's
// own value for that index, so this order must match the enum's.
constexpr CoinBox kBoxes[3] = {CoinBox::Galleons, CoinBox::Sickles, CoinBox::Knuts};

// ---- What is checked on a break: the operation and what broke, then abort.

std::string g_operation;

// Ends the run at the first break, while g_operation still names the operation that caused it.
[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "INVARIANT BROKEN after operation %s: %s\n", g_operation.c_str(),
                 what.c_str());
    // abort does not promise to flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

// The message is built only when the condition fails.
#define REQUIRE(condition, message)        \
    do {                                   \
        if (!(condition)) broken(message); \
    } while (false)

// ---- Coin arithmetic, computed here independently of the engine's own

// (G x 493 + S x 29) + K of the numeric prefixes, rounded to the nearest, halves to even;
// nullopt beyond the 32-bit range.
std::optional<std::int32_t> roundedKnuts(double value) {
    // A NaN would pass both range comparisons below, since each of them is false for it, and would
    // then reach the cast.
    if (!std::isfinite(value)) return std::nullopt;
    const double r = std::nearbyint(value);  // the default rounding mode: halves to even
    // The range is tested after rounding, because the rounded value is what gets stored:
    // 2147483647.4 still fits, while 2147483647.5 rounds up to 2147483648 and does not. Casting a
    // value out of range would be undefined.
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::optional<std::int32_t> knutTotal(const std::string& g, const std::string& s,
                                      const std::string& k) {
    using tolmark::numericPrefix;
    // The sum is taken in double and rounded once at the end, so a huge text gives nullopt instead
    // of an integer overflow. "5", "3" and "2" give 2465 + 87 + 2 = 2554.
    return roundedKnuts((numericPrefix(g) * 493 + numericPrefix(s) * 29) + numericPrefix(k));
}

// The coins as decimal texts, ready to compare with the texts and tags of the boxes.
struct Coins {
    std::string g, s, k;
};

// Integer division truncates toward zero, so the coins of a negative total are negative or zero:
// -100 gives 0, -3 and -13. No step can overflow, even for the smallest 32-bit value.
Coins sortedCoins(std::int32_t total) {
    const std::int32_t g = total / 493;
    const std::int32_t r = total - g * 493;
    const std::int32_t s = r / 29;
    const std::int32_t k = r - s * 29;
    return {std::to_string(g), std::to_string(s), std::to_string(k)};
}

// Takes a result worked out in 64 bits; nullopt means that the engine has to refuse the operation.
std::optional<std::int32_t> exactInt32(long long value) {
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// A canonical decimal text of a 32-bit integer: "0", or an optional "-" and digits without
// a leading zero, within the range.
bool isInt32Text(std::string_view text) {
    std::size_t i = 0;
    if (!text.empty() && text[0] == '-') i = 1;
    // Rejects an empty text and a lone "-". The limit of 10 digits also keeps std::stoll from
    // throwing; a text such as "2147483648" passes here and fails the range test at the end.
    if (i == text.size() || text.size() - i > 10) return false;
    for (std::size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return false;
    if (text[i] == '0' && (text.size() - i > 1 || i == 1)) return false;  // "01", "-0"
    const long long value = std::stoll(std::string(text));
    return value >= INT32_MIN && value <= INT32_MAX;
}

// ---- Everything an operation can change

struct Snapshot {
    // Indexed in the order of kBoxes, like the other arrays of three.
    std::string text[3], tag[3];
    bool enabled[3];
    std::string entry, tape, savedTape;
    std::size_t selStart, selLength;
    // Indexed in the order of kPanels: index 1 is the operator panel and index 3 the message
    // panel.
    std::string panel[4];
    std::string savedOps;
    bool coinButton[3];
    bool equals;
    double rate;
    std::optional<CoinBox> lastCoinBox;
    std::string lastValue;
    std::int32_t pendingOp, accumulator, lastOperand, memory;
    bool ctrlHeld;
    std::vector<std::int32_t> parenStack;

    // Everything is copied, the tape included, so that a snapshot still shows the old state after
    // the calculator has gone on.
    explicit Snapshot(const Calculator& c)
        : entry(c.entryLine()),
          tape(c.tape()),
          savedTape(c.savedTape()),
          selStart(c.tapeSelectionStart()),
          selLength(c.tapeSelectionLength()),
          savedOps(c.savedOperators()),
          equals(c.equalsButtonEnabled()),
          rate(c.exchangeRate()),
          lastCoinBox(c.lastCoinBox()),
          lastValue(c.lastValue()),
          pendingOp(pendingNumber(c)),
          accumulator(c.accumulator()),
          lastOperand(c.lastOperand()),
          memory(c.memoryValue()),
          ctrlHeld(c.ctrlHeld()),
          parenStack(c.parenStack()) {
        for (int i = 0; i < 3; ++i) {
            text[i] = c.text(kBoxes[i]);
            tag[i] = c.tag(kBoxes[i]);
            enabled[i] = c.boxEnabled(kBoxes[i]);
            coinButton[i] = c.coinButtonEnabled(kBoxes[i]);
        }
        for (int i = 0; i < 4; ++i) panel[i] = c.panel(tolmark::kPanels[i]);
    }

    // The first value that differs, or empty when none does; the message panel is left out
    // when asked.
    std::string difference(const Snapshot& o, bool withMessagePanel = true) const {
        // Names for the report only; a break then says which box differs instead of just that
        // something does.
        static const char* const kBox[3] = {"galleons", "sickles", "knuts"};
        for (int i = 0; i < 3; ++i) {
            if (text[i] != o.text[i]) return std::string(kBox[i]) + " text";
            if (tag[i] != o.tag[i]) return std::string(kBox[i]) + " tag";
            if (enabled[i] != o.enabled[i]) return std::string(kBox[i]) + " box enabled flag";
            if (coinButton[i] != o.coinButton[i]) return std::string(kBox[i]) + " coin button";
        }
        if (entry != o.entry) return "entry line";
        if (tape != o.tape) return "tape";
        if (savedTape != o.savedTape) return "saved tape";
        if (selStart != o.selStart || selLength != o.selLength) return "tape selection";
        for (int i = 0; i < 4; ++i) {
            // checkRefusal leaves this panel out, since a refusal is expected to write its message
            // there.
            if (i == 3 && !withMessagePanel) continue;
            if (panel[i] != o.panel[i]) return "panel " + std::to_string(i + 1);
        }
        if (savedOps != o.savedOps) return "saved-operator string";
        if (equals != o.equals) return "\"=\" button";
        // A NaN is unequal to itself, so without the second test an unchanged NaN rate would be
        // reported as a change.
        if (!(rate == o.rate || (std::isnan(rate) && std::isnan(o.rate)))) return "ExchngeRate";
        if (lastCoinBox != o.lastCoinBox) return "LastCoinBox";
        if (lastValue != o.lastValue) return "LastValue";
        if (pendingOp != o.pendingOp) return "PendingOp";
        if (accumulator != o.accumulator) return "Accumulator";
        if (lastOperand != o.lastOperand) return "LastOperand";
        if (memory != o.memory) return "MemoryValue";
        if (ctrlHeld != o.ctrlHeld) return "CtrlHeld";
        if (parenStack != o.parenStack) return "ParenStack";
        return {};
    }
};

// The first argument need not be a real earlier state: checkOperator edits a copy into the state
// it expects and passes that.
void requireUnchanged(const Snapshot& before, const Calculator& c, const std::string& why) {
    const std::string d = before.difference(Snapshot(c));
    REQUIRE(d.empty(), why + ", yet it changed the " + d);
}

// ---- The invariants between operations

std::size_t count(std::string_view text, char c) {
    std::size_t n = 0;
    for (char x : text) n += x == c;
    return n;
}

// Every line of the tape is one the operations write, and every number on it is a 32-bit
// integer. `from` is where the lines not checked before begin.
void checkTape(std::string_view tape, std::size_t from) {
    // A tape that ends with a whole line is also what lets the next check start where this one
    // stopped.
    REQUIRE(tape.empty() || tape.ends_with("\r\n"), "the tape does not end with CR LF");
    std::size_t pos = from;
    while (pos < tape.size()) {
        const std::size_t end = tape.find("\r\n", pos);
        REQUIRE(end != std::string_view::npos, "a tape line without CR LF");
        std::string_view line = tape.substr(pos, end - pos);
        // Moves past the CR LF before the line is judged, so the continue below cannot loop on the
        // same line.
        pos = end + 2;
        if (line == "Galleon\tSickle\tKnut" || line == "--------------------" ||
            line == "**Division by zero**" || line == "###Start Parenthesis" ||
            line == "#####End Parenthesis")
            continue;
        // An operand or result line: a marker of an operator or "=" and a blank (none on the
        // operand line of a division by zero), then three numbers between TABs.
        if (line.size() >= 2 && line[1] == ' ') {
            // A number line without a marker has a digit or a TAB in second place, never a blank,
            // so "0\t0\t0" does not come here. The operand of a first operator is marked by two
            // blanks, which is why a blank is among the markers.
            REQUIRE(std::string_view(" -+*/=").find(line[0]) != std::string_view::npos,
                    "a tape line with the marker \"" + std::string(line.substr(0, 2)) + "\"");
            line.remove_prefix(2);
        }
        // A missing first TAB carries over to t2, so the one test below catches too few TABs as
        // well as a third one.
        const std::size_t t1 = line.find('\t');
        const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        REQUIRE(t2 != std::string_view::npos && line.find('\t', t2 + 1) == std::string_view::npos,
                "a tape line that is not three numbers: \"" + std::string(line) + "\"");
        // The three pieces go through isInt32Text, which also turns down "-0" and leading zeros.
        for (std::string_view n :
             {line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)}) {
            REQUIRE(isInt32Text(n), "the tape holds \"" + std::string(n) +
                                        "\", not a 32-bit integer, in the line \"" +
                                        std::string(line) + "\"");
        }
    }
}

// Holds the checks that need no knowledge of the operation just run. One checker serves one input,
// because it remembers how much of the tape it has seen.
struct Checker {
    std::string tapeChecked;  // the tape as far as its lines have been checked

    // Runs after every operation, and once more inside rateDialog between the answer and the
    // closing.
    void invariants(const Calculator& c) {
        for (CoinBox box : kBoxes) REQUIRE(c.boxEnabled(box), "a coin box is left disabled");

        // The tags hold the sorted coins of the texts' knut total, once anything has sorted.
        const bool noTags = c.tag(CoinBox::Galleons).empty() && c.tag(CoinBox::Sickles).empty() &&
                            c.tag(CoinBox::Knuts).empty();
        // Worked out from the texts, not the tags, so that the tags can be tested against it.
        const auto total =
            knutTotal(c.text(CoinBox::Galleons), c.text(CoinBox::Sickles), c.text(CoinBox::Knuts));
        REQUIRE(total.has_value(), "the knut total of the coin boxes' texts \"" +
                                       c.text(CoinBox::Galleons) + "\", \"" +
                                       c.text(CoinBox::Sickles) + "\", \"" +
                                       c.text(CoinBox::Knuts) + "\" is beyond the 32-bit range");
        // On a fresh calculator nothing has sorted yet and the tags are empty; that is allowed
        // only while the texts amount to zero.
        if (noTags) {
            REQUIRE(*total == 0, "the tags are empty while the texts hold an amount");
        } else {
            // The texts may be unsorted but the tags may not: texts 0, 0, 78 need the tags 0/2/20.
            // This matters to checkOperator, which reads its operand from the tags.
            const Coins want = sortedCoins(*total);
            const std::string got = c.tag(CoinBox::Galleons) + "/" + c.tag(CoinBox::Sickles) + "/" +
                                    c.tag(CoinBox::Knuts);
            REQUIRE(got == want.g + "/" + want.s + "/" + want.k,
                    "the tags " + got + " are not the sorted coins " + want.g + "/" + want.s + "/" +
                        want.k + " of the texts' total " + std::to_string(*total));
        }
        // A coin box holds a number as the operations write it: finite, whole, and plain.
        for (CoinBox box : kBoxes) {
            const std::string& t = c.text(box);
            // The numeric prefix alone would accept trailing characters, so isNumeric is asked
            // about the text too. Comparing with trunc rejects fractions: 1.5 becomes 1.
            const double v = tolmark::numericPrefix(t);
            REQUIRE(tolmark::isNumeric(t) && std::isfinite(v) && v == std::trunc(v),
                    "a coin box holds \"" + t + "\"");
        }

        // The parenthesis stack and the saved-operator string grow and shrink together.
        const auto& stack = c.parenStack();
        // Element 0 is a fixed base below the saved values, so the stack has one element more than
        // there are open parentheses.
        REQUIRE(!stack.empty() && stack[0] == 0, "element 0 of ParenStack is not 0");
        // A closing takes one entry from each of the two, so different lengths would pair a value
        // with the wrong operator.
        REQUIRE(c.parenDepth() == c.savedOperators().size(),
                "ParenStack depth " + std::to_string(c.parenDepth()) +
                    " differs from the saved-operator string's length " +
                    std::to_string(c.savedOperators().size()));
        for (char op : c.savedOperators())
            REQUIRE(std::string_view("-+*/").find(op) != std::string_view::npos,
                    std::string("the saved-operator string holds '") + op + "'");

        // The memory panel: at most one "M", shown exactly while the register holds a value,
        // and at most one "P", shown only while a parenthesis is open.
        const std::string& mem = c.panel(Panel::Memory);
        // The last comparison rules out any other character: both counts together must make up the
        // whole text. The order of the two letters is left open.
        REQUIRE(count(mem, 'M') <= 1 && count(mem, 'P') <= 1 &&
                    count(mem, 'M') + count(mem, 'P') == mem.size(),
                "the memory panel reads \"" + mem + "\"");
        REQUIRE((count(mem, 'M') == 1) == (c.memoryValue() != 0),
                "the memory panel reads \"" + mem + "\" with MemoryValue " +
                    std::to_string(c.memoryValue()));
        // Tested in this direction only. Clear removes the "P" but keeps the parenthesis open, so
        // an open parenthesis without "P" is a valid state.
        REQUIRE(count(mem, 'P') == 0 || c.parenDepth() > 0,
                "\"P\" is shown with no parenthesis open");

        // The values behind the texts say what the texts say.
        if (const auto amount = c.shownAmount()) {
            const std::string coins = std::to_string(amount->galleons) + " Galleons, " +
                                      std::to_string(amount->sickles) + " Sickles, " +
                                      std::to_string(amount->knuts) + " Knuts";
            // A signed zero ("-0 Galleons") is an amount of 0.
            std::string entry = c.entryLine();
            // Only the "-" is erased, so "-0 Galleons, -5 Sickles" becomes "0 Galleons, -5
            // Sickles". A text like "-10 " does not match, and each turn removes one "-", so the
            // loop ends.
            for (std::size_t at; (at = entry.find("-0 ")) != std::string::npos;) entry.erase(at, 1);
            REQUIRE(entry == coins, "the shown amount " + coins + " is not the entry line \"" +
                                        c.entryLine() + "\"");
        } else {
            // Without a shown amount the entry line may be a typed number, but not the very coin
            // string the tags would make.
            REQUIRE(c.entryLine() != c.tag(CoinBox::Galleons) + " Galleons, " +
                                         c.tag(CoinBox::Sickles) + " Sickles, " +
                                         c.tag(CoinBox::Knuts) + " Knuts",
                    "no shown amount for the coin string \"" + c.entryLine() + "\"");
        }
        const tolmark::DollarValue dollars = c.dollarValue();
        const std::string& dollarPanel = c.panel(Panel::Dollar);
        // The dollar panel has three states, and each must agree with the value the calculator
        // offers beside its text.
        switch (dollars.kind) {
            case tolmark::DollarValue::Kind::None:
                REQUIRE(dollarPanel.empty(), "no dollar value behind \"" + dollarPanel + "\"");
                break;
            case tolmark::DollarValue::Kind::Overflow:
                REQUIRE(dollarPanel == "Overflow", "an overflow behind \"" + dollarPanel + "\"");
                break;
            case tolmark::DollarValue::Kind::Dollars:
                // Compared as formatted text, because the panel shows rounded dollars and cannot
                // be turned back into the exact value.
                REQUIRE(tolmark::dollarFormat(dollars.dollars) == dollarPanel,
                        "the dollar value " + std::to_string(dollars.dollars) + " behind \"" +
                            dollarPanel + "\"");
                break;
        }
        const std::string& shownMessage = c.panel(Panel::Message);
        if (const auto left = c.divisionRemainder()) {
            // A division that comes out even has no remainder at all, not a remainder of 0: 10 / 3
            // gives "1 knuts left over", while 10 / 5 gives none.
            REQUIRE(*left != 0 && shownMessage == std::to_string(*left) + " knuts left over",
                    "the remainder " + std::to_string(*left) + " behind \"" + shownMessage + "\"");
        } else {
            REQUIRE(!shownMessage.ends_with(" knuts left over"),
                    "no remainder behind \"" + shownMessage + "\"");
        }

        // "=" is pending only during its own press.
        const std::int32_t p = pendingNumber(c);
        // The missing number is 1, which belongs to "=".
        REQUIRE(p == 0 || (p >= 2 && p <= 5), "PendingOp is " + std::to_string(p));
        const std::string& opPanel = c.panel(Panel::Operator);
        // "=" is allowed here although it may not be pending: the caption stays after the
        // calculation is done.
        REQUIRE(opPanel.empty() ||
                    (opPanel.size() == 1 &&
                     std::string_view("=-+*/").find(opPanel[0]) != std::string_view::npos),
                "the operator panel reads \"" + opPanel + "\"");
        const std::string& message = c.panel(Panel::Message);
        // Only two fixed messages and the remainder are possible; whatever stands before the
        // suffix must be a plain 32-bit integer.
        if (!message.empty() && message != "Division by zero" && message != "Overflow") {
            const std::string suffix = " knuts left over";
            REQUIRE(message.ends_with(suffix) && isInt32Text(std::string_view(message).substr(
                                                     0, message.size() - suffix.size())),
                    "the message panel reads \"" + message + "\"");
        }

        REQUIRE(c.tapeSelectionStart() + c.tapeSelectionLength() <= c.tape().size(),
                "the tape's selection lies beyond its text");
        const std::string_view tape = c.tape();
        std::size_t from = 0;
        // As long as the tape only grows, just the new lines are read, which keeps long inputs
        // fast. If the old text is no longer its beginning, as after Clear, everything is checked
        // again. The start is a line start either way, because the checked text is empty or ends
        // with CR LF.
        if (tape.size() >= tapeChecked.size() && tape.starts_with(tapeChecked))
            from = tapeChecked.size();
        checkTape(tape, from);
        tapeChecked.assign(tape);
    }
};

// ---- What a window sees: the controls the observer names, and the tape from its delta

// The controls whose shown value differs between two snapshots.
tolmark::ChangeSet shownChanges(const Snapshot& a, const Snapshot& b) {
    // Only what a window displays is compared. A changed tag, Accumulator or stack needs no
    // report, so it adds no bit.
    tolmark::ChangeSet set = 0;
    for (int i = 0; i < 3; ++i) {
        if (a.text[i] != b.text[i]) set |= tolmark::coinBoxControl(kBoxes[i]);
        if (a.coinButton[i] != b.coinButton[i]) set |= tolmark::coinButtonControl(kBoxes[i]);
    }
    if (a.entry != b.entry) set |= tolmark::kTextResults;
    // The selection belongs to the same control as the tape, so moving it alone must be reported
    // too.
    if (a.tape != b.tape || a.selStart != b.selStart || a.selLength != b.selLength)
        set |= tolmark::kTextOperands;
    if (a.equals != b.equals) set |= tolmark::kEqualsButton;
    for (int i = 0; i < 4; ++i)
        if (a.panel[i] != b.panel[i]) set |= tolmark::panelControl(tolmark::kPanels[i]);
    return set;
}

// Follows the calculator as the main window does: it refreshes only the controls the observer
// reported, and rewrites the tape from the line the delta names.
struct WindowMirror {
    // The bits of all reports since the last follow, since one operation may notify more than
    // once.
    tolmark::ChangeSet reported = 0;
    // The tape as rebuilt from deltas alone; it is never copied whole from the calculator.
    std::string tape;

    // Taking the delta first drops anything recorded earlier, so that the deltas start from the
    // mirror's empty tape. The observer holds this mirror's address, so the mirror must not be
    // copied or moved while the calculator can still report.
    explicit WindowMirror(Calculator& c) {
        c.takeTapeDelta();
        c.setObserver([this](tolmark::ChangeSet set) { reported |= set; });
    }

    void follow(const Snapshot& before, Calculator& c) {
        const Snapshot after(c);
        // Only an unreported change counts as a break. A report for a control that kept its value
        // costs a window a needless refresh and is accepted.
        const tolmark::ChangeSet missed = shownChanges(before, after) & ~reported;
        REQUIRE(
            missed == 0, "the observer was not told of the controls 0x" + [&] {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "%x", missed);
                return std::string(buffer);
            }());
        if (reported & tolmark::kTextOperands) {
            // The delta is fetched only when the tape was reported, just as a window would, so a
            // missing report also shows up as a wrong tape below.
            const tolmark::TapeDelta delta = c.takeTapeDelta();
            if (delta.changed) {
                const std::string_view text = c.tape();
                // The position may lie inside a line or beyond the text. It is cut to the text's
                // size and then moved back to the start of its line, because the mirror replaces
                // whole lines.
                std::size_t start = std::min(delta.position, text.size());
                while (start > 0 && text[start - 1] != '\n') --start;
                // Keep the lines before delta.line, or all of the old tape when it has fewer.
                std::size_t keep = tape.size();
                std::size_t lines = 0, at = 0;
                while (lines < delta.line && at < tape.size()) {
                    const std::size_t lf = tape.find('\n', at);
                    if (lf == std::string::npos) break;
                    at = lf + 1;
                    ++lines;
                }
                // With fewer lines than named, keep still covers the whole old tape, and the new
                // text is simply appended.
                if (lines == delta.line) keep = at;
                tape = tape.substr(0, keep) + std::string(text.substr(start));
            }
        }
        // Compared even when no tape report came, so the mirror can never fall behind unnoticed.
        REQUIRE(tape == c.tape(), "a window following the tape's deltas shows another tape");
        // Cleared for the next operation; an old bit left set would hide a report that is missing
        // then.
        reported = 0;
    }
};

// ---- Each operation with what it must have done

std::string describe(unsigned char b) {
    // Printable characters stand for themselves. Others, the blank included, are written as
    // hexadecimal, so that the report stays readable.
    if (b >= 0x21 && b < 0x7f) return std::string(1, static_cast<char>(b));
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02x", b);
    return buffer;
}

// A refused operation changes nothing but the message panel, which then reads "Overflow".
void checkRefusal(const Snapshot& before, const Calculator& c) {
    if (!c.lastOperationRefused()) return;
    // Leaves out the message panel, which is the one place a refusal may write to.
    const std::string d = before.difference(Snapshot(c), false);
    REQUIRE(d.empty(), "a refused operation changed the " + d);
    REQUIRE(c.panel(Panel::Message) == tolmark::kOverflowMessage,
            "a refused operation left the message panel \"" + c.panel(Panel::Message) + "\"");
}

// The operator key with the index i, against the arithmetic done here in 64 bits.
void checkOperator(const Snapshot& b, const Calculator& c, Operator op) {
    const int i = static_cast<int>(op);
    // The operand comes from the tags as they were before the key, since the key itself empties or
    // rewrites the boxes.
    const auto operand = knutTotal(b.tag[0], b.tag[1], b.tag[2]);
    if (!operand) return;  // the invariant check before has already caught this
    const std::int32_t x = *operand;
    const long long acc = b.accumulator;
    // Stays empty when the result does not fit into 32 bits, which is exactly when a refusal is
    // right.
    std::optional<std::int32_t> want;
    std::int32_t remainder = 0;
    bool divisionByZero = false;
    // An operator key first carries out the operator that was pending before it and only then
    // becomes pending itself. For 5g+3s= the "+" finds nothing pending and takes 2465; the "="
    // finds the "+" and makes 2465 + 87 = 2552.
    switch (b.pendingOp) {
        case 0:
            want = x;
            break;
        case 2:
            want = exactInt32(acc - x);
            break;
        case 3:
            want = exactInt32(acc + x);
            break;
        case 4:
            // The product of two 32-bit values always fits into 64 bits, so the range test sees
            // the true result.
            want = exactInt32(acc * x);
            break;
        case 5:
            if (x == 0) {
                // The dividend is kept, so the division can be repeated with another divisor.
                divisionByZero = true;
                want = b.accumulator;
            } else {
                // The 64-bit division also covers the smallest 32-bit value divided by -1, whose
                // result of 2147483648 does not fit and has to be refused.
                want = exactInt32(acc / x);
                // The remainder takes the sign of the dividend: -10 / 3 gives -3 with -1 left
                // over.
                remainder = static_cast<std::int32_t>(acc - (acc / x) * x);
            }
            break;
        default:
            break;
    }
    if (c.lastOperationRefused()) {
        // Nothing more is tested for a refusal here; checkRefusal compares the rest of the state
        // after every operation.
        REQUIRE(!want, "an operator was refused although its result " +
                           std::to_string(want.value_or(0)) + " is within the range");
        return;
    }
    REQUIRE(c.panel(Panel::Operator) == tolmark::operatorCaption(op),
            "the operator panel does not show the key");
    // With no pending operator and a zero operand only the caption may change, so a copy of the
    // old state gets the new caption and must then match in full.
    if (b.pendingOp == 0 && x == 0) {
        Snapshot expected = b;
        expected.panel[1] = tolmark::operatorCaption(op);
        requireUnchanged(expected, c, "an operator with nothing to operate on must stop");
        return;
    }
    REQUIRE(want.has_value(), "an operator went on although its result is beyond the 32-bit range");
    REQUIRE(c.accumulator() == *want,
            "Accumulator is " + std::to_string(c.accumulator()) + ", not " + std::to_string(*want));
    // Returns before the tests on the pressed key, because "/" stays pending whatever key was
    // pressed. In "10k/=2=" the first "=" divides by zero, and the 2 then gives 10 / 2 = 5.
    if (divisionByZero) {
        REQUIRE(c.panel(Panel::Message) == "Division by zero" && pendingNumber(c) == 5,
                "a division by zero must leave \"/\" pending and say so");
        return;
    }
    // An even division must also leave the panel empty, so that no earlier message remains.
    if (b.pendingOp == 5) {
        const std::string message =
            remainder != 0 ? std::to_string(remainder) + " knuts left over" : "";
        REQUIRE(
            c.panel(Panel::Message) == message,
            "the message panel reads \"" + c.panel(Panel::Message) + "\", not \"" + message + "\"");
    }
    // Index 0 is "=". Its result goes back into the boxes already sorted, so texts and tags must
    // be equal here, unlike after an assignment of 500 knuts.
    if (i == 0) {
        const Coins want3 = sortedCoins(*want);
        const std::string w = want3.g + "/" + want3.s + "/" + want3.k;
        for (int j = 0; j < 3; ++j)
            REQUIRE(c.text(kBoxes[j]) == c.tag(kBoxes[j]), "the result is not shown sorted");
        REQUIRE(c.tag(CoinBox::Galleons) + "/" + c.tag(CoinBox::Sickles) + "/" +
                        c.tag(CoinBox::Knuts) ==
                    w,
                "the result is not shown as " + w);
        REQUIRE(pendingNumber(c) == 0, "\"=\" leaves an operator pending");
    } else {
        // Any other key stays pending, and the boxes go to zero to receive the next operand; the
        // result lives on in the Accumulator only.
        REQUIRE(pendingNumber(c) == i + 1, "the operator is not left pending");
        for (CoinBox box : kBoxes)
            REQUIRE(c.text(box) == "0" && c.tag(box) == "0", "an operator left coins in the boxes");
    }
}

void checkMemory(const Snapshot& b, const Calculator& c, bool add) {
    using tolmark::numericPrefix;
    // The memory works from the boxes' texts, while the operators work from the tags.
    const double g = numericPrefix(b.text[0]), s = numericPrefix(b.text[1]),
                 k = numericPrefix(b.text[2]);
    // Adding places the register's old value after the galleons, in double, and rounds only the
    // final sum. With 10 in memory and the texts 5, 3, 0 this is 2465 + 10 + 87 + 0 = 2562.
    const auto want = add ? roundedKnuts(((g * 493 + b.memory) + s * 29) + k)
                          : roundedKnuts((g * 493 + s * 29) + k);
    if (c.lastOperationRefused()) {
        REQUIRE(!want, "a memory operation was refused although its value is within the range");
        return;
    }
    REQUIRE(want.has_value(), "the memory register took a value beyond the 32-bit range");
    REQUIRE(c.memoryValue() == *want,
            "MemoryValue is " + std::to_string(c.memoryValue()) + ", not " + std::to_string(*want));
}

void checkRecall(const Calculator& c) {
    // The register always holds a 32-bit value, so recalling it can never go beyond the range.
    REQUIRE(!c.lastOperationRefused(), "memory recall was refused");
    // 2465 in the register must come back as 5, 0, 0, however it was entered.
    const Coins want = sortedCoins(c.memoryValue());
    REQUIRE(c.text(CoinBox::Galleons) == want.g && c.text(CoinBox::Sickles) == want.s &&
                c.text(CoinBox::Knuts) == want.k,
            "recall does not show the register's sorted coins");
}

void checkAssign(const Snapshot& b, const Calculator& c, CoinBox box) {
    const int i = static_cast<int>(box);
    // Galleons and Sickles are switched off during a multiplication. Knuts is exempt, because it
    // still works then.
    if (box != CoinBox::Knuts && !b.coinButton[i]) {
        requireUnchanged(b, c, "an assignment with its button disabled must do nothing");
        return;
    }
    if (c.lastOperationRefused()) return;
    // The recorded text is the one from before the assignment, even when the new one is the same;
    // Clear entry relies on it.
    REQUIRE(c.lastCoinBox() == box && c.lastValue() == b.text[i],
            "the assignment did not record what it replaced");
    const auto total =
        knutTotal(c.text(CoinBox::Galleons), c.text(CoinBox::Sickles), c.text(CoinBox::Knuts));
    // The total covers all three boxes, because the operand is the whole amount and not only the
    // coin just assigned.
    REQUIRE(total && c.lastOperand() == *total, "LastOperand is not the knut total of the texts");
}

void checkClear(const Snapshot& b, const Calculator& c) {
    REQUIRE(!c.lastOperationRefused(), "Clear was refused");
    for (CoinBox box : kBoxes)
        REQUIRE(c.text(box) == "0" && c.tag(box) == "0" && c.coinButtonEnabled(box),
                "Clear left a coin");
    REQUIRE(c.accumulator() == 0 && pendingNumber(c) == 0 && c.lastOperand() == 0,
            "Clear left a calculation");
    REQUIRE(c.tape().empty() && c.panel(Panel::Operator).empty() &&
                c.panel(Panel::Message).empty() && c.entryLine() == tolmark::kZeroCoinString,
            "Clear left a text");
    // Parentheses opened before Clear can still be closed after it, so their saved values must
    // survive.
    REQUIRE(c.savedOperators() == b.savedOps && c.parenStack() == b.parenStack &&
                c.savedTape() == b.savedTape && c.memoryValue() == b.memory,
            "Clear touched the parentheses or the memory");
}

void checkOpen(const Snapshot& b, const Calculator& c) {
    if (c.lastOperationRefused()) return;
    // The old stack's size is the old depth plus the base element, which equals the new depth:
    // from depth 0 and size 1 to depth 1.
    REQUIRE(c.parenDepth() == b.parenStack.size(), "an opening did not add one level");
    // After "=", or before any operator, the Accumulator is not part of an unfinished calculation,
    // so 0 is saved in its place.
    const bool fresh = b.panel[1].empty() || b.panel[1] == "=";
    REQUIRE(c.parenStack().back() == (fresh ? 0 : b.accumulator),
            "an opening did not save the outer Accumulator");
    REQUIRE(c.accumulator() == 0 && pendingNumber(c) == 0 && !c.equalsButtonEnabled() &&
                count(c.panel(Panel::Memory), 'P') == 1,
            "an opening did not start an empty inner calculation");
}

void checkClose(const Snapshot& b, const Calculator& c, bool closed) {
    // The saved operators tell whether anything is open; the "P" on the panel would not do, since
    // Clear removes it.
    if (b.savedOps.empty()) {
        REQUIRE(!closed, "a closing with nothing open returned true");
        requireUnchanged(b, c, "a closing with nothing open must do nothing");
        return;
    }
    REQUIRE(closed, "a closing with a parenthesis open returned false");
    if (c.lastOperationRefused()) return;
    // The old size is the old depth plus 1, and the depth falls by 1, hence the 2: a stack of 2
    // elements becomes depth 0.
    REQUIRE(c.parenDepth() + 2 == b.parenStack.size(), "a closing did not remove one level");
    REQUIRE(c.accumulator() == b.parenStack.back(),
            "a closing did not restore the outer Accumulator");
    const char outer = b.savedOps.back();
    REQUIRE(c.panel(Panel::Operator) == std::string(1, outer) &&
                pendingNumber(c) ==
                    static_cast<std::int32_t>(std::string_view("=-+*/").find(outer) + 1),
            "a closing did not restore the outer operator");
    REQUIRE(c.equalsButtonEnabled(), "a closing did not enable \"=\"");
    // The inner result becomes the operand of the restored operator, so it stands in the boxes
    // like a sorted entry.
    for (CoinBox box : kBoxes)
        REQUIRE(c.text(box) == c.tag(box), "a closing did not show the inner result sorted");
}

// The rate dialog: one "Set" with the text, the answer, closing, and the direct call.
void rateDialog(Calculator& c, Checker& checker, std::string_view text, bool yes) {
    const double before = c.exchangeRate();
    c.panelDoubleClicked(Panel::Dollar);
    // Opening must not touch the rate; only the "Yes" further down may store one.
    REQUIRE(c.exchangeRate() == before, "opening the rate dialog changed the rate");
    const tolmark::RateCheck check = tolmark::checkExchangeRate(text, before);
    if (check.decision == tolmark::RateDecision::Ask && yes) {
        // A rate of zero or one that is not finite must never get as far as the question.
        REQUIRE(std::isfinite(check.confirmedRate) && check.confirmedRate != 0,
                "the dialog would store the rate " + std::to_string(check.confirmedRate));
        // The rate that gets stored, written with two decimals, has to be the very text the user
        // was asked about.
        REQUIRE(tolmark::twoDecimalText(check.confirmedRate) == check.enteredText,
                "the rate stored does not read back as the rate asked about");
        // A fresh snapshot, because checkRefusal needs the state right before this one call and
        // not the one before the dialog.
        Snapshot s(c);
        c.setExchangeRate(check.confirmedRate);
        checkRefusal(s, c);
        REQUIRE(c.exchangeRate() == check.confirmedRate, "Yes did not store the rate");
    } else {
        REQUIRE(c.exchangeRate() == before, "a refused or declined rate changed the rate");
        if (check.decision == tolmark::RateDecision::Invalid)
            REQUIRE(tolmark::rateBoxText(before) == tolmark::twoDecimalText(before),
                    "the rate box is not reset to the rate");
    }
    // The new rate is stored but the entry line is not valued again yet, and the invariants must
    // hold in this state as well.
    checker.invariants(c);
    Snapshot s(c);
    // Done after a "No" or an invalid text too, because closing the dialog values the entry line
    // whatever was decided.
    c.revalueEntryLine();
    checkRefusal(s, c);
}

// One key of tolmark-calc's notation, with what it must have done.
void runKey(Calculator& c, Checker& checker, const Snapshot& before,
            const tolmark::cli::NotationKey& key) {
    using tolmark::KeyAction;
    using Kind = tolmark::cli::NotationKey::Kind;
    switch (key.kind) {
        case Kind::Digit:
            // Digits and Sign have no check of their own; the common checks after each operation
            // cover them.
            c.digit(static_cast<tolmark::Digit>(key.digit));
            return;
        case Kind::Sign:
            c.sign();
            return;
        case Kind::Rate:
            // The rate dialog with the text typed and its question answered Yes.
            rateDialog(c, checker, key.text, true);
            return;
        case Kind::Action:
            // Leaves this switch only; the action itself is handled by the next one.
            break;
        case Kind::End:
        case Kind::Unknown:
            return;
    }
    switch (key.action) {
        case KeyAction::AssignGalleons:
            c.assign(CoinBox::Galleons);
            checkAssign(before, c, CoinBox::Galleons);
            break;
        case KeyAction::AssignSickles:
            c.assign(CoinBox::Sickles);
            checkAssign(before, c, CoinBox::Sickles);
            break;
        case KeyAction::AssignKnuts:
            c.assign(CoinBox::Knuts);
            checkAssign(before, c, CoinBox::Knuts);
            break;
        case KeyAction::Equals:
            c.op(Operator::Equals);
            checkOperator(before, c, Operator::Equals);
            break;
        case KeyAction::Subtract:
            c.op(Operator::Subtract);
            checkOperator(before, c, Operator::Subtract);
            break;
        case KeyAction::Add:
            c.op(Operator::Add);
            checkOperator(before, c, Operator::Add);
            break;
        case KeyAction::Multiply:
            c.op(Operator::Multiply);
            checkOperator(before, c, Operator::Multiply);
            break;
        case KeyAction::Divide:
            c.op(Operator::Divide);
            checkOperator(before, c, Operator::Divide);
            break;
        case KeyAction::OpenParenthesis:
            c.openParenthesis();
            checkOpen(before, c);
            break;
        case KeyAction::CloseParenthesis:
            // The closing runs while the arguments are evaluated, and c is passed by reference, so
            // checkClose sees the state after it.
            checkClose(before, c, c.closeParenthesis());
            break;
        case KeyAction::Clear:
            c.clear();
            checkClear(before, c);
            break;
        case KeyAction::ClearEntry:
            c.clearEntry();
            break;
        case KeyAction::MemoryRecall:
            c.memoryRecall();
            checkRecall(c);
            break;
        case KeyAction::MemoryStore:
            c.memoryStore();
            checkMemory(before, c, false);
            break;
        case KeyAction::MemoryAdd:
            c.memoryAdd();
            checkMemory(before, c, true);
            break;
        case KeyAction::MemoryClear:
            c.memoryClear();
            REQUIRE(c.memoryValue() == 0 && c.panel(Panel::Memory).empty(),
                    "memory clear left memory");
            break;
    }
}

}  // namespace

// Each input starts with a new calculator, so a break depends on that input alone and can be
// repeated from it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Calculator c;
    Checker checker;
    // Attached before the first operation, so that no report or tape delta is missed.
    WindowMirror window(c);
    const auto chords = tolmark::chordTable();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t i = 0;
    // Bytes are 0 to 255, so -1 cannot be mistaken for one and marks the end of the input.
    auto next = [&]() -> int { return i < size ? data[i++] : -1; };
    while (i < size) {
        // Reading starts at i, but the key may begin later; its own position is used from here on.
        const tolmark::cli::NotationKey key = tolmark::cli::nextKey(input, i);
        if (key.kind == tolmark::cli::NotationKey::Kind::End) break;
        const std::size_t at = key.position;
        // Taken before the key runs. The checks after it compare against this copy, so nothing may
        // act on the calculator before this line.
        const Snapshot before(c);
        if (key.kind != tolmark::cli::NotationKey::Kind::Unknown) {
            i = key.position + key.length;
            // Long keys are cut to 40 characters, since a rate's text can be as long as the input.
            g_operation = std::to_string(at) + " \"" +
                          std::string(input.substr(at, std::min<std::size_t>(key.length, 40))) +
                          "\"";
            runKey(c, checker, before, key);
        } else {
            // A byte the notation does not know: one of the operations only a window has, or
            // nothing.
            i = key.position;
            // At least this one byte is used up in every turn, so the loop ends for any input.
            const unsigned char b = data[i++];
            g_operation = std::to_string(at) + " '" + describe(b) + "'";
            switch (b) {
                case '#': {
                    const int vk = next();
                    const int mask = next();
                    // An operation cut off by the end of the input is dropped; the common checks
                    // below still run.
                    if (vk < 0 || mask < 0) break;
                    g_operation +=
                        " key " + std::to_string(vk) + " mask " + std::to_string(mask & 7);
                    // Any byte may be the key code, known to the keyboard map or not. A key
                    // reported as not consumed must have left everything as it was.
                    if (!tolmark::keyDown(c, {static_cast<tolmark::Key>(vk), mask & 7}))
                        requireUnchanged(before, c, "a key that was not consumed");
                    break;
                }
                case 'x': {
                    const int mask = next();
                    if (mask < 0) break;
                    const bool held = c.entryLineKeyDown(mask & 7);
                    // Only the low three bits count, and they must be exactly 2: a mask byte of 10
                    // gives 2 and holds, while 6 does not.
                    REQUIRE(held == c.ctrlHeld() && held == ((mask & 7) == 2),
                            "CtrlHeld is not Ctrl alone");
                    break;
                }
                case '@': {
                    const int n = next();
                    if (n < 0) break;
                    // Any byte selects a panel: 5 gives index 1.
                    const Panel panel = tolmark::kPanels[n % 4];
                    g_operation += " panel " + std::to_string(static_cast<int>(panel));
                    c.panelDoubleClicked(panel);
                    if (panel == Panel::Memory) {
                        REQUIRE(c.memoryValue() == 0 && c.panel(Panel::Memory).empty(),
                                "memory clear left memory");
                    } else {
                        // This covers the dollar panel too: the calculator itself changes nothing
                        // when the rate dialog opens.
                        requireUnchanged(before, c, "a double-click on this panel does nothing");
                    }
                    break;
                }
                case '$': {
                    const std::size_t start = i;
                    while (i < size && data[i] != ';') ++i;
                    // Without a ';' the rest of the input is the text, and the answer is then No
                    // because next finds nothing more.
                    const std::string_view text = input.substr(start, i - start);
                    if (i < size) ++i;  // the ';'
                    const bool yes = next() == 'y';
                    g_operation +=
                        " rate \"" + std::string(text.substr(0, 40)) + "\" " + (yes ? "Yes" : "No");
                    rateDialog(c, checker, text, yes);
                    break;
                }
                case 'T':
                    c.revalueEntryLine();
                    break;
                default:
                    if (b >= 0x80) {
                        // The table is walked around as often as needed, so every byte from 0x80
                        // up reaches a row: 0x80 is row 0.
                        const auto& row = chords[(b - 0x80) % chords.size()];
                        g_operation += std::string(" chord ") + row.name;
                        const bool consumed = tolmark::keyDown(c, row.chord);
                        if (!consumed) requireUnchanged(before, c, "a key that was not consumed");
                    }
                    break;
            }
        }
        // These three run for unknown bytes as well. The mirror comes last, and its follow clears
        // the reports so that the next operation starts without any.
        checkRefusal(before, c);
        checker.invariants(c);
        window.follow(before, c);
    }
    return 0;
}
