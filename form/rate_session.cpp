// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "rate_session.h"

#include "calculator.h"
#include "dispatch.h"

namespace tolmark {

// Reads the calculator's rate at each call, so a refused or unconfirmed text leaves no trace in
// the box.
std::string RateSession::boxText() const {
    return rateBoxText(calc_.exchangeRate());
}

// The reference is to pending_, which the next set(), answer() or close() overwrites.
const RateCheck& RateSession::set(std::string_view text) {
    pending_ = checkExchangeRate(text, calc_.exchangeRate());
    return pending_;
}

// The decision is read before pending_ is cleared. Yes without a pending question stores nothing
// and returns false.
bool RateSession::answer(bool yes) {
    const bool asked = pending_.decision == RateDecision::Ask;
    if (yes && asked) calc_.setExchangeRate(pending_.confirmedRate);
    pending_ = {};
    return yes && asked;
}

void RateSession::close() {
    pending_ = {};
    calc_.revalueEntryLine();
}

RateDecision setRateThroughDialog(Calculator& calculator, std::string_view text) {
    doubleClickPanel(calculator, Panel::Dollar);
    RateSession session(calculator);
    // Copied by value, because answer() and close() reset the check it comes from.
    const RateDecision decision = session.set(text).decision;
    if (decision == RateDecision::Ask) session.answer(true);
    session.close();
    return decision;
}

}  // namespace tolmark
