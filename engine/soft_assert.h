// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The one policy for what cannot happen: TOLMARK_ASSERT(condition, action) reports a false
// condition on the standard error with its place and then runs `action` (return, continue),
// so that a release build goes on as well as it can; TOLMARK_CHECK(condition) reports and
// goes on. Where the environment sets TOLMARK_FATAL_ASSERTS (the tests do), the report ends
// the program instead.
#pragma once

namespace tolmark {

// Reports the failed condition; aborts when TOLMARK_FATAL_ASSERTS is set and not empty.
void softAssertFailed(const char* condition, const char* file, int line);

}  // namespace tolmark

#define TOLMARK_ASSERT(condition, action)                            \
    if (condition) {                                                 \
    } else {                                                         \
        ::tolmark::softAssertFailed(#condition, __FILE__, __LINE__); \
        action;                                                      \
    }                                                                \
    do {                                                             \
    } while (0)

#define TOLMARK_CHECK(condition) TOLMARK_ASSERT(condition, )
