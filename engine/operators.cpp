// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The operator keys and the tape.
#include "calculator.h"
#include "conversions.h"

namespace tolmark {
namespace {

// Works a calculation strictly from left to right in whole Knuts: a key press applies the operator
// left pending by an earlier press to the accumulator and the coin amount, then leaves its own
// pending, so 2 + 3 * 4 gives 20. The operand goes on the tape unmarked and is rewritten with its
// sign once the result fits. Equals also shows and prints the result.
constexpr std::string_view kTapeHeader = "Galleon\tSickle\tKnut\r\n--------------------\r\n";
constexpr std::string_view kDashes = "--------------------\r\n";

}  // namespace

void Calculator::op(Operator op) {
    transaction([&] { return doOperator(op); });
}

Calculator::Step Calculator::doOperator(Operator op) {
    std::string marker = "  ";
    setPanel(Panel::Operator, operatorCaption(op));
    const Knuts operandKnuts = knutTotalOfTags();
    if (!operandKnuts) return Step::Refused;
    const std::int32_t c = *operandKnuts;
    // With nothing pending and no amount, the key changes only the Operator panel, which doOpen
    // reads; the tape and the pending operator stay as they are.
    if (pendingIs(PendingOperator::None) && c == 0) return Step::Done;
    if (pendingIs(PendingOperator::None)) appendTape(kTapeHeader);

    // The operand line; its marker goes in front of it once the operator is applied.
    const std::string operand =
        s_.coins[0].tag + "\t" + s_.coins[1].tag + "\t" + s_.coins[2].tag + "\r\n";
    const std::size_t operandStart = s_.tape.size();
    const std::size_t operandLine = s_.tape.lines();
    appendTape(operand);

    for (int i = 0; i < 3; ++i) {
        TextBox& box = s_.coins[i];
        box.enabled = false;
        (void)setText(static_cast<CoinBox>(i), "0");  // held off: it sorts nothing
        box.tag = "0";
    }
    for (auto& box : s_.coins) box.enabled = true;

    {
        // Products of two 32-bit values are exact in 64 bits; out of range is refused whole.
        Knuts result = s_.accumulator;
        const long long acc = s_.accumulator;
        switch (s_.pendingOp) {
            case PendingOperator::None:
                result = c;
                break;
            case PendingOperator::Equals:
                s_.pendingOp = PendingOperator::None;
                break;
            case PendingOperator::Subtract:
                result = toKnuts(static_cast<double>(acc - c));
                marker[0] = '-';
                break;
            case PendingOperator::Add:
                result = toKnuts(static_cast<double>(acc + c));
                marker[0] = '+';
                break;
            case PendingOperator::Multiply:
                result = toKnuts(static_cast<double>(acc * c));
                marker[0] = '*';
                break;
            case PendingOperator::Divide: {
                // Returning Done rather than Refused keeps the message, the tape line and the
                // emptied boxes. The accumulator and the pending division are left untouched, and
                // the operand line stays unmarked.
                if (c == 0) {
                    dividedByZero_ = true;
                    setPanel(Panel::Message, kDivisionByZeroMessage);
                    appendTape(kDivisionByZeroTapeLine);
                    return Step::Done;
                }
                const long long q = acc / c;  // truncates; INT32_MIN / -1 leaves the range
                // The remainder takes the sign of the accumulator: 100 / 7 gives q 14 and r 2,
                // while -100 / 7 gives -14 and -2.
                const std::int32_t r = static_cast<std::int32_t>(acc - q * c);
                result = toKnuts(static_cast<double>(q));
                marker[0] = '/';
                setPanel(Panel::Message, r != 0 ? decimalText(r) + " knuts left over" : "");
                if (r != 0) s_.remainder = r;
                break;
            }
        }
        // By now the panel, tape and boxes have changed, so a refusal here depends on the
        // enclosing transaction to undo them.
        if (!result) return Step::Refused;
        s_.accumulator = *result;
    }

    replaceTapeTail(operandStart, operandLine, marker + operand);
    s_.pendingOp = asPending(op);

    if (op == Operator::Equals) {
        s_.coins[2].tag = decimalText(s_.accumulator);
        const bool unchanged = s_.coins[2].text == s_.coins[2].tag;
        if (refused(setText(CoinBox::Knuts, s_.coins[2].tag))) return Step::Refused;
        // The reset above left "0" in the box, so a result of 0 changes no text; the handler that
        // sorts the coins is then called directly.
        if (unchanged && refused(coinBoxChanged(CoinBox::Knuts))) return Step::Refused;
        // The knuts handler has sorted the coins, and nothing has changed them since.
        showSortedCoins();
        // Every result line begins with "=" and a blank.
        marker = "= ";
        std::string line;
        line.reserve(marker.size() + s_.coins[0].text.size() + s_.coins[1].text.size() +
                     s_.coins[2].text.size() + 4 + kDashes.size());
        line.append(marker).append(s_.coins[0].text).append("\t");
        line.append(s_.coins[1].text).append("\t").append(s_.coins[2].text).append("\r\n");
        line.append(kDashes);
        appendTape(line);
        // Replaces the pending Equals set above, so the next operator takes the shown amount as a
        // first operand. The accumulator keeps the result, which doClose reads.
        s_.pendingOp = PendingOperator::None;
    }

    s_.tapeSelStart = s_.tape.size();
    s_.tapeSelLength = 0;
    mark(kTextOperands);
    setCoinButtons(!multiplierPending());
    return Step::Done;
}

}  // namespace tolmark
