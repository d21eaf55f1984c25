// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The exchange-rate dialog's session, the same on every front end: the box shows the rate;
// "Set" checks the box's text and tells the user, closes, or asks; Yes stores the rate; and the
// dialog's closing, however it comes, values the entry line again.
#pragma once

#include <string>
#include <string_view>

#include "exchange_rate.h"

namespace tolmark {

class Calculator;

class RateSession {
  public:
    explicit RateSession(Calculator& calculator) : calc_(calculator) {}

    // The rate as the box shows it.
    std::string boxText() const;
    // The click of "Set" with that text in the box. Invalid: show kInvalidRateMessage and
    // the rate again; Unchanged: close; Ask: ask the question, then answer().
    const RateCheck& set(std::string_view text);
    // The answer to the question of the last "Set": Yes stores the rate, and the dialog closes;
    // No leaves it open, with the rate in the box again. True when the dialog closes.
    bool answer(bool yes);
    // The dialog has closed: the dollar panel is valued again, whether or not the rate changed.
    void close();

  private:
    Calculator& calc_;
    RateCheck pending_;
};

// The whole dialog as tolmark-calc runs it: opened from the dollar panel, the text typed into
// the box, "Set" clicked, its question answered Yes, and closed. The decision of "Set".
RateDecision setRateThroughDialog(Calculator& calculator, std::string_view text);

}  // namespace tolmark
