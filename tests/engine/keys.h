// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Key sequences written as tolmark-calc writes them: digits type; g, s, k (or n) assign;
// + - * / = operate; ( ) open and close; c clears, ce is Clear entry, sign is Sign; ms, m+, mr and
// mc store, add to, recall and clear memory. Blanks separate keys where they would run together.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "calculator.h"
#include "keyboard_map.h"

namespace tolmark::testing {

// Runs the keys one by one, as the keyboard map runs them; an unknown key fails the test.
inline void press(Calculator& c, std::string_view keys) {
    struct Word {
        std::string_view text;
        KeyAction action;
    };
    // Two-letter words before the single letters, so that "ce" is not "c" and "e".
    static constexpr Word kWords[] = {
        {"ce", KeyAction::ClearEntry},
        {"ms", KeyAction::MemoryStore},
        {"m+", KeyAction::MemoryAdd},
        {"mr", KeyAction::MemoryRecall},
        {"mc", KeyAction::MemoryClear},
        {"g", KeyAction::AssignGalleons},
        {"s", KeyAction::AssignSickles},
        {"k", KeyAction::AssignKnuts},
        {"n", KeyAction::AssignKnuts},
        {"c", KeyAction::Clear},
        {"+", KeyAction::Add},
        {"-", KeyAction::Subtract},
        {"*", KeyAction::Multiply},
        {"/", KeyAction::Divide},
        {"=", KeyAction::Equals},
        {"(", KeyAction::OpenParenthesis},
        {")", KeyAction::CloseParenthesis},
    };
    auto at = [&keys](std::size_t i, std::string_view word) {
        if (keys.size() - i < word.size()) return false;
        for (std::size_t j = 0; j < word.size(); ++j)
            if (std::tolower(static_cast<unsigned char>(keys[i + j])) != word[j]) return false;
        return true;
    };
    std::size_t i = 0;
    while (i < keys.size()) {
        const char k = keys[i];
        if (std::isspace(static_cast<unsigned char>(k))) {
            ++i;
        } else if (k >= '0' && k <= '9') {
            c.digit(static_cast<Digit>(k - '0'));
            ++i;
        } else if (at(i, "sign")) {
            c.sign();
            i += 4;
        } else {
            const Word* found = nullptr;
            for (const Word& word : kWords) {
                if (at(i, word.text)) {
                    found = &word;
                    break;
                }
            }
            if (!found) {
                ADD_FAILURE() << "unknown key \"" << keys.substr(i, 1) << "\" in \"" << keys
                              << "\"";
                return;
            }
            perform(c, found->action);
            i += found->text.size();
        }
    }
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
