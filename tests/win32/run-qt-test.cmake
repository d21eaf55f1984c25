# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# Runs a Qt Test program under wine and prints its log: under wine, what a Qt Test program
# writes to standard output does not reach the pipe, but a log file is written whole.
#   cmake -DEMULATOR=wine-run -DPROGRAM=test.exe -DLOG=test.txt -P run-qt-test.cmake
file(REMOVE ${LOG})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} -o ${LOG},txt RESULT_VARIABLE status)
if(EXISTS ${LOG})
    execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${LOG})
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM}: exit status ${status}")
endif()
