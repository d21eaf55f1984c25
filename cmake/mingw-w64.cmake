# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 toolchain, posix thread model
# (the Qt for MinGW is built with it; the -win32 compilers use another model and do not mix).
# A Qt 6 for MinGW is found through CMAKE_PREFIX_PATH; its folder is added to the search roots.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOLMARK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOLMARK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLMARK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLMARK_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOLMARK_MINGW_PREFIX} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
