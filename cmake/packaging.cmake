# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# How the programs are installed on freedesktop systems, as a distribution packages them:
# - no RUNPATH in installed programs: they find Qt and the C++ library where the system keeps
#   them (qt_standard_project_setup() would give them $ORIGIN and ../lib); the build tree's
#   programs keep theirs, for the tests;
# - one AppStream metainfo per package, each naming only the program that package holds: the
#   window (a desktop application) and tolmark-calc (a console application), each with the
#   releases of NEWS.
# Included after the options and before the programs are made.
set(CMAKE_SKIP_INSTALL_RPATH ON)

if(UNIX AND NOT APPLE)
    set(_tolmark_metainfos io.github.tolmark.calc)
    if(TOLMARK_BUILD_APP)
        list(APPEND _tolmark_metainfos io.github.tolmark.calculator)
    endif()
    foreach(id IN LISTS _tolmark_metainfos)
        configure_file(${PROJECT_SOURCE_DIR}/resources/${id}.metainfo.xml.in
            ${PROJECT_BINARY_DIR}/metainfo/${id}.metainfo.xml @ONLY)
        install(FILES ${PROJECT_BINARY_DIR}/metainfo/${id}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    endforeach()
endif()
