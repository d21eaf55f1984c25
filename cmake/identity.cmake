# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The program's identity, kept in one place for every build (the program, the tests, the
# Windows layer, the package):
# - the version and the date of each release are those of debian/changelog, newest first;
# - the contact address is the one of the Maintainer field in debian/control;
# - the application name is the one below.
# Including this file sets TOLMARK_VERSION (and its _MAJOR, _MINOR, _REVISION parts),
# TOLMARK_RELEASE_DATE (YYYY-MM-DD), TOLMARK_RELEASE_MONTH ("December 2026", as manual pages
# date themselves), TOLMARK_APPSTREAM_RELEASES (the metainfo's <release> elements),
# TOLMARK_APPLICATION_NAME and TOLMARK_CONTACT_ADDRESS. It may be included before project().
include_guard(GLOBAL)

set(TOLMARK_APPLICATION_NAME TolmarkCalculator)

get_filename_component(_tolmark_identity_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(TOLMARK_CHANGELOG "${_tolmark_identity_root}/debian/changelog")
set(TOLMARK_CONTROL "${_tolmark_identity_root}/debian/control")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${TOLMARK_CHANGELOG}" "${TOLMARK_CONTROL}")

file(READ "${TOLMARK_CONTROL}" _tolmark_control)
if(NOT _tolmark_control MATCHES "(^|\n)Maintainer:[^\n<]*<([^>\n]+)>")
    message(FATAL_ERROR "${TOLMARK_CONTROL}: no Maintainer address")
endif()
set(TOLMARK_CONTACT_ADDRESS "${CMAKE_MATCH_2}")

# Escapes the text for XML.
function(_tolmark_xml_escape var text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${var} "${text}" PARENT_SCOPE)
endfunction()

# Each entry: a heading "package (version) distribution; urgency=...", items "  * text" whose
# further lines are indented by four blanks, and the trailer " -- name <address>  date".
# Semicolons and brackets are list syntax to CMake: they are taken out of the lines first.
file(READ "${TOLMARK_CHANGELOG}" _tolmark_changelog)
string(REGEX REPLACE "[][;]" " " _tolmark_changelog "${_tolmark_changelog}")
string(REPLACE "\n" ";" _tolmark_changelog "${_tolmark_changelog}")
set(_tolmark_months January February March April May June July August September October
    November December)
set(_tolmark_month_abbreviations Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(TOLMARK_APPSTREAM_RELEASES "")
set(TOLMARK_VERSION "")
set(_tolmark_entry_version "")
set(_tolmark_items "")
set(_tolmark_item "")
foreach(line IN LISTS _tolmark_changelog)
    if(line MATCHES "^[a-z0-9][a-z0-9.+-]* \\(([^)]+)\\)")
        set(_tolmark_entry_version "${CMAKE_MATCH_1}")
        set(_tolmark_items "")
        set(_tolmark_item "")
    elseif(line MATCHES "^  \\* (.*)$")
        if(NOT _tolmark_item STREQUAL "")
            list(APPEND _tolmark_items "${_tolmark_item}")
        endif()
        set(_tolmark_item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    +(.*)$")
        string(APPEND _tolmark_item " ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ -- [^<]*<[^>]+>  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        if(_tolmark_entry_version STREQUAL "")
            message(FATAL_ERROR "${TOLMARK_CHANGELOG}: a trailer without its heading")
        endif()
        if(NOT _tolmark_item STREQUAL "")
            list(APPEND _tolmark_items "${_tolmark_item}")
        endif()
        set(day "${CMAKE_MATCH_1}")
        set(year "${CMAKE_MATCH_3}")
        list(FIND _tolmark_month_abbreviations "${CMAKE_MATCH_2}" month)
        if(month LESS 0)
            message(FATAL_ERROR "${TOLMARK_CHANGELOG}: unknown month in \"${line}\"")
        endif()
        list(GET _tolmark_months ${month} month_name)
        math(EXPR month "${month} + 1")
        if(month LESS 10)
            set(month "0${month}")
        endif()
        if(day LESS 10)
            set(day "0${day}")
        endif()
        if(TOLMARK_VERSION STREQUAL "")
            set(TOLMARK_VERSION "${_tolmark_entry_version}")
            set(TOLMARK_RELEASE_DATE "${year}-${month}-${day}")
            set(TOLMARK_RELEASE_MONTH "${month_name} ${year}")
        endif()
        string(APPEND TOLMARK_APPSTREAM_RELEASES
            "    <release version=\"${_tolmark_entry_version}\" date=\"${year}-${month}-${day}\">\n"
            "      <description>\n"
            "        <ul>\n")
        foreach(item IN LISTS _tolmark_items)
            _tolmark_xml_escape(item "${item}")
            string(APPEND TOLMARK_APPSTREAM_RELEASES "          <li>${item}</li>\n")
        endforeach()
        string(APPEND TOLMARK_APPSTREAM_RELEASES
            "        </ul>\n"
            "      </description>\n"
            "    </release>\n")
        set(_tolmark_entry_version "")
        set(_tolmark_items "")
        set(_tolmark_item "")
    endif()
endforeach()
string(REGEX REPLACE "\n$" "" TOLMARK_APPSTREAM_RELEASES "${TOLMARK_APPSTREAM_RELEASES}")

if(NOT TOLMARK_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "${TOLMARK_CHANGELOG}: the newest version \"${TOLMARK_VERSION}\" is not "
                        "major.minor.revision")
endif()
set(TOLMARK_VERSION_MAJOR ${CMAKE_MATCH_1})
set(TOLMARK_VERSION_MINOR ${CMAKE_MATCH_2})
set(TOLMARK_VERSION_REVISION ${CMAKE_MATCH_3})

# The version texts of the Windows version block: "1.00.0004", the minor number in two digits
# and the revision in four.
function(_tolmark_zero_pad var number width)
    string(LENGTH "${number}" length)
    while(length LESS width)
        string(PREPEND number "0")
        math(EXPR length "${length} + 1")
    endwhile()
    set(${var} "${number}" PARENT_SCOPE)
endfunction()
_tolmark_zero_pad(_tolmark_minor2 ${TOLMARK_VERSION_MINOR} 2)
_tolmark_zero_pad(_tolmark_revision4 ${TOLMARK_VERSION_REVISION} 4)
set(TOLMARK_FILE_VERSION_TEXT "${TOLMARK_VERSION_MAJOR}.${_tolmark_minor2}.${_tolmark_revision4}")

# Writes tolmark_identity.h into the folder and makes target tolmark_identity, whose users
# include it.
function(tolmark_add_identity_target dir)
    configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tolmark_identity.h.in"
        "${dir}/tolmark_identity.h" @ONLY)
    add_library(tolmark_identity INTERFACE)
    target_include_directories(tolmark_identity INTERFACE "${dir}")
endfunction()
