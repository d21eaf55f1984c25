# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The compiler warnings of the project's own code, as the INTERFACE target tolmark_warnings,
# which every target built from the project's sources links PRIVATE; errors with
# TOLMARK_WERROR.
include_guard(DIRECTORY)

option(TOLMARK_WERROR "Treat compiler warnings as errors" OFF)

add_library(tolmark_warnings INTERFACE)
target_compile_options(tolmark_warnings INTERFACE
    "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wpedantic>")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # gcc 12 reports std::string assignments of literals as overlapping copies when
    # optimising (a known false positive of its -Wrestrict).
    target_compile_options(tolmark_warnings INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()
if(TOLMARK_WERROR)
    target_compile_options(tolmark_warnings INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
endif()
