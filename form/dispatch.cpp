// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "dispatch.h"

#include "window_data.h"

namespace tolmark {
namespace {

// The element index of a control of a control array.
int elementIndex(ControlId id) {
    // The table is indexed by the id directly, which holds because window_data.cpp asserts at
    // build time that row i is the control of id i. A control outside an array has index -1 there,
    // so callers test the id's range before using the result.
    return controlTable()[controlIndex(id)].index;
}

// A range test on the enum, so it depends on the ten digit ids staying adjacent and in order in
// TOLMARK_CONTROL_IDS. cmdNumericKeySign_0 comes right after cmdNumericKey_9 and so falls outside.
bool isNumericKey(ControlId id) {
    return id >= ControlId::cmdNumericKey_0 && id <= ControlId::cmdNumericKey_9;
}

// The id list runs from cmdKeyOP_4 down to cmdKeyOP_0, so element 4 is the lower bound. With the
// bounds the other way round the test would match nothing.
bool isOperatorKey(ControlId id) {
    return id >= ControlId::cmdKeyOP_4 && id <= ControlId::cmdKeyOP_0;
}

}  // namespace

bool clickable(ControlId id) {
    return controlTable()[controlIndex(id)].kind == ControlKind::Button;
}

// Asked apart from click() and without running anything. The digits are taken out first; the sign
// key, the coin buttons and the operators other than "=" reach the default.
SpokenOperation clickSpoken(ControlId id) {
    if (isNumericKey(id)) return SpokenOperation::Typing;
    switch (id) {
        case ControlId::cmdKeyOP_0:  // "=" ends with a result, said even when it is unchanged
        case ControlId::cmdMemoryRecal:
            return SpokenOperation::Result;
        case ControlId::cmdMemoryAdd:
            return SpokenOperation::MemoryAdd;
        case ControlId::cmdMemoryStore:
            return SpokenOperation::MemoryStore;
        case ControlId::CommandClear:
        case ControlId::CommandClearE:
            return SpokenOperation::Cleared;
        default:
            return SpokenOperation::Other;
    }
}

bool click(Calculator& calculator, ControlId id) {
    if (isNumericKey(id)) {
        // The element index is not the digit: element 0 carries the caption "1" and element 9 the
        // caption "0", so numericKeyDigit() translates it.
        calculator.digit(numericKeyDigit(elementIndex(id)));
        return true;
    }
    if (isOperatorKey(id)) {
        // The element index is used as the enum's value, so Operator must number its values as the
        // array does: 0 for "=", 1 for "-", 2 for "+", 3 for "*", 4 for "/".
        calculator.op(static_cast<Operator>(elementIndex(id)));
        return true;
    }
    switch (id) {
        case ControlId::cmdNumericKeySign_0:
            calculator.sign();
            return true;
        case ControlId::CommandGalleons:
            calculator.assign(CoinBox::Galleons);
            return true;
        case ControlId::CommandSickles:
            calculator.assign(CoinBox::Sickles);
            return true;
        case ControlId::CommandKnuts:
            calculator.assign(CoinBox::Knuts);
            return true;
        case ControlId::CommandClear:
            calculator.clear();
            return true;
        case ControlId::CommandClearE:
            calculator.clearEntry();
            return true;
        case ControlId::cmdMemoryAdd:
            calculator.memoryAdd();
            return true;
        case ControlId::cmdMemoryStore:
            calculator.memoryStore();
            return true;
        case ControlId::cmdMemoryRecal:
            calculator.memoryRecall();
            return true;
        // Boxes, labels and the status bar end here with the calculator untouched.
        default:
            return false;
    }
}

std::optional<KeyAction> touchKeyAction(TouchAction action) {
    switch (action) {
        case TouchAction::OpenParenthesis:
            return KeyAction::OpenParenthesis;
        case TouchAction::CloseParenthesis:
            return KeyAction::CloseParenthesis;
        case TouchAction::MemoryClear:
            return KeyAction::MemoryClear;
        // The tape's actions leave the switch for the common nullopt. With no default label, a
        // compiler can warn when a new TouchAction is not handled here.
        case TouchAction::ShowWholeTape:
        case TouchAction::TapeMenu:
            break;
    }
    return std::nullopt;
}

// The calculator is told of the double-click whichever panel it was; only then does the result
// tell the caller whether to open the dialog, which this function does not do itself.
bool doubleClickPanel(Calculator& calculator, Panel panel) {
    calculator.panelDoubleClicked(panel);
    return panel == Panel::Dollar;
}

}  // namespace tolmark
