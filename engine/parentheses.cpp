// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Parentheses: a stack of suspended calculations.
#include "calculator.h"
#include "conversions.h"

namespace tolmark {

void Calculator::openParenthesis() {
    transaction([&] { return doOpen(); });
}

bool Calculator::closeParenthesis() {
    const bool open = !savedOps_.empty();  // also when the closing is refused
    transaction([&] { return doClose(); });
    return open;
}

Calculator::Step Calculator::doOpen() {
    // At a fresh start, or right after a result, the parenthesis is added to zero.
    const std::string& shownOperator = panel(Panel::Operator);
    if (shownOperator.empty() || shownOperator == operatorCaption(Operator::Equals)) {
        if (refused(doClear())) return Step::Refused;
        setPanel(Panel::Operator, operatorCaption(Operator::Add));
    }
    if (!showsParenthesisIndicator()) setPanel(Panel::Memory, panel(Panel::Memory) + "P");
    parenStack_.push_back(0);
    const std::size_t opsBefore = savedOps_.size();
    savedOps_ += panel(Panel::Operator);
    undo_.push_back({.opened = true, .opsBefore = opsBefore});
    s_.pendingOp = PendingOperator::None;
    parenStack_.back() = s_.accumulator;
    s_.accumulator = 0;
    appendTape("###Start Parenthesis\r\n");
    s_.savedTape = s_.tape;
    s_.equalsEnabled = false;
    mark(kEqualsButton);
    return Step::Done;
}

Calculator::Step Calculator::doClose() {
    if (savedOps_.empty()) return Step::Done;  // nothing to close
    if (refused(doOperator(Operator::Equals))) return Step::Refused;
    appendTape("#####End Parenthesis\r\n");
    // The record the tape shows after the closing. When a Clear emptied the tape since the
    // saved tape was taken, the saved lines are no longer on it and go back in front, so the
    // outer calculation's lines show again and no line shows twice.
    if (s_.tape.beginsWith(s_.savedTape)) {
        s_.savedTape = s_.tape;
    } else {
        SharedText record = s_.savedTape;
        record.append(s_.tape.view());
        s_.savedTape = std::move(record);
    }
    const std::int32_t inner = s_.accumulator;
    if (refused(doClear())) return Step::Refused;
    setTape(s_.savedTape);
    s_.accumulator = parenStack_.back();
    if (refused(setText(CoinBox::Knuts, decimalText(inner)))) return Step::Refused;
    showSortedCoins();
    const char outer = savedOps_.back();
    const std::optional<Operator> outerOperator = operatorOfCaption(outer);
    s_.pendingOp = outerOperator ? asPending(*outerOperator) : PendingOperator::None;
    setPanel(Panel::Operator, std::string_view(&outer, 1));
    const std::int32_t top = parenStack_.back();
    savedOps_.pop_back();
    parenStack_.pop_back();
    undo_.push_back({.opened = false, .outer = outer, .top = top});
    s_.equalsEnabled = true;
    mark(kEqualsButton);
    std::string memory = panel(Panel::Memory);
    if (savedOps_.empty()) {
        std::erase(memory, 'P');
    } else if (memory.find('P') == std::string::npos) {
        memory += 'P';
    }
    setPanel(Panel::Memory, memory);
    return Step::Done;
}

}  // namespace tolmark
