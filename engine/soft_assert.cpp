// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "soft_assert.h"

#include <cstdio>
#include <cstdlib>

namespace tolmark {

void softAssertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "SOFT ASSERT: \"%s\" in %s:%d\n", condition, file, line);
    const char* fatal = std::getenv("TOLMARK_FATAL_ASSERTS");
    if (fatal && *fatal) std::abort();
}

}  // namespace tolmark
