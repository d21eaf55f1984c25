// A short notation for driving the calculator in tests: digits type, G S K assign, + - * / =
// operate, ( ) open and close, C clears, E is Clear entry, ~ is Sign, M stores, A adds to
// memory, R recalls, X clears memory; blanks are ignored.
#pragma once

#include <string_view>

#include "calculator.h"

namespace tolmark::testing {

inline void press(Calculator& c, std::string_view keys) {
    for (char k : keys) {
        switch (k) {
            case 'G':
                c.assign(CoinBox::Galleons);
                break;
            case 'S':
                c.assign(CoinBox::Sickles);
                break;
            case 'K':
                c.assign(CoinBox::Knuts);
                break;
            case '=':
                c.op(0);
                break;
            case '-':
                c.op(1);
                break;
            case '+':
                c.op(2);
                break;
            case '*':
                c.op(3);
                break;
            case '/':
                c.op(4);
                break;
            case '(':
                c.OpenParenthesis();
                break;
            case ')':
                c.CloseParenthesis();
                break;
            case 'C':
                c.clear();
                break;
            case 'E':
                c.clearEntry();
                break;
            case '~':
                c.sign();
                break;
            case 'M':
                c.memoryStore();
                break;
            case 'A':
                c.memoryAdd();
                break;
            case 'R':
                c.memoryRecall();
                break;
            case 'X':
                c.memoryClear();
                break;
            case ' ':
                break;
            default:
                if (k >= '0' && k <= '9') c.digit(k == '0' ? 9 : k - '1');
                break;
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
