# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The sanitizers a build runs with (TOLMARK_SANITIZE, e.g. address,undefined), as the INTERFACE
# target tolmark_sanitizers: the libraries link it PUBLIC, so that every program made of them
# is instrumented and linked with the sanitizers' run-time.
include_guard(DIRECTORY)

set(TOLMARK_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")

add_library(tolmark_sanitizers INTERFACE)
if(TOLMARK_SANITIZE)
    target_compile_options(tolmark_sanitizers INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:-fsanitize=${TOLMARK_SANITIZE};-fno-omit-frame-pointer;-fno-sanitize-recover=all>")
    target_link_options(tolmark_sanitizers INTERFACE -fsanitize=${TOLMARK_SANITIZE})
endif()
