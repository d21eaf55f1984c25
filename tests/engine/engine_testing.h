// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What the engine's tests share: keys typed in tolmark-calc's notation, read by tolmark-calc's
// own parser (digits type; g, s, k or n assign; + - * / = operate; ( ) open and close; c, ce,
// sign, ms, m+, mr, mc; rate=NUMBER), and the coin boxes' texts and tags in one line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "calculator.h"
#include "notation.h"

namespace tolmark::testing {

// Runs the keys one by one, as tolmark-calc runs them through the operations the keyboard
// map calls; a line with an unknown key fails the test and runs none of them.
inline void press(Calculator& c, std::string_view keys) {
    if (const auto unknown = cli::firstUnknownKey(keys)) {
        ADD_FAILURE() << "unknown key \"" << unknown->text << "\" in \"" << keys << "\"";
        return;
    }
    for (cli::NotationKey key = cli::nextKey(keys, 0); key.kind != cli::NotationKey::Kind::End;
         key = cli::nextKey(keys, key.position + key.length))
        cli::run(c, key);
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
