# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The program's identity, kept in one place for every build (the program, the tests, the
# Windows layer, the packages):
# - the version is the one line of VERSION;
# - the releases, newest first, each with its date and notes, are those of NEWS, whose newest
#   release must be that version;
# - the application name and the contact address are below.
# Nothing here reads debian/: a distribution's own version (a Debian revision, a rebuild, a
# backport) is its packaging's business, and the upstream tarball has no debian/ folder.
# Including this file sets TOLMARK_VERSION (and its _MAJOR, _MINOR, _REVISION parts),
# TOLMARK_RELEASE_DATE (YYYY-MM-DD), TOLMARK_RELEASE_MONTH ("December 2026", as manual pages
# date themselves), TOLMARK_APPSTREAM_RELEASES (the metainfo's <release> elements),
# TOLMARK_MAN_HISTORY (the manual pages' HISTORY section), TOLMARK_APPLICATION_NAME and
# TOLMARK_CONTACT_ADDRESS. It may be included before project().
include_guard(GLOBAL)

set(TOLMARK_APPLICATION_NAME TolmarkCalculator)
set(TOLMARK_CONTACT_ADDRESS calc@tolmark.example)

get_filename_component(_tolmark_identity_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(TOLMARK_VERSION_FILE "${_tolmark_identity_root}/VERSION")
set(TOLMARK_NEWS "${_tolmark_identity_root}/NEWS")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${TOLMARK_VERSION_FILE}" "${TOLMARK_NEWS}")

file(STRINGS "${TOLMARK_VERSION_FILE}" TOLMARK_VERSION LIMIT_COUNT 1)
if(NOT TOLMARK_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "${TOLMARK_VERSION_FILE}: \"${TOLMARK_VERSION}\" is not "
                        "major.minor.revision")
endif()
set(TOLMARK_VERSION_MAJOR ${CMAKE_MATCH_1})
set(TOLMARK_VERSION_MINOR ${CMAKE_MATCH_2})
set(TOLMARK_VERSION_REVISION ${CMAKE_MATCH_3})

# Escapes the text for XML.
function(_tolmark_xml_escape var text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${var} "${text}" PARENT_SCOPE)
endfunction()

# Escapes the text for roff: backslashes and hyphens printed as such, and a line that would
# start with a control character made text.
function(_tolmark_roff_escape var text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    set(${var} "\\&${text}" PARENT_SCOPE)
endfunction()

set(_tolmark_months January February March April May June July August September October
    November December)

# Each release: a heading "Tolmark Calculator N.N.N (YYYY-MM-DD)", then items "  * text" whose
# further lines are indented by four blanks; blank lines between. Semicolons and brackets are
# list syntax to CMake: they are taken out of the lines first.
set(TOLMARK_APPSTREAM_RELEASES "")
set(TOLMARK_MAN_HISTORY "")
set(_tolmark_releases "")
set(_tolmark_release "")
set(_tolmark_items "")
set(_tolmark_item "")
# Writes the release read so far, if any, into the metainfo's and the manual pages' texts.
macro(_tolmark_end_release)
    if(NOT _tolmark_item STREQUAL "")
        list(APPEND _tolmark_items "${_tolmark_item}")
    endif()
    if(NOT _tolmark_release STREQUAL "")
        if(_tolmark_items STREQUAL "")
            message(FATAL_ERROR "${TOLMARK_NEWS}: release ${_tolmark_release} has no notes")
        endif()
        string(APPEND TOLMARK_APPSTREAM_RELEASES
            "    <release version=\"${_tolmark_release}\" date=\"${_tolmark_date}\">\n"
            "      <description>\n"
            "        <ul>\n")
        string(APPEND TOLMARK_MAN_HISTORY ".TP\n.B ${_tolmark_release} (${_tolmark_date})\n")
        set(_tolmark_first_item TRUE)
        foreach(item IN LISTS _tolmark_items)
            _tolmark_xml_escape(xml "${item}")
            string(APPEND TOLMARK_APPSTREAM_RELEASES "          <li>${xml}</li>\n")
            _tolmark_roff_escape(roff "${item}")
            if(NOT _tolmark_first_item)
                string(APPEND TOLMARK_MAN_HISTORY ".br\n")
            endif()
            string(APPEND TOLMARK_MAN_HISTORY "${roff}\n")
            set(_tolmark_first_item FALSE)
        endforeach()
        string(APPEND TOLMARK_APPSTREAM_RELEASES
            "        </ul>\n"
            "      </description>\n"
            "    </release>\n")
    endif()
    set(_tolmark_items "")
    set(_tolmark_item "")
endmacro()
file(READ "${TOLMARK_NEWS}" _tolmark_news)
string(REGEX REPLACE "[][;]" " " _tolmark_news "${_tolmark_news}")
string(REPLACE "\n" ";" _tolmark_news "${_tolmark_news}")
foreach(line IN LISTS _tolmark_news)
    if(line MATCHES "^Tolmark Calculator ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
        _tolmark_end_release()
        set(_tolmark_release "${CMAKE_MATCH_1}")
        set(_tolmark_date "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")
        if(_tolmark_releases STREQUAL "")
            set(TOLMARK_RELEASE_DATE "${_tolmark_date}")
            math(EXPR month "${CMAKE_MATCH_3} - 1")
            list(GET _tolmark_months ${month} month)
            set(TOLMARK_RELEASE_MONTH "${month} ${CMAKE_MATCH_2}")
        endif()
        list(APPEND _tolmark_releases "${_tolmark_release}")
    elseif(line MATCHES "^  \\* (.*)$" AND NOT _tolmark_release STREQUAL "")
        if(NOT _tolmark_item STREQUAL "")
            list(APPEND _tolmark_items "${_tolmark_item}")
        endif()
        set(_tolmark_item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    +(.*)$" AND NOT _tolmark_item STREQUAL "")
        string(APPEND _tolmark_item " ${CMAKE_MATCH_1}")
    elseif(NOT line MATCHES "^ *$")
        message(FATAL_ERROR "${TOLMARK_NEWS}: not a release heading, note or blank: \"${line}\"")
    endif()
endforeach()
_tolmark_end_release()
string(REGEX REPLACE "\n$" "" TOLMARK_APPSTREAM_RELEASES "${TOLMARK_APPSTREAM_RELEASES}")
string(REGEX REPLACE "\n$" "" TOLMARK_MAN_HISTORY "${TOLMARK_MAN_HISTORY}")

list(GET _tolmark_releases 0 _tolmark_newest)
if(NOT _tolmark_newest STREQUAL TOLMARK_VERSION)
    message(FATAL_ERROR "${TOLMARK_NEWS}: the newest release is ${_tolmark_newest}, "
                        "VERSION says ${TOLMARK_VERSION}")
endif()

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
