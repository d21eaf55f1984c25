// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Key sequences in tolmark-calc's notation: digits type; g, s, k (or n) assign; + - * / =
// operate; ( ) open and close; c clears, ce is Clear entry, sign is Sign; ms, m+, mr and mc
// store, add to, recall and clear memory. Blanks separate keys where they would run together.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "calculator.h"
#include "notation.h"

namespace tolmark::testing {

// Runs the keys through the command line's reader, as tolmark-calc runs a line.
inline void press(Calculator& c, std::string_view keys) {
    if (const auto unknown = cli::firstUnknownKey(keys)) {
        ADD_FAILURE() << "unknown key \"" << unknown->text << "\" in \"" << keys << "\"";
        return;
    }
    cli::runLine(c, keys);
}

// The three texts or tags as "g/s/k".
inline std::string texts(const Calculator& c) {
    return c.text(CoinBox::Galleons) + "/" + c.text(CoinBox::Sickles) + "/" +
           c.text(CoinBox::Knuts);
}
inline std::string tags(const Calculator& c) {
    return c.tag(CoinBox::Galleons) + "/" + c.tag(CoinBox::Sickles) + "/" + c.tag(CoinBox::Knuts);
}

}  // namespace tolmark::testing

namespace tolmark {

// Readable values in the failure messages.
inline void PrintTo(PendingOperator op, std::ostream* out) {
    *out << "PendingOp " << static_cast<int>(op);
}

}  // namespace tolmark
