# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The manual pages, dated and versioned from VERSION and NEWS, with the releases of NEWS in
# their HISTORY section, installed as they are: a Debian package build compresses them, and
# man reads them either way.
if(UNIX AND NOT APPLE)
    set(_tolmark_pages tolmark-calc.1)
    if(TOLMARK_BUILD_APP)
        list(APPEND _tolmark_pages tolmark-calculator.1)
    endif()
    foreach(page IN LISTS _tolmark_pages)
        configure_file(${PROJECT_SOURCE_DIR}/resources/man/${page}
            ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
        install(FILES ${PROJECT_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
endif()
